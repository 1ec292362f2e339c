// The transfer services of both screens, through one table of variants: documents and their items on
// the device, the body sent and the reply recorded, the scan lookup against the scripted server, the
// composition rules and the storage addresses.
#include <gtest/gtest.h>

#include <regex>

#include "TransfereFixture.h"
#include "core/addressing/Enderecos.h"
#include "core/db/TDMConn.h"
#include "support/ErrorText.h"
#include "support/ServerFixture.h"
#include "transfers/TransfereComposicao.h"
#include "transfers/TransfereDocumento.h"

using namespace transfers;
using namespace transfertest;
using testsupport::ScriptedReply;

namespace {

std::string texto(TDMConn& db, const std::string& sql)
{
    const auto v = testsupport::firstColumn(db, sql);
    return v.empty() ? std::string("<none>") : v.front();
}

// Every TEST_P below runs once for each variant in the instantiation near the end. The order of
// the members matters, because C++ initialises them as declared: db refers into c, and cab and ite
// copy the table names from v, so c and v must stay above them.
struct Servicos : ::testing::TestWithParam<Caso> {
    testsupport::ConnectedClient c;
    const TransfereVariante& v = *GetParam().v;
    TDMConn& db = c.db();
    std::string cab = v.tabelaCab;
    std::string ite = v.tabelaIte;

    // gtest builds a new fixture for each test, so mestres runs again before each test body, on
    // that test's own client.
    Servicos() { mestres(db); }

    // Builds a header in memory only; nothing reaches the tables until Gravar is given an item.
    // The origin is company 3, and the destination is loaded only for the variant that has one.
    TCabecalho novo()
    {
        TCabecalho h = NovoCabecalho(12);
        h.FEmpresaOrig = CarregaEmpresa(db, 3, 0);
        // The last argument is the company to leave out. With 0 as the wanted code and 3 left out,
        // the load picks company 5, ATACADO, which the sending test expects as destination.
        if (v.empresaDestino)
            h.FEmpresaDest = CarregaEmpresa(db, 0, 3);
        h.FTIPO = CarregaTipoOperacao(db, v, {});
        return h;
    }

    // A valid item that the tests then spoil or extend. QUANTIDADE 12 and the count 3 differ on
    // purpose: the stored QTDVOA is expected to be 3.0, so a count multiplied by the unit factor
    // would show up as 36. CODLOCAL and CODEND stay unset and are expected in the table as 0.
    static TProdutoContado item(const std::string& descr = "ARROZ TIPO 1 5KG", double qtd = 3)
    {
        TProdutoContado i;
        i.temProduto = true;
        i.CODPROD = "10";
        i.DESCRPROD = descr;
        i.temUnidade = true;
        i.CODVOL = "CX";
        i.DESCRVOL = "CX";
        i.QUANTIDADE = 12;
        i.FQtdContadaTela = qtd;
        i.temEndereco = true;
        return i;
    }

    std::int64_t linhas(const std::string& sql) { return std::stoll(texto(db, "SELECT COUNT(*) FROM " + sql)); }
};

}  // namespace

