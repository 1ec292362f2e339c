/*
 * Runs the master-data downloads against a scripted server and a local database, and checks the
 * path requested, the rows stored and the rows kept when something fails. A table of download
 * descriptions drives the shared tests: old rows are seeded, a reply is scripted under the method
 * name, the download runs, and the table is read back as SQL literals. Other tests cover password
 * hashing, including that it happens before the login transaction opens, and how JSON numbers
 * become column values. The last test compares a large reply stored in batches with the same reply
 * read whole. A reply must be scripted before its download runs, and the hashing probe relies on
 * globals that its test sets first.
 */
#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <future>
#include <locale>
#include <mutex>

#include "core/data/Conversions.h"
#include "core/data/GetReply.h"
#include "core/data/ReplyBatches.h"
#include "core/server/MasterData.h"
#include "core/session/PasswordHash.h"
#include "core/server/TConnWS.h"
#include "core/db/TDMConn.h"
#include "core/data/TableDownload.h"
#include "platform/AppError.h"
#include "support/ErrorText.h"
#include "support/ServerFixture.h"

using namespace testsupport;
using json = nlohmann::ordered_json;

namespace {

// The rows of a table as SQL literals (quote()), one text a row: 'text', 12, X'00FF', NULL.
std::vector<std::string> tableRows(TDMConn& db, const std::string& table, const std::string& columns,
                                   const std::string& order = "rowid")
{
    // Builds one expression from the column list: "CODEMP,LOGO" becomes quote(CODEMP) || '|' ||
    // quote(LOGO). Since quote() turns NULL into the text NULL, one NULL column does not make the
    // whole concatenation NULL, and NULL, '' and X'' stay distinguishable in the expected texts.
    std::string select;
    std::size_t start = 0;
    while (start <= columns.size()) {
        std::size_t end = columns.find(',', start);
        // The last name has no comma after it, so it runs to the end of the list; start then
        // becomes size + 1 and the loop ends.
        if (end == std::string::npos)
            end = columns.size();
        if (!select.empty())
            select += " || '|' || ";
        select += "quote(" + columns.substr(start, end - start) + ")";
        start = end + 1;
    }
    // The names go into the statement unescaped, so callers pass plain table and column names,
    // without a comma at the end of the list, which would add an empty quote().
    SqlQuery q(db, "SELECT " + select + " AS R FROM " + table + " ORDER BY " + order);
    std::vector<std::string> out;
    while (q.next())
        out.push_back(q.asString(0));
    return out;
}

// One master-data download: the server method it asks, how it is run, the table it replaces.
struct Download {
    // Serves two purposes: the key under which a test scripts the server's reply, and the trace
    // label that tells which download failed.
    const char* method;
    // Takes the client as an argument instead of capturing one, so the same constant can run
    // against a fresh database and connection in each case.
    std::function<void(ConnectedClient&)> run;
    const char* table;
    // Split at the commas by tableRows, and the order here fixes the order of the values in the
    // expected rows.
    const char* columns;
};

const Download kParametros{"PARAMETERS", [](ConnectedClient& c) { TParametros::Execute(c.db(), *c.conn); },
                           "TBPARAMETROS",
                           "CHAVE,DESCRICAO,TIPO,LOGICO,INTEIRO,DATA,TEXTO,PARAMTEXTO,ORIGEM,ORDEMAPRESENTA"};
// SENHA is left out of the compared columns because its stored hash carries a random salt, so no
// fixed text could be expected; the password tests check it with VerifyPassword.
const Download kLogin{"USUARIO",
                      [](ConnectedClient& c) { TLogin::Execute(c.db(), *c.conn, "JOSE", "0123", PreparaSenhas); },
                      "TBLOGIN", "CODOPERADOR,CODUSU,NOMEUSU,CODGRUPO,ATIVO,CODLOCALPADRAO,CODEMPPREFERENCIAL"};
const Download kCfgTel{"CFGTEL", [](ConnectedClient& c) { TCfgTel::Execute(c.db(), *c.conn); }, "TBCFTEL",
                       "NUCONFIG,DESCRICAO,NOMETELA,OBJETO,OBJETIVO,ATIVO"};
const Download kEmpresas{"EMPRESAS", [](ConnectedClient& c) { TEmpresas::Execute(c.db(), *c.conn, 42); }, "TBEMP",
                         "CODEMP,NOMEFANTASIA,RAZAOSOCIAL,LOGO,ATIVO"};
const Download kLocalTop{"TRANSFERELOCALTOP",
                         [](ConnectedClient& c) { TGetTransfLocalTop::Execute(c.db(), *c.conn, 42); },
                         "TBTRANFLOCALTOP", "CODTIPOPER,DHALTER,DESCROPER,TIPMOV,ATUALEST,ATUALESTMP"};
const Download kEmpTop{"TRANSFEREEMPTOP", [](ConnectedClient& c) { TGetTransfEmpTop::Execute(c.db(), *c.conn, 42); },
                       "TBTRANFEMPTOP", "CODTIPOPER,DHALTER,DESCROPER"};
// The bar code "R1/A 02" holds a slash and a blank on purpose: unescaped, the slash would split
// the path, so the request must carry R1%2FA%2002.
const Download kArmazem{"ENDERECOARMAZEM",
                        [](ConnectedClient& c) { TEnderecoArmazem::GetArmazem(c.db(), *c.conn, 42, "R1/A 02"); },
                        "TBWEND",
                        "CODEND,DESCRENDRESUMIDA,ANALITICO,TIPO,ATIVO,CODENDPAI,DESCRENDRESUMIDAPAI,CODBARRAS,CODEMP,"
                        "CODLOCAL"};

// Rows left in the table before a download, which it must replace (or keep, when it fails).
void seedOldRows(TDMConn& db)
{
    // The three parameters differ in ORIGEM: 'S', 'M' and NULL. A successful download removes the
    // 'S' and NULL rows and keeps only 'M', so a delete written as ORIGEM <> 'M' would fail here,
    // as that comparison is not true for NULL.
    db.execute("INSERT INTO TBPARAMETROS (CHAVE, TIPO, ORIGEM) VALUES ('VELHO', 'T', 'S'), ('LOCAL', 'T', 'M'), "
               "('SEMORIGEM', 'T', NULL);"
               "INSERT INTO TBLOGIN (CODUSU, NOMEUSU) VALUES (1, 'VELHO');"
               "INSERT INTO TBCFTEL (NOMETELA) VALUES ('VELHO');"
               "INSERT INTO TBEMP (CODEMP, NOMEFANTASIA) VALUES (1, 'VELHO');"
               "INSERT INTO TBTRANFLOCALTOP (CODTIPOPER, DESCROPER) VALUES (1, 'VELHO');"
               "INSERT INTO TBTRANFEMPTOP (CODTIPOPER, DESCROPER) VALUES (1, 'VELHO');"
               "INSERT INTO TBWEND (CODEND, DESCRENDRESUMIDA) VALUES (1, 'VELHO');");
}

}  // namespace

