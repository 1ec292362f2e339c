#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/server/MasterData.h"
#include "core/db/LocalSchema.h"
#include "core/db/TDMConn.h"
#include "core/data/TableDownload.h"
#include "core/data/VolumesColetando.h"
#include "core/data/GetReply.h"
#include "core/session/PasswordHash.h"
#include "core/session/RealizaLogin.h"
#include "platform/AppError.h"
#include "support/ErrorText.h"
#include "support/ServerFixture.h"

using namespace testsupport;
using json = nlohmann::ordered_json;

namespace {

// ---------------------------------------------------------------------------------------------------
// A large replace: indexes dropped and built again inside the transaction.

constexpr DownloadColumn kAddressColumns[] = {
    {"CODEND", ColumnConversion::WholeStrict},
    {"CODBARRAS", ColumnConversion::Text},
    {"DESCRENDRESUMIDA", ColumnConversion::Text},
};
constexpr DownloadTable kAddresses{"TBWEND", kAddressColumns};

// A reply of `rows` addresses numbered from `first`; the last one's CODEND is `lastCode`.
std::string addressReply(int first, std::size_t rows, const std::string& lastCode)
{
    std::string text = "[";
    for (std::size_t i = 0; i < rows; ++i) {
        const int n = first + static_cast<int>(i);
        const std::string code = i + 1 == rows ? lastCode : std::to_string(n);
        text += "{\"CODEND\":" + code + ",\"CODBARRAS\":\"B" + std::to_string(n) + "\",\"DESCRENDRESUMIDA\":\"RUA " +
                std::to_string(n % 7) + "\"},";
    }
    return text + R"({"STATUS":"OK"}])";
}

std::vector<std::string> indexTexts(TDMConn& db)
{
    std::vector<std::string> out;
    for (const auto& index : db.tableIndexes("TBWEND"))
        out.push_back(index.name + ": " + index.sql);
    return out;
}

std::vector<std::string> addressRows(TDMConn& db)
{
    return firstColumn(db, "SELECT CODEND || '|' || CODBARRAS || '|' || DESCRENDRESUMIDA FROM TBWEND ORDER BY rowid");
}

std::string integrity(TDMConn& db) { return firstColumn(db, "PRAGMA integrity_check").at(0); }

// Every table, index and trigger of the file with its text.
std::vector<std::string> schemaTexts(TDMConn& db)
{
    return firstColumn(db,
                       "SELECT type || ' ' || name || ': ' || IFNULL(sql, '') FROM sqlite_master ORDER BY type, name");
}

// The connection's settings a large replace changes for its span.
std::vector<std::string> largeWriteSettings(TDMConn& db)
{
    return {firstColumn(db, "PRAGMA cache_size").at(0), firstColumn(db, "PRAGMA secure_delete").at(0)};
}

}  // namespace

TEST(TableDownload, ALargeReplaceLeavesTheTableAndEveryIndexAsTheyWere)
{
    TestDatabase database;
    TDMConn& db = *database.db;
    ASSERT_EQ(indexTexts(db).size(), 6u);
    const auto schema = schemaTexts(db);
    const auto settings = largeWriteSettings(db);
    // Twice: the second replace fills the pages the first one left free.
    for (int first : {1, 3001}) {
        SCOPED_TRACE(first);
        GetReply reply;
        const std::size_t rows = kIndexRebuildRows + 20;
        reply.read(addressReply(first, rows, std::to_string(first + static_cast<int>(rows) - 1)));

        EXPECT_EQ(ReplaceTableRows(db, reply, kAddresses), rows);
        EXPECT_EQ(schemaTexts(db), schema) << "the same table, indexes and nothing left aside";
        EXPECT_EQ(largeWriteSettings(db), settings);
        EXPECT_EQ(integrity(db), "ok");
        EXPECT_EQ(db.rowCount("TBWEND"), static_cast<std::int64_t>(rows));
        const std::string code = std::to_string(first + 76);
        EXPECT_EQ(firstColumn(db, "SELECT CODEND FROM TBWEND WHERE CODBARRAS = 'B" + code + "'"),
                  std::vector<std::string>{code});
        EXPECT_EQ(firstColumn(db, "SELECT COUNT(*) FROM TBWEND INDEXED BY ITBWEND_CODEND WHERE CODEND >= " +
                                      std::to_string(first + 500)),
                  std::vector<std::string>{"20"});
    }
}