TEST_P(Servicos, TheFirstItemStoresTheHeaderWithTheDeviceKeyAndItemNumbersStayUnique)
{
    TCabecalho h = novo();
    // The key is "u" with the 12 given to NovoCabecalho, "dh" with twelve digits of date and time,
    // and "r" with one to seven digits. The time and the last part change from run to run, so only
    // the shape is checked here; the next line passes all three parts in and can compare the exact
    // text.
    EXPECT_TRUE(std::regex_match(h.FIDKELM, std::regex("u12dh[0-9]{12}r[0-9]{1,7}"))) << h.FIDKELM;
    EXPECT_EQ(NovoIDKELM(7, "240131235959", 9999998), "u7dh240131235959r9999998");
    EXPECT_EQ(linhas(cab), 0) << "a new document lives only in memory";

    // The first Gravar does two things: it stores the header together with item 1, and moves the
    // state from ftInserindo to ftAlterando. Later calls on the same header must add items without
    // a second header row.
    EXPECT_EQ(Gravar(db, v, h, item()), 1);
    EXPECT_EQ(h.FState, Tstate::ftAlterando);
    EXPECT_EQ(linhas(cab), 1);
    EXPECT_EQ(
        texto(db,
              "SELECT IDKELM || '|' || ENVIADO || '|' || NUNOTAERP || '|' || MSGERRO || '|' || CODEMPORIG FROM " + cab),
        h.FIDKELM + "|N|0||3");
    // DHINIC comes from the clock, so the test checks its form, year first. The sending test cuts
    // the date and time out of this text by position and depends on that form.
    EXPECT_TRUE(std::regex_match(texto(db, "SELECT DHINIC FROM " + cab),
                                 std::regex("20[0-9]{2}-[01][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]")));
    EXPECT_EQ(
        texto(db,
              "SELECT SEQUENCIA || '|' || QTDVOA || '|' || CODVOL || '|' || CODLOCALORIG || '|' || CODENDORIG FROM " +
                  ite),
        "1|3.0|CX|0|0");

    EXPECT_EQ(Gravar(db, v, h, item()), 2);
    EXPECT_EQ(Gravar(db, v, h, item()), 3);
    EXPECT_EQ(linhas(cab), 1) << "one header per document";
    // The numbers behave as the highest one left plus one. With 1, 2 and 3 stored, deleting 2
    // leaves 3 as the highest, so the next is 4. Deleting that 4 leaves 3 again, and the next is 4
    // once more. Counting the rows instead would give 3 after the first deletion and collide with
    // the item already there.
    Excluir(db, v, h.FIDKELM, 2);
    EXPECT_EQ(Gravar(db, v, h, item()), 4) << "a number in the middle is not given again";
    Excluir(db, v, h.FIDKELM, 4);
    EXPECT_EQ(Gravar(db, v, h, item()), 4) << "the highest number deleted is given again";
    Excluir(db, v, h.FIDKELM, 1);
    Excluir(db, v, h.FIDKELM, 3);
    Excluir(db, v, h.FIDKELM, 4);
    EXPECT_EQ(linhas(cab), 1) << "deleting every item leaves the document";
    EXPECT_EQ(ListaItens(db, v, h.FIDKELM).size(), 0u);

    // An item taken from an address keeps it; a location "0" is none.
    TProdutoContado comEndereco = item();
    // The items were all deleted above, so the row stored here is the only one and the query needs
    // no WHERE.
    comEndereco.CODLOCAL = "101";
    comEndereco.CODEND = 900;
    comEndereco.FDtValidade = "2025-03-31";
    Gravar(db, v, h, comEndereco);
    EXPECT_EQ(texto(db, "SELECT CODLOCALORIG || '|' || CODENDORIG || '|' || DTVAL FROM " + ite), "101|900|2025-03-31");
}

TEST_P(Servicos, AnItemWithoutProductQuantityOrUnitIsRefusedAndNothingIsStored)
{
    // One way to spoil a valid item, with the exact message Gravar must then raise. Each case
    // breaks a single condition, so the message shows which check refused it.
    struct Recusa {
        std::function<void(TProdutoContado&)> estraga;
        const char* texto;
    };
    const Recusa casos[] = {
        {[](TProdutoContado& i) {
             // The flag and the code are cleared together, so the item is consistently without a
             // product. The unit case below does the same.
             i.temProduto = false;
             i.CODPROD.clear();
         },
         "Informe o produto antes de confirmar."},
        {[](TProdutoContado& i) { i.FQtdContadaTela = 0; }, "Informe uma quantidade maior que zero."},
        {[](TProdutoContado& i) { i.FQtdContadaTela = -2; }, "Informe uma quantidade maior que zero."},
        {[](TProdutoContado& i) {
             i.temUnidade = false;
             i.CODVOL.clear();
         },
         "Informe a unidade do produto."},
    };
    for (const auto& caso : casos) {
        // A new header for each case. It must still be ftInserindo after the refusal, which shows
        // that the item is checked before the header is stored; the table counts after the loop
        // confirm it for all the cases together.
        TCabecalho h = novo();
        TProdutoContado i = item();
        caso.estraga(i);
        EXPECT_EQ(testsupport::errorOf([&] { Gravar(db, v, h, i); }), caso.texto);
        EXPECT_EQ(h.FState, Tstate::ftInserindo);
    }
    EXPECT_EQ(linhas(cab), 0);
    EXPECT_EQ(linhas(ite), 0);
}

