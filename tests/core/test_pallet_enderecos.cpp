/*
 * Checks pallet addressing from request to table: downloads that fill the pallet and productivity
 * tables, posts that send an address to the server, and look-ups answered from the local database.
 * Downloads and posts share the Addressing fixture, whose client holds the scripted server and the
 * database; the look-ups need only a TestDatabase. A reply is scripted first, then the call is
 * made, then the recorded request and the stored rows are compared. Failures are read as the exact
 * text of the error, and after a failed download the old rows must still be there.
 */
#include <gtest/gtest.h>

#include <locale>

#include "core/data/GetReply.h"
#include "core/addressing/PalletEnderecos.h"
#include "core/server/TConnWS.h"
#include "core/db/TDMConn.h"
#include "support/ErrorText.h"
#include "support/ServerFixture.h"

using namespace testsupport;
using json = nlohmann::ordered_json;

namespace {

// A decimal comma, as on the devices this runs on.
struct CommaNumbers : std::numpunct<char> {
    // Under this facet a stream writes 12.5 as "12,5" and 1001 as "1.001". Code that formats or
    // reads numbers through the global locale would therefore spoil both the path and the stored
    // values.
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The text holds one character of value 3, not the digit: groups of three digits.
    std::string do_grouping() const override { return "\3"; }
};

// One address-and-pallet row of the server, every key present.
json palletRow(int codend, const std::string& idpallet)
{
    // Numbers come in mixed forms, as JSON numbers (1.5), text with a comma ("0,8") and text with
    // a point ("1.2"), so a single row covers these readings. Tests make their variants by
    // overwriting or erasing a key of the returned object.
    return {{"CODEND", codend},
            {"DESCRENDRESUMIDA", "A-01"},
            {"EDRCODBARRAS", "EDR1"},
            {"EDRTIPO", "E"},
            {"CODENDPAI", "12"},
            {"DESCRENDRESUMIDAPAI", "RUA A"},
            {"ALTURA", 1.5},
            {"LARGURA", "0,8"},
            {"COMPRIMENTO", "1.2"},
            {"IDPALLET", idpallet},
            {"QTDDEPALLETS", "2"},
            {"IDPALLETULTIMO", "P9"},
            {"CODENDULTIMO", 44},
            {"DESCRENDULTIMO", "B-02"},
            {"NUNOTA", 1001},
            {"CODPARC", 77},
            {"RAZAOSOCIAL", "ACME"},
            {"ULTPALLET", "S"},
            {"CODPROD", 555},
            {"CONTROLE", "L1"},
            {"DESCRPROD", "PARAFUSO"},
            {"QTDE", 12.5},
            {"CODVOLPADRAO", "UN"},
            {"CODBARRA", "789"},
            {"QTDEVOA", "2,5"},
            {"CODVOL", "CX"},
            {"PECAAMAR", 3},
            {"LASTRO", 4},
            {"CAMADAS", 5},
            {"STATUS", "A"},
            {"CODLOCAL", 101},
            {"CODEMP", 3}};
}

// quote() keeps the stored type visible: a text comes back in quotes, a number bare and a NULL as
// the word NULL. CODENDPAI thus reads '12' and CODEND reads 10. It also stops one NULL from
// turning the whole line into NULL. Some columns are named differently from their keys in the
// reply: QTDE goes to QTD, QTDEVOA to QTDVOA and ULTPALLET to ULTPALETE.
const char* const kPalletColumns =
    "SELECT quote(CODEND)||'|'||quote(CODENDPAI)||'|'||quote(ALTURA)||'|'||quote(LARGURA)||'|'||"
    "quote(COMPRIMENTO)||'|'||quote(IDPALLET)||'|'||quote(QTDDEPALLETS)||'|'||quote(NUNOTA)||'|'||"
    "quote(ULTPALETE)||'|'||quote(DESCRPROD)||'|'||quote(QTD)||'|'||quote(QTDVOA)||'|'||quote(NUNOTAORIG)||'|'||"
    "quote(NROAMAR)||'|'||quote(CODEMP) FROM TBENDXPALLET ORDER BY rowid";

// Appears as the first segment after the method name in the paths, and as CODUSU in the posted
// bodies.
constexpr int kOperador = 7;

// GoogleTest builds a new fixture for each test, so neither rows nor scripted replies pass from
// one test to the next. The VELHO rows are the witnesses: gone after a download that worked, still
// there after one that failed.
struct Addressing : ::testing::Test {
    ConnectedClient c;

