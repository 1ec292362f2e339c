// The scan, confirmation and sending services of the picking and requisition screens against the
// scripted server and a temporary database: the lookup's path and scratch rows, the composed item, the
// quantity check, the journal line, the start mark (kept until the server takes it), the grouped
// addressing mode, the lot picker and the sender of pending lines.
#include <gtest/gtest.h>

#include <atomic>

#include "LeituraFixture.h"
#include "core/server/BuscaDefs.h"
#include "core/data/Carimbos.h"
#include "core/server/TConnWS.h"
#include "picking/ConfirmaSeparacao.h"
#include "picking/EnvioSeparacao.h"
#include "picking/InicioSeparacao.h"
#include "picking/LeituraSeparacao.h"
#include "picking/TabelasSeparacao.h"
#include "support/ErrorText.h"
#include "support/ServerFixture.h"

using namespace picking;
using namespace pickingtest;
using testsupport::ConnectedClient;
using testsupport::errorOf;
using testsupport::firstColumn;
using testsupport::ScriptedReply;

namespace {

struct Leitura : ConnectedClient {
    std::vector<std::string> col(const std::string& sql) { return firstColumn(db(), sql); }
    void itens(const DefinicaoSeparacao& def, const std::vector<json>& rows)
    {
        server.onGet(std::string(def.metodoIte), ScriptedReply::rows(json(rows)));
        GetSeparaITE(def, db(), *conn, 12, 3, 9001, 500, def.separacao ? 7 : 9);
    }
    void scan(const DefinicaoSeparacao& def, const TPedido& p, const std::vector<json>& rows,
              const std::string& code = "789")
    {
        server.onGet("SEPARACAOCODBARRAS", ScriptedReply::rows(json(rows)));
        GetSeparaCodBarras(def, *conn, db(), 12, code, 0, p);
    }
    std::vector<std::string> posts(const std::string& method)
    {
        std::vector<std::string> out;
        for (const auto& r : server.requests(method))
            out.push_back(r.body);
        return out;
    }
};

TPedido pick(const DefinicaoSeparacao& def, int carga = 500, int nunota = 9001)
{
    TPedido p;
    p.SetIDPedido(def.comCarga() ? carga : 0, nunota, 40, "P", 3, def.separacao ? 7 : 9);
    return p;
}

const DefinicaoSeparacao* const kTelas[] = {&kSeparacao, &kRequisicao};

}  // namespace

TEST(PickingScan, ThePathOfEachLookup)
{
    struct Caso {
        const DefinicaoSeparacao* def;
        int carga, nunota, codprod;
        const char* codigo;
        const char* caminho;
    };
    const Caso casos[] = {
        // A code with a slash and a blank is one segment; an order of a load goes by its NUNOTA alone.
        {&kSeparacao, 500, 9001, 0, " A/B 1 ", "12/A%2FB%201/0/9001//P/40/0/"},
        {&kSeparacao, 500, 0, 0, "789", "12/789/500/0//P/40/0/"},
        {&kSeparacao, 0, 0, 0, "789", "12/789/0/0//P/40/0/"},
        // A product chosen by name or cut from the list: an empty code segment.
        {&kSeparacao, 500, 9001, 77, "", "12//0/9001//P/40/77/"},
        {&kRequisicao, 500, 9001, 0, "A/B 1", "12/A%2FB%201/0/9001//P/40/0/"},
        {&kRequisicao, 0, 0, 77, "", "12//0/0//P/40/77/"},
    };
    Leitura c;
    for (const Caso& k : casos) {
        c.server.clearRequests();
        c.server.onGet("SEPARACAOCODBARRAS", ScriptedReply::rows(json::array({coletando(10, "ARROZ")})));
        GetSeparaCodBarras(*k.def, *c.conn, c.db(), 12, k.codigo, k.codprod, pick(*k.def, k.carga, k.nunota));
        EXPECT_EQ(c.server.requests("SEPARACAOCODBARRAS").at(0).target,
                  std::string("/Kelm/rest/TSMCOLETORKELM/SEPARACAOCODBARRAS/") + k.caminho)
            << k.codigo;
    }
    EXPECT_EQ(c.col("SELECT CODPROD || '|' || SEQUENCIAORIG || '|' || QUANTIDADE FROM TBVOACOLETANDO"),
              (std::vector<std::string>{"10|1|1.0"}));

    // A row without a key fails the lookup and the rows of the last one stay.
    json sem = coletando(11, "FEIJÃO");
    sem.erase("DTVAL");
    c.server.onGet("SEPARACAOCODBARRAS", ScriptedReply::rows({coletando(11, "FEIJÃO"), sem}));
    EXPECT_THROW(GetSeparaCodBarras(kSeparacao, *c.conn, c.db(), 12, "1", 0, pick(kSeparacao)), std::exception);
    EXPECT_EQ(c.col("SELECT CODPROD FROM TBVOACOLETANDO"), (std::vector<std::string>{"10"}));
}