// Proves for each download both halves of its work: the exact request target, and the value each
// column gets from present, missing, null, blank and oddly typed JSON fields.
TEST(MasterData, EachDownloadAsksItsPathAndStoresItsConversions)
{
    struct Case {
        const Download& download;
        json rows;
        std::string target;
        // The full content expected after the download, old rows included, so a seeded row that
        // should have gone shows up as a difference.
        std::vector<std::string> stored;
    };
    // The rows mix value types to pin the conversions. In text columns a missing key gives '', a
    // JSON null gives 'null', and 12.5 gives '12.5'. In whole-number columns "007" gives 7, and a
    // blank CODLOCALPADRAO gives 0. The date "17/07/2023 10:20:30" is stored as '2023-07-17
    // 10:20:30' and "ontem" as ''. The Base64 logo "AAEC/w==" becomes X'000102FF'. A parameter
    // sent with ORIGEM 'M' is stored with 'S', so that the next download replaces it.
    const Case cases[] = {
        {kParametros,
         json::array({{{"CHAVE", "UTILIZAENDERECAMENTO"},
                       {"DESCRICAO", "Endereçamento"},
                       {"TIPO", "C"},
                       {"LOGICO", nullptr},
                       {"INTEIRO", "2"},
                       {"DATA", ""},
                       {"TEXTO", "A\r\nB"},
                       {"PARAMTEXTO", "x"},
                       {"ORIGEM", "M"},
                       {"ORDEMAPRESENTA", 1}},
                      {{"CHAVE", "PESO"}, {"TIPO", "F"}, {"INTEIRO", -12}, {"ORDEMAPRESENTA", "007"}}}),
         "/Kelm/rest/TSMCOLETORKELM/PARAMETERS/",
         {"'LOCAL'|NULL|'T'|NULL|NULL|NULL|NULL|NULL|'M'|NULL",
          "'UTILIZAENDERECAMENTO'|'Endereçamento'|'C'|'null'|2|''|'A\r\nB'|'x'|'S'|1",
          "'PESO'|''|'F'|''|-12|''|''|''|'S'|7"}},
        {kLogin,
         json::array({{{"CODOPERADOR", 5},
                       {"CODUSU", "5"},
                       {"NOMEUSU", "JOSE"},
                       {"CODGRUPO", 2},
                       {"SENHA", "0123"},
                       {"ATIVO", "S"},
                       {"CODLOCALPADRAO", ""},
                       {"CODEMPPREFERENCIAL", 3}}}),
         "/Kelm/rest/TSMCOLETORKELM/USUARIO/JOSE/0123/DEV-1/TOKEN-1",
         {"5|5|'JOSE'|2|'S'|0|3"}},
        {kCfgTel,
         json::array({{{"NUCONFIG", 7},
                       {"DESCRICAO", 12.5},
                       {"NOMETELA", "TFrmSeparacao"},
                       {"OBJETO", nullptr},
                       {"OBJETIVO", true},
                       {"ATIVO", "S"}},
                      {{"NUCONFIG", "8"}, {"NOMETELA", "TFEntrada"}}}),
         "/Kelm/rest/TSMCOLETORKELM/CFGTEL/",
         {"7|'12.5'|'TFrmSeparacao'|'null'|'true'|'S'", "8|''|'TFEntrada'|''|''|''"}},
        {kEmpresas,
         json::array({{{"CODEMP", 1},
                       {"NOMEFANTASIA", "MATRIZ"},
                       {"RAZAOSOCIAL", "Matriz Ltda"},
                       {"LOGO", "AAEC/w=="},
                       {"ATIVO", "S"}},
                      {{"CODEMP", "2"}, {"NOMEFANTASIA", "FILIAL"}, {"LOGO", ""}},
                      {{"CODEMP", 3}, {"LOGO", nullptr}}}),
         "/Kelm/rest/TSMCOLETORKELM/EMPRESAS/42",
         {"1|'MATRIZ'|'Matriz Ltda'|X'000102FF'|'S'", "2|'FILIAL'|''|X''|''", "3|''|''|X''|''"}},
        {kLocalTop,
         json::array({{{"CODTIPOPER", 1101},
                       {"DHALTER", "17/07/2023 10:20:30"},
                       {"DESCROPER", "TRANSF"},
                       {"TIPMOV", "T"},
                       {"ATUALEST", "N"},
                       {"ATUALESTMP", "S"}},
                      {{"CODTIPOPER", nullptr}, {"DHALTER", "ontem"}}}),
         "/Kelm/rest/TSMCOLETORKELM/TRANSFERELOCALTOP/42",
         {"1101|'2023-07-17 10:20:30'|'TRANSF'|'T'|'N'|'S'", "0|''|''|''|''|''"}},
        {kEmpTop,
         json::array({{{"CODTIPOPER", "1102"}, {"DHALTER", "01.02.2024"}, {"DESCROPER", "ENTRE EMPRESAS"}}}),
         "/Kelm/rest/TSMCOLETORKELM/TRANSFEREEMPTOP/42",
         {"1102|'2024-02-01'|'ENTRE EMPRESAS'"}},
        {kArmazem,
         json::array({{{"CODEND", 10},
                       {"DESCRENDRESUMIDA", "R1 A02"},
                       {"ANALITICO", "S"},
                       {"TIPO", "P"},
                       {"ATIVO", "S"},
                       {"CODENDPAI", 9},
                       {"DESCRENDRESUMIDAPAI", "R1"},
                       {"CODBARRAS", "R1/A 02"},
                       {"CODEMP", 1},
                       {"CODLOCAL", 100}},
                      {{"CODEND", 11}, {"CODENDPAI", ""}, {"CODEMP", nullptr}}}),
         "/Kelm/rest/TSMCOLETORKELM/ENDERECOARMAZEM/42/R1%2FA%2002/",
         {"10|'R1 A02'|'S'|'P'|'S'|9|'R1'|'R1/A 02'|1|100", "11|''|''|''|''|0|''|''|0|0"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.download.method);
        ConnectedClient c;
        seedOldRows(c.db());
        c.server.onGet(k.download.method, ScriptedReply::rows(k.rows));
        // Forgets whatever was recorded before this point, so the count of one below covers the
        // download alone.
        c.server.clearRequests();

        k.download.run(c);

        // Stops the test when no request was made, because the next line reads the first one.
        ASSERT_EQ(c.server.requests().size(), 1u);
        EXPECT_EQ(c.server.requests()[0].target, k.target);
        // Parameters keep a local row beside the new ones. Sorting by ORIGEM puts its 'M' before
        // the downloaded 'S' rows, whatever rowids they received.
        const std::string order = std::string(k.download.table) == "TBPARAMETROS" ? "ORIGEM, rowid" : "rowid";
        EXPECT_EQ(tableRows(c.db(), k.download.table, k.download.columns, order), k.stored);
    }
}

// Shows that a download is all or nothing: one value that cannot be converted makes it fail with a
// message naming the value and column, and the table reads the same as before.
TEST(MasterData, ABadRowLeavesTheOldRowsAndIsReported)
{
    struct Case {
        const Download& download;
        json rows;
        std::string error;
    };
    // A row that is a bare number instead of an object, so there are no fields to look up.
    const json notAnObject = json::array({5});
    // The first case puts a good row before the bad one, so row A must not survive either. The
    // others cover a letter O inside '11O1' and a fraction in a whole-number column, which is
    // refused rather than rounded. For the addresses a fixed prefix stands directly before the
    // message, with no separator.
    const Case cases[] = {
        {kParametros,
         json::array({{{"CHAVE", "A"}, {"INTEIRO", 1}, {"ORDEMAPRESENTA", 1}},
                      {{"CHAVE", "B"}, {"INTEIRO", "x"}, {"ORDEMAPRESENTA", 2}}}),
         "'x' não é um valor inteiro válido (INTEIRO)"},
        {kLogin, json::array({{{"CODOPERADOR", 1}, {"CODUSU", "abc"}, {"CODGRUPO", 1}}}),
         "'abc' não é um valor inteiro válido (CODUSU)"},
        // Garbage in a column that reads a blank as 0 is refused too, never stored as 0.
        {kLogin, json::array({{{"CODOPERADOR", 1}, {"CODUSU", "1"}, {"CODGRUPO", 1}, {"CODLOCALPADRAO", "x"}}}),
         "'x' não é um valor inteiro válido (CODLOCALPADRAO)"},
        {kLocalTop, json::array({{{"CODTIPOPER", "1101"}}, {{"CODTIPOPER", "11O1"}}}),
         "'11O1' não é um valor inteiro válido (CODTIPOPER)"},
        {kCfgTel, notAnObject, "Linha de dados inválida na resposta do servidor."},
        {kEmpresas, json::array({{{"CODEMP", 1.5}}}), "'1.5' não é um valor inteiro válido (CODEMP)"},
        {kLocalTop, notAnObject, "Linha de dados inválida na resposta do servidor."},
        {kEmpTop, notAnObject, "Linha de dados inválida na resposta do servidor."},
        {kArmazem, notAnObject, "Erro ao Gravar ENDEREÇO ARMAZEMLinha de dados inválida na resposta do servidor."},
        {kArmazem, json::array({{{"CODEND", 11}, {"CODEMP", 1.5}}}),
         "Erro ao Gravar ENDEREÇO ARMAZEM'1.5' não é um valor inteiro válido (CODEMP)"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.download.method);
        ConnectedClient c;
        seedOldRows(c.db());
        // Taken after seeding and compared after the failure, so both a lost old row and a
        // leftover new one are noticed.
        const auto before = tableRows(c.db(), k.download.table, k.download.columns);
        c.server.onGet(k.download.method, ScriptedReply::rows(k.rows));

        EXPECT_EQ(errorOf([&] { k.download.run(c); }), k.error);
        EXPECT_EQ(tableRows(c.db(), k.download.table, k.download.columns), before);
    }
}

TEST(MasterData, AStoreFailureOfTheAddressesIsPrefixed)
{
    ConnectedClient c;
    seedOldRows(c.db());
    // Makes SQLite itself refuse the insert, a failure that comes from the store and not from
    // converting the data. The trigger is created after the seeding, which it would otherwise
    // refuse too.
    c.db().execute("CREATE TRIGGER NOWEND BEFORE INSERT ON TBWEND BEGIN SELECT RAISE(ABORT, 'disco cheio'); END");
    c.server.onGet("ENDERECOARMAZEM", ScriptedReply::rows(json::array({{{"CODEND", 2}}})));
    EXPECT_EQ(errorOf([&] { kArmazem.run(c); }), "Erro ao Gravar ENDEREÇO ARMAZEMdisco cheio");
    // Row 1 is still there, so whatever the failed store had already done to the table was undone.
    EXPECT_EQ(tableRows(c.db(), "TBWEND", "CODEND,DESCRENDRESUMIDA"), std::vector<std::string>{"1|'VELHO'"});
}

TEST(MasterData, AStoreFailureOfParametersOrSwitchesIsReported)
{
    ConnectedClient c;
    seedOldRows(c.db());
    // Same method as for the addresses, but here the text raised by the trigger must reach the
    // caller unchanged, without a prefix.
    c.db().execute("CREATE TRIGGER NOCFTEL BEFORE INSERT ON TBCFTEL BEGIN SELECT RAISE(ABORT, 'sem espaço'); END");
    c.server.onGet("CFGTEL", ScriptedReply::rows(json::array({{{"NOMETELA", "X"}}})));
    EXPECT_EQ(errorOf([&] { kCfgTel.run(c); }), "sem espaço");
    EXPECT_EQ(tableRows(c.db(), "TBCFTEL", "NOMETELA"), std::vector<std::string>{"'VELHO'"});
}

// An empty result is a valid answer, not an error: it means the server has no rows, so the old
// ones must go. Parameters of ORIGEM 'M' belong to the device and stay.
TEST(MasterData, AReplyWithOnlyTheStatusEmptiesTheTableButLocalParameters)
{
    ConnectedClient c;
    seedOldRows(c.db());
    // One client serves all the downloads in turn, so the tables are checked together only after
    // the last has run.
    for (const Download* d : {&kParametros, &kLogin, &kCfgTel, &kEmpresas, &kLocalTop, &kEmpTop, &kArmazem}) {
        SCOPED_TRACE(d->method);
        c.server.onGet(d->method, ScriptedReply::rows());
        d->run(c);
    }
    // Of the three seeded parameters VELHO ('S') and SEMORIGEM (NULL) are gone and LOCAL ('M')
    // remains.
    EXPECT_EQ(tableRows(c.db(), "TBPARAMETROS", "CHAVE,ORIGEM"), std::vector<std::string>{"'LOCAL'|'M'"});
    for (const char* table : {"TBLOGIN", "TBCFTEL", "TBEMP", "TBTRANFLOCALTOP", "TBTRANFEMPTOP", "TBWEND"})
        EXPECT_EQ(c.db().rowCount(table), 0) << table;
}

TEST(MasterData, AFailedGetLeavesTheTableAndIsReported)
{
    ConnectedClient c;
    seedOldRows(c.db());
    // The reply is well-formed JSON, but its STATUS is not OK. Its text becomes the error the user
    // sees, and the three seeded parameters must survive.
    c.server.onGet("PARAMETERS",
                   ScriptedReply::json(json::array({{{"STATUS", "Usuário bloqueado"}, {"CODSTATUS", 3}}})));
    EXPECT_EQ(errorOf([&] { kParametros.run(c); }), "Usuário bloqueado");
    EXPECT_EQ(c.db().rowCount("TBPARAMETROS"), 3);
}

TEST(MasterData, PasswordsAreKeptAsTheirTextInASaltedHash)
{
    ConnectedClient c;
    // ANA and RUI share a password, to show that equal passwords give different hashes. LIA's
    // SENHA is a JSON number, which is hashed as its text "987".
    c.server.onGet("USUARIO",
                   ScriptedReply::rows(json::array(
                       {{{"CODOPERADOR", 1}, {"CODUSU", 1}, {"NOMEUSU", "ANA"}, {"CODGRUPO", 1}, {"SENHA", "0123"}},
                        {{"CODOPERADOR", 2}, {"CODUSU", 2}, {"NOMEUSU", "RUI"}, {"CODGRUPO", 1}, {"SENHA", "0123"}},
                        {{"CODOPERADOR", 3}, {"CODUSU", 3}, {"NOMEUSU", "LIA"}, {"CODGRUPO", 1}, {"SENHA", 987}}})));
    TLogin::Execute(c.db(), *c.conn, "ANA", "0123", PreparaSenhas);

    std::vector<std::string> stored;
    {
        // The block ends the query before the comparatively slow password checks start.
        SqlQuery q(c.db(), "SELECT SENHA FROM TBLOGIN ORDER BY CODUSU");
        while (q.next())
            stored.push_back(q.asString(0));
    }
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[0].find("0123"), std::string::npos);
    EXPECT_NE(stored[0], stored[1]);  // a salt of its own
    EXPECT_TRUE(VerifyPassword("0123", stored[0]));
    EXPECT_TRUE(VerifyPassword("0123", stored[1]));
    // A SENHA of digits also takes the number without its leading zeros, as the devices did; nothing else.
    EXPECT_TRUE(VerifyPassword("123", stored[0]));
    EXPECT_FALSE(VerifyPassword("00123", stored[0]));
    EXPECT_FALSE(VerifyPassword("01234", stored[0]));
    EXPECT_FALSE(VerifyPassword("23", stored[0]));
    EXPECT_TRUE(VerifyPassword("987", stored[2]));
    // 987 arrived without leading zeros, so it has no second accepted form, and typing an extra
    // zero is refused.
    EXPECT_FALSE(VerifyPassword("0987", stored[2]));
    // The stored texts have one shape whether or not the password had leading zeros.
    for (const auto& text : stored)
        EXPECT_EQ(std::count(text.begin(), text.end(), '$'), 4) << text;
    // Equal lengths too: the stored text does not reveal which password, "0123" or 987, had a
    // shorter form.
    EXPECT_EQ(stored[0].size(), stored[2].size());
}