    void SetUp() override
    {
        // The session's operator differs from the one passed: what is sent must be the one passed.
        c.db().execute("INSERT INTO TBENDXPALLET (IDPALLET) VALUES ('VELHO');"
                       "INSERT INTO TBENDXPRODUTIV (IDPALLET) VALUES ('VELHO');");
        // Drops the requests recorded so far, so that the first one a test looks at is its own.
        c.server.clearRequests();
    }

    // Ordered by rowid, so the result also shows the order in which the rows were stored.
    std::vector<std::string> pallets()
    {
        return firstColumn(c.db(), "SELECT IDPALLET FROM TBENDXPALLET ORDER BY rowid");
    }
    std::vector<std::string> produtividade()
    {
        return firstColumn(c.db(), "SELECT IDPALLET FROM TBENDXPRODUTIV ORDER BY rowid");
    }
};

}  // namespace

// The row values and the path must come out the same under a global locale with a decimal comma.
TEST_F(Addressing, PalletRowsAskTheirPathAndStoreTheirConversionsWhateverTheLocale)
{
    // The second row collects the edge values: a null code is stored as 0, a null description as
    // the text 'null', an empty height as 0.0, and "2.0" as the whole number 2.
    json second = palletRow(0, "P2");
    second["CODEND"] = nullptr;
    second["DESCRPROD"] = nullptr;
    second["ALTURA"] = "";
    second["QTDDEPALLETS"] = "2.0";
    c.server.onGet("ARMAZENAGEMENDXPALLET", ScriptedReply::rows({palletRow(10, "P1"), second}));

    // The locale object takes over the facet and frees it, so the bare new has no matching delete.
    // The previous locale is put back before the checks, because a failed ASSERT returns from the
    // test and would otherwise leave the comma set for the tests that follow.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaNumbers));
    // The path does not follow the order of the arguments: "P V" comes right after the operator,
    // although a 0 stands between them in the call. The empty text still takes up a segment, so
    // the later numbers keep their positions.
    BaixaEnderecosPallet(c.db(), *c.conn, kOperador, 0, "P V", "", 0, 0, 55, 1001, 1002);
    std::locale::global(previous);

    // ASSERT rather than EXPECT, since the next line indexes the list and must not run on an empty
    // one.
    ASSERT_EQ(c.server.requests("ARMAZENAGEMENDXPALLET").size(), 1u);
    EXPECT_EQ(c.server.requests("ARMAZENAGEMENDXPALLET")[0].target,
              "/Kelm/rest/TSMCOLETORKELM/ARMAZENAGEMENDXPALLET/7/P%20V/0//0/0/55/1001/1002/");
    // NUNOTAORIG and NROAMAR have no key of their name in the reply and stay NULL. The comma texts
    // "0,8" and "2,5" are stored as the numbers 0.8 and 2.5.
    EXPECT_EQ(firstColumn(c.db(), kPalletColumns),
              (std::vector<std::string>{"10|'12'|1.5|0.8|1.2|'P1'|2|1001|'S'|'PARAFUSO'|12.5|2.5|NULL|NULL|3",
                                        "0|'12'|0.0|0.8|1.2|'P2'|2|1001|'S'|'null'|12.5|2.5|NULL|NULL|3"}))
        << "a whole number written with a fraction of zeros reads as that number";
}