TEST(PickingScan, TheComposedItemOfALabelAProductAndALot)
{
    Leitura c;
    const TPedido p = pick(kSeparacao);
    const Separadores sep;

    // A pallet label: its quantities, locked; a label already in the journal is refused.
    c.scan(kSeparacao, p, {etiqueta(10, "ARROZ", "PL77", 4, 48)});
    TItemSeparacao e = CompoeItem(kSeparacao, c.db(), p, false, 12);
    EXPECT_TRUE(e.etiqueta());
    EXPECT_EQ(e.QTDNEGVOA, 4);
    EXPECT_EQ(e.QTDNEG, 48);
    EXPECT_EQ(e.TextoCabecalho(), "PL77");
    // The field reads in the unit beside it: 4 CX (not 48, which beside "CX x 12 UN" would read 576 UN).
    EXPECT_EQ(e.TextoQtdeEtiqueta(sep), "4");
    // Its total is the 48 base units recorded, the unit's factor (12) not applied a second time.
    EXPECT_EQ(e.TextoUnidade(sep), "CX x 12 UN");
    EXPECT_EQ(e.TextoTotal(e.TextoQtdeEtiqueta(sep), sep), "48 UN");
    EXPECT_EQ(e.TextoPedidoItem(), "9001 / 1");
    EXPECT_EQ(e.IDMOBILE.rfind("p10cu12dh", 0), 0u) << e.IDMOBILE;
    c.db().execute("INSERT INTO TBSEPARAITENSEPARADOS (IDPALLET) VALUES ('PL77')");
    EXPECT_EQ(errorOf([&] { CompoeItem(kSeparacao, c.db(), p, false, 12); }), "Etiqueta já está Conferida!");
    // The requisition screen reads its own journal.
    EXPECT_NO_THROW(CompoeItem(kRequisicao, c.db(), pick(kRequisicao), false, 12));

    // A unit of 12: the unit text, and 3 typed are 36 base units.
    c.scan(kSeparacao, p, {coletando(11, "FEIJÃO", {{"CODVOL", "CX"}, {"DESCRVOLVOA", "CX"}, {"QUANTIDADEVOA", 12}})});
    TItemSeparacao u = CompoeItem(kSeparacao, c.db(), p, true, 12);
    EXPECT_EQ(u.TextoUnidade(sep), "CX x 12 UN");
    EXPECT_EQ(u.QTDNEG, 12);
    u.DefineQuantidade("3");
    EXPECT_EQ(u.QTDNEGVOA, 3);
    EXPECT_EQ(u.QTDNEG, 36);
    EXPECT_EQ(u.TextoTotal("3", sep), "36 UN");
    EXPECT_EQ(u.TextoTotal("", sep), "12 UN");
    EXPECT_TRUE(u.OCORRENCIA);

    // Lots: a requested lot stays, another gives way to the highest requested one, and without requested
    // lots the lot is empty and the lot button free.
    c.itens(kSeparacao, {item(kSeparacao, 500, 9001, 20, "AZEITE", 10, {{"CONTROLE", "L1"}, {"TIPCONTEST", "L"}}),
                         item(kSeparacao, 500, 9001, 20, "AZEITE", 10, {{"CONTROLE", "L3"}, {"TIPCONTEST", "L"}})});
    struct Lote {
        int codprod;
        const char* lido;
        const char* fica;
        bool livre;
    };
    for (const Lote& k : {Lote{20, "L1", "L1", false}, Lote{20, "L9", "L3", false}, Lote{20, "", "L3", true},
                          Lote{21, "L9", "", true}}) {
        c.scan(kSeparacao, p, {coletando(k.codprod, "AZEITE", {{"TIPCONTEST", "L"}, {"CONTROLE", k.lido}})});
        const TItemSeparacao l = CompoeItem(kSeparacao, c.db(), p, false, 12);
        EXPECT_EQ(l.CONTROLE, k.fica) << k.lido;
        EXPECT_EQ(l.loteLivre, k.livre) << k.lido;
    }
}