// Fixes the exact rule for the second accepted form: only digits, at least one leading zero, and
// the zeros removed together, not one by one.
TEST(MasterData, OnlyADigitPasswordWithLeadingZerosHasAShortForm)
{
    struct Case {
        const char* senha;
        std::vector<const char*> accepted, refused;
    };
    // "000" shortens to "0", since one digit must remain, and "00" is refused as a half-stripped
    // form. "0" and "100" have no leading zero to drop. A letter, a sign or a blank makes the
    // password ordinary text that must match exactly, and an empty password matches only an empty
    // entry.
    const Case cases[] = {
        {"0123", {"0123", "123"}, {"00123", "0", ""}},
        {"000", {"000", "0"}, {"00", ""}},
        {"0", {"0"}, {"", "00"}},
        {"100", {"100"}, {"0100", "10", "1"}},
        {"0A1", {"0A1"}, {"A1", "a1"}},
        {"-01", {"-01"}, {"-1", "01", "1"}},
        {" 01", {" 01"}, {"1", "01"}},
        {"", {""}, {"0"}},
    };
    for (const auto& k : cases) {
        const std::string stored = HashPassword(k.senha);
        for (const char* typed : k.accepted)
            EXPECT_TRUE(VerifyPassword(typed, stored)) << "'" << k.senha << "' takes '" << typed << "'";
        for (const char* typed : k.refused)
            EXPECT_FALSE(VerifyPassword(typed, stored)) << "'" << k.senha << "' refuses '" << typed << "'";
    }
    // An empty result means there is no short form: "123" has no leading zero and "0A" is not all
    // digits.
    EXPECT_EQ(PasswordShortForm("0123"), "123");
    EXPECT_EQ(PasswordShortForm("123"), "");
    EXPECT_EQ(PasswordShortForm("0A"), "");

    // A hash of the older form (PBKDF2 of the password itself, four parts) still takes its exact password,
    // and only that.
    const std::string salt = "0123456789abcdef";
    // Derives the key here with OpenSSL directly, not with HashPassword, so the check of the older
    // form does not depend on the code that writes the new one. The lengths 4, 16 and 32 are those
    // of the password, the salt and the key.
    unsigned char key[32];
    ASSERT_EQ(PKCS5_PBKDF2_HMAC("0123", 4, reinterpret_cast<const unsigned char*>(salt.data()), 16, 10000, EVP_sha256(),
                                32, key),
              1);
    // Four parts joined by '$': scheme, iteration count, salt and key. The count must match the
    // 10000 used in the derivation above, or the password would not verify.
    const std::string older = "pbkdf2-sha256$10000$" + Base64Encode(salt) + "$" +
                              Base64Encode(std::string(reinterpret_cast<const char*>(key), 32));
    EXPECT_TRUE(VerifyPassword("0123", older));
    EXPECT_FALSE(VerifyPassword("123", older));
    // The number of parts decides how the text is read. With a fifth part added, the fourth is no
    // longer taken as the hash of the password itself, so even the right password fails.
    EXPECT_FALSE(VerifyPassword("0123", older + "$" + Base64Encode(std::string(32, 'x'))))
        << "five parts are the new form";

    // Each part of the new form matters.
    const std::string stored = HashPassword("0123");
    std::string otherSalt = stored;
    // Finds the second '$' and flips the lowest bit of the character after it, the first of the
    // salt. The verification must then fail although the stored hashes are untouched.
    otherSalt[otherSalt.find('$', otherSalt.find('$') + 1) + 1] ^= 1;
    EXPECT_FALSE(VerifyPassword("0123", otherSalt));
    // Keeps everything up to the last '$' and puts 32 unrelated bytes in the fifth part. "0123"
    // still verifies and "123" no longer does, so that part serves the short form alone.
    std::string noShort = stored.substr(0, stored.rfind('$') + 1) + Base64Encode(std::string(32, 'x'));
    EXPECT_TRUE(VerifyPassword("0123", noShort));
    EXPECT_FALSE(VerifyPassword("123", noShort));
}