TEST_P(Servicos, SendingPostsTheExactBodyAndRecordsTheReply)
{
    TCabecalho h = novo();
    // FEIJÃO is stored first and ARROZ second, but the expected body lists ARROZ first. The rows
    // of the body therefore do not follow the order in which the items were stored.
    Gravar(db, v, h, item("FEIJÃO PRETO 1KG", 2));
    Gravar(db, v, h, item("ARROZ TIPO 1 5KG", 3));
    // Read back from the table because the start time is taken from the clock; the expected body
    // is built from this stored value.
    const std::string dhinic = texto(db, "SELECT DHINIC FROM " + cab);

    json esperado = {{"IDKELM", h.FIDKELM}, {"DHINIC", dhinic}};
    // The operation type that novo loads depends on the variant: 1600 with a TIPMOV field, or 1500
    // without one. The body must leave TIPMOV out entirely in the second case, since the
    // comparison is of whole JSON objects and an extra key would fail it.
    if (v.tipmov) {
        esperado["CODTIPOPER"] = "1600";
        esperado["DESCRTIPOPER"] = "TRANSFERÊNCIA ENTRE LOCAIS";
        esperado["TIPMOV"] = "T";
    } else {
        esperado["CODTIPOPER"] = "1500";
        esperado["DESCRTIPOPER"] = "TRANSFERÊNCIA ENTRE EMPRESAS";
    }
    esperado["CODEMPORIG"] = "3";
    esperado["NOMEFANTASIAORIG"] = "MATRIZ";
    if (v.empresaDestino) {
        esperado["CODEMPDEST"] = "5";
        esperado["NOMEFANTASIADEST"] = "ATACADO";
    }
    // No location was chosen for the header, and the body carries that as the text "0", not as an
    // empty text or a missing key.
    esperado["CODLOCALORIG"] = "0";
    esperado["CODLOCALDEST"] = "0";
    // Turns the stored text into day, month and year by position: "2024-03-04 09:10:11" gives
    // "04", "03" and "2024", so DTINIC is 04/03/2024, and what follows position 11 is HRINIC,
    // 09:10:11.
    esperado["DTINIC"] = dhinic.substr(8, 2) + "/" + dhinic.substr(5, 2) + "/" + dhinic.substr(0, 4);
    esperado["HRINIC"] = dhinic.substr(11);
    // One expected item row. QTDVOA goes as a JSON number while the codes go as texts, and the
    // header key is repeated in each row. Fields the item does not have are present as empty
    // texts.
    auto linhaItem = [&](const char* descr, double qtd) {
        return json{{"IDKELM", h.FIDKELM}, {"IDPALLET", ""}, {"CODPROD", "10"},        {"DESCRPROD", descr},
                    {"CONTROLE", ""},      {"QTDVOA", qtd},  {"CODVOL", "CX"},         {"DESCRVOL", "CX"},
                    {"CODPARC", ""},       {"NOMEPARC", ""}, {"CODLOCALORIGITE", "0"}, {"CODENDORIGITE", "0"}};
    };
    // The item array ends with a record holding only STATUS, after the real items. It is part of
    // the body that must be posted.
    esperado["ROWSITE"] =
        json::array({linhaItem("ARROZ TIPO 1 5KG", 3), linhaItem("FEIJÃO PRETO 1KG", 2), {{"STATUS", "OK"}}});
    // Building the body must not mark the document as sent, or the real send below would find
    // nothing to send.
    EXPECT_EQ(MontaEnvio(db, v, h.FIDKELM), json::array({esperado}));

    c.server.onPost(
        v.metodoEnvio,
        ScriptedReply::json({{"result", {{{{"IDMOBILE", h.FIDKELM}, {"CODSTATUS", "100"}, {"NUNOTAERP", "123"}}}}}}));
    const ResultadoEnvio r = EnviaTransferencia(*c.conn, db, v, h.FIDKELM);
    EXPECT_TRUE(r.aceito);
    const auto posts = c.server.requests(v.metodoEnvio);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].target, std::string("/Kelm/rest/TSMCOLETORKELM/") + v.metodoEnvio);
    EXPECT_EQ(json::parse(posts[0].body), json::array({esperado}));
    // The accepted reply has no STATUS, so the message column is left empty. The stored "S" is
    // what makes the next MontaEnvio refuse the document.
    EXPECT_EQ(texto(db, "SELECT ENVIADO || '|' || NUNOTAERP || '|' || MSGERRO FROM " + cab), "S|123|");
    EXPECT_EQ(testsupport::errorOf([&] { MontaEnvio(db, v, h.FIDKELM); }), "Não possui dados pra envio")
        << "a sent document is never sent again";
}