TEST(PickingScan, TheQuantityCheckFollowsTheRuleOfTheProductList)
{
    for (const DefinicaoSeparacao* def : kTelas) {
        Leitura c;
        const TPedido p = pick(*def);
        c.itens(*def, {item(*def, 500, 9001, 10, "ARROZ", 10),
                       item(*def, 500, 9001, 20, "AZEITE", 6, {{"CONTROLE", "L1"}, {"TIPCONTEST", "L"}})});
        journal(c.db(), *def, 500, 9001, 10, 7, 7, "S");
        journal(c.db(), *def, 500, 9001, 10, 1, 1, "", "S");  // a cut counts as picked
        auto linha = [&](int codprod, double qtd, const std::string& tipo, const std::string& controle) {
            TItemSeparacao i;
            i.CODPROD = std::to_string(codprod);
            i.QTDNEG = qtd;
            i.TIPCONTEST = tipo;
            i.CONTROLE = controle;
            return i;
        };
        EXPECT_NO_THROW(ValidaQuantidadeSolicitada(*def, c.db(), p, linha(10, 2, "N", ""))) << def->nomeForm;
        EXPECT_EQ(errorOf([&] { ValidaQuantidadeSolicitada(*def, c.db(), p, linha(10, 3, "N", "")); }),
                  "Quantidade Conferida maior que a solicitada");
        EXPECT_EQ(errorOf([&] { ValidaQuantidadeSolicitada(*def, c.db(), p, linha(99, 1, "N", "")); }),
                  "Produto não solicitado para separação");
        // A lot line counts for the item of its lot, as the product list counts it.
        EXPECT_NO_THROW(ValidaQuantidadeSolicitada(*def, c.db(), p, linha(20, 6, "L", "L1")));
        EXPECT_EQ(errorOf([&] { ValidaQuantidadeSolicitada(*def, c.db(), p, linha(20, 1, "L", "L2")); }),
                  "Produto não solicitado para separação");
    }
}

TEST(PickingScan, TheFirstLinePostsTheStartMarkAndAFailedMarkIsPostedBeforeTheNextSend)
{
    for (const DefinicaoSeparacao* def : kTelas) {
        Leitura c;
        const TPedido p = pick(*def);
        const std::string metodo(def->metodoInicio);
        c.itens(*def, {item(*def, 500, 9001, 10, "ARROZ", 10)});
        c.scan(*def, p, {coletando(10, "ARROZ")});
        TItemSeparacao i = CompoeItem(*def, c.db(), p, false, 12);
        c.server.onPost(metodo, ScriptedReply::json(aceito()));

        ConfirmaItemSeparado(*def, c.db(), *c.conn, p, i, ModoEnderecamento::NaoUtiliza, "", 12);
        const std::string corpo =
            def->separacao
                ? R"([{"CODEMP":"3","NUNOTA":"9001","ORDEMCARGA":"500","LOCALIZACAO":"","SEQUENCIACOL":"7","CODOPERADOR":"12","POSSUIPRODUTO":"S"}])"
                : R"([{"CODEMP":"3","NUNOTA":"9001","LOCALIZACAO":"","SEQUENCIACOL":"9","CODOPERADOR":"12","POSSUIPRODUTO":"S"}])";
        EXPECT_EQ(c.posts(metodo), std::vector<std::string>{corpo}) << metodo;
        EXPECT_EQ(c.col("SELECT CODPROD || '|' || QTDNEG || '|' || OCORRENCIA || '|' || CODEND || '|' || "
                        "IFNULL(ENVIADO,'null') || '|' || IFNULL(CODOPERADOR,'null') || '|' || IDMOBILE FROM " +
                        std::string(def->tabelaSeparados)),
                  std::vector<std::string>{"10|1.0|N|0|null|" + std::string(def->separacao ? "12" : "null") + "|" +
                                           i.IDMOBILE});

        // The second line posts nothing.
        i.IDMOBILE = IdMobileDoItem(i.CODPROD, i.CONTROLE, 12);
        ConfirmaItemSeparado(*def, c.db(), *c.conn, p, i, ModoEnderecamento::NaoUtiliza, "", 12);
        EXPECT_EQ(c.posts(metodo).size(), 1u);

        // Deleting down to one line posts "S" again; the server refuses it: kept, and the operator is told
        // the line is recorded.
        c.db().execute("DELETE FROM " + std::string(def->tabelaSeparados));
        c.server.onPost(metodo, ScriptedReply::json(recusado("Separação bloqueada")));
        const std::string erro =
            errorOf([&] { ConfirmaItemSeparado(*def, c.db(), *c.conn, p, i, ModoEnderecamento::Utiliza, "", 12); });
        EXPECT_NE(erro.find("O item foi registrado"), std::string::npos) << erro;
        EXPECT_NE(erro.find("Separação bloqueada"), std::string::npos) << erro;
        EXPECT_EQ(c.db().rowCount(std::string(def->tabelaSeparados)), 1);
        EXPECT_TRUE(InicioPendente(*def, c.db(), p));

        // The next send posts it first; while the server refuses it no line goes out.
        const std::string envio(def->metodoEnvio);
        c.server.onPost(envio, ScriptedReply::json(aceito()));
        EXPECT_EQ(errorOf([&] { EnviaItensSeparados(*def, c.db(), *c.conn, p, 12); }), "Separação bloqueada");
        EXPECT_TRUE(c.posts(envio).empty());
        c.server.onPost(metodo, ScriptedReply::json(aceito()));
        c.server.clearRequests();
        EnviaItensSeparados(*def, c.db(), *c.conn, p, 12);
        std::vector<std::string> ordem;
        for (const auto& r : c.server.requests())
            ordem.push_back(r.serverMethod);
        EXPECT_EQ(ordem, (std::vector<std::string>{metodo, envio}));
        EXPECT_FALSE(InicioPendente(*def, c.db(), p));
        EnviaItensSeparados(*def, c.db(), *c.conn, p, 12);
        EXPECT_EQ(c.posts(metodo).size(), 1u);
    }
}

