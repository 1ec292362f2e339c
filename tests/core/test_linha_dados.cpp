/*
 * Checks how one member of a JSON row reads as text, as a 64-bit whole number and as a decimal,
 * and how downloads apply the same reading. The first two tests run tables of cases down one path:
 * a value becomes a one-member row, each reader runs on it, and the number or the refusal text is
 * compared. The download tests pass a reply to ReplaceTableRows and read the SQLite table back.
 * There a good reply comes first, because each bad one must leave its rows unchanged. The last
 * test leaves JSON and checks quantities shown to and typed by an operator, which follow different
 * rules.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <variant>

#include "core/server/BuscaDefs.h"
#include "core/data/LinhaDados.h"
#include "core/data/TableDownload.h"
#include "core/db/TDMConn.h"
#include "core/data/GetReply.h"
#include "support/ErrorText.h"
#include "support/TempFolder.h"

using namespace testsupport;
using json = nlohmann::ordered_json;

namespace {

// What one reading gives: the value, or the refusal's text.
using Resultado = std::variant<std::int64_t, double, std::string>;

// One input with the three readings expected of it. A Resultado matches only when both the
// alternative held and its value agree, so a whole 12 does not pass where the decimal 12.0 is
// expected.
struct Caso {
    const char* nome;
    json valor;         // the member's value; discarded for an absent member
    std::string texto;  // TextoDaLinha
    Resultado inteiro;  // Inteiro64DaLinha: a number, or the refusal text
    Resultado decimal;  // DecimalDaLinha: a number, or the refusal text
};

// Builds the row {"V": valor}. A discarded value leaves the row empty, so the readers meet a
// missing member, which is a different case from a member present with null.
json linhaCom(const json& valor)
{
    json row = json::object();
    if (!valor.is_discarded())
        row["V"] = valor;
    return row;
}

// Folds both outcomes of a reader into one Resultado, so a single EXPECT_EQ covers number and
// refusal. The return type of f picks the alternative. Only an AppError becomes text; another
// exception passes through and fails the test.
template <class F> Resultado leitura(F&& f)
{
    try {
        return Resultado(f());
    } catch (const AppError& e) {
        return Resultado(std::string(e.what()));
    }
}

// The "(V)" at the end is the member name linhaCom uses, so the two change together.
std::string inteiroInvalido(const char* v) { return "'" + std::string(v) + "' não é um valor inteiro válido (V)"; }

// Differs from the whole-number text in one word, which shows which of the two readers refused.
std::string decimalInvalido(const char* v) { return "'" + std::string(v) + "' não é um valor decimal válido (V)"; }

}  // namespace

// One table for the one reader: every value a reply or a local row can hold, read as text, as a whole
// number and as a decimal.
TEST(LinhaDados, EachValueReadsAsTextWholeAndDecimalByOneRule)
{
    // JSON has no literal for "absent", so a discarded value stands for it.
    const json ausente(json::value_t::discarded);
    // Absent, null and blank read as zero instead of being refused, though blank text keeps its
    // spaces as text. A zero fraction still makes a whole number: "10,0" gives 10, while "2,25" is
    // refused as whole and reads 2.25 as decimal. Two separators, as in "1.234,5", are refused by
    // both readers. 18000000000000000000 is above the signed 64-bit maximum, 9223372036854775807,
    // and must be refused because a plain cast would turn it negative.
    const Caso casos[] = {
        {"absent", ausente, "", std::int64_t{0}, 0.0},
        {"null", nullptr, "", std::int64_t{0}, 0.0},
        {"blank text", "  ", "  ", std::int64_t{0}, 0.0},
        {"whole number", 12, "12", std::int64_t{12}, 12.0},
        {"negative", -4, "-4", std::int64_t{-4}, -4.0},
        {"beyond 32 bits, not narrowed", 3000000000LL, "3000000000", std::int64_t{3000000000LL}, 3000000000.0},
        {"decimal with a fraction of zeros", 10.0, "10", std::int64_t{10}, 10.0},
        {"decimal", 12.5, "12.5", inteiroInvalido("12.5"), 12.5},
        {"exponent", 1e3, "1000", std::int64_t{1000}, 1000.0},
        {"text whole", "10", "10", std::int64_t{10}, 10.0},
        {"text with blanks", " 7 ", " 7 ", std::int64_t{7}, 7.0},
        {"text with zeros after a point", "10.0", "10.0", std::int64_t{10}, 10.0},
        {"text with zeros after a comma", "10,0", "10,0", std::int64_t{10}, 10.0},
        {"text decimal with a comma", "2,25", "2,25", inteiroInvalido("2,25"), 2.25},
        {"text decimal with a point", "1.5", "1.5", inteiroInvalido("1.5"), 1.5},
        {"text exponent", "1e3", "1e3", std::int64_t{1000}, 1000.0},
        {"text grouped thousands", "1.234,5", "1.234,5", inteiroInvalido("1.234,5"), decimalInvalido("1.234,5")},
        {"text no number", "abc", "abc", inteiroInvalido("abc"), decimalInvalido("abc")},
        {"text of 25 digits", "1234567890123456789012345", "1234567890123456789012345",
         inteiroInvalido("1234567890123456789012345"), decimalInvalido("1234567890123456789012345")},
        {"text beyond 64 bits", "99999999999999999999", "99999999999999999999", inteiroInvalido("99999999999999999999"),
         decimalInvalido("99999999999999999999")},
        {"unsigned beyond 64-bit signed", json(std::uint64_t{18000000000000000000ULL}), "18000000000000000000",
         inteiroInvalido("18000000000000000000"), decimalInvalido("18000000000000000000")},
        {"true", true, "true", inteiroInvalido("true"), decimalInvalido("true")},
    };
    for (const auto& k : casos) {
        // All cases share the same EXPECT lines, so the case name is what identifies a failure.
        SCOPED_TRACE(k.nome);
        const json row = linhaCom(k.valor);
        // Read outside leitura because no case expects the text reading to refuse.
        EXPECT_EQ(TextoDaLinha(row, "V"), k.texto);
        const Resultado inteiro = leitura([&] { return Inteiro64DaLinha(row, "V"); });
        EXPECT_EQ(inteiro, k.inteiro);
        const Resultado decimal = leitura([&] { return DecimalDaLinha(row, "V"); });
        EXPECT_EQ(decimal, k.decimal);
    }
}

// A number read as a double is a number while its whole part has at most 15 digits: beyond, the double may
// hold another whole part than the one written (1234567890123456789012345 reads 1234567890123456824475648),
// and the value is refused like any bad number. A whole number in plain digits is read exactly instead.
TEST(LinhaDados, ANumberWhoseWholePartADoubleCannotHoldIsRefused)
{
    // The limit is 10^15. "999999999999999" passes both readers; "1000000000000000" passes only as
    // whole, where plain digits are read exactly. "1e15" is not plain digits, so both refuse it.
    // "999999999999999.99999" becomes 10^15 as a double, whose steps there are 0.125, and is
    // refused too. Fraction digits do not count: "0.12345678901234567" is accepted as decimal. The
    // JSON type matters as well: the double 1e15 shows as "1000000000000000" yet is refused as
    // whole, unlike the same digits sent as text.
    const Caso casos[] = {
        {"15 digits", "999999999999999", "999999999999999", std::int64_t{999999999999999}, 999999999999999.0},
        {"15 digits, negative", "-999999999999999", "-999999999999999", std::int64_t{-999999999999999},
         -999999999999999.0},
        {"15 digits and a fraction", "123456789012345,5", "123456789012345,5", inteiroInvalido("123456789012345,5"),
         123456789012345.5},
        {"15 digits as an exponent", "9.99e14", "9.99e14", std::int64_t{999000000000000}, 999000000000000.0},
        {"a long fraction of a small number", "0.12345678901234567", "0.12345678901234567",
         inteiroInvalido("0.12345678901234567"), 0.12345678901234567},
        {"JSON number of 15 digits", 999999999999999LL, "999999999999999", std::int64_t{999999999999999},
         999999999999999.0},
        {"JSON decimal of 15 digits", 999999999999999.5, "999999999999999.5", inteiroInvalido("999999999999999.5"),
         999999999999999.5},
        {"16 digits, the smallest", "1000000000000000", "1000000000000000", std::int64_t{1000000000000000},
         decimalInvalido("1000000000000000")},
        {"16 digits", "1234567890123456", "1234567890123456", std::int64_t{1234567890123456},
         decimalInvalido("1234567890123456")},
        {"16 digits, negative", "-1234567890123456", "-1234567890123456", std::int64_t{-1234567890123456},
         decimalInvalido("-1234567890123456")},
        {"16 digits and a fraction", "1234567890123456,5", "1234567890123456,5", inteiroInvalido("1234567890123456,5"),
         decimalInvalido("1234567890123456,5")},
        {"16 digits as an exponent", "1e15", "1e15", inteiroInvalido("1e15"), decimalInvalido("1e15")},
        {"16 digits rounded up from 15", "999999999999999.99999", "999999999999999.99999",
         inteiroInvalido("999999999999999.99999"), decimalInvalido("999999999999999.99999")},
        {"JSON number of 16 digits", 1234567890123456LL, "1234567890123456", std::int64_t{1234567890123456},
         decimalInvalido("1234567890123456")},
        {"JSON decimal of 16 digits", 1e15, "1000000000000000", inteiroInvalido("1000000000000000"),
         decimalInvalido("1000000000000000")},
        {"JSON decimal of 25 digits", 1234567890123456789012345.0, "1.2345678901234568e+24",
         inteiroInvalido("1.2345678901234568e+24"), decimalInvalido("1.2345678901234568e+24")},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nome);
        const json row = linhaCom(k.valor);
        EXPECT_EQ(TextoDaLinha(row, "V"), k.texto);
        EXPECT_EQ(leitura([&] { return Inteiro64DaLinha(row, "V"); }), k.inteiro);
        EXPECT_EQ(leitura([&] { return DecimalDaLinha(row, "V"); }), k.decimal);
    }
}

// A download refuses such a number too, and its text names the member the server sent, not the local
// column it is stored in (QUANTIDADEVOA into QUANTIDADE).
TEST(LinhaDados, ADownloadRefusesANumberBeyondADoubleNamingTheReplyMember)
{
    TestDatabase database;
    // Each entry gives the local column, its conversion and the reply member it is read from. The
    // names differ on purpose, so a refusal naming the local column would fail the test.
    static constexpr DownloadColumn columns[] = {
        {"CODPROD", ColumnConversion::WholeOrZero, "PRODUTO"},
        {"QUANTIDADE", ColumnConversion::Decimal, "QUANTIDADEVOA"},
    };
    const DownloadTable table{"TBVOACOLETANDO", columns};
    // Returns the table as "CODPROD|QUANTIDADE;" per row, in insertion order. SQLite writes a REAL
    // with a decimal point, hence 999999999999999.0 for a quantity sent without one.
    const auto rows = [&] {
        std::string out;
        SqlQuery q(*database.db, "SELECT CODPROD || '|' || QUANTIDADE FROM TBVOACOLETANDO ORDER BY rowid");
        while (q.next())
            out += q.asString(0) + ";";
        return out;
    };
    GetReply reply;
    // The closing STATUS object is not a row, so three array elements give a count of 2. The
    // 16-digit PRODUTO is accepted because it is read as a whole number, while the same digits as
    // a quantity are refused below.
    reply.read(R"([{"PRODUTO":1234567890123456,"QUANTIDADEVOA":999999999999999},
                   {"PRODUTO":"1","QUANTIDADEVOA":"12345678901234,5"},{"STATUS":"OK"}])");
    EXPECT_EQ(ReplaceTableRows(*database.db, reply, table), 2u);
    // Taken before the bad replies, as the state each of them must leave behind.
    const std::string kept = rows();
    EXPECT_EQ(kept, "1234567890123456|999999999999999.0;1|12345678901234.5;");

    // Each entry holds the members of one bad row and its refusal. A number with an exponent is
    // quoted in plain form, 1.5e15 as '1500000000000000', while the text "1e15" is quoted as sent.
    // The bare 25-digit number is quoted with all its digits.
    const struct {
        const char* membros;
        const char* erro;
    } ruins[] = {
        {R"("PRODUTO":1,"QUANTIDADEVOA":1234567890123456789012345)",
         "'1234567890123456789012345' não é um valor decimal válido (QUANTIDADEVOA)"},
        {R"("PRODUTO":1,"QUANTIDADEVOA":"1234567890123456789012345")",
         "'1234567890123456789012345' não é um valor decimal válido (QUANTIDADEVOA)"},
        {R"("PRODUTO":1,"QUANTIDADEVOA":1234567890123456)",
         "'1234567890123456' não é um valor decimal válido (QUANTIDADEVOA)"},
        {R"("PRODUTO":1,"QUANTIDADEVOA":1.5e15)", "'1500000000000000' não é um valor decimal válido (QUANTIDADEVOA)"},
        {R"("PRODUTO":1,"QUANTIDADEVOA":"1e15")", "'1e15' não é um valor decimal válido (QUANTIDADEVOA)"},
        {R"("PRODUTO":1,"QUANTIDADEVOA":"abc")", "'abc' não é um valor decimal válido (QUANTIDADEVOA)"},
        {R"("PRODUTO":1.5e15,"QUANTIDADEVOA":1)", "'1500000000000000' não é um valor inteiro válido (PRODUTO)"},
        {R"("PRODUTO":"abc","QUANTIDADEVOA":1)", "'abc' não é um valor inteiro válido (PRODUTO)"},
    };
    for (const auto& [membros, erro] : ruins) {
        GetReply ruim;
        // The bad row follows a good one, 2|2. If the table were emptied, or the good row stored,
        // before the refusal, the comparison with kept would show it.
        ruim.read(std::string(R"([{"PRODUTO":2,"QUANTIDADEVOA":2},{)") + membros + R"(},{"STATUS":"OK"}])");
        EXPECT_EQ(errorOf([&] { ReplaceTableRows(*database.db, ruim, table); }), erro) << membros;
        EXPECT_EQ(rows(), kept) << membros;
    }
}

// A whole number that must fit an int is refused beyond it, never wrapped (3000000000 is not -1294967296).
TEST(LinhaDados, ANarrowWholeNumberIsRefusedBeyondItsRange)
{
    // 2147483647 is the largest 32-bit int, so it marks the last value accepted.
    EXPECT_EQ(InteiroDaLinha(json{{"CODPROD", 2147483647}}, "CODPROD"), 2147483647);
    EXPECT_EQ(errorOf([] {
                  InteiroDaLinha(json{{"CODPROD", 3000000000LL}}, "CODPROD");
              }),
              "'3000000000' não é um valor inteiro válido (CODPROD)");
    EXPECT_EQ(errorOf([] {
                  InteiroDaLinha(json{{"NUNOTA", "abc"}}, "NUNOTA");
              }),
              "'abc' não é um valor inteiro válido (NUNOTA)");
}

// The downloads read their columns by the same rule: a reply that holds garbage in a number column is
// refused as a whole, and the table keeps the rows it had.
TEST(LinhaDados, ADownloadReadsItsNumbersByTheSameRule)
{
    TestDatabase database;
    // With no third name given, the reply member has the same name as the local column.
    static constexpr DownloadColumn columns[] = {
        {"CODPROD", ColumnConversion::WholeOrZero},
        {"QUANTIDADE", ColumnConversion::Decimal},
    };
    const DownloadTable table{"TBVOACOLETANDO", columns};
    GetReply reply;
    // Covers the accepted forms in one reply: "10.0" is stored as 10, "2,5" as 2.5 and "1e3" as
    // 1000.0. 3000000000 passes because WholeOrZero is not held to 32 bits. The empty text and the
    // null become 0 and 0.0.
    reply.read(R"([{"CODPROD":"10.0","QUANTIDADE":"2,5"},{"CODPROD":3000000000,"QUANTIDADE":"1e3"},
                   {"CODPROD":"","QUANTIDADE":null},{"STATUS":"OK"}])");
    EXPECT_EQ(ReplaceTableRows(*database.db, reply, table), 3u);
    const auto rows = [&] {
        std::string out;
        SqlQuery q(*database.db, "SELECT CODPROD || '|' || QUANTIDADE FROM TBVOACOLETANDO ORDER BY rowid");
        while (q.next())
            out += q.asString(0) + ";";
        return out;
    };
    EXPECT_EQ(rows(), "10|2.5;3000000000|1000.0;0|0.0;");

    // WholeOrZero gives zero for blank text, not for garbage: "abc" refuses the reply. In the
    // first entry the bad row comes after a good one, which must not be stored either.
    const char* const ruins[][2] = {
        {R"([{"CODPROD":1,"QUANTIDADE":1},{"CODPROD":"abc","QUANTIDADE":1},{"STATUS":"OK"}])",
         "'abc' não é um valor inteiro válido (CODPROD)"},
        {R"([{"CODPROD":"1234567890123456789012345","QUANTIDADE":1},{"STATUS":"OK"}])",
         "'1234567890123456789012345' não é um valor inteiro válido (CODPROD)"},
        {R"([{"CODPROD":1,"QUANTIDADE":"abc"},{"STATUS":"OK"}])", "'abc' não é um valor decimal válido (QUANTIDADE)"},
    };
    for (const auto& [texto, erro] : ruins) {
        GetReply ruim;
        ruim.read(texto);
        EXPECT_EQ(errorOf([&] { ReplaceTableRows(*database.db, ruim, table); }), erro);
        EXPECT_EQ(rows(), "10|2.5;3000000000|1000.0;0|0.0;") << texto;
    }
}

// Every quantity as the screens show it reads back as the same number by the rule of typed quantities,
// and every form an operator types reads as the number meant.
TEST(LinhaDados, ShownAndTypedQuantitiesReadAsTheIntendedNumber)
{
    const Separadores brasil{};
    // The round trip goes through the text on the screen, so thousands grouping and fractions must
    // both survive it. The -1 is the fallback for unreadable text and equals none of these values.
    for (const double valor :
         {0.0, 1.0, 1.5, 7.25, 12.5, 999.0, 1000.0, 1234.0, 1234.5, 1250.5, 3050.0, 0.001, 12000000.0, 1234567.891}) {
        const std::string mostrado = FormataQuantidade(valor, brasil);
        EXPECT_DOUBLE_EQ(QuantidadeDigitada(mostrado, -1), valor) << mostrado;
    }
    // A dot is read by its grouping: "1.5" is 1.5, but "1.000" is 1000 and "12.345.678" is
    // 12345678. A wrong group, as in "12.34,5", gives the fallback -1, as do blank text and a
    // negative number. This is not the rule of DecimalDaLinha, which refuses "1.234,5" and accepts
    // "1e3".
    const struct {
        const char* digitado;
        double valor;
    } digitados[] = {
        {"10", 10},     {" 7 ", 7},      {"1,5", 1.5},        {"1.5", 1.5},
        {"0,25", 0.25}, {"1.000", 1000}, {"1.234,5", 1234.5}, {"12.345.678", 12345678},
        {"2,", 2},      {"", -1},        {"   ", -1},         {"abc", -1},
        {"1,2,3", -1},  {"1.23.4", -1},  {"12.34,5", -1},     {"-3", -1},
        {"1e3", -1},
    };
    for (const auto& k : digitados)
        EXPECT_DOUBLE_EQ(QuantidadeDigitada(k.digitado, -1), k.valor) << "'" << k.digitado << "'";
}