namespace {

// What the hashing saw of the shared connection, from the password-hash seam.
TDMConn* hashingDb = nullptr;
// The counters are atomic because hashes are made on several threads at once and this one is
// raised before the probe mutex is taken.
std::atomic<int> hashesSeen{0};
std::atomic<int> hashesWhileHeld{0};
// Starts at -1, so that "no probe ever read the table" cannot be mistaken for a table of 0 rows.
std::atomic<std::int64_t> rowsSeenByOtherThread{-1};

// Called through the password-hash seam while a hash is being made. It proves that the database is
// free by really using it from another thread, and counts a failure instead of asserting, since it
// runs on the hashing threads.
void observeHashing()
{
    ++hashesSeen;
    // The passwords are hashed on several threads: one probe at a time, so that a probe never finds the
    // connection taken by another probe.
    static std::mutex probes;
    std::lock_guard one(probes);
    // Another thread takes the connection right now, and runs a statement: no transaction holds it.
    auto other = std::async(std::launch::async, [] {
        // try_to_lock returns at once, so a connection held by the download is reported as a
        // failure. A plain lock could wait for a download that is itself waiting for this hash.
        std::unique_lock lock(hashingDb->mutex(), std::try_to_lock);
        // Both conditions are needed: the mutex may be free while a transaction is still open, and
        // sqlite3_get_autocommit returns 0 for as long as one is.
        if (!lock.owns_lock() || !sqlite3_get_autocommit(hashingDb->handle()))
            return false;
        // Declared after the lock, so the query is destroyed first and its statement is finished
        // before the connection is given back.
        SqlQuery q(*hashingDb, "SELECT COUNT(*) FROM TBLOGIN");
        q.next();
        rowsSeenByOtherThread = q.asInt(0);
        return true;
    });
    // get() waits for the probe, so the hash goes on only after the connection has been released,
    // and an exception thrown in the probe surfaces here.
    if (!other.get())
        ++hashesWhileHeld;
}

}  // namespace