TEST(PickingScan, ThreeLinesTheSecondRefused)
{
    for (const DefinicaoSeparacao* def : kTelas) {
        Leitura c;
        const TPedido p = pick(*def);
        const std::string tabela(def->tabelaSeparados);
        journal(c.db(), *def, 500, 9001, 10, 1, 1, "", "N", "m1");
        journal(c.db(), *def, 500, 9001, 11, 2, 2, "N", "N", "m2");
        journal(c.db(), *def, 500, 9001, 12, 3, 3, "", "N", "m3");
        journal(c.db(), *def, 500, 9001, 13, 4, 4, "S", "N", "m0");  // sent: never posted again
        c.db().execute("UPDATE " + tabela + " SET IDPALLET = '  ', EDRCODBARRAS = 'D7' WHERE IDMOBILE = 'm1'");
        std::atomic<int> n{0};
        c.server.setFallback([&](const testsupport::RecordedRequest& r) -> std::optional<ScriptedReply> {
            if (r.serverMethod != def->metodoEnvio)
                return std::nullopt;
            return ScriptedReply::json(++n == 2 ? recusado("Produto bloqueado") : aceito());
        });
        EXPECT_EQ(errorOf([&] { EnviaItensSeparados(*def, c.db(), *c.conn, p, 12); }), "Produto bloqueado");
        EXPECT_EQ(c.col("SELECT IDMOBILE || '|' || IFNULL(ENVIADO,'') || '|' || IFNULL(MOTIVONAOENVIO,'') FROM " +
                        tabela + " ORDER BY IDMOBILE"),
                  (std::vector<std::string>{"m0|S|", "m1|S|", "m2|N|Produto bloqueado", "m3|N|"}))
            << def->nomeForm;
        const auto corpos = c.posts(std::string(def->metodoEnvio));
        ASSERT_EQ(corpos.size(), 2u);
        const json primeiro = json::parse(corpos[0]).at(0);
        if (def->separacao) {
            EXPECT_EQ(primeiro.at("DOCA"), "D7");
            EXPECT_EQ(primeiro.at("IDPALLET"), "0");
            EXPECT_EQ(primeiro.at("ORDEMCARGA"), 500);
        } else {
            EXPECT_EQ(primeiro.at("EDRCODBARRAS"), "D7");
            EXPECT_EQ(primeiro.at("IDPALLET"), "  ");
            EXPECT_FALSE(primeiro.contains("ORDEMCARGA"));
        }
        EXPECT_EQ(primeiro.at("IDMOBILE"), "m1");
        EXPECT_EQ(primeiro.at("CODUSU"), 12);

        // A reply without CODSTATUS: "Não Enviado".
        c.server.setFallback([](const testsupport::RecordedRequest&) -> std::optional<ScriptedReply> {
            return ScriptedReply::json({{"STATUS", "?"}});
        });
        EXPECT_EQ(errorOf([&] { EnviaItensSeparados(*def, c.db(), *c.conn, p, 12); }), "Não Enviado");
        // A reply whose CODSTATUS is no number is refused as a whole: the journal stays as it was.
        c.db().execute("UPDATE " + tabela + " SET ENVIADO = 'N', MOTIVONAOENVIO = NULL");
        const auto antes =
            c.col("SELECT IDMOBILE || '|' || IFNULL(ENVIADO,'') || '|' || IFNULL(MOTIVONAOENVIO,'') FROM " + tabela +
                  " ORDER BY IDMOBILE");
        c.server.setFallback([](const testsupport::RecordedRequest&) -> std::optional<ScriptedReply> {
            return ScriptedReply::json({{"STATUS", "OK"}, {"CODSTATUS", "1OO"}});
        });
        EXPECT_EQ(errorOf([&] { EnviaItensSeparados(*def, c.db(), *c.conn, p, 12); }),
                  "'1OO' não é um valor inteiro válido (CODSTATUS)");
        EXPECT_EQ(c.col("SELECT IDMOBILE || '|' || IFNULL(ENVIADO,'') || '|' || IFNULL(MOTIVONAOENVIO,'') FROM " +
                        tabela + " ORDER BY IDMOBILE"),
                  antes);
    }
}