TEST_P(Servicos, EachResultCodeLeavesTheDocumentAsTheServerSaid)
{
    // One result record from the server, whether it counts as accepted, and what the header row
    // must then hold.
    struct Resposta {
        json resultado;
        bool aceito;
        const char* gravado;  // ENVIADO|NUNOTAERP|MSGERRO
    };
    // The first case gives CODSTATUS as the number 100.0, where other replies give the text "100";
    // both must be read as accepted. Code -1 also counts as accepted and keeps its note number and
    // text. Code 5 leaves the document unsent with the server's text in MSGERRO. In the first case
    // the text "OK" is not stored.
    const Resposta casos[] = {
        {{{"CODSTATUS", 100.0}, {"STATUS", "OK"}, {"NUNOTAERP", "77"}}, true, "S|77|"},
        {{{"CODSTATUS", "-1"}, {"STATUS", "Nota já gerada"}, {"NUNOTAERP", "78"}}, true, "S|78|Nota já gerada"},
        {{{"CODSTATUS", "5"}, {"STATUS", "Local de origem sem estoque"}, {"NUNOTAERP", ""}},
         false,
         "N||Local de origem sem estoque"},
    };
    for (const auto& caso : casos) {
        TCabecalho h = novo();
        Gravar(db, v, h, item());
        json res = caso.resultado;
        // The key exists only once the document has been created, so it is added to the record
        // here. The reply also holds an accepted record for "outro"; in the refused case, taking
        // that record by mistake would mark this document as sent.
        res["IDMOBILE"] = h.FIDKELM;
        c.server.onPost(v.metodoEnvio,
                        ScriptedReply::json({{"result", {{res, {{"IDMOBILE", "outro"}, {"CODSTATUS", "100"}}}}}}));
        const ResultadoEnvio r = EnviaTransferencia(*c.conn, db, v, h.FIDKELM);
        EXPECT_EQ(r.aceito, caso.aceito);
        EXPECT_EQ(r.status, TextoDaLinha(res, "STATUS"));
        // Documents from earlier passes of the loop stay in the table, so the row is picked by its
        // key.
        SqlQuery q(db, "SELECT ENVIADO || '|' || NUNOTAERP || '|' || MSGERRO FROM " + cab + " WHERE IDKELM = :K");
        q.bind("K", h.FIDKELM);
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.asString(0), caso.gravado);
        if (!caso.aceito) {
            EXPECT_NO_THROW(MontaEnvio(db, v, h.FIDKELM)) << "a refused document can be sent again";
        }
    }

    // A first result without NUNOTAERP: its text, and nothing recorded.
    TCabecalho h = novo();
    Gravar(db, v, h, item());
    c.server.onPost(
        v.metodoEnvio,
        ScriptedReply::json({{"result", {{{{"IDMOBILE", h.FIDKELM}, {"CODSTATUS", "5"}, {"STATUS", "Sem TOP"}}}}}}));
    EXPECT_EQ(testsupport::errorOf([&] { EnviaTransferencia(*c.conn, db, v, h.FIDKELM); }), "Sem TOP");
    SqlQuery q(db, "SELECT ENVIADO || '|' || NUNOTAERP FROM " + cab + " WHERE IDKELM = :K");
    q.bind("K", h.FIDKELM);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.asString(0), "N|0");

    // A document never stored, and one without items.
    EXPECT_EQ(testsupport::errorOf([&] { MontaEnvio(db, v, "u12dh000000000000r1"); }), "Não possui dados pra envio");
    Excluir(db, v, h.FIDKELM, 1);
    EXPECT_EQ(testsupport::errorOf([&] { MontaEnvio(db, v, h.FIDKELM); }), "Não possui dados pra enviar");
}

TEST_P(Servicos, TheDocumentListIsNewestFirstAndTheHeaderFollowsItsChanges)
{
    // The rows are inserted directly to get states that Gravar would not give: fixed dates, a null
    // ENVIADO and an operation type code that the masters do not hold. The older document goes in
    // first, so insertion order would fail the check on the list order.
    db.execute(
        "INSERT INTO " + cab +
        " (IDKELM, DHINIC, CODTIPOPER, DESCRTIPOPER, ENVIADO, NUNOTAERP) VALUES "
        "('A', '2024-01-02 08:00:00', '1', 'VELHO', 'S', '55'), ('B', '2024-03-04 09:10:11', '1', 'NOVO', NULL, '0')");
    const auto lista = ListaDocumentos(db, v);
    ASSERT_EQ(lista.size(), 2u);
    EXPECT_EQ(TextoDaLinha(lista[0], "IDKELM"), "B");
    EXPECT_EQ(TextoDaLinha(lista[0], "ENVIADO"), "N") << "a null send state lists as not sent";
    const TextosDocumento t = TextosLinhaDocumento(lista[0]);
    EXPECT_EQ(t.data, "04/03/2024  09:10:11   ");
    EXPECT_FALSE(t.enviado);
    EXPECT_TRUE(TextosLinhaDocumento(lista[1]).enviado);
    EXPECT_EQ(TextosLinhaDocumento(lista[1]).nota, "55");
    // The listed row has the destination company key only for the variant that has a destination;
    // the other variant must not carry it at all.
    EXPECT_EQ(lista[0].contains("CODEMPDEST"), v.empresaDestino);

    // A stored, unsent header takes the changes; a sent one keeps what it had.
    TCabecalho h = AbreCabecalho(db, v, lista[0]);
    h.FLocalOrig = CarregaLocal(db, "202");
    AtualizaCabecalho(db, v, h);
    EXPECT_EQ(texto(db, "SELECT CODLOCALORIG || '|' || DESCRLOCALORIG || '|' || CODTIPOPER FROM " + cab +
                            " WHERE IDKELM = 'B'"),
              "202|EXPEDIÇÃO|")
        << "an operation type no longer in the master table loads empty";
    TCabecalho enviado = AbreCabecalho(db, v, lista[1]);
    EXPECT_TRUE(enviado.enviado());
    enviado.FLocalOrig = CarregaLocal(db, "202");
    AtualizaCabecalho(db, v, enviado);
    // IFNULL turns a column that was never written into "-", so the untouched null can be told
    // from an empty text.
    EXPECT_EQ(texto(db, "SELECT IFNULL(CODLOCALORIG,'-') FROM " + cab + " WHERE IDKELM = 'A'"), "-");

    // The destination never is the origin.
    EXPECT_EQ(CarregaEmpresa(db, 3, 3).FCODEMP, 0);
    EXPECT_EQ(CarregaEmpresa(db, 0, 3).FNOMEFANTASIA, "ATACADO");
    EXPECT_EQ(CarregaEmpresa(db, 0, 0).FNOMEFANTASIA, "ATACADO");
}