TEST_F(Addressing, ProductivityAsksItsPathAndStoresItsRows)
{
    // Two members are null and one is empty: these are values, not missing keys, so the row is
    // accepted.
    const json row = {{"DTREFERENCIA", "20261215"},
                      {"IDPALLET", "P1"},
                      {"NUNOTA", 1001},
                      {"SEQPED", 2},
                      {"EDRDESCRENDRESUMIDA", "A-01"},
                      {"EDRDESCRENDRESUMIDAPAI", "RUA A"},
                      {"ESEATUALEST", nullptr},
                      {"ESEATUALESTDESC", "NÃO"},
                      {"CODPARC", "77"},
                      {"RAZAOSOCIAL", "ACME"},
                      {"CODPROD", 555},
                      {"DESCRPROD", nullptr},
                      {"CONTROLE", ""},
                      {"ETQCODVOL", "CX"},
                      {"ETQQTDVOA", 2.25},
                      {"DHALTER", "15/12/2026 10:00:00"}};
    c.server.onGet("ArmazenagemPRODUTIVIDADE", ScriptedReply::rows(json::array({row})));
    BaixaProdutividade(c.db(), *c.conn, kOperador, "20261215", "");

    // The empty last argument leaves an empty segment, and the path still closes with a slash,
    // hence the two slashes at the end.
    EXPECT_EQ(c.server.requests("ArmazenagemPRODUTIVIDADE").at(0).target,
              "/Kelm/rest/TSMCOLETORKELM/ArmazenagemPRODUTIVIDADE/7/20261215//");
    // The quotes show which type was stored: NUNOTA and SEQPED arrive as numbers and are kept as
    // text, while CODPARC arrives as text and is kept as a number. A null ESEATUALEST becomes 0, a
    // null DESCRPROD the text 'null', and the date and time are stored exactly as received.
    EXPECT_EQ(firstColumn(c.db(),
                          "SELECT quote(NUNOTA)||'|'||quote(SEQPED)||'|'||quote(ESEATUALEST)||'|'||quote(CODPARC)||"
                          "'|'||quote(DESCRPROD)||'|'||quote(ETQQTDVOA)||'|'||quote(DHALTER) FROM TBENDXPRODUTIV"),
              (std::vector<std::string>{"'1001'|'2'|0|77|'null'|2.25|'15/12/2026 10:00:00'"}));
}

TEST_F(Addressing, AStatusRecordAloneEmptiesTheTablesAndAFailureKeepsTheOldRows)
{
    // Only the status record: both tables end empty.
    c.server.onGet("ARMAZENAGEMENDXPALLET", ScriptedReply::rows());
    c.server.onGet("ArmazenagemPRODUTIVIDADE", ScriptedReply::rows());
    // Both tables hold a VELHO row from SetUp at this point, so finding them empty proves that the
    // downloads deleted it.
    BaixaEnderecosPallet(c.db(), *c.conn, kOperador, 0, "P", "", 0, 0, 1, 2, 2);
    BaixaProdutividade(c.db(), *c.conn, kOperador, "20261215", "");
    EXPECT_TRUE(pallets().empty());
    EXPECT_TRUE(produtividade().empty());

    // The first half emptied the table, so a row has to be put back before checking that failures
    // keep it.
    c.db().execute("INSERT INTO TBENDXPALLET (IDPALLET) VALUES ('VELHO')");
    json lacking = palletRow(1, "P2");
    lacking.erase("QTDEVOA");
    struct Case {
        ScriptedReply reply;
        std::string text;
    };
    // A bad second row comes after a good P1, so the check fails if P1 is stored or VELHO is
    // deleted before the whole reply has been accepted. An empty array is an error, whereas an
    // array with only the status record is a valid empty result. A bare object is not a list of
    // rows and counts as unreadable. A status record that refuses supplies its own STATUS as the
    // error text.
    const Case cases[] = {
        {ScriptedReply::rows({palletRow(1, "P1"), lacking}), "Campo QTDEVOA não encontrado na resposta do servidor."},
        {ScriptedReply::rows({palletRow(1, "P1"), json("texto")}), "Linha de dados inválida na resposta do servidor."},
        {ScriptedReply::json(json::array()), "Nenhum dado encontrado."},
        {ScriptedReply::json({{"STATUS", "OK"}}), GetReply::kUnreadableReply},
        {ScriptedReply::rows({palletRow(1, "P1"),
                              [] {
                                  json bad = palletRow(2, "P2");
                                  bad["ALTURA"] = "x";
                                  return bad;
                              }()}),
         "'x' não é um valor decimal válido (ALTURA)"},
        {ScriptedReply::json(json::array({{{"STATUS", "PEDIDO NÃO ENCONTRADO"}, {"CODSTATUS", "3"}}})),
         "PEDIDO NÃO ENCONTRADO"},
    };
    // The cases share one database: a failure must leave it as it was, so VELHO serves for the
    // next case too.
    for (const auto& k : cases) {
        c.server.onGet("ARMAZENAGEMENDXPALLET", k.reply);
        EXPECT_EQ(errorOf([&] { BaixaEnderecosPallet(c.db(), *c.conn, kOperador, 0, "P", "", 0, 0, 1, 2, 2); }),
                  k.text);
        EXPECT_EQ(pallets(), std::vector<std::string>{"VELHO"}) << k.text;
    }
}