TEST(PickingScan, TheGroupedModeAddressesAndSendsAtOnceAndNeedsAnAddress)
{
    Leitura c;
    const TPedido p = pick(kSeparacao);
    c.itens(kSeparacao, {item(kSeparacao, 500, 9001, 10, "ARROZ", 10)});
    c.scan(kSeparacao, p, {coletando(10, "ARROZ")});
    TItemSeparacao i = CompoeItem(kSeparacao, c.db(), p, false, 12);
    c.server.onPost("SEPARACAOSETDHINICIO", ScriptedReply::json(aceito()));
    c.server.onPost("ENDERECAETQNADOCA", ScriptedReply::json(aceito()));
    c.server.onGet("ARMAZENAGEMENDXPALLET", ScriptedReply::rows());
    c.server.onGet("SEPARACAOITENSSEPARADOS", ScriptedReply::rows());

    // Without an accepted address nothing is recorded or posted.
    EXPECT_EQ(
        errorOf([&] { ConfirmaItemSeparado(kSeparacao, c.db(), *c.conn, p, i, ModoEnderecamento::Agrupado, "", 12); }),
        "Endereço não informado corretamente");
    EXPECT_EQ(c.db().rowCount("TBSEPARAITENSEPARADOS"), 0);
    EXPECT_TRUE(c.posts("SEPARACAOSETDHINICIO").empty());

    i.EDRCODBARRAS = "0101";
    i.DESCRENDRESUMIDA = " RUA A - 01 ";
    ConfirmaItemSeparado(kSeparacao, c.db(), *c.conn, p, i, ModoEnderecamento::Agrupado, "0101", 12);
    const auto envios = c.posts("ENDERECAETQNADOCA");
    ASSERT_EQ(envios.size(), 1u);
    const json linha = json::parse(envios[0]).at(0);
    EXPECT_EQ(linha.at("DOCA"), "0101");
    EXPECT_EQ(linha.at("DESCRENDRESUMIDA"), "RUA A - 01");
    EXPECT_EQ(linha.at("IDMOBILE"), i.IDMOBILE);
    // The server's lines of the pick then replace the sent ones (none here).
    EXPECT_EQ(c.server.requests("SEPARACAOITENSSEPARADOS").size(), 1u);

    // A pallet label goes straight to the dock: nothing recorded.
    c.scan(kSeparacao, p, {etiqueta(10, "ARROZ", "PL5", 1, 2)});
    TItemSeparacao e = CompoeItem(kSeparacao, c.db(), p, false, 12);
    e.EDRCODBARRAS = "0101";
    c.server.clearRequests();
    ConfirmaItemSeparado(kSeparacao, c.db(), *c.conn, p, e, ModoEnderecamento::Agrupado, "0101", 12);
    const json label = json::parse(c.posts("ENDERECAETQNADOCA").at(0)).at(0);
    EXPECT_EQ(label.at("IDPALLET"), "PL5");
    EXPECT_EQ(label.at("IDMOBILE"), "PL5");
    EXPECT_EQ(c.col("SELECT COUNT(1) FROM TBSEPARAITENSEPARADOS WHERE IDPALLET = 'PL5'"),
              std::vector<std::string>{"0"});

    // An address that cannot be written leaves no line behind: the line and its address are one write.
    c.db().execute("CREATE TRIGGER sem_endereco BEFORE UPDATE OF EDRCODBARRAS ON TBSEPARAITENSEPARADOS "
                   "BEGIN SELECT RAISE(ABORT, 'falha de gravação'); END");
    const auto antes = c.db().rowCount("TBSEPARAITENSEPARADOS");
    i.IDMOBILE = "outro";
    EXPECT_THROW(ConfirmaItemSeparado(kSeparacao, c.db(), *c.conn, p, i, ModoEnderecamento::Agrupado, "0101", 12),
                 std::exception);
    EXPECT_EQ(c.db().rowCount("TBSEPARAITENSEPARADOS"), antes);
}