TEST_P(Servicos, TheScanGoesAsOneEncodedSegmentAndItsUnitFactorIsAlwaysOne)
{
    c.server.onGet("TRANSFERELOCALCODBARRAS", ScriptedReply::rows(json::array({linhaLeitura()})));
    // The outer spaces are trimmed and the inner characters encoded: "ab c/1?#" becomes
    // ab%20c%2F1%3F%23. A bare slash would split the scan into two path segments, and a bare ? or
    // # would end the path early.
    GetTransfereLocalCodBarras(*c.conn, db, v, 12, 0, "  ab c/1?#  ");
    const auto pedidos = c.server.requests("TRANSFERELOCALCODBARRAS");
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].target, "/Kelm/rest/TSMCOLETORKELM/TRANSFERELOCALCODBARRAS/12/0/ab%20c%2F1%3F%23//");
    EXPECT_EQ(db.rowCount("TBVOACOLETANDO"), 1);
    // Guards the test itself: if the recorded reply already had a factor of 1, the next check
    // would pass without proving anything.
    ASSERT_EQ(linhaLeitura().value("QUANTIDADE", 0), 12) << "the reply gives a factor of 12";
    EXPECT_EQ(texto(db, "SELECT QUANTIDADE FROM TBVOACOLETANDO"), "1.0") << "the factor is 1 whatever the reply says";
    // The same reply is given to both variants, but only one of them keeps the address 900 from
    // it; the other leaves CODEND null.
    EXPECT_EQ(texto(db, "SELECT IFNULL(CODEND,'-') FROM TBVOACOLETANDO"), v.enderecoNaLeitura ? "900" : "-");

    // The composition: a quantity of 3 is 3 units, in the box as in any unit.
    TProdutoContado i;
    // The calls build on each other. The first fills the item, product code included, from the
    // scanned row; the control is then looked up by that code, and the unit by the code and the
    // control. Changing the order would look things up with empty values.
    CarregaProdutoBipado(db, i, {}, {});
    CarregaControle(db, i, i.CODPROD, {});
    const Linha unidade = CarregaUnidade(db, i, i.CODPROD, i.FControle, {});
    EXPECT_EQ(TextoUnidadeItem(unidade), "CX x 1 UN");
    // Returns the text to show and also sets FQtdContada on the item: 3 times the factor 1 is 3.
    EXPECT_EQ(AtualizaQtdTotal(i, "3"), "3 UN");
    EXPECT_EQ(i.FQtdContada, 3);
    EXPECT_EQ(AtualizaQtdTotal(i, ""), "1 UN") << "an empty quantity reads 1";

    // A factor that is no number is not read at all.
    c.server.onGet("TRANSFERELOCALCODBARRAS",
                   ScriptedReply::rows(json::array({linhaLeitura({{"QUANTIDADE", "abc"}})})));
    // Converting "abc" to a number would fail or give another value; the call must succeed and
    // store 1 as before.
    GetTransfereLocalCodBarras(*c.conn, db, v, 12, 0, "7891000100103");
    EXPECT_EQ(texto(db, "SELECT QUANTIDADE FROM TBVOACOLETANDO"), "1.0");

    // Without a factor the unit is the standard one; a repeated scan replaces the rows.
    json semFator = linhaLeitura({{"CODVOL", "UN"}, {"DESCRVOLVOA", "UN"}});
    semFator.erase("QUANTIDADE");
    c.server.onGet("TRANSFERELOCALCODBARRAS", ScriptedReply::rows(json::array({semFator})));
    GetTransfereLocalCodBarras(*c.conn, db, v, 12, 101, "7891000100103");
    // The server keeps the requests of the earlier scans too, so the last one is taken. The
    // location 101 now stands in the segment that held 0 before.
    EXPECT_EQ(c.server.requests("TRANSFERELOCALCODBARRAS").back().target,
              "/Kelm/rest/TSMCOLETORKELM/TRANSFERELOCALCODBARRAS/12/101/7891000100103//");
    EXPECT_EQ(db.rowCount("TBVOACOLETANDO"), 1);
    EXPECT_EQ(texto(db, "SELECT QUANTIDADE FROM TBVOACOLETANDO"), "1.0");
    TProdutoContado j;
    CarregaProdutoBipado(db, j, {}, {});
    // With UN as the unit, the text is the bare "UN", without the "x 1 UN" that the box showed.
    EXPECT_EQ(TextoUnidadeItem(CarregaUnidade(db, j, j.CODPROD, {}, {})), "UN");

    // Only the status record: its text, and no rows left to compose from.
    c.server.onGet("TRANSFERELOCALCODBARRAS",
                   ScriptedReply::json(json::array({{{"STATUS", "Produto não localizado"}, {"CODSTATUS", "0"}}})));
    // The table held one row from the previous scan. It must be gone after the error, otherwise
    // the composition could go on with the product of the earlier label.
    EXPECT_EQ(testsupport::errorOf([&] { GetTransfereLocalCodBarras(*c.conn, db, v, 12, 0, "999"); }),
              "Produto não localizado");
    EXPECT_EQ(db.rowCount("TBVOACOLETANDO"), 0);

    // A product code that is no number stores nothing.
    c.server.onGet("TRANSFERELOCALCODBARRAS", ScriptedReply::rows(json::array({linhaLeitura({{"CODPROD", "1X"}})})));
    EXPECT_ANY_THROW(GetTransfereLocalCodBarras(*c.conn, db, v, 12, 0, "1X"));
    EXPECT_EQ(db.rowCount("TBVOACOLETANDO"), 0);
}

