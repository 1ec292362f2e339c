#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/data/GetReply.h"
#include "core/data/ReplyBatches.h"
#include "core/data/ReplyMeter.h"
#include "platform/AppError.h"
#include "support/ErrorText.h"

using testsupport::errorOf;

namespace {

// The data rows of a reply as their minified text: read whole, or fed in pieces of `piece` bytes to
// batches of about `batchBytes`.
std::vector<std::string> wholeRows(const std::string& text)
{
    GetReply reply;
    reply.read(text);
    std::vector<std::string> rows;
    auto it = reply.elements().begin();
    for (std::size_t i = 0; i < reply.rowCount(); ++i, ++it)
        rows.push_back(simdjson::minify(*it));
    return rows;
}

struct Batched {
    std::vector<std::string> rows;
    std::size_t batches = 0;
};

Batched batchedRows(const std::string& text, std::size_t piece, std::size_t batchBytes)
{
    Batched out;
    ReplyBatches batches(
        [&](const GetReply& batch) {
            auto it = batch.elements().begin();
            for (std::size_t i = 0; i < batch.rowCount(); ++i, ++it)
                out.rows.push_back(simdjson::minify(*it));
        },
        batchBytes);
    for (std::size_t at = 0; at < text.size(); at += piece)
        batches.feed(std::string_view(text).substr(at, piece));
    batches.finish();
    out.batches = batches.batches();
    return out;
}

// A row whose strings hold every character the cutting must not take for the array's own.
std::string row(int n)
{
    return "{\"CODEND\":" + std::to_string(n) + ",\"DESCR\":\"RUA, [" + std::to_string(n % 7) +
           "] {A} \\\"B, ]}\\\" "
           "\\\\\",\"LISTA\":[1,[2,{\"X\":\"]\"}]],\"OBJ\":{\"K\":\",\"},\"N\":12345678901234567890123}";
}

std::string reply(int rows, const std::string& status = R"({"STATUS":"OK","CODSTATUS":"0"})")
{
    std::string text = " \r\n[";
    for (int i = 1; i <= rows; ++i)
        text += row(i) + (i % 3 ? ",\n" : " , ");
    return text + status + "] \n";
}

}  // namespace

// However the reply is cut into pieces and batches, the batches give exactly the rows of the whole reply,
// in order, none lost or doubled.
TEST(ReplyBatches, TheBatchesHoldExactlyTheRowsOfTheWholeReply)
{
    for (const int rows : {0, 1, 2, 40}) {
        const std::string text = reply(rows);
        const auto whole = wholeRows(text);
        ASSERT_EQ(whole.size(), static_cast<std::size_t>(rows));
        for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{16384}, text.size()})
            for (const std::size_t batchBytes : {std::size_t{1}, std::size_t{300}, ReplyBatches::kBatchBytes}) {
                SCOPED_TRACE(std::to_string(rows) + " rows, pieces of " + std::to_string(piece) + ", batches of " +
                             std::to_string(batchBytes));
                const Batched got = batchedRows(text, piece, batchBytes);
                EXPECT_EQ(got.rows, whole);
                if (rows > 2 && batchBytes == 300) {
                    EXPECT_GT(got.batches, 2u);
                }
            }
    }
}

// A reply that fails whole fails with the same text read in batches.
TEST(ReplyBatches, AFailingReplyFailsWithTheTextOfTheWholeReply)
{
    const std::string rows = row(1) + "," + row(2) + "," + row(3) + ",";
    const std::string cases[] = {
        "",
        "  \n",
        "[]",
        "abc",
        "{\"STATUS\":\"OK\"}",
        "[" + rows + "5]",
        "[" + rows + "{\"STATUS\":\"Operador sem acesso\",\"CODSTATUS\":\"1\"}]",
        "[" + rows + "{\"STATUS\":\"\",\"CODSTATUS\":\"3\"}]",
        "[" + rows + "{\"STATUS\":\"OK\"}] lixo",
        "[" + rows + "{\"STATUS\":\"OK\"}",
        "[" + rows.substr(0, rows.size() / 2),
        "[" + rows + "{\"CODEND\":1,,}," + rows + "{\"STATUS\":\"OK\"}]",
        "[" + rows + "{\"D\":\"\xC3\x28\"}," + rows + "{\"STATUS\":\"OK\"}]",
    };
    for (const auto& text : cases) {
        SCOPED_TRACE(text);
        const std::string expected = errorOf([&] { wholeRows(text); });
        ASSERT_FALSE(expected.empty());
        for (const std::size_t batchBytes : {std::size_t{1}, ReplyBatches::kBatchBytes})
            EXPECT_EQ(errorOf([&] { batchedRows(text, 5, batchBytes); }), expected);
    }
}