// A large replace of a temporary table, named with its schema, replaces its rows as any other.
// Deleting the rows a condition does not keep, one by one or by clearing the table and putting the kept
// rows back: the same rows stay, with their rowids, the indexes stay, and the caller's rollback gives
// every row back.
TEST(TableDownload, RowsNotKeptAreDeletedAndARollbackGivesThemBack)
{
    struct Case {
        const char* why;
        int rows;
        const char* keep;
        std::size_t kept;
    };
    const Case cases[] = {
        {"few rows go, one by one", 300, "TBWEND.CODEND % 2 = 0", 150},
        {"many go, a few are kept", 1200, "TBWEND.CODEND % 100 = 0", 12},
        {"many go, none is kept", 1200, "TBWEND.CODEND < 0", 0},
        {"many go, most are kept", 1200, "TBWEND.CODEND % 10 <> 0", 1080},
        {"every row is kept", 600, "1", 600},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.why);
        TestDatabase database;
        TDMConn& db = *database.db;
        GetReply reply;
        const std::string text = addressReply(1, static_cast<std::size_t>(k.rows), std::to_string(k.rows));
        reply.read(text);
        ReplaceTableRows(db, reply, kAddresses);
        const auto all =
            firstColumn(db, "SELECT rowid || '|' || CODEND || '|' || CODBARRAS FROM TBWEND ORDER BY rowid");
        const auto keptBefore = firstColumn(db, "SELECT rowid || '|' || CODEND || '|' || CODBARRAS FROM TBWEND WHERE " +
                                                    std::string(k.keep) + " ORDER BY rowid");
        ASSERT_EQ(keptBefore.size(), k.kept);
        const auto indexes = indexTexts(db);

        EXPECT_THROW(db.transaction([&] {
            EXPECT_EQ(DeleteRowsNotKept(db, "TBWEND", k.keep), static_cast<std::size_t>(k.rows) - k.kept);
            throw AppError("falha depois da exclusão");
        }),
                     AppError);
        EXPECT_EQ(firstColumn(db, "SELECT rowid || '|' || CODEND || '|' || CODBARRAS FROM TBWEND ORDER BY rowid"), all);
        EXPECT_EQ(indexTexts(db), indexes);

        db.transaction([&] { DeleteRowsNotKept(db, "TBWEND", k.keep); });
        EXPECT_EQ(firstColumn(db, "SELECT rowid || '|' || CODEND || '|' || CODBARRAS FROM TBWEND ORDER BY rowid"),
                  keptBefore);
        EXPECT_EQ(indexTexts(db), indexes);
        EXPECT_EQ(firstColumn(db, "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
    }
}

TEST(TableDownload, ALargeReplaceOfATemporaryTable)
{
    TestDatabase database;
    TDMConn& db = *database.db;
    db.execute("CREATE TEMP TABLE ENDTEMP (CODEND INTEGER, CODBARRAS TEXT, DESCRENDRESUMIDA TEXT)");
    db.execute("CREATE INDEX temp.IENDTEMP_CODEND ON ENDTEMP (CODEND)");
    constexpr DownloadTable kTemporaria{"temp.ENDTEMP", kAddressColumns};
    for (int first : {1, 2001}) {
        GetReply reply;
        reply.read(
            addressReply(first, kIndexRebuildRows, std::to_string(first + static_cast<int>(kIndexRebuildRows) - 1)));
        EXPECT_EQ(ReplaceTableRows(db, reply, kTemporaria), kIndexRebuildRows);
    }
    EXPECT_EQ(firstColumn(db, "SELECT MIN(CODEND) FROM temp.ENDTEMP"), std::vector<std::string>{"2001"});
    EXPECT_EQ(firstColumn(db, "SELECT COUNT(*) FROM sqlite_temp_master WHERE type = 'index'"),
              std::vector<std::string>{"1"});
}

// A trigger on the table survives a large replace and sees its rows go and come.
TEST(TableDownload, ALargeReplaceKeepsTheTablesTriggers)
{
    TestDatabase database;
    TDMConn& db = *database.db;
    db.execute("CREATE TABLE ENDERECOS_VISTOS (CODEND INTEGER)");
    db.execute("CREATE TRIGGER TBWEND_VISTO AFTER INSERT ON TBWEND BEGIN "
               "INSERT INTO ENDERECOS_VISTOS VALUES (NEW.CODEND); END");
    const auto schema = schemaTexts(db);
    for (int round = 0; round < 2; ++round) {
        GetReply reply;
        reply.read(addressReply(1, kIndexRebuildRows, std::to_string(kIndexRebuildRows)));
        ReplaceTableRows(db, reply, kAddresses);
    }
    EXPECT_EQ(schemaTexts(db), schema);
    EXPECT_EQ(db.rowCount("ENDERECOS_VISTOS"), 2 * static_cast<std::int64_t>(kIndexRebuildRows));
    EXPECT_EQ(integrity(db), "ok");
}

// The indexes go and come back inside the download's transaction: a row that fails, or new rows that a
// unique index refuses when it is built again, leave the old rows and every index.
// A Prepared column holds what the table's preparer makes of the texts the reply brings; a table that
// has one and no preparer refuses the download and keeps its rows.
constexpr DownloadColumn kPreparedColumns[] = {
    {"CODEND", ColumnConversion::WholeStrict},
    {"CODBARRAS", ColumnConversion::Prepared},
    {"DESCRENDRESUMIDA", ColumnConversion::Text},
};

PreparedColumns reversed(TDMConn&, const DownloadTable&, std::vector<std::string> texts, std::vector<std::string>)
{
    for (auto& t : texts)
        std::reverse(t.begin(), t.end());
    return {std::move(texts), {}};
}

TEST(TableDownload, APreparedColumnHoldsWhatItsPreparerMakes)
{
    TestDatabase database;
    TDMConn& db = *database.db;
    GetReply reply;
    reply.read(addressReply(12, 2, "13"));
    const DownloadTable prepared{"TBWEND", kPreparedColumns, {}, false, {}, {}, reversed};
    EXPECT_EQ(ReplaceTableRows(db, reply, prepared), 2u);
    EXPECT_EQ(addressRows(db), (std::vector<std::string>{"12|21B|RUA 5", "13|31B|RUA 6"}));

    const DownloadTable withoutPreparer{"TBWEND", kPreparedColumns};
    GetReply other;
    other.read(addressReply(40, 1, "40"));
    EXPECT_THROW(ReplaceTableRows(db, other, withoutPreparer), AppError);
    EXPECT_EQ(addressRows(db), (std::vector<std::string>{"12|21B|RUA 5", "13|31B|RUA 6"}));
}

TEST(TableDownload, AFailedLargeReplaceKeepsTheOldRowsAndTheIndexes)
{
    struct Case {
        const char* what;
        std::string reply;
        std::string error;
    };
    const std::size_t rows = kIndexRebuildRows + 5;
    std::string duplicated = addressReply(1, rows, std::to_string(rows));
    const auto last = duplicated.rfind("\"B");
    duplicated.replace(last, duplicated.find('"', last + 1) - last + 1, "\"B1\"");
    const Case cases[] = {
        {"the last row has no whole number", addressReply(1, rows, "\"x\""),
         "'x' não é um valor inteiro válido (CODEND)"},
        {"two rows share a code a unique index wants once", duplicated, ""},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        TestDatabase database;
        TDMConn& db = *database.db;
        db.execute("CREATE UNIQUE INDEX UTBWEND_CODBARRAS ON TBWEND (CODBARRAS)");
        GetReply old;
        old.read(addressReply(9000, kIndexRebuildRows + 1, std::to_string(9000 + kIndexRebuildRows)));
        ReplaceTableRows(db, old, kAddresses);
        const auto rowsBefore = addressRows(db);
        const auto indexes = indexTexts(db);
        ASSERT_EQ(indexes.size(), 7u);
        const auto schema = schemaTexts(db);
        const auto settings = largeWriteSettings(db);

        GetReply reply;
        reply.read(k.reply);
        std::string error;
        std::string detail;
        try {
            ReplaceTableRows(db, reply, kAddresses);
            ADD_FAILURE() << "the replace was taken";
        } catch (const AppError& e) {
            error = e.what();
            detail = e.detail();
        }
        if (k.error.empty()) {
            // The operator reads that the local file refused the work; the index's own words go to the log.
            EXPECT_EQ(error, "O banco de dados local não pôde concluir a operação.");
            EXPECT_NE(detail.find("UNIQUE"), std::string::npos) << detail;
        } else {
            EXPECT_EQ(error, k.error);
        }
        EXPECT_EQ(addressRows(db), rowsBefore);
        EXPECT_EQ(indexTexts(db), indexes);
        EXPECT_EQ(schemaTexts(db), schema) << "the table under its name, nothing left aside";
        EXPECT_EQ(integrity(db), "ok");
        EXPECT_EQ(largeWriteSettings(db), settings) << "the page cache and the zeroing of freed pages are back";
    }
}

// ---------------------------------------------------------------------------------------------------
// Login: a user whose password did not change keeps its hash.

// A lookup's map of the scratch table made from its one description: each column as described, unless the
// lookup gives its own conversion or member; the column's own name as the member is written as no member;
// a column the description lacks comes with its conversion, and without one is refused.
TEST(TableDownload, ALookupsMapOfTheScratchTableTakesTheOneDescriptionOfItsColumns)
{
    using C = ColumnConversion;
    const ColunaColetando colunas[] = {
        {"CODPROD"},
        {"QUANTIDADE", {}, "QUANTIDADE"},
        {"LASTRO", C::WholeStrict},
        {"QTD", {}, "QTDEETQ"},
        {"QTDUNPALLET", C::Decimal},
    };
    struct Esperada {
        std::string_view coluna;
        C conversao;
        std::string_view membro;
    };
    const Esperada esperadas[] = {
        {"CODPROD", C::WholeStrict, ""}, {"QUANTIDADE", C::Decimal, ""},  {"LASTRO", C::WholeStrict, ""},
        {"QTD", C::Decimal, "QTDEETQ"},  {"QTDUNPALLET", C::Decimal, ""},
    };
    const std::vector<DownloadColumn> mapa = ColunasVolumesColetando(colunas);
    ASSERT_EQ(mapa.size(), std::size(esperadas));
    for (std::size_t i = 0; i < mapa.size(); ++i) {
        SCOPED_TRACE(std::string(esperadas[i].coluna));
        EXPECT_EQ(mapa[i].column, esperadas[i].coluna);
        EXPECT_EQ(mapa[i].conversion, esperadas[i].conversao);
        EXPECT_EQ(mapa[i].member, esperadas[i].membro);
    }
    const ColunaColetando semConversao[] = {{"QTDUNPALLET"}};
    EXPECT_THROW(ColunasVolumesColetando(semConversao), std::logic_error);
}

namespace {

std::atomic<int> hashesMade{0};
void countHash() { ++hashesMade; }

struct CountHashes {
    CountHashes()
    {
        hashesMade = 0;
        SetPasswordHashObserver(countHash);
    }
    ~CountHashes() { SetPasswordHashObserver(nullptr); }
};

json user(int code, const std::string& name, const std::string& password)
{
    return {{"CODOPERADOR", code}, {"CODUSU", code}, {"NOMEUSU", name}, {"CODGRUPO", 1}, {"SENHA", password}};
}

std::string storedHash(TDMConn& db, int code)
{
    SqlQuery q(db, "SELECT SENHA FROM TBLOGIN WHERE CODOPERADOR = :C");
    q.bind(":C", code);
    return q.next() ? q.asString(0) : std::string();
}

int login(ConnectedClient& c, const json& users)
{
    c.server.onGet("USUARIO", ScriptedReply::rows(users));
    CountHashes count;
    TLogin::Execute(c.db(), *c.conn, "ANA", "x", PreparaSenhas);
    return hashesMade;
}

bool logsIn(TDMConn& db, const std::string& name, const std::string& password)
{
    try {
        TRealizaLogin(db, [](const std::string& typed, const std::string& stored) {
            return VerifyPassword(typed, stored);
        }).Execute(name, password);
        return true;
    } catch (const AppError&) {
        return false;
    }
}

}  // namespace

TEST(LoginPasswords, OnlyNewAndChangedPasswordsAreHashedAgain)
{
    struct Step {
        const char* what;
        json users;
        int hashes;
        std::vector<int> keep;  // users whose stored hash must be the one of the step before
    };
    const Step steps[] = {
        {"first login", json::array({user(1, "ANA", "0101"), user(2, "RUI", "0202"), user(3, "LIA", "abc")}), 3, {}},
        {"nothing changed",
         json::array({user(1, "ANA", "0101"), user(2, "RUI", "0202"), user(3, "LIA", "abc")}),
         0,
         {1, 2, 3}},
        {"RUI has a new password, LIA a new name",
         json::array({user(1, "ANA", "0101"), user(2, "RUI", "9999"), user(3, "LIANA", "abc")}),
         1,
         {1, 3}},
        {"the rows come in another order, ANA leaves, ZE comes",
         json::array({user(3, "LIANA", "abc"), user(4, "ZE", "0101"), user(2, "RUI", "9999")}),
         1,
         {2, 3}},
        {"RUI and LIANA swap passwords",
         json::array({user(3, "LIANA", "9999"), user(4, "ZE", "0101"), user(2, "RUI", "abc")}),
         2,
         {4}},
        {"a password that comes back as the number without its zero",
         json::array({user(3, "LIANA", "9999"), user(4, "ZE", "101"), user(2, "RUI", "abc")}),
         1,
         {2, 3}},
    };
    ConnectedClient c;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        std::vector<std::string> before;
        for (int code : step.keep)
            before.push_back(storedHash(c.db(), code));
        EXPECT_EQ(login(c, step.users), step.hashes);
        for (std::size_t i = 0; i < step.keep.size(); ++i)
            EXPECT_EQ(storedHash(c.db(), step.keep[i]), before[i]) << "user " << step.keep[i];
        for (const auto& u : step.users)
            EXPECT_TRUE(VerifyPassword(u["SENHA"].get<std::string>(), storedHash(c.db(), u["CODOPERADOR"].get<int>())))
                << u.dump();
    }
    // The changed password works and the one before it no longer does.
    EXPECT_TRUE(logsIn(c.db(), "RUI", "abc"));
    EXPECT_FALSE(logsIn(c.db(), "RUI", "9999"));
    EXPECT_TRUE(logsIn(c.db(), "LIANA", "9999"));
    EXPECT_FALSE(logsIn(c.db(), "LIANA", "abc"));
}