// 2,000 users took 4.6 s of hashing inside the download's transaction, and every other statement waited.
// The passwords are hashed before the transaction opens: while each one is hashed, another thread gets
// the connection at once (no waiting, no time measured) and sees the old rows.
TEST(MasterData, PasswordsAreHashedBeforeTheLoginTransactionOpens)
{
    ConnectedClient c;
    c.db().execute("INSERT INTO TBLOGIN (CODOPERADOR, NOMEUSU) VALUES (9, 'ANTIGO')");
    // Five users with the passwords "001" to "005", so each has a short form and the expected
    // number of hashing calls is five, one a user and not one a form.
    json users = json::array();
    for (int i = 1; i <= 5; ++i)
        users.push_back({{"CODOPERADOR", i},
                         {"CODUSU", i},
                         {"NOMEUSU", "U" + std::to_string(i)},
                         {"CODGRUPO", 1},
                         {"SENHA", "00" + std::to_string(i)}});
    c.server.onGet("USUARIO", ScriptedReply::rows(users));

    // The pointer and counters are set before the observer is installed, because the observer uses
    // them from its first call.
    hashingDb = &c.db();
    hashesSeen = 0;
    hashesWhileHeld = 0;
    rowsSeenByOtherThread = -1;
    SetPasswordHashObserver(observeHashing);
    TLogin::Execute(c.db(), *c.conn, "U1", "001", PreparaSenhas);
    // Removed as soon as the download ends: the observer would otherwise keep using a pointer to
    // this test's client, and would count hashes of no interest here.
    SetPasswordHashObserver(nullptr);

    EXPECT_EQ(hashesSeen, 5);
    EXPECT_EQ(hashesWhileHeld, 0) << "a hash was made while the download held the database";
    // One row is the seeded ANTIGO: the probe saw neither an emptied table nor any of the five new
    // users.
    EXPECT_EQ(rowsSeenByOtherThread, 1) << "the old rows stay until the transaction";
    EXPECT_EQ(c.db().rowCount("TBLOGIN"), 5);
    SqlQuery q(c.db(), "SELECT SENHA FROM TBLOGIN WHERE CODUSU = 3");
    ASSERT_TRUE(q.next());
    // The third user proves that hashes computed on several threads end up in the right rows:
    // CODUSU 3 accepts "003" and its short form "3".
    EXPECT_TRUE(VerifyPassword("003", q.asString(0)));
    EXPECT_TRUE(VerifyPassword("3", q.asString(0)));
}