TEST_P(Servicos, PalletChecksEndTheCompositionAsTheRulesSay)
{
    // Puts a single made-up scan row in place of any earlier one and composes an item from it with
    // the same loaders a real scan uses. Each call gives only the pallet, company and location
    // fields that its case needs.
    const auto compoe = [&](const json& extra) {
        db.execute("DELETE FROM TBVOACOLETANDO");
        SqlQuery q(db,
                   "INSERT INTO TBVOACOLETANDO (CODPROD, DESCRPROD, IDPALLET, QTDVOA, CODEMP, CODLOCAL, USALOCAL, "
                   "TIPCONTEST, QUANTIDADE, CODVOL, CODVOLPADRAO) VALUES ('10', 'ARROZ', :P, 4, :E, :L, :U, 'N', 1, "
                   "'UN', 'UN')");
        q.bind("P", TextoDaLinha(extra, "IDPALLET"))
            .bind("E", TextoDaLinha(extra, "CODEMP"))
            .bind("L", TextoDaLinha(extra, "CODLOCAL"));
        q.bind("U", TextoDaLinha(extra, "USALOCAL"));
        q.exec();
        TProdutoContado i;
        CarregaProdutoBipado(db, i, {}, {});
        CarregaEnderecoProduto(db, i, i.CODPROD, {});
        return i;
    };
    TCabecalho h = novo();
    const TProdutoContado p = compoe({{"IDPALLET", "P77"}, {"CODEMP", "3"}, {"CODLOCAL", "101"}, {"USALOCAL", "S"}});
    EXPECT_TRUE(EhPallet(p.IDPALLET));
    EXPECT_FALSE(EhPallet("0"));
    EXPECT_FALSE(EhPallet(" "));
    EXPECT_EQ(ChecaEtiqueta(db, v, p, h, 3), FimComposicao::Abre);

    // Storing an item with P77 is what makes the label a repeated one. The check looks for it
    // inside the given document, so h refuses it while the new document still accepts it.
    TProdutoContado gravado = item();
    gravado.IDPALLET = "P77";
    Gravar(db, v, h, gravado);
    EXPECT_EQ(testsupport::errorOf([&] { ChecaEtiqueta(db, v, p, h, 3); }), "Etiqueta já está separada!");
    TCabecalho outro = novo();
    EXPECT_EQ(ChecaEtiqueta(db, v, p, outro, 3), FimComposicao::Abre) << "the same label in another document";

    // Company 1 differs both from the origin company 3 and from the 3 passed last, and the outcome
    // is EmpresaOperador, not the origin error; that check therefore takes precedence. A label
    // with company 0 does not end there: below, with origin 5, it reaches the comparison with the
    // origin and raises its message.
    EXPECT_EQ(ChecaEtiqueta(db, v, compoe({{"IDPALLET", "P78"}, {"CODEMP", "1"}, {"CODLOCAL", "101"}}), outro, 3),
              FimComposicao::EmpresaOperador);
    outro.FEmpresaOrig = CarregaEmpresa(db, 5, 0);
    EXPECT_EQ(testsupport::errorOf([&] {
                  ChecaEtiqueta(db, v, compoe({{"IDPALLET", "P79"}, {"CODEMP", "0"}, {"CODLOCAL", "101"}}), outro, 3);
              }),
              "Empresa da Etiqueta deve ser a mesma da empresa de origem!");
    // A location of "0" with blanks around it counts as no location. Only the variant with
    // checaLocalAtrelado stops the composition for it; the other one opens it as usual.
    const auto semLocal = compoe({{"IDPALLET", "P80"}, {"CODEMP", "3"}, {"CODLOCAL", " 0 "}, {"USALOCAL", "S"}});
    EXPECT_EQ(ChecaEtiqueta(db, v, semLocal, h, 3),
              v.checaLocalAtrelado ? FimComposicao::SemLocalAtrelado : FimComposicao::Abre);
}