// Storing is separate from downloading: the writer takes any GetReply that has been read, wherever
// its text came from.
TEST_F(Addressing, TheWriterStoresAnyReplyWithTheSameKeys)
{
    GetReply reply;
    // The closing status record is not a pallet and must not become a row. The VELHO row of SetUp
    // has to disappear as well, so the writer clears the table itself.
    reply.read(json::array({palletRow(5, "S1"), palletRow(6, "S2"), {{"STATUS", "OK"}}}).dump());
    GravaEnderecosPallet(c.db(), reply);
    EXPECT_EQ(pallets(), (std::vector<std::string>{"S1", "S2"}));
}

TEST_F(Addressing, PostsSendTheirBodiesAndReadTheStatus)
{
    c.server.onPost("ENDERECAMENTOPALLET", ScriptedReply::json({{"STATUS", "OK"}, {"CODSTATUS", "100"}}));
    // The body is an array of one object. CODPROD and the operator go as texts, the quantity as a
    // JSON number, and the slash of the address stays as it is because it travels in the body
    // rather than in the path.
    EnderecaPallet(*c.conn, kOperador, "P1", "555", "L 1", 12.5, "EDR/1");
    const auto post = c.server.requests("ENDERECAMENTOPALLET").at(0);
    EXPECT_EQ(post.verb, "POST");
    EXPECT_EQ(post.target, "/Kelm/rest/TSMCOLETORKELM/ENDERECAMENTOPALLET");
    EXPECT_EQ(post.body, R"([{"IDPALLET":"P1","EDRCODBARRAS":"EDR/1","CODPROD":"555","CONTROLE":"L 1","QTDNEG":12.5,)"
                         R"("CODUSU":"7"}])");

    c.server.onPost("ENDERECAETQNADOCA", ScriptedReply::json({{"STATUS", "OK"}, {"CODSTATUS", 100}}));
    // The last argument only decides OCORRENCIA, S for true and N for false. The pallet identifier
    // is sent twice, as IDPALLET and again as IDMOBILE.
    EnderecaEtiquetaDoca(*c.conn, kOperador, "P1", "DOCA 3", 3, 4, 1001, 55, true);
    EnderecaEtiquetaDoca(*c.conn, kOperador, "P2", "DOCA 3", 3, 4, 1001, 55, false);
    const auto docas = c.server.requests("ENDERECAETQNADOCA");
    ASSERT_EQ(docas.size(), 2u);
    EXPECT_EQ(docas[0].body, R"([{"IDPALLET":"P1","DOCA":"DOCA 3","CODEMP":"3","SEQUENCIACOL":"4","NUNOTA":"1001",)"
                             R"("ORDEMCARGA":"55","IDMOBILE":"P1","OCORRENCIA":"S","CODUSU":"7"}])");
    // The first body was compared whole, so here only the part that depends on the flag and the
    // pallet is looked at.
    EXPECT_NE(docas[1].body.find(R"("IDMOBILE":"P2","OCORRENCIA":"N")"), std::string::npos);
}