// A row that is no object fails while the passwords are hashed, before anything is changed.
TEST(MasterData, ABadRowOfUsersLeavesTheOldUsers)
{
    ConnectedClient c;
    c.db().execute("INSERT INTO TBLOGIN (CODOPERADOR, NOMEUSU) VALUES (9, 'ANTIGO')");
    // The first user is good and the second row is the number 7, so a correct start of the reply
    // must not be stored either.
    c.server.onGet("USUARIO",
                   ScriptedReply::rows(json::array(
                       {{{"CODOPERADOR", 1}, {"CODUSU", 1}, {"NOMEUSU", "A"}, {"CODGRUPO", 1}, {"SENHA", "1"}}, 7})));
    EXPECT_EQ(errorOf([&] { TLogin::Execute(c.db(), *c.conn, "A", "1", PreparaSenhas); }),
              "Linha de dados inválida na resposta do servidor.");
    EXPECT_EQ(testsupport::firstColumn(c.db(), "SELECT NOMEUSU FROM TBLOGIN"), std::vector<std::string>{"ANTIGO"});
}

// Malformed stored text must give a plain refusal, never an exception or a match.
TEST(MasterData, VerifyPasswordRefusesWhatIsNoHash)
{
    const std::string good = HashPassword("SENHA");
    // In order: the password as plain text, nothing at all, an iteration count of zero, a hash
    // whose last part lost four characters, and one with an unknown scheme name.
    for (const std::string& stored : {std::string("SENHA"), std::string(""), std::string("pbkdf2-sha256$0$AA==$AA=="),
                                      good.substr(0, good.size() - 4), "x" + good})
        EXPECT_FALSE(VerifyPassword("SENHA", stored)) << stored;
    EXPECT_TRUE(VerifyPassword("SENHA", good));
    EXPECT_FALSE(VerifyPassword("senha", good));
}

TEST(MasterData, VersionIsAWholeNumberOrZero)
{
    struct Case {
        json rows;
        int version;
    };
    // Unlike the table downloads, the version check does not fail on bad data. "00105" gives 105,
    // while "1.2", a missing field and a reply without rows all give 0, so callers must treat 0 as
    // no version known.
    const Case cases[] = {
        {json::array({{{"VERSAOCOLETOR", 10203}}}), 10203},
        {json::array({{{"VERSAOCOLETOR", "00105"}}}), 105},
        {json::array({{{"VERSAOCOLETOR", "1.2"}}}), 0},
        {json::array({{{"OUTRO", 1}}}), 0},
        {json::array(), 0},
    };
    ConnectedClient c;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.rows.dump());
        c.server.onGet("VERSAO", ScriptedReply::rows(k.rows));
        EXPECT_EQ(TVerificaVersao::Execute(*c.conn), k.version);
    }
    // The client serves all the cases and its requests pile up, so the last one is checked.
    EXPECT_EQ(c.server.requests("VERSAO").back().target, "/Kelm/rest/TSMCOLETORKELM/VERSAO/");
}

namespace {

// A decimal separator of the comma, as on the devices, for the whole C++ program.
struct CommaDecimal : std::numpunct<char> {
    // Only the decimal point changes. The grouping keeps the default of numpunct, which is none,
    // so digits are not split into thousands.
    char do_decimal_point() const override { return ','; }
};

}  // namespace

// Guards against number code that goes through C++ streams and so follows the global locale: under
// a comma locale 12.5 could be stored as the text '12,5' or read back as 12.
TEST(MasterData, NumbersReadTheSameWhateverTheLocale)
{
    // The locale object takes ownership of the facet, so it is not deleted here. A locale combined
    // this way has no name, so installing it leaves the C library's own locale unchanged. The
    // previous one is kept to be restored below.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    TestDatabase database;
    static constexpr DownloadColumn columns[] = {
        {"CODPROD", ColumnConversion::Text},
        {"QUANTIDADE", ColumnConversion::Decimal},
        {"LASTRO", ColumnConversion::WholeOrZero},
    };
    const DownloadTable table{"TBVOACOLETANDO", columns};
    GetReply reply;
    // Text columns keep the decimal text of a number, while decimal columns accept a point or a
    // comma inside a string: "2,25" becomes 2.25. For a whole number a zero fraction is no
    // obstacle, so 2.0 becomes 2 and 12000000.0 becomes 12000000.
    reply.read(R"([{"CODPROD":12.5,"QUANTIDADE":12.5,"LASTRO":"3"},
                   {"CODPROD":"A","QUANTIDADE":"2,25","LASTRO":2.0},
                   {"CODPROD":1e21,"QUANTIDADE":"1.5","LASTRO":-4},
                   {"CODPROD":0.0001,"QUANTIDADE":1,"LASTRO":12000000.0},
                   {"STATUS":"OK"}])");
    // Four rows are counted, as the closing STATUS object is not data.
    EXPECT_EQ(ReplaceTableRows(*database.db, reply, table), 4u);
    // A thousands separator makes the text no number: the reply is refused and the rows stay.
    GetReply grouped;
    grouped.read(R"([{"CODPROD":"B","QUANTIDADE":"1.234,5","LASTRO":1},{"STATUS":"OK"}])");
    EXPECT_EQ(errorOf([&] { ReplaceTableRows(*database.db, grouped, table); }),
              "'1.234,5' não é um valor decimal válido (QUANTIDADE)");
    // The locale belongs to the whole process, so it is put back for the tests that follow.
    std::locale::global(previous);
    EXPECT_EQ(tableRows(*database.db, "TBVOACOLETANDO", "CODPROD,QUANTIDADE,LASTRO"),
              (std::vector<std::string>{"'12.5'|12.5|3", "'A'|2.25|2", "'1e+21'|1.5|-4", "'0.0001'|1.0|12000000"}));
}