TEST_P(Servicos, TheAddressesComeFromTheSuggestionsAndTheAddressTable)
{
    using testsupport::ScriptedReply;
    // The rows form a tree through their third value, the parent code: street 10 is under 1,
    // heading 100 under 10, address 1001 under 100, and 1002 directly under 10. The last value is
    // the company, here 0, 5 or 3.
    const auto end = enderecoSugerido;
    c.server.onGet("ARMAZENAGEMSUGEREAGRUPADOR",
                   ScriptedReply::rows(json::array(
                       {end(1, "A", "", "ARMAZÉM 1", "", 0), end(2, "A", "", "ARMAZÉM 2", "", 5),
                        end(10, "R", "1", "RUA A", "", 3), end(100, "P", "10", "NÍVEL 1", "", 3),
                        end(1001, "E", "100", "A-01-01", "0101", 3), end(1002, "E", "10", "A-01-02", "0102", 3)})));
    BaixaSugestaoEnderecos(db, *c.conn, 12, "P 1", 0, "N");
    EXPECT_EQ(c.server.requests("ARMAZENAGEMSUGEREAGRUPADOR").back().target,
              "/Kelm/rest/TSMCOLETORKELM/ARMAZENAGEMSUGEREAGRUPADOR/12/P%201/0/N/");
    // For company 3 the row of company 5 is left out and the one of company 0 stays. Asking for
    // company 0 applies no filter and gives both.
    const auto armazens = ArmazensSugeridos(db, 3);
    ASSERT_EQ(armazens.size(), 1u) << "company 0 counts for every company";
    EXPECT_EQ(TextoDaLinha(armazens[0], "DESCRENDRESUMIDA"), "ARMAZÉM 1");
    EXPECT_EQ(ArmazensSugeridos(db, 0).size(), 2u);
    const auto ruas = RuasSugeridas(db, "1");
    ASSERT_EQ(ruas.size(), 1u);
    // Street 10 must yield 100, 1001 and 1002. Address 1001 is not a direct child of the street
    // and is reached only through heading 100, so a search one level deep would give two rows.
    const auto enderecos = EnderecosSugeridos(db, {3, 0, 0, TextoDaLinha(ruas[0], "CODEND"), "", ""});
    ASSERT_EQ(enderecos.size(), 3u) << "the street's rows and those of its heading rows";
    EXPECT_EQ(TextoDaLinha(enderecos[1], "EDRCODBARRAS"), "0101");
    EXPECT_EQ(Inteiro64DaLinha(enderecos[1], "QTDPALLETPEDIDO"), 0);

    // An empty array is refused and the suggestions stay; the status record alone suggests nothing.
    c.server.onGet("ARMAZENAGEMSUGEREAGRUPADOR", ScriptedReply::json(json::array()));
    EXPECT_EQ(testsupport::errorOf([&] { BaixaSugestaoEnderecos(db, *c.conn, 12, "", 0, "S"); }),
              "Nenhum dado encontrado.");
    EXPECT_EQ(ArmazensSugeridos(db, 0).size(), 2u);
    c.server.onGet("ARMAZENAGEMSUGEREAGRUPADOR", ScriptedReply::rows());
    BaixaSugestaoEnderecos(db, *c.conn, 12, "", 0, "S");
    EXPECT_TRUE(ArmazensSugeridos(db, 0).empty());
    EXPECT_TRUE(EnderecosSugeridos(db, {3, 0, 0, "", "", ""}).empty());

    db.execute("INSERT INTO TBWEND (CODEND, DESCRENDRESUMIDA, DESCRENDRESUMIDAPAI, CODBARRAS, CODEMP, CODLOCAL) "
               "VALUES (1001, 'A-01-01', 'RUA A', '0101', 3, 202)");
    TProdutoContado i = item();
    // The bar code finds the address row; the text joins the parent's description and its own, and
    // the item takes over the address code and location 202. A failed search must reset
    // temEndereco, which this successful call has left true.
    EXPECT_EQ(AplicaEndereco(db, i, "0101").value_or("-"), "RUA A | A-01-01");
    EXPECT_TRUE(i.temEndereco);
    EXPECT_EQ(i.CODEND, 1001);
    EXPECT_EQ(i.CODLOCAL, "202");
    EXPECT_FALSE(AplicaEndereco(db, i, "9999").has_value());
    EXPECT_FALSE(i.temEndereco) << "an address not found leaves the item without one";
}

