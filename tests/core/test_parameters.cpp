/*
 * Pins down the conversions between texts, numbers, dates, Base64 and path segments, and how
 * parameters, screen settings and query rows are read on top of them. The conversion tests are
 * tables of input and expected output that need no database. The others fill a TestDatabase, call
 * the reader and compare its result or its error text. An unreadable input has its own sign in
 * each conversion, such as a default value, an empty optional or an empty text, and the tables fix
 * which one applies.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/data/Conversions.h"
#include "core/data/Parametros.h"
#include "core/data/RecordJson.h"
#include "core/db/TDMConn.h"
#include "core/server/UrlPath.h"
#include "platform/AppError.h"
#include "support/ErrorText.h"
#include "support/TempFolder.h"

using testsupport::errorOf;
using testsupport::TestDatabase;
using json = nlohmann::ordered_json;

namespace {

// A null pointer stores an SQL NULL, which is not the same as an empty text or a zero: the tests
// of LISTAVAZIA (index 0) and SEMNUMERO (no number) depend on the difference.
void addParameter(TDMConn& db, const std::string& chave, const std::string& tipo, const char* logico,
                  const char* inteiro, const char* data, const char* texto, const char* paramtexto = nullptr)
{
    SqlQuery q(db, "INSERT INTO TBPARAMETROS (CHAVE, TIPO, LOGICO, INTEIRO, DATA, TEXTO, PARAMTEXTO, ORIGEM) "
                   "VALUES (:CHAVE, :TIPO, :LOGICO, :INTEIRO, :DATA, :TEXTO, :PARAMTEXTO, 'S')");
    q.bind("CHAVE", chave).bind("TIPO", tipo);
    auto text = [&](const char* name, const char* value) {
        if (value)
            q.bind(name, value);
        else
            q.bindNull(name);
    };
    text("LOGICO", logico);
    text("DATA", data);
    text("TEXTO", texto);
    text("PARAMTEXTO", paramtexto);
    // INTEIRO is bound as a 64-bit number, so it cannot go through the text helper above.
    if (inteiro)
        q.bind("INTEIRO", std::int64_t{std::atoll(inteiro)});
    else
        q.bindNull("INTEIRO");
    q.exec();
}

}  // namespace

TEST(Conversions, StrParaFloat)
{
    struct Case {
        const char* text;
        double expected;
    };
    // The default passed below is -1, so an expected -1 means "not a number". Point and comma both
    // work as the decimal sign, but not together: "1.234,5" is refused rather than read as 1234.5.
    // Blanks around the number are ignored, blanks inside it are not. "1,5E-1" reads as 1.5 times
    // 0.1, which is 0.15.
    const Case cases[] = {
        {"1.5", 1.5},    {"1,5", 1.5}, {"-2.25", -2.25}, {" 3 ", 3},   {",5", 0.5}, {"1e3", 1000}, {"1,5E-1", 0.15},
        {"1.234,5", -1}, {"", -1},     {"abc", -1},      {"1.5x", -1}, {"-", -1},   {"1 000", -1}, {"+7", 7},
    };
    for (const auto& k : cases)
        EXPECT_DOUBLE_EQ(StrParaFloat(k.text, -1), k.expected) << k.text;
}

TEST(Conversions, WholeNumber)
{
    // The whole text has to be the number: unlike StrParaFloat, blanks around it are refused. Both
    // ends of the 64-bit range are accepted, and one past the maximum gives no value instead of
    // wrapping round.
    EXPECT_EQ(WholeNumber("0123"), 123);
    EXPECT_EQ(WholeNumber("-5"), -5);
    EXPECT_EQ(WholeNumber("9223372036854775807"), INT64_MAX);
    EXPECT_EQ(WholeNumber("-9223372036854775808"), INT64_MIN);
    for (const char* no : {"", " 1", "1 ", "1.0", "12a", "9223372036854775808", "-", "+"})
        EXPECT_FALSE(WholeNumber(no).has_value()) << no;
}

TEST(Conversions, FormataDataSQLReadsDatesAndNeverMakesAZeroDate)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    // Input has the day first, with slashes, points, hyphens or no separator at all:
    // 17072023080509 splits into 17, 07, 2023, 08, 05 and 09. Missing seconds become 00, and a
    // date without a time stays without one. Whatever is not a real date gives an empty text,
    // including a year first, a two-digit year and 29 February outside a leap year.
    const Case cases[] = {
        {"17/07/2023 08:05:09", "2023-07-17 08:05:09"},
        {"17/07/2023", "2023-07-17"},
        {"17.07.2023", "2023-07-17"},
        {"17-07-2023 8:05", "2023-07-17 08:05:00"},
        {" 1/2/2024 ", "2024-02-01"},
        {"29/02/2024", "2024-02-29"},
        {"17072023", "2023-07-17"},
        {"17072023080509", "2023-07-17 08:05:09"},
        {"", ""},
        {"   ", ""},
        {"29/02/2023", ""},
        {"32/01/2023", ""},
        {"17/13/2023", ""},
        {"00000000", ""},
        {"17/07/2023 25:00", ""},
        {"2023-07-17", ""},
        {"ontem", ""},
        {"17/07/23", ""},
    };
    for (const auto& k : cases)
        EXPECT_EQ(FormataDataSQL(k.text), k.expected) << k.text;
}

TEST(Conversions, FormataDataBR)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    // Only the digits count, read year first, and nothing checks that they form a date. The 12
    // digits become 00202307170805, that is year 0020, month 23, day 07 and time 17:08:05. A text
    // without digits comes out as zeros, but a blank one stays empty.
    const Case cases[] = {
        {"20230717", "17/07/2023"},
        {"2023-07-17 08:05:09", "17/07/2023 08:05:09"},
        {"202307170805", "07/23/0020 17:08:05"},  // 12 digits are padded to 14 on the left
        {"", ""},
        {"  ", ""},
        {"abc", "00/00/0000"},
    };
    for (const auto& k : cases)
        EXPECT_EQ(FormataDataBR(k.text), k.expected) << k.text;
}

TEST(Conversions, RemoveCaracteresEspeciais)
{
    // Blanks go along with the punctuation. Of the accented letters here ã and ç are removed while
    // ê and é stay, so "Ação" shrinks to "Ao".
    EXPECT_EQ(RemoveCaracteresEspeciais("Ação: 1/2 - (três) [ç] {ã} <é>?"), "Ao12trêsé");
    EXPECT_EQ(RemoveCaracteresEspeciais("a\"b.c&d+e%f,g;h_i!j#k@l$m¨n*o\\p|q~r^s´t=u"), "abcdefghijklmnopqrstu");
}

TEST(Conversions, Base64)
{
    // The length is given because the bytes begin with a zero, at which a plain C string would
    // end.
    EXPECT_EQ(Base64Encode(std::string("\x00\x01\x02\xFF", 4)), "AAEC/w==");
    EXPECT_EQ(Base64Decode("AAEC/w=="), std::string("\x00\x01\x02\xFF", 4));
    // The decoder skips line breaks and does without the closing padding.
    EXPECT_EQ(Base64Decode("AA\r\nEC/w"), std::string("\x00\x01\x02\xFF", 4));
    const std::string bytes(100, 'x');
    // 100 bytes encode to 136 characters, so the first line is full at 76 and the break follows
    // it.
    const std::string lines = Base64EncodeLines(bytes);
    EXPECT_EQ(lines.find("\r\n"), 76u);
    EXPECT_EQ(Base64Decode(lines), bytes);
}

TEST(Conversions, EncodePathSegment)
{
    EXPECT_EQ(EncodePathSegment("AZaz09-._~"), "AZaz09-._~");
    EXPECT_EQ(EncodePathSegment("/ ?#%&+=:@"), "%2F%20%3F%23%25%26%2B%3D%3A%40");
    // A segment made only of dots is encoded because "." and ".." have a meaning of their own in a
    // path and would be resolved away. A dot among other characters is left alone.
    EXPECT_EQ(EncodePathSegment("."), "%2E");
    EXPECT_EQ(EncodePathSegment("..."), "%2E%2E%2E");
    EXPECT_EQ(EncodePathSegment("a.b"), "a.b");
    EXPECT_EQ(EncodePathSegment("Ã"), "%C3%83");
    // Segments are encoded one by one and then joined, so the slash inside R1/A cannot be taken
    // for a separator. An empty last segment leaves a closing slash.
    EXPECT_EQ(UrlPath({5, "R1/A", ""}).text(), "5/R1%2FA/");
    EXPECT_EQ(UrlPath({}).text(), "");
}

TEST(Parameters, LerParametroByType)
{
    TestDatabase database;
    TDMConn& db = *database.db;
    // For a list, TEXTO holds one item a line and INTEIRO is the index, counted from 0: index 2
    // picks the third line.
    addParameter(db, "UTILIZAENDERECAMENTO", "C", nullptr, "2", nullptr,
                 "NÃO UTILIZA\r\nUTILIZA\r\nUTILIZA AGRUPADO POR CLIENTE x PRODUTO\r\n", "P");
    addParameter(db, "LISTAVAZIA", "C", nullptr, "0", nullptr, " \r\n  ");
    // The lines here end without a carriage return. With two items the valid indexes are 0 and 1,
    // so 3 is out of range.
    addParameter(db, "LISTACURTA", "C", nullptr, "3", nullptr, "A\nB");
    addParameter(db, "DTINICIO", "D", nullptr, nullptr, "17/07/2023 10:20:30", nullptr);
    addParameter(db, "DTERRADA", "D", nullptr, nullptr, "ontem", nullptr);
    addParameter(db, "PESO", "F", nullptr, "12", nullptr, nullptr);
    addParameter(db, "SEMNUMERO", "I", nullptr, nullptr, nullptr, nullptr);
    addParameter(db, "ATIVO", "L", "S", nullptr, nullptr, nullptr);
    addParameter(db, "INATIVO", "L", nullptr, nullptr, nullptr, nullptr);
    addParameter(db, "IPWEBSERVICEERP", "T", nullptr, nullptr, nullptr, "10.0.0.5:8180");
    // A type the reader does not know, with the columns filled in, to show that none of them is
    // used.
    addParameter(db, "OUTRO", "X", "S", "1", nullptr, "t");

    // The key is found despite the blanks around it and the different case.
    const TResult lista = LerParametro(db, "  utilizaEnderecamento ");
    EXPECT_EQ(lista.Tipo, "C");
    EXPECT_EQ(lista.ResultLista, "UTILIZA AGRUPADO POR CLIENTE x PRODUTO");
    EXPECT_EQ(lista.ResultPARAMTEXTO, "P");
    EXPECT_EQ(errorOf([&] { LerParametro(db, "LISTAVAZIA"); }), "Lista não configurada");
    EXPECT_EQ(errorOf([&] { LerParametro(db, "LISTACURTA"); }), "Índice da lista fora dos limites (3)");

    const TResult data = LerParametro(db, "DTINICIO");
    EXPECT_EQ(data.ResultData, (DateTime{2023, 7, 17, 10, 20, 30}));
    EXPECT_EQ(errorOf([&] { LerParametro(db, "DTERRADA"); }), "Data inválida no parâmetro DTERRADA.");

    // A parameter of type F takes its number from INTEIRO too, and a NULL number reads as 0.
    EXPECT_EQ(LerParametro(db, "PESO").ResultNumber, 12);
    EXPECT_EQ(LerParametro(db, "SEMNUMERO").ResultNumber, 0);
    EXPECT_TRUE(LerParametro(db, "ATIVO").ResultLogico);
    EXPECT_FALSE(LerParametro(db, "INATIVO").ResultLogico);
    EXPECT_EQ(LerParametro(db, "IPWEBSERVICEERP").ResultTEXTO, "10.0.0.5:8180");

    // An unknown type is no error: the type is returned as stored and the results keep their
    // defaults, although the row has S, 1 and "t".
    const TResult outro = LerParametro(db, "OUTRO");
    EXPECT_EQ(outro.Tipo, "X");
    EXPECT_FALSE(outro.ResultLogico);
    EXPECT_EQ(outro.ResultNumber, 0);
    EXPECT_TRUE(outro.ResultTEXTO.empty());

    // The error repeats the key as it was passed, blanks included, which is why the text has two
    // blanks on each side of the name.
    EXPECT_EQ(errorOf([&] { LerParametro(db, " naoexiste "); }), "Parâmetro  naoexiste  não configurado ");
}

TEST(Parameters, CfgTelAtiva)
{
    TestDatabase database;
    TDMConn& db = *database.db;
    // ATIVO takes the values S, N and NULL, and only S counts as active. The last row has a quote
    // in OBJETIVO, which the query must match as plain text.
    db.execute("INSERT INTO TBCFTEL (NOMETELA, OBJETO, OBJETIVO, ATIVO) VALUES "
               "('TFrmExpedicao', 'EdVolume', 'OBRIGATORIO', 'S'), ('TFrmExpedicao', 'EdLote', 'OBRIGATORIO', 'N'), "
               "('TFrmExpedicao', 'EdNulo', 'OBRIGATORIO', NULL), ('TFrmExpedicao', 'EdVolume', 'O''BRIGA', 'S')");
    EXPECT_TRUE(CfgTelAtiva(db, "TFrmExpedicao", "EdVolume", "OBRIGATORIO"));
    EXPECT_TRUE(CfgTelAtiva(db, "TFrmExpedicao", "EdVolume", "O'BRIGA"));
    EXPECT_FALSE(CfgTelAtiva(db, "TFrmExpedicao", "EdLote", "OBRIGATORIO"));
    EXPECT_FALSE(CfgTelAtiva(db, "TFrmExpedicao", "EdNulo", "OBRIGATORIO"));
    // Screen names are compared with their case, unlike parameter keys.
    EXPECT_FALSE(CfgTelAtiva(db, "tfrmexpedicao", "EdVolume", "OBRIGATORIO"));
    EXPECT_FALSE(CfgTelAtiva(db, "TFrmExpedicao", "EdVolume", "' OR '1'='1"));
}

TEST(RecordJson, RegistroParaJSONByKind)
{
    TestDatabase database;
    TDMConn& db = *database.db;
    // One column for each kind of value SQLite can store, plus an empty text to set beside the
    // NULL.
    SqlQuery q(db, "SELECT 5 AS INTEIRO, 2.0 AS REALINTEIRO, 1.25 AS REAL, 'texto' AS TEXTO, NULL AS NULO, "
                   "X'000102FF' AS BLOB, '' AS VAZIO");
    ASSERT_TRUE(q.next());
    json object = json::object();
    RegistroParaJSON(q, object);
    // A real without a fraction is written as a whole number, so 2.0 becomes 2. NULL and the empty
    // text both become "", so the JSON no longer tells them apart. Bytes become Base64, and the
    // members keep the order of the columns.
    EXPECT_EQ(object.dump(),
              R"({"INTEIRO":5,"REALINTEIRO":2,"REAL":1.25,"TEXTO":"texto","NULO":"","BLOB":"AAEC/w==","VAZIO":""})");

    // 60 bytes encode to 80 characters, more than the 76 of one line, so this value must contain a
    // line break, which the four bytes above could not show.
    SqlQuery big(db, "SELECT zeroblob(60) AS LOGO");
    ASSERT_TRUE(big.next());
    // Starts as a JSON null, not as an object: adding the first member turns it into one.
    json logo;
    RegistroParaJSON(big, logo);
    EXPECT_EQ(logo["LOGO"].get<std::string>(), Base64EncodeLines(std::string(60, '\0')));
    EXPECT_NE(logo["LOGO"].get<std::string>().find("\r\n"), std::string::npos);
}

TEST(RecordJson, DataSetParaJSONArrayMakesOneObjectARow)
{
    TestDatabase database;
    TDMConn& db = *database.db;
    // A NULL stands once in each column, to show that a row keeps all its members whatever is
    // missing.
    db.execute("INSERT INTO TBLOC (CODLOCAL, DESCRLOCAL) VALUES (1, 'A'), (NULL, 'B'), (3, NULL)");

    SqlQuery q(db, "SELECT CODLOCAL, DESCRLOCAL FROM TBLOC ORDER BY rowid");
    json array = json::array();
    DataSetParaJSONArray(q, array);
    // The status record closes the array after the last row, the same shape as the server replies
    // that GetReply reads.
    EXPECT_EQ(array.dump(), R"([{"CODLOCAL":1,"DESCRLOCAL":"A"},{"CODLOCAL":"","DESCRLOCAL":"B"},)"
                            R"({"CODLOCAL":3,"DESCRLOCAL":""},{"STATUS":"OK"}])");

    // Without rows the array still gets its status record, so a reader can tell an empty result
    // from no answer.
    SqlQuery none(db, "SELECT CODLOCAL FROM TBLOC WHERE CODLOCAL = :C");
    none.bind("C", 99);
    json empty = json::array();
    DataSetParaJSONArray(none, empty);
    EXPECT_EQ(empty.dump(), R"([{"STATUS":"OK"}])");
}