// A number is read as its decimal text: a whole number written with a fraction reads as a whole number,
// and no ordinary value turns into an exponent.
TEST(MasterData, NumbersAreReadAsTheirDecimalText)
{
    // Pairs of a JSON literal and its expected text. "1.5E7" is written out as 15000000, and 1e21
    // and 1e-8 keep an exponent. 18446744073709551615 is the largest unsigned 64-bit integer, so
    // the literal after it is the first that needs its digits kept as text. 1e-400 is too small
    // for a double and reads as 0.
    const std::pair<const char*, const char*> cases[] = {
        {"12000000.0", "12000000"},
        {"1.5E7", "15000000"},
        {"0.0001", "0.0001"},
        {"-0.0000005", "-0.0000005"},
        {"12.5", "12.5"},
        {"5.0", "5"},
        {"-0.0", "-0"},
        {"123456789012.25", "123456789012.25"},
        {"1e21", "1e+21"},
        {"1e-8", "1e-08"},
        {"42", "42"},
        {"18446744073709551615", "18446744073709551615"},
        // Beyond a 64-bit integer or a double: every digit, as written.
        {"18446744073709551616", "18446744073709551616"},
        {"-9223372036854775809", "-9223372036854775809"},
        {"123456789012345678901234567890", "123456789012345678901234567890"},
        {"1e400", "1e400"},
        {"-1.5E+999", "-1.5E+999"},
        {"-9223372036854775808", "-9223372036854775808"},
        {"1e-400", "0"},
    };
    for (const auto& [literal, text] : cases) {
        GetReply reply;
        // Wraps the literal as the first element of a complete reply, so that it passes through
        // the same parsing as real data, with the STATUS object that a reply needs to be accepted.
        reply.read(std::string("[") + literal + ",{\"STATUS\":\"OK\"}]");
        std::string buffer;
        EXPECT_EQ(JsonValueText(reply.first(), buffer), text) << literal;
    }
}

// A label id beyond 64 bits keeps every digit, as text, and the rest of the reply is read as before;
// numbers inside strings, and every ordinary number, are left as they are.
TEST(MasterData, NumbersBeyondSixtyFourBitsKeepEveryDigitAsText)
{
    TestDatabase database;
    static constexpr DownloadColumn columns[] = {
        {"CODPROD", ColumnConversion::Text},
        {"CODBARRA", ColumnConversion::Text},
        {"LASTRO", ColumnConversion::WholeOrZero},
        {"QUANTIDADE", ColumnConversion::Decimal},
    };
    const DownloadTable table{"TBVOACOLETANDO", columns};
    GetReply reply;
    // The long digits appear bare, inside a string next to escaped quotes, and in the STATUS row.
    // Only the bare ones may be turned into text. A scan that lost track of the escaped quotes
    // would alter the string value as well.
    reply.read(
        R"([{"CODPROD":123456789012345678901234567890,"CODBARRA":"99999999999999999999 \"1e400\"","LASTRO":7,"QUANTIDADE":2.5},
                   {"CODPROD":"A","CODBARRA":1e400,"LASTRO":null,"QUANTIDADE":3},
                   {"STATUS":"OK","CODSTATUS":100000000000000000000}])");
    ASSERT_EQ(reply.rowCount(), 2u);
    EXPECT_EQ(ReplaceTableRows(*database.db, reply, table), 2u);
    EXPECT_EQ(tableRows(*database.db, "TBVOACOLETANDO", "CODPROD,CODBARRA,LASTRO,QUANTIDADE"),
              (std::vector<std::string>{"'123456789012345678901234567890'|'99999999999999999999 \"1e400\"'|7|2.5",
                                        "'A'|'1e400'|0|3.0"}));

    // A whole-number column refuses such a number, never narrows it nor stores 0.
    GetReply beyond;
    // LASTRO reads null as 0, as the row above shows, so this case makes sure that the lenient
    // conversion does not extend to a number that is merely too large.
    beyond.read(R"([{"CODPROD":"A","LASTRO":-99999999999999999999},{"STATUS":"OK"}])");
    EXPECT_EQ(errorOf([&] { ReplaceTableRows(*database.db, beyond, table); }),
              "'-99999999999999999999' não é um valor inteiro válido (LASTRO)");

    // A strict column refuses such a number as it refuses any text that is no whole number.
    static constexpr DownloadColumn strict[] = {{"LASTRO", ColumnConversion::WholeStrict}};
    GetReply big;
    big.read(R"([{"LASTRO":123456789012345678901234567890},{"STATUS":"OK"}])");
    EXPECT_EQ(errorOf([&] {
                  ReplaceTableRows(*database.db, big, DownloadTable{"TBVOACOLETANDO", strict});
              }),
              "'123456789012345678901234567890' não é um valor inteiro válido (LASTRO)");

    // Text that is no JSON number stays refused.
    GetReply bad;
    // A leading zero, and below a point with no digit after it, are invalid in JSON. Both look
    // like the oversized numbers that are kept as text, so keeping digits must not make such a
    // reply readable.
    EXPECT_EQ(errorOf([&] { bad.read(R"([{"A":0123456789012345678901},{"STATUS":"OK"}])"); }),
              GetReply::kUnreadableReply);
    EXPECT_EQ(errorOf([&] { bad.read(R"([{"A":1.e400},{"STATUS":"OK"}])"); }), GetReply::kUnreadableReply);
}

TEST(MasterData, AReplyThatIsNoUtf8HasATextOfItsOwn)
{
    GetReply reply;
    // The byte C3 opens a two-byte sequence, and the letter O cannot continue it. The escape ends
    // there because O is not a hexadecimal digit. FF in the next check never occurs in UTF-8, even
    // outside a string.
    EXPECT_EQ(errorOf([&] { reply.read("[{\"NOMEUSU\":\"JO\xC3O\"},{\"STATUS\":\"OK\"}]"); }), GetReply::kNotUtf8Reply);
    EXPECT_EQ(errorOf([&] { reply.read("[{\"A\":1}, \xFF]"); }), GetReply::kNotUtf8Reply);
    EXPECT_NE(std::string(GetReply::kNotUtf8Reply), "Nenhum dado encontrado.");
}