// The generator names each run through nomeCaso. gtest needs these names to be unique and made of
// letters, digits or underscores, so a new variant needs such a name there as well.
INSTANTIATE_TEST_SUITE_P(Transferencias, Servicos, ::testing::Values(kEmpresas, kLocais),
                         [](const auto& info) { return nomeCaso(info.param); });

TEST(TransfereEnderecamento, TheModeIsTheParameterValueComparedExactly)
{
    // Reading the mode needs only the parameter table, so this test uses a bare database with no
    // scripted server.
    testsupport::TestDatabase t;
    TDMConn& db = *t.db;
    struct Modo {
        int linha;  // -1: no parameter
        ModoEnderecamento modo;
        bool locais;
    };
    for (const Modo& m : {Modo{-1, ModoEnderecamento::NaoUtiliza, true}, Modo{0, ModoEnderecamento::NaoUtiliza, true},
                          Modo{1, ModoEnderecamento::Utiliza, false}, Modo{2, ModoEnderecamento::Agrupado, false}}) {
        // Each pass starts from an empty table. The -1 case then really runs without a parameter,
        // and the other cases see only their own row.
        db.execute("DELETE FROM TBPARAMETROS");
        if (m.linha >= 0)
            enderecamento(db, m.linha);
        EXPECT_EQ(LerModoEnderecamento(db), m.modo) << m.linha;
        EXPECT_EQ(LocaisEmUso(db), m.locais) << m.linha;
        // Only Agrupado asks for the address in the composition. Utiliza switches the plain
        // locations off but does not ask for it, and the next line shows that the third argument,
        // the pallet flag, overrides even Agrupado.
        EXPECT_EQ(ConfiguraComposicaoLote("N", "N", false, m.modo).endereco, m.modo == ModoEnderecamento::Agrupado);
        EXPECT_FALSE(ConfiguraComposicaoLote("N", "N", true, m.modo).endereco) << "never for a pallet";
    }
    const auto lote = ConfiguraComposicaoLote("L", "S", false, ModoEnderecamento::NaoUtiliza);
    // The field is optional, so this passes only if it holds false; an empty one would not equal
    // false. The "Z" case below expects it to be empty, and callers must keep the two apart.
    EXPECT_EQ(lote.controle, false);
    EXPECT_EQ(lote.lote, true);
    EXPECT_TRUE(lote.validade);
    EXPECT_FALSE(ConfiguraComposicaoLote("Z", "N", true, ModoEnderecamento::NaoUtiliza).controle.has_value());
    EXPECT_FALSE(ConfiguraComposicaoLote("Z", "N", true, ModoEnderecamento::NaoUtiliza).qtdeUnidade);
}

TEST(TransfereItens, AnItemRowShowsProductQuantityAndPallet)
{
    const TextosItem t = TextosLinhaItem(json{{"CODPROD", "10"},
                                              {"DESCRPROD", "ARROZ"},
                                              {"CONTROLE", "L1"},
                                              {"QTDVOA", 1234.5},
                                              {"DESCRVOL", "CX"},
                                              {"IDPALLET", "P1"}});
    EXPECT_EQ(t.produto, "10-ARROZ (L1)");
    // The number is written the Brazilian way, with a point for thousands and a comma for
    // decimals: 1234.5 becomes 1.234,5. The unit goes on a second line of the same text.
    EXPECT_EQ(t.qtde, "1.234,5\nCX");
    EXPECT_EQ(t.pallet, "PALETE: P1");
    // Every count shows its number first: an item of one box reads "1" over "CX", never "x 1".
    const TextosItem um =
        TextosLinhaItem(json{{"CODPROD", "10"}, {"DESCRPROD", "ARROZ"}, {"QTDVOA", 1}, {"DESCRVOL", "CX"}});
    EXPECT_EQ(um.qtde, "1\nCX");
}

// Only an item of a pallet label has a pallet line; one scanned without pallet (the server sends "0",
// blanks or nothing) shows none, not "PALETE: 0".
TEST(TransfereItens, OnlyAnItemOfAPalletShowsThePalletLine)
{
    // Local to this test, and hides the variant type of the same name used by the fixture above.
    struct Caso {
        json idpallet;
        const char* linha;
    };
    for (const Caso& c : {Caso{"P1", "PALETE: P1"}, Caso{"0", ""}, Caso{"", ""}, Caso{" 0 ", ""}, Caso{nullptr, ""}}) {
        json row{{"CODPROD", "10"}, {"DESCRPROD", "ARROZ"}, {"QTDVOA", 2}, {"DESCRVOL", "CX"}};
        // For the null case the key is left out of the row, which stands for a reply that sends
        // nothing. The " 0 " case needs the blanks trimmed before the comparison with "0".
        if (!c.idpallet.is_null())
            row["IDPALLET"] = c.idpallet;
        EXPECT_EQ(TextosLinhaItem(row).pallet, c.linha) << c.idpallet.dump();
    }
}