// Both posts must judge a reply in the same way, so each case is scripted for both methods and run
// through both calls.
TEST_F(Addressing, PostRepliesThatRefuse)
{
    struct Case {
        ScriptedReply reply;
        std::string text;  // empty: accepted
    };
    // A reply is accepted when it has a STATUS and its CODSTATUS is 100, as text or number, bare
    // or inside "result". An unreadable code is reported ahead of the STATUS: with "QUASE" and
    // 100.5 the error names the code, not "QUASE". With another code, or none, the STATUS itself
    // becomes the error text; without a STATUS a fixed text is used, even when the code is 100.
    const Case cases[] = {
        {ScriptedReply::json({{"STATUS", "OK"}, {"CODSTATUS", "100"}}), ""},
        {ScriptedReply::json({{"STATUS", "OK"}, {"CODSTATUS", 100}}), ""},
        {ScriptedReply::json({{"result", {{{"STATUS", "OK"}, {"CODSTATUS", 100}}}}}), ""},
        // A code written with a fraction of zeros is the same code.
        {ScriptedReply::json({{"STATUS", "OK"}, {"CODSTATUS", 100.0}}), ""},
        {ScriptedReply::json({{"STATUS", "OK"}, {"CODSTATUS", "100.0"}}), ""},
        {ScriptedReply::json({{"STATUS", "OK"}, {"CODSTATUS", " 100.00 "}}), ""},
        // A code that is no whole number refuses the reply with a text naming it.
        {ScriptedReply::json({{"STATUS", "QUASE"}, {"CODSTATUS", 100.5}}),
         "'100.5' não é um valor inteiro válido (CODSTATUS)"},
        {ScriptedReply::json({{"STATUS", "QUASE"}, {"CODSTATUS", "100.5"}}),
         "'100.5' não é um valor inteiro válido (CODSTATUS)"},
        {ScriptedReply::json({{"STATUS", "ENDEREÇO OCUPADO"}, {"CODSTATUS", 4}}), "ENDEREÇO OCUPADO"},
        {ScriptedReply::json({{"STATUS", "SEM CÓDIGO"}}), "SEM CÓDIGO"},
        {ScriptedReply::json({{"STATUS", "OK"}, {"CODSTATUS", "cem"}}),
         "'cem' não é um valor inteiro válido (CODSTATUS)"},
        {ScriptedReply::json({{"CODSTATUS", 100}}), "Não foi possível realizar o Endereçamento"},
        {ScriptedReply::withStatus(500, "falhou"), "O servidor respondeu com o erro 500."},
        {ScriptedReply::text("<html>"), GetReply::kUnreadableReply},
        // An empty object or array is told as any other reply without STATUS.
        {ScriptedReply::json(json::object()), "Não foi possível realizar o Endereçamento"},
        {ScriptedReply::json(json::array()), "Não foi possível realizar o Endereçamento"},
    };
    for (const auto& k : cases) {
        // Scripting a method again replaces its earlier reply, so one client serves all the cases.
        c.server.onPost("ENDERECAMENTOPALLET", k.reply);
        c.server.onPost("ENDERECAETQNADOCA", k.reply);
        if (k.text.empty()) {
            EXPECT_NO_THROW(EnderecaPallet(*c.conn, kOperador, "P1", "1", "", 1, "E"));
            EXPECT_NO_THROW(EnderecaEtiquetaDoca(*c.conn, kOperador, "P1", "D", 1, 1, 1, 1, false));
        } else {
            EXPECT_EQ(errorOf([&] { EnderecaPallet(*c.conn, kOperador, "P1", "1", "", 1, "E"); }), k.text);
            EXPECT_EQ(errorOf([&] { EnderecaEtiquetaDoca(*c.conn, kOperador, "P1", "D", 1, 1, 1, 1, false); }), k.text);
        }
    }
}