// The addresses are stored as their reply arrives, in batches, in one transaction. A reply of several
// batches stores exactly what the same reply read whole stores (rows, order and indexes); a reply of one
// row, or of none, too; and a reply cut midway, refused at its end, or with a bad row in a later batch
// stores nothing and leaves the old rows.
TEST(MasterData, TheAddressesStoredInBatchesAreThoseOfTheWholeReply)
{
    // Builds the opening bracket and the rows, each ending in a comma, so the text is complete
    // only once a STATUS object and the closing bracket follow. Commas, brackets and braces are
    // placed inside the strings, where a batch splitter must not take them for the end of a row.
    const auto addresses = [](int rows) {
        std::string text = "[";
        for (int i = 0; i < rows; ++i)
            text += "{\"CODEND\":" + std::to_string(100000 + i) + ",\"DESCRENDRESUMIDA\":\"RUA " +
                    std::to_string(i % 40) + ", PREDIO [" + std::to_string(i % 97) +
                    "]\",\"ANALITICO\":\"S\",\"TIPO\":\"P\",\"ATIVO\":\"S\",\"CODENDPAI\":" +
                    std::to_string(5000 + i / 10) + ",\"DESCRENDRESUMIDAPAI\":\"RUA {" + std::to_string(i % 40) +
                    "}\",\"CODBARRAS\":\"ARM01-" + std::to_string(i) + "\",\"CODEMP\":" + std::to_string(1 + i % 3) +
                    ",\"CODLOCAL\":101},";
        return text;
    };
    const std::string ok = R"({"STATUS":"OK","CODSTATUS":"0"}])";
    constexpr int kMany = 30000;  // about 7 MB: several batches
    const std::string many = addresses(kMany);
    // Protects the test itself: if the batch size grew or the rows shrank, the reply might fit in
    // few batches and the comparison would prove little.
    ASSERT_GT(many.size(), 4 * ReplyBatches::kBatchBytes);

    // What the same reply read whole stores.
    const auto storedWhole = [&](const std::string& text) {
        // A database of its own, so the reference result is not affected by what the client stored
        // before.
        TestDatabase whole;
        GetReply reply;
        reply.read(text);
        TEnderecoArmazem::Gravar(*whole.db, reply);
        return std::make_pair(tableRows(*whole.db, "TBWEND", kArmazem.columns), whole.db->tableIndexes("TBWEND"));
    };
    // Only the SQL text of the indexes is compared, which shows that the ones present after a
    // download are defined alike in both databases.
    const auto indexTexts = [](const std::vector<TableIndex>& indexes) {
        std::vector<std::string> out;
        for (const auto& index : indexes)
            out.push_back(index.sql);
        return out;
    };

    ConnectedClient c;
    seedOldRows(c.db());
    // The order matters: each run replaces the result of the one before, so the table shrinks from
    // 30000 rows to 1, then to none, and is filled again. The last run leaves the full table that
    // the failures below must preserve.
    for (const int rows : {kMany, 1, 0, kMany}) {
        SCOPED_TRACE(std::to_string(rows) + " rows");
        const std::string text = (rows == kMany ? many : addresses(rows)) + ok;
        ScriptedReply reply;
        reply.body = text;
        c.server.onGet("ENDERECOARMAZEM", reply);
        kArmazem.run(c);
        const auto [wholeRows, wholeIndexes] = storedWhole(text);
        EXPECT_EQ(tableRows(c.db(), "TBWEND", kArmazem.columns), wholeRows);
        EXPECT_EQ(indexTexts(c.db().tableIndexes("TBWEND")), indexTexts(wholeIndexes));
        EXPECT_EQ(c.db().rowCount("TBWEND"), rows);
    }
    ASSERT_EQ(c.db().rowCount("TBWEND"), kMany);
    const auto before = tableRows(c.db(), "TBWEND", kArmazem.columns);
    const auto indexesBefore = indexTexts(c.db().tableIndexes("TBWEND"));

    struct Failure {
        const char* why;
        ScriptedReply reply;
        std::string error;
    };
    ScriptedReply refused;
    // The refusal comes after the 30000 good rows, when earlier batches may already have been
    // inserted, so the error has to undo them.
    refused.body = many + R"({"STATUS":"Armazém bloqueado","CODSTATUS":"1"}])";
    ScriptedReply badRow;
    // Puts the bare number 7 after the many rows, then ten more good ones; substr(1) drops their
    // opening bracket so that the pieces form one array.
    badRow.body = many + "7," + addresses(10).substr(1) + ok;
    // The store fails on the first batch while the rest of the reply is still coming: the reading stops.
    ScriptedReply badFirstRow;
    badFirstRow.body = "[7," + many.substr(1) + many.substr(1) + ok;
    ScriptedReply cut;
    // Twice the usual number of rows, with the connection dropped while the body is being sent, so
    // the text has no usable end although batches may have been stored.
    cut.body = addresses(kMany * 2) + ok;
    cut.drop = true;
    const Failure failures[] = {
        {"refused at its end", refused, "Armazém bloqueado"},
        {"a row that is no object in a later batch", badRow,
         "Erro ao Gravar ENDEREÇO ARMAZEMLinha de dados inválida na resposta do servidor."},
        {"a row that is no object in the first of many batches", badFirstRow,
         "Erro ao Gravar ENDEREÇO ARMAZEMLinha de dados inválida na resposta do servidor."},
        {"cut midway", cut, ""},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.why);
        c.server.onGet("ENDERECOARMAZEM", f.reply);
        const std::string error = errorOf([&] { kArmazem.run(c); });
        // The message for a dropped connection is not fixed here, so an empty expected text means
        // that some error must be reported, whatever its wording.
        if (f.error.empty())
            EXPECT_FALSE(error.empty());
        else
            EXPECT_EQ(error, f.error);
        // Checked after each failure against the same snapshot, so a failure that left something
        // behind is reported under its own name.
        EXPECT_EQ(tableRows(c.db(), "TBWEND", kArmazem.columns), before);
        EXPECT_EQ(indexTexts(c.db().tableIndexes("TBWEND")), indexesBefore);
    }
    // SQLite answers with the single row "ok" when tables and indexes agree, so the failed
    // downloads left no damage that comparing the rows would miss.
    EXPECT_EQ(firstColumn(c.db(), "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
}