// The largest reply the download's bench reads: half a million rows, over 100 MB, in the transfer's
// pieces; every row comes once, in order, and no batch holds more than about its size.
TEST(ReplyBatches, AReplyOfHalfAMillionRowsComesWholeInBatches)
{
    constexpr int kRows = 500000;
    std::string text = "[";
    for (int i = 0; i < kRows; ++i)
        text += "{\"CODEND\":" + std::to_string(100000 + i) + ",\"DESCRENDRESUMIDA\":\"RUA " + std::to_string(i % 40) +
                " PREDIO " + std::to_string(i % 97) + " NIVEL " + std::to_string(i % 7) +
                "\",\"ANALITICO\":\"S\",\"TIPO\":\"P\",\"ATIVO\":\"S\",\"CODENDPAI\":" + std::to_string(5000 + i / 10) +
                ",\"DESCRENDRESUMIDAPAI\":\"RUA " + std::to_string(i % 40) + "\",\"CODBARRAS\":\"ARM01-" +
                std::to_string(i) + "\",\"CODEMP\":" + std::to_string(1 + i % 3) + ",\"CODLOCAL\":101},";
    text += R"({"STATUS":"OK","CODSTATUS":"0"}])";
    ASSERT_GT(text.size(), std::size_t{100000000});

    std::int64_t expected = 100000, rows = 0;
    bool inOrder = true;
    std::size_t largestBatch = 0;
    ReplyBatches batches([&](const GetReply& batch) {
        largestBatch = std::max(largestBatch, batch.capacity());
        auto it = batch.elements().begin();
        for (std::size_t i = 0; i < batch.rowCount(); ++i, ++it, ++rows)
            inOrder = inOrder && (*it)["CODEND"].get_int64().value() == expected++;
    });
    for (std::size_t at = 0; at < text.size(); at += 16384)
        batches.feed(std::string_view(text).substr(at, 16384));
    batches.finish();
    EXPECT_EQ(rows, kRows);
    EXPECT_TRUE(inOrder);
    EXPECT_GT(batches.batches(), 50u);
    EXPECT_LT(largestBatch, 4 * ReplyBatches::kBatchBytes);
}

// A text grown on the meter never takes more than the bound, at a growth either (the old buffer and its
// copy together), and the piece that would pass the bound is refused, the text left as it was.
TEST(ReplyMeter, ATextGrowsWithinTheBoundAndIsRefusedPastIt)
{
    for (const std::size_t bound : {std::size_t{1000}, std::size_t{1} << 20, (std::size_t{3} << 20) + 7}) {
        SCOPED_TRACE(bound);
        ReplyMeter meter(bound);
        std::string text;
        const std::string piece(997, 'x');
        std::size_t appended = 0;
        while (meter.append(text, piece)) {
            appended += piece.size();
            ASSERT_LE(text.capacity(), bound);
        }
        EXPECT_EQ(text.size(), appended);
        EXPECT_GT(appended + piece.size(), bound);
        EXPECT_LE(meter.peak(), bound);
        EXPECT_GE(meter.peak(), appended);
        meter.start();
        EXPECT_EQ(meter.peak(), 0u);
    }
    EXPECT_STREQ(ReplyMeter(std::size_t{8} << 20).TooLarge().what(),
                 "A resposta do servidor é grande demais: passou de 8 MB (chave \"server/maxreplymb\" em "
                 "ColetorKelm.ini) e não foi lida.");
    EXPECT_EQ(ReplyMeter().limit(), std::size_t{512} << 20);
}

// The text a batch reader has not given yet stays within the bound: a record that never ends, blanks
// after the status record, a reply that is no array fail as soon as they would pass it, the text they held
// counted on the meter; a reply within the bound is read whole however large its batches' sum.
TEST(ReplyBatches, ThePendingTextStaysWithinTheBoundOfAReply)
{
    constexpr std::size_t kBound = 64 * 1024;
    const std::string tooLarge = ReplyMeter(kBound).TooLarge().what();
    const std::string rows = row(1) + "," + row(2) + ",";
    struct Case {
        const char* name;
        std::string text;
        std::string error;  // empty: read
    };
    const Case cases[] = {
        {"a record that never ends", "[" + rows + "{\"D\":\"" + std::string(kBound, 'a') + "\"}]", tooLarge},
        {"blanks after the status record", reply(3) + std::string(kBound, ' '), tooLarge},
        {"no array", "{\"STATUS\":\"" + std::string(kBound, 'a') + "\"}", tooLarge},
        {"many batches within the bound", reply(2000), ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ReplyMeter meter(kBound);
        std::size_t rowsGiven = 0;
        ReplyBatches batches([&](const GetReply& batch) { rowsGiven += batch.rowCount(); }, 4096, &meter);
        std::string error;
        try {
            for (std::size_t at = 0; at < k.text.size(); at += 1000)
                batches.feed(std::string_view(k.text).substr(at, 1000));
            batches.finish();
        } catch (const AppError& e) {
            error = e.what();
        }
        EXPECT_EQ(error, k.error);
        EXPECT_LE(meter.peak(), kBound + 4096 + 2 * row(2000).size());
        if (k.error.empty()) {
            EXPECT_EQ(rowsGiven, 2000u);
            EXPECT_GT(k.text.size(), kBound);
        }
    }
}