// A stored hash is kept only when its mark was made, under this database's key, of that very hash and
// the password that comes: a hash written over in the file, a mark that is not the right one, or rows
// brought from a file with another key are all hashed again, and the login takes the server's password.
TEST(LoginPasswords, AMarkCountsOnlyWithItsOwnHashAndKey)
{
    const json users = json::array({user(1, "ANA", "0101"), user(2, "RUI", "0101")});
    struct Case {
        const char* what;
        std::function<void(TDMConn&)> change;
    };
    const Case cases[] = {
        {"a hash of another password written over ANA's",
         [](TDMConn& db) {
             SqlQuery q(db, "UPDATE TBLOGIN SET SENHA = :S WHERE CODOPERADOR = 1");
             q.bind(":S", HashPassword("6666"));
             q.exec();
         }},
        {"RUI's mark given to ANA",
         [](TDMConn& db) {
             db.execute("UPDATE TBLOGIN SET SENHAMARCA = (SELECT SENHAMARCA FROM TBLOGIN WHERE CODOPERADOR = 2) "
                        "WHERE CODOPERADOR = 1");
         }},
        {"ANA's mark left empty",
         [](TDMConn& db) { db.execute("UPDATE TBLOGIN SET SENHAMARCA = '' WHERE CODOPERADOR = 1"); }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        ConnectedClient c;
        login(c, users);
        k.change(c.db());
        const std::string rui = storedHash(c.db(), 2);
        EXPECT_EQ(login(c, users), 1);
        EXPECT_TRUE(logsIn(c.db(), "ANA", "0101"));
        EXPECT_FALSE(logsIn(c.db(), "ANA", "6666"));
        EXPECT_EQ(storedHash(c.db(), 2), rui);
    }

    // Two users with one password have marks of their own; the rows of a file with another key are
    // worth nothing here.
    ConnectedClient c;
    login(c, users);
    const auto marks = firstColumn(c.db(), "SELECT SENHAMARCA FROM TBLOGIN ORDER BY CODOPERADOR");
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_NE(marks[0], marks[1]);
    EXPECT_EQ(marks[0].find("0101"), std::string::npos);

    // The rows copied into a file with another database password, and into one with this one.
    static constexpr DownloadColumn columns[] = {{"CODOPERADOR", ColumnConversion::WholeStrict},
                                                 {"NOMEUSU", ColumnConversion::Text},
                                                 {"SENHA", ColumnConversion::Prepared}};
    const DownloadTable table{"TBLOGIN", columns, {}, false, "CODOPERADOR", "SENHAMARCA", PreparaSenhas};
    GetReply reply;
    reply.read(R"([{"CODOPERADOR":1,"NOMEUSU":"ANA","SENHA":"0101"},{"CODOPERADOR":2,"NOMEUSU":"RUI","SENHA":"0101"},)"
               R"({"STATUS":"OK"}])");
    const auto copied = firstColumn(c.db(), "SELECT quote(CODOPERADOR) || ',' || quote(NOMEUSU) || ',' || "
                                            "quote(SENHA) || ',' || quote(SENHAMARCA) FROM TBLOGIN");
    TestDatabase sameKey;
    TempFolder otherFolder;
    TDMConn otherKey(otherFolder.path(), testPassword() + "-outra");
    CertificaBanco(otherKey);
    for (auto [db, hashes] : {std::pair<TDMConn*, int>{sameKey.db.get(), 0}, {&otherKey, 2}}) {
        for (const auto& row : copied)
            db->execute("INSERT INTO TBLOGIN (CODOPERADOR, NOMEUSU, SENHA, SENHAMARCA) VALUES (" + row + ")");
        CountHashes count;
        EXPECT_EQ(ReplaceTableRows(*db, reply, table), 2u);
        EXPECT_EQ(hashesMade, hashes);
        EXPECT_TRUE(logsIn(*db, "RUI", "0101"));
    }
}

// The hashes of a first login are made on several threads: each one is the hash of the password in its
// place, as the hashing on one thread makes it.
TEST(LoginPasswords, ManyThreadsHashEachPasswordInItsPlaceAsOneThreadDoes)
{
    std::vector<std::string> passwords;
    for (int i = 0; i < 24; ++i)
        passwords.push_back(i % 3 == 0 ? "0" + std::to_string(i) : "S" + std::to_string(i));
    for (unsigned threads : {1u, 4u, 0u}) {
        SCOPED_TRACE(threads);
        CountHashes count;
        const auto hashes = HashPasswords(passwords, threads);
        EXPECT_EQ(hashesMade, static_cast<int>(passwords.size()));
        ASSERT_EQ(hashes.size(), passwords.size());
        for (std::size_t i = 0; i < passwords.size(); ++i) {
            EXPECT_TRUE(VerifyPassword(passwords[i], hashes[i])) << i;
            EXPECT_FALSE(VerifyPassword(passwords[(i + 1) % passwords.size()], hashes[i])) << i;
            EXPECT_EQ(std::count(hashes[i].begin(), hashes[i].end(), '$'), 4);
            EXPECT_EQ(hashes[i].size(), hashes[0].size());
        }
        EXPECT_EQ(VerifyPassword("3", hashes[3]), true) << "a short form as HashPassword gives it";
    }
    EXPECT_TRUE(HashPasswords({}, 4).empty());
}