// The search narrows from note to partner to company, and the first step that finds a row decides.
// Within a step the highest pallet identifier wins.
TEST(PalletEnderecos, SuggestedAddressPrefersTheNoteThenThePartner)
{
    TestDatabase database;
    TDMConn& db = *database.db;
    // Note 10 belongs to partner 5, so asking for it with partner 6 shows which of the two comes
    // first. Partner 6 has two pallets, P3 and P2, to test the choice between them. The row with
    // company, note and partner code 0, 0 and 8 tests whether zero is treated as a value or as
    // "not given".
    db.execute("INSERT INTO TBENDXPALLET (CODEMP, NUNOTA, CODPARC, IDPALLET, DESCRENDRESUMIDAPAI, DESCRENDRESUMIDA) "
               "VALUES (1, 10, 5, 'P1', 'RUA A', 'A-01'), (1, 20, 6, 'P3', 'RUA B', 'B-01'), "
               "(1, 30, 6, 'P2', 'RUA C', 'C-01'), (2, 40, 7, 'P9', 'RUA D', 'D-01'), "
               "(0, 0, 8, 'P8', 'RUA Z', 'Z-01'), (3, 50, 9, 'P5', NULL, 'E-01')");
    struct Case {
        std::int64_t codemp, nunota, codparc;
        std::string address;
    };
    // For 1/99/6 there is no note 99, partner 6 has P3 and P2, and P3 gives RUA B. For 2/0/8 both
    // the note 0 and the partner 8 exist only in company 0, so the search falls through to P9, the
    // one pallet of company 2. When one half of the address is NULL the whole result is empty, not
    // "|E-01".
    const Case cases[] = {
        {1, 10, 6, "RUA A|A-01"},   // the note first
        {1, 99, 6, "RUA B|B-01"},   // no row of the note: the partner's, the highest pallet first
        {1, 99, 99, "RUA B|B-01"},  // neither: the highest pallet
        {0, 40, 0, "RUA D|D-01"},   // company 0: every company
        {0, 0, 0, "RUA Z|Z-01"},    // note 0 is a note like any other
        {2, 0, 8, "RUA D|D-01"},    // a company given: rows of company 0 are not considered
        {3, 50, 9, ""},             // a NULL description
        {4, 0, 0, ""},              // no row
    };
    for (const auto& k : cases)
        EXPECT_EQ(EnderecoSugerido(db, k.codemp, k.nunota, k.codparc), k.address)
            << k.codemp << "/" << k.nunota << "/" << k.codparc;
}

TEST(PalletEnderecos, AddressAsJsonComesFromTheFirstMatchingRow)
{
    TestDatabase database;
    TDMConn& db = *database.db;
    // The row with the negative code is inserted first: if it counted, the empty barcode would
    // return it instead of A-01, and barcode X would find it.
    db.execute("INSERT INTO TBWEND (CODEND, DESCRENDRESUMIDA, CODBARRAS, CODEMP) VALUES (-1, 'NEGATIVO', 'X', 1), "
               "(5, 'A-01', 'EDR1', 1), (6, 'A-02', 'EDR2', NULL)");

    json any = json::object();
    LerEnderecoJSON(db, any, "");
    EXPECT_EQ(any.value("DESCRENDRESUMIDA", ""), "A-01") << "an empty barcode takes the first row";
    EXPECT_EQ(any.begin().key(), "IDKELM") << "every column, in table order";

    // The code stays a JSON number, so the comparison is with 6 and not with "6".
    json second = json::object();
    LerEnderecoJSON(db, second, "EDR2");
    EXPECT_EQ(second["CODEND"], 6);
    EXPECT_EQ(second["CODEMP"], "") << "a NULL reads as an empty text";

    // X exists only on the row with the negative code. The barcode with quotes must be compared as
    // plain text: read as SQL, its condition would match every row. Without a match the object
    // passed in keeps its members and gains none.
    for (const std::string barcode : {"X", "EDR1' OR '1'='1", "NADA"}) {
        json kept = {{"ANTES", 1}};
        LerEnderecoJSON(db, kept, barcode);
        EXPECT_EQ(kept, (json{{"ANTES", 1}})) << barcode;
    }
}