TEST(PickingScan, AnUnknownAddressingModeIsRefused)
{
    EXPECT_EQ(ModoDoParametro("NÃO UTILIZA"), ModoEnderecamento::NaoUtiliza);
    EXPECT_EQ(ModoDoParametro("UTILIZA"), ModoEnderecamento::Utiliza);
    EXPECT_EQ(ModoDoParametro("UTILIZA AGRUPADO POR CLIENTE x PRODUTO"), ModoEnderecamento::Agrupado);
    const std::string erro = errorOf([] { ModoDoParametro("UTILIZA SEMPRE"); });
    EXPECT_NE(erro.find("UTILIZA SEMPRE"), std::string::npos) << erro;
}

TEST(PickingScan, TheLotPickerListsTheLotsOfAWholeLoadAndOfARequisition)
{
    struct Caso {
        const DefinicaoSeparacao* def;
        int carga, nunota;
    };
    for (const Caso& k : {Caso{&kSeparacao, 500, 0}, Caso{&kSeparacao, 500, 9001}, Caso{&kRequisicao, 0, 9001}}) {
        Leitura c;
        c.server.onGet(std::string(k.def->metodoIte),
                       ScriptedReply::rows({item(*k.def, 500, 9001, 20, "AZEITE", 1, {{"CONTROLE", "L1"}}),
                                            item(*k.def, 500, 9002, 20, "AZEITE", 1, {{"CONTROLE", "L2"}}),
                                            item(*k.def, 500, 9002, 21, "VINAGRE", 1, {{"CONTROLE", "L9"}})}));
        GetSeparaITE(*k.def, c.db(), *c.conn, 12, 3, 9001, 500, 7);
        const auto linhas =
            CarregaBusca(c.db(), BuscaLotePedido(*k.def, pick(*k.def, k.carga, k.nunota), "20"), "", {}, 12);
        std::vector<std::string> lotes;
        for (const auto& l : linhas)
            lotes.push_back(json::parse(l).at("CONTROLE").get<std::string>());
        const std::vector<std::string> esperados =
            k.nunota == 0 ? std::vector<std::string>{"L1", "L2"} : std::vector<std::string>{"L1"};
        EXPECT_EQ(lotes, esperados) << k.def->nomeForm << " " << k.nunota;
    }
}

TEST(PickingScan, DocksAndTheFinalisationAddress)
{
    Leitura c;
    c.server.onGet("SEPARAPESQUISADOCAS",
                   ScriptedReply::json(json::array({{{"DESCRENDRESUMIDA", "DOCA 1"}, {"CODBARRAS", "D1"}},
                                                    {{"STATUS", "OK"}, {"CODSTATUS", 100}}})));
    const Linha reply = TBuscaDocas::GetBuscaDocas(*c.conn, "");
    EXPECT_EQ(c.server.requests("SEPARAPESQUISADOCAS").at(0).target, "/Kelm/rest/TSMCOLETORKELM/SEPARAPESQUISADOCAS//");
    ASSERT_EQ(TBuscaDocas::ListaBuscaDocas(reply).size(), 1u);
    EXPECT_EQ(errorOf([] {
                  TBuscaDocas::ListaBuscaDocas(json::array({{{"STATUS", "Sem docas"}, {"CODSTATUS", 0}}}));
              }),
              "Sem docas");

    // The dock goes into every line of the pick, sent or not; other picks keep theirs.
    journal(c.db(), kSeparacao, 500, 9001, 10, 1, 1, "S");
    journal(c.db(), kSeparacao, 500, 9001, 11, 1, 1, "", "S");
    journal(c.db(), kSeparacao, 500, 9002, 11, 1, 1, "");
    EXPECT_EQ(errorOf([&] { AtribuiEnderecosNaFinalizacao(kSeparacao, c.db(), pick(kSeparacao), " ", "X"); }),
              "Endereço não informado corretamente");
    AtribuiEnderecosNaFinalizacao(kSeparacao, c.db(), pick(kSeparacao), "D1", "DOCA 1");
    EXPECT_EQ(c.col("SELECT NUNOTA || '|' || IFNULL(EDRCODBARRAS,'') || '|' || IFNULL(DESCRENDRESUMIDA,'') FROM "
                    "TBSEPARAITENSEPARADOS ORDER BY NUNOTA, CODPROD"),
              (std::vector<std::string>{"9001|D1|DOCA 1", "9001|D1|DOCA 1", "9002||"}));
}

// Whether a failed confirmation changed anything: the screen keeps the panel open for a refusal that
// recorded nothing (the same item may be confirmed again) and closes it once the line is recorded or the
// label is on the dock, whatever failed after that.
TEST(PickingScan, AConfirmationTellsWhetherItRecordedTheLine)
{
    struct Caso {
        const char* nome;
        ModoEnderecamento modo;
        double qtd;     // base units confirmed of the 10 requested
        bool etiqueta;  // a pallet label instead of a product
        const char* endereco;
        ScriptedReply inicio;    // the start mark's reply
        ScriptedReply palletes;  // the pallet addresses downloaded again (grouped mode)
        bool falha;
        bool feito;
    };
    const Caso casos[] = {
        {"too much", ModoEnderecamento::NaoUtiliza, 11, false, "", ScriptedReply::json(aceito()), ScriptedReply::rows(),
         true, false},
        {"grouped without an address", ModoEnderecamento::Agrupado, 1, false, "", ScriptedReply::json(aceito()),
         ScriptedReply::rows(), true, false},
        {"start mark refused", ModoEnderecamento::Utiliza, 1, false, "", ScriptedReply::json(recusado("bloqueada")),
         ScriptedReply::rows(), true, true},
        {"label on the dock, then a failed download", ModoEnderecamento::Agrupado, 1, true, "0101",
         ScriptedReply::json(aceito()), ScriptedReply::withStatus(500, "fora do ar"), true, true},
        {"recorded", ModoEnderecamento::Utiliza, 10, false, "", ScriptedReply::json(aceito()), ScriptedReply::rows(),
         false, true},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        Leitura c;
        const TPedido p = pick(kSeparacao);
        c.itens(kSeparacao, {item(kSeparacao, 500, 9001, 10, "ARROZ", 10)});
        c.scan(kSeparacao, p, {k.etiqueta ? etiqueta(10, "ARROZ", "PL9", 1, 1) : coletando(10, "ARROZ")});
        c.server.onPost("SEPARACAOSETDHINICIO", k.inicio);
        c.server.onPost("ENDERECAETQNADOCA", ScriptedReply::json(aceito()));
        c.server.onGet("ARMAZENAGEMENDXPALLET", k.palletes);
        c.server.onGet("SEPARACAOITENSSEPARADOS", ScriptedReply::rows());
        TItemSeparacao i = CompoeItem(kSeparacao, c.db(), p, false, 12);
        i.QTDNEG = k.qtd;
        i.EDRCODBARRAS = k.endereco;
        bool feito = !k.feito;
        std::string erro;
        try {
            ConfirmaItemSeparado(kSeparacao, c.db(), *c.conn, p, i, k.modo, k.endereco, 12, &feito);
        } catch (const std::exception& e) {
            erro = e.what();
        }
        EXPECT_EQ(!erro.empty(), k.falha) << erro;
        EXPECT_EQ(feito, k.feito);
        if (!k.etiqueta) {
            EXPECT_EQ(c.db().rowCount("TBSEPARAITENSEPARADOS"), k.feito ? 1 : 0);
        }
    }
}
