// The picking and requisition screens from the product list on: the picked items of a product and their
// deletion, finalising (checks, close) and the requisition's invoicing. The operator's taps on the real
// widgets; what they see, what reached the local tables and the scripted server. Both screens through one
// table of variants.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <atomic>
#include <cstdlib>

#include "FinalizaFixture.h"
#include "LeituraFixture.h"
#include "TelaFinalizaFixture.h"
#include "core/db/TDMConn.h"
#include "picking/FaturaRequisicao.h"
#include "toolkit/ActionSheet.h"

using namespace pickingtest;
using namespace picking;
using testsupport::ScriptedReply;
using Methods = std::vector<std::string>;

namespace {

struct Variante : TelaVariante {
    // Journal rows must carry this code to count towards the product; it also finds the product's
    // row on the screen.
    int codprod;             // its first product
    // A fraction on purpose of the checks: one journal row of this size completes the product,
    // while picking has a second product of 3 still to cover.
    double qtd;              // requested of it
    // Used both to script the reply to the close and to find it among the recorded requests.
    const char* fechamento;  // the close's method
};

// Some tests take an entry by index, 0 for picking and 1 for the requisition, so the order of the
// entries matters.
const Variante kVariantes[] = {
    {kTelaSeparacao, 10, 12.5, "SEPARACAOFINALIZA"},
    {kTelaRequisicao, 30, 12.5, "ATENDEREQUISICAOFINALIZA"},
};

// The screen against a server that also plays the ERP, in the addressing mode "NÃO UTILIZA" unless
// another is given.
struct Finaliza : TelaSeparacao {
    // Extends the base fixture's script before start() is called, so the parameters are in place
    // when the application asks for them.
    explicit Finaliza(int modo = 0) : TelaSeparacao(modo)
    {
        // Starts as a copy of the addressing parameter to get a complete row, then has its key,
        // type and text replaced.
        json ip = parametroEnderecamento(modo);
        ip["CHAVE"] = "IPWEBSERVICEERP";
        ip["TIPO"] = "T";
        // Points the ERP address at the scripted server itself, so ERP calls land in the same
        // request log as the others and their order can be compared.
        ip["TEXTO"] = server.host() + ":" + server.portText();
        server.onGet("PARAMETERS", ScriptedReply::rows(json::array({parametroEnderecamento(modo), ip})));
        // Default ERP answers, a login with a session and an accepted invoice. A test that needs
        // another outcome scripts the route again.
        server.onRoute("GET", kLoginErp, ScriptedReply::json(loginErp("SESSAO-9")));
        server.onRoute("POST", kFaturaErp, ScriptedReply::json({{"status", "1"}}));
        // The environment belongs to the whole process, so the destructor removes both variables
        // before another test runs.
        setenv("COLETOR_ERP_USER", "ana", 1);
        setenv("COLETOR_ERP_PASSWORD", "erp-teste", 1);
    }
    ~Finaliza()
    {
        unsetenv("COLETOR_ERP_USER");
        unsetenv("COLETOR_ERP_PASSWORD");
    }

    // Needs start() to have run. The chain stops at the first step that fails, so true means that
    // the order was found, tapped and its product page reached.
    bool abrePick(const Variante& v)
    {
        return abre(v.entrada) &&
               tocaLinha("lvOCPedidoDisponivel", linhaCom("lvOCPedidoDisponivel", "NUNOTA", v.nunota)) && espera() &&
               pagina() == "TbProduto";
    }

    // The qualified name is needed: inside the struct the plain name finds this member, which
    // takes no argument.
    bool tocaItemDoMenu() { return pickingtest::tocaItemDoMenu(*this); }

    // The menu of the product list, "Finalizar", and the return to the list when the close went well.
    bool finaliza()
    {
        // False means that the menu or its item could not be tapped; nothing was finalised then.
        if (!toca("BtMenu") || !tocaItemDoMenu())
            return false;
        // A good close returns to the list by way of a timer, so both the timer and the worker
        // must be at rest. The result of the wait is not passed on: true says that the tap was
        // made, and callers check the page, the box and the requests.
        testsupport::waitUntil([this] { return !child<QTimer>("TimerVoltarProduto")->isActive() && ocioso(); });
        return true;
    }

    // The badge is given as a pointer to a member of RegioesProduto, for example
    // &RegioesProduto::corte, and the helper finds the spot to tap from it.
    bool tocaSelo(int row, QRect RegioesProduto::*selo) { return pickingtest::tocaSelo(*this, row, selo); }

    // Tells ERP requests from the others by their empty serverMethod and keeps the path without
    // its query: "/mge/service.sbr?a=b" becomes "/mge/service.sbr". A target without a question
    // mark is kept whole.
    std::vector<std::string> erp()
    {
        std::vector<std::string> out;
        for (const auto& r : server.requests())
            if (r.serverMethod.empty())
                out.push_back(r.target.substr(0, r.target.find('?')));
        return out;
    }

    // The pick open with its lines journaled (a cut of the second product in picking), its location
    // blank, and the finalisation tapped: the docks box comes up.
    bool abreDocas(const Variante& v)
    {
        // Calls start() itself, so a test has to script its replies before calling this helper.
        start();
        if (!abrePick(v))
            return false;
        const std::string tabela(v.def->tabelaSeparados);
        // One unsent row covers the whole requested quantity, so the product is not pending and
        // there is one line left to send.
        journal(db(), *v.def, 0, v.nunota, v.codprod, v.qtd, v.qtd, "N", "N", "a");
        // Picking has a second product, 20, with 3 requested. Its row is marked as sent, so it
        // completes the order without adding a line to send.
        if (v.def->separacao)
            journal(db(), *v.def, 0, v.nunota, 20, 3, 3, "S", "N", "b");
        // Blanks the location on every row of the table, the sent one included.
        db().execute("UPDATE " + tabela + " SET LOCALIZACAO = ''");
        server.clearRequests();
        return finaliza() && child("LayEndProd")->isVisible();
    }

    QString caixa()
    {
        // An empty result stands for no box, so tests can wait for a message by polling this text.
        return child<QLabel>("KELMSHOWBODY") ? child<QLabel>("KELMSHOWBODY")->text().trimmed() : QString();
    }
};

}  // namespace

// Leaves the first product one unit short and checks that finalising stops in the screen, before
// any traffic.
TEST(TFrmSeparacaoFinaliza, PendingProductsOnlyShowTheToastAndSendNothing)
{
    for (const Variante& v : kVariantes) {
        SCOPED_TRACE(v.nome);
        Finaliza t;
        t.start();
        ASSERT_TRUE(t.abrePick(v));
        // 11.5 of 12.5 is journaled as sent, which leaves 1 to pick.
        journal(t.db(), *v.def, 0, v.nunota, v.codprod, v.qtd - 1, v.qtd - 1, "S");
        t.server.clearRequests();
        ASSERT_TRUE(t.finaliza());
        EXPECT_EQ(testsupport::toastText(), "Separe todos produtos para finalizar!");
        // Not even the connection test goes out, so the check runs on the local tables before the
        // worker contacts the server.
        EXPECT_TRUE(t.server.requests().empty());
        EXPECT_EQ(t.pagina(), "TbProduto");
    }
}

// The lines are complete and already sent, so the close is the first thing to reach the server,
// and it is refused with a text and a status.
TEST(TFrmSeparacaoFinaliza, ARefusedCloseIsShownWithItsStatusAndThePickStaysOpen)
{
    for (const Variante& v : kVariantes) {
        SCOPED_TRACE(v.nome);
        Finaliza t;
        // Reduces picking to the one product journaled below. The requisition asks for its lines
        // through another method and is not affected by this reply.
        t.server.onGet("SEPARACAOITE",
                       ScriptedReply::rows(json::array({item(kSeparacao, 0, 7002, 10, "ARROZ", 12.5)})));
        t.server.onPost(v.fechamento, ScriptedReply::json({{"STATUS", "Pedido bloqueado no ERP"}, {"CODSTATUS", "7"}}));
        t.start();
        ASSERT_TRUE(t.abrePick(v));
        journal(t.db(), *v.def, 0, v.nunota, v.codprod, v.qtd, v.qtd, "S");
        t.server.clearRequests();
        ASSERT_TRUE(t.finaliza());
        EXPECT_EQ(t.caixa(), "Pedido bloqueado no ERP");
        EXPECT_EQ(t.pagina(), "TbProduto");
        // The journal row is marked as sent, so no line goes out between the connection test and
        // the close.
        EXPECT_EQ(t.methods(), (Methods{"TESTECONECTION", v.fechamento}));
        EXPECT_TRUE(t.erp().empty()) << "a refused close is never invoiced";
    }
}

// Finalises the same requisition three times: with a failing invoice, with a good one, and after
// it was recorded as invoiced. The local record is what separates the second run from the third.
TEST(TFrmSeparacaoFinaliza, AnAcceptedRequisitionIsInvoicedOnceAndAFailedInvoiceCanBeRetried)
{
    Finaliza t;
    t.server.onPost("ATENDEREQUISICAOFINALIZA", ScriptedReply::json(aceito()));
    // Replaces the accepted invoice scripted by the fixture's constructor.
    t.server.onRoute("POST", kFaturaErp, ScriptedReply::withStatus(500, "ERP indisponível"));
    t.start();
    const Variante& v = kVariantes[1];
    ASSERT_TRUE(t.abrePick(v));
    journal(t.db(), kRequisicao, 0, 41, 30, 12.5, 12.5, "S");
    t.server.clearRequests();

    // The close is accepted, the invoice fails: shown, nothing recorded, the product list stays.
    ASSERT_TRUE(t.finaliza());
    EXPECT_EQ(t.caixa(), "ERP indisponível");
    EXPECT_EQ(t.pagina(), "TbProduto");
    const auto fechamentos = t.server.requests("ATENDEREQUISICAOFINALIZA");
    ASSERT_EQ(fechamentos.size(), 1u);
    // The body is compared as text, so the order of the keys counts too. The 1300 sent here as
    // CODTIPOPERDESTINO is the operation type expected in the invoice below.
    EXPECT_EQ(fechamentos[0].body, R"([{"SEQUENCIACOL":9,"CODEMP":3,"NUNOTA":41,"CODPARC":5,"CODTIPOPER":1200,)"
                                   R"("CODTIPOPERDESTINO":1300,"CODUSU":12}])");
    // Two ERP calls, the login first and then the invoice that fails.
    EXPECT_EQ(t.erp(), (Methods{"/mge/service.sbr", "/mgecom/service.sbr"}));
    // The record is what blocks a second invoice. Written after a failure, it would make the retry
    // skip an invoice that does not exist.
    EXPECT_EQ(t.db().rowCount("TBATENDEREQFATURADA"), 0);
    ASSERT_TRUE(t.toca("KELMSHOWBTN0"));

    // Again: closed again, invoiced, recorded, back to the requisitions.
    t.server.onRoute("POST", kFaturaErp, ScriptedReply::json({{"status", "1"}}));
    t.server.clearRequests();
    ASSERT_TRUE(t.finaliza());
    // The two empty names are the ERP login and the invoice, at positions 3 and 4. The last two
    // calls are the work list being downloaded again on return.
    EXPECT_EQ(t.methods(), (Methods{"TESTECONECTION", "ATENDEREQUISICAOFINALIZA", "TESTECONECTION", "", "",
                                    "TESTECONECTION", "ATENDEREQUISICAOCAB"}));
    // Position 4 of the sequence just checked, the invoice and not the login.
    const auto fatura = t.server.requests().at(4);
    EXPECT_NE(fatura.body.find(R"("codTipOper":1300)"), std::string::npos);
    EXPECT_NE(fatura.body.find(R"("nota":[{"$":41}])"), std::string::npos);
    EXPECT_EQ(testsupport::firstColumn(t.db(), "SELECT NUNOTA FROM TBATENDEREQFATURADA"), (Methods{"41"}));
    EXPECT_EQ(t.pagina(), "TbContagensDisponiveis");
    EXPECT_EQ(testsupport::toastText(), "Requisição finalizada");

    // A later finalisation of that requisition never invoices it again, and says so.
    ASSERT_TRUE(t.abrePick(v));
    t.server.clearRequests();
    ASSERT_TRUE(t.finaliza());
    // The close itself is sent again; what the local record holds back is the ERP part, the login
    // included.
    EXPECT_EQ(t.server.requests("ATENDEREQUISICAOFINALIZA").size(), 1u);
    EXPECT_TRUE(t.erp().empty());
    EXPECT_EQ(
        testsupport::toastText(),
        QString::fromUtf8("Requisição finalizada. Ela já foi faturada neste coletor e não foi faturada de novo."));
    EXPECT_TRUE(testsupport::toastText().contains("já foi faturada"));
}

// Journals three rows for one product, an unsent pick, a sent pick and a sent cut, and follows
// each through the picked items page. Where a row stands decides whether deleting it needs the
// server.
TEST(TFrmSeparacaoFinaliza, PickedItemsDeleteAnUnsentPickAtOnceAndASentCutOnlyAfterTheServerAccepted)
{
    for (const Variante& v : kVariantes) {
        SCOPED_TRACE(v.nome);
        Finaliza t;
        t.server.onPost("EXCLUIRCORRENCIA",
                        ScriptedReply::json({{"STATUS", "Corte já conferido"}, {"CODSTATUS", "3"}}));
        t.start();
        const std::string tabela(v.def->tabelaSeparados);
        // Quantities 2, 3 and 1 differ, so a row on the screen can be told by its number. The two
        // flags are sent and cut: N and N, S and N, S and S.
        journal(t.db(), *v.def, 0, v.nunota, v.codprod, 2, 2, "N", "N", "pick-1");
        journal(t.db(), *v.def, 0, v.nunota, v.codprod, 3, 3, "S", "N", "pick-2");
        journal(t.db(), *v.def, 0, v.nunota, v.codprod, 1, 1, "S", "S", "corte-1");
        t.db().execute("UPDATE " + tabela + " SET IDPALLET = 'P1', CODBARRA = '789', CODVOL = 'UN'");
        // Opened after the rows are journaled, so the product list is built with the picks and the
        // cut already in the table.
        ASSERT_TRUE(t.abrePick(v));
        const int row = t.linhaCom("lvSeparaProdutos", "CODPROD", v.codprod);

        // The picks: the unsent one pending, the sent one sent; tapping the sent one offers nothing.
        ASSERT_TRUE(t.tocaSelo(row, &RegioesProduto::separados));
        EXPECT_EQ(t.pagina(), "TbItensSeparados");
        // Three characters take in the code and the space after it, so 10 does not also match a
        // code such as 100.
        EXPECT_EQ(t.child<QLabel>("LbIdePRODItensBipados")->text().left(3), QString::number(v.codprod) + " ");
        auto rows = t.linhas("lvSeparaItensSeparados");
        // Two rows of the three: the cut belongs to the other badge and is not listed with the
        // picks.
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_TRUE(rows[0].startsWith("PENDENTE\nP1\n2\nUN")) << rows[0].toStdString();
        EXPECT_TRUE(rows[1].startsWith("ENVIADO")) << rows[1].toStdString();
        ASSERT_TRUE(t.tocaLinha("lvSeparaItensSeparados", 1));
        // Accepts both forms of no offer: a sheet that was not created and one that is not
        // showing.
        EXPECT_FALSE(t.tela()->MenuSheet() && t.tela()->MenuSheet()->visible());

        // The requests recorded from here on include both attempts to delete the cut further down.
        t.server.clearRequests();
        ASSERT_TRUE(t.tocaLinha("lvSeparaItensSeparados", 0));
        ASSERT_TRUE(t.tocaItemDoMenu());
        // The deletion is finished when the row has left the list and the screen is idle; checking
        // the table earlier could see the old state.
        ASSERT_TRUE(
            testsupport::waitUntil([&] { return t.linhas("lvSeparaItensSeparados").size() == 1u && t.ocioso(); }));
        EXPECT_TRUE(t.server.requests("EXCLUIRCORRENCIA").empty());
        // Sorted by id, which puts corte-1 before pick-2; pick-1 is the row that went.
        EXPECT_EQ(testsupport::firstColumn(t.db(), "SELECT IDMOBILE FROM " + tabela + " ORDER BY IDMOBILE"),
                  (Methods{"corte-1", "pick-2"}));

        // The cut: refused, it stays and the server's text is shown; then accepted, it goes.
        ASSERT_TRUE(t.toca("BtVoltarItensSeparados"));
        EXPECT_EQ(t.pagina(), "TbProduto");
        // The cut badge opens the same page with just the product's cuts. The product's row is
        // looked up again after the return to the list.
        ASSERT_TRUE(t.tocaSelo(t.linhaCom("lvSeparaProdutos", "CODPROD", v.codprod), &RegioesProduto::corte));
        rows = t.linhas("lvSeparaItensSeparados");
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_TRUE(rows[0].endsWith("Ocorrência")) << rows[0].toStdString();
        ASSERT_TRUE(t.tocaLinha("lvSeparaItensSeparados", 0));
        ASSERT_TRUE(t.tocaItemDoMenu());
        ASSERT_TRUE(testsupport::waitUntil([&] { return !t.caixa().isEmpty(); }));
        EXPECT_EQ(t.caixa(), "Corte já conferido");
        // Two rows, the refused cut and the sent pick: nothing is removed locally until the server
        // accepts.
        EXPECT_EQ(t.db().rowCount(tabela), 2);
        ASSERT_TRUE(t.toca("KELMSHOWBTN0"));
        ASSERT_TRUE(t.espera());

        t.server.onPost("EXCLUIRCORRENCIA", ScriptedReply::json(aceito()));
        ASSERT_TRUE(t.tocaLinha("lvSeparaItensSeparados", 0));
        ASSERT_TRUE(t.tocaItemDoMenu());
        ASSERT_TRUE(testsupport::waitUntil([&] { return t.linhas("lvSeparaItensSeparados").empty() && t.ocioso(); }));
        const auto posts = t.server.requests("EXCLUIRCORRENCIA");
        // The refused attempt and the accepted one. The second body names the cut by its IDMOBILE
        // and nothing else.
        ASSERT_EQ(posts.size(), 2u);
        EXPECT_EQ(posts[1].body, R"([{"IDMOBILE":"corte-1"}])");
        EXPECT_EQ(testsupport::firstColumn(t.db(), "SELECT IDMOBILE FROM " + tabela), (Methods{"pick-2"}));
        // The sent pick is still in the table, yet the page is empty because it lists cuts here.
        EXPECT_TRUE(t.child("LbProdutosSeparadosNaoLocalizado")->isVisible());
    }
}

// The balance check comes after the pending check, so the quantities are chosen to pass the first
// and fail the second.
TEST(TFrmSeparacaoFinaliza, AnUnbalancedMixAsksFirstAndAProductOutsideTheMixIsNoImbalance)
{
    for (const Variante& v : kVariantes) {
        SCOPED_TRACE(v.nome);
        Finaliza t;
        // ARROZ has 10 for a share of 2 and FEIJÃO 15 for a share of 3, both 5 per share, so the
        // mix as requested is balanced. SAL has no share.
        const json itens = json::array({item(*v.def, 0, v.nunota, 10, "ARROZ", 10, {{"QTDMISTURA", 2}}),
                                        item(*v.def, 0, v.nunota, 20, "FEIJÃO", 15, {{"QTDMISTURA", 3}}),
                                        item(*v.def, 0, v.nunota, 30, "SAL", 4)});
        t.server.onGet(std::string(v.def->metodoIte), ScriptedReply::rows(itens));
        t.server.onPost(v.fechamento, ScriptedReply::json(aceito()));
        t.start();
        ASSERT_TRUE(t.abrePick(v));
        // FEIJÃO is one short and cut for it, so nothing is pending but the mix is off.
        journal(t.db(), *v.def, 0, v.nunota, 10, 10, 10, "S");
        // 14 picked and 1 cut make the 15 requested, so nothing is pending. For the 10 of ARROZ
        // the mix needs 10 / 2 * 3 = 15 of FEIJÃO, and 14 - 15 gives the -1 shown in the box.
        journal(t.db(), *v.def, 0, v.nunota, 20, 14, 14, "S");
        journal(t.db(), *v.def, 0, v.nunota, 20, 1, 1, "S", "S");
        journal(t.db(), *v.def, 0, v.nunota, 30, 4, 4, "S");
        t.server.clearRequests();
        // Tapped directly and not through finaliza(), because a question is expected here and no
        // close.
        ASSERT_TRUE(t.toca("BtMenu") && t.tocaItemDoMenu());
        EXPECT_EQ(t.child<QLabel>("KELMSHOWHEADER")->text(), " CONTINUAR COM BALANCEAMENTO INCORRETO?");
        EXPECT_EQ(t.caixa().toStdString(), "Produto FEIJÃO\n DIFERENÇA: -1") << "SAL has no share and is not reported";
        ASSERT_TRUE(t.toca("KELMSHOWBTN0"));  // "Não"
        // Answering no must leave the server untouched, the connection test included.
        EXPECT_TRUE(t.server.requests().empty());

        // "Sim" goes on to the close.
        ASSERT_TRUE(t.toca("BtMenu") && t.tocaItemDoMenu());
        ASSERT_TRUE(t.toca("KELMSHOWBTN1"));
        // Waits for the close to be recorded first, since the screen could still be idle in the
        // moment after the tap.
        testsupport::waitUntil([&] { return !t.server.requests(v.fechamento).empty() && t.ocioso(); });
        EXPECT_EQ(t.server.requests(v.fechamento).size(), 1u);
    }
}

// The send goes line by line and stops at the first refusal. What each row keeps in the table
// decides what the next finalisation sends.
TEST(TFrmSeparacaoFinaliza, ARefusedLineStopsTheSendBeforeTheCloseAndTheNextFinalisationResendsIt)
{
    for (const Variante& v : kVariantes) {
        SCOPED_TRACE(v.nome);
        Finaliza t;
        const std::string envio(v.def->metodoEnvio);
        // Atomic so that the reply function may run on another thread than the test that reads and
        // changes them.
        std::atomic<int> envios{0};
        std::atomic<bool> recusa{true};
        // Handles the line sends alone; for other methods it returns nothing and leaves the answer
        // to the server.
        t.server.setFallback([&](const testsupport::RecordedRequest& r) -> std::optional<ScriptedReply> {
            if (r.serverMethod != envio)
                return std::nullopt;
            // The counter goes up on each send, so the refusal meets the second line of the first
            // finalisation, row b.
            if (++envios == 2 && recusa)
                return ScriptedReply::json({{"STATUS", "Endereço bloqueado"}, {"CODSTATUS", "9"}});
            return ScriptedReply::json(aceito());
        });
        t.server.onPost(v.fechamento, ScriptedReply::json(aceito()));
        t.server.onPost(std::string(v.def->metodoInicio), ScriptedReply::json(aceito()));
        t.start();
        ASSERT_TRUE(t.abrePick(v));
        const std::string tabela(v.def->tabelaSeparados);
        // Three unsent rows, 5 + 5 + 2.5 = 12.5, complete the first product.
        journal(t.db(), *v.def, 0, v.nunota, v.codprod, 5, 5, "N", "N", "a");
        journal(t.db(), *v.def, 0, v.nunota, v.codprod, 5, 5, "N", "N", "b");
        journal(t.db(), *v.def, 0, v.nunota, v.codprod, 2.5, 2.5, "N", "N", "c");
        t.db().execute("UPDATE " + tabela + " SET LOCALIZACAO = '', IDPALLET = ''");
        if (v.def->separacao) {
            // Picking's items are ARROZ 12.5 and FEIJÃO 3: FEIJÃO is cut on the server already.
            journal(t.db(), *v.def, 0, v.nunota, 20, 3, 3, "S", "S", "d");
            // Row d was inserted after the update above, so its location has to be blanked
            // separately.
            t.db().execute("UPDATE " + tabela + " SET LOCALIZACAO = '' WHERE IDMOBILE = 'd'");
        }
        auto estados = [&] {
            // IFNULL is needed because joining text with NULL gives NULL in SQL. Row d is left out
            // so that one expectation fits both screens, and rowid gives the order of insertion.
            return testsupport::firstColumn(t.db(), "SELECT IDMOBILE || '|' || IFNULL(ENVIADO,'') || '|' ||"
                                                    " IFNULL(MOTIVONAOENVIO,'') FROM " +
                                                        tabela + " WHERE IDMOBILE <> 'd' ORDER BY rowid");
        };
        t.server.clearRequests();
        ASSERT_TRUE(t.finaliza());
        EXPECT_EQ(t.caixa(), "Endereço bloqueado");
        // a is accepted and b refused; c is not tried.
        EXPECT_EQ(t.server.requests(envio).size(), 2u);
        EXPECT_TRUE(t.server.requests(v.fechamento).empty()) << "no close after a refused line";
        // Each row records its own outcome: a is sent, b keeps the server's text as its reason, c
        // is as it was.
        EXPECT_EQ(estados(), (Methods{"a|S|", "b|N|Endereço bloqueado", "c|N|"}));
        if (v.def->separacao) {
            // The blank pallet goes out as "0" in picking's body.
            EXPECT_NE(t.server.requests(envio)[0].body.find(R"("IDPALLET":"0")"), std::string::npos);
        }
        EXPECT_EQ(t.pagina(), "TbProduto");
        ASSERT_TRUE(t.toca("KELMSHOWBTN0"));

        // Again: the refused line and the one after it go, then the close.
        recusa = false;
        t.server.clearRequests();
        ASSERT_TRUE(t.finaliza());
        // b and c; a was marked as sent in the first round and does not go twice.
        EXPECT_EQ(t.server.requests(envio).size(), 2u);
        EXPECT_EQ(t.server.requests(v.fechamento).size(), 1u);
        // The reason kept on b is cleared once the line is accepted.
        EXPECT_EQ(estados(), (Methods{"a|S|", "b|S|", "c|S|"}));
        EXPECT_EQ(t.pagina(), "TbContagensDisponiveis");
    }
}

// Runs in mode 1, where finalising brings up the docks panel. The dock is first left out, then
// picked from the list, looked up and written to the rows before they are sent.
TEST(TFrmSeparacaoFinaliza, TheDockPanelListsTheDocksAndTheChosenDockGoesWithEveryLine)
{
    for (const Variante& v : kVariantes) {
        SCOPED_TRACE(v.nome);
        Finaliza t(1);  // "UTILIZA"
        // The last element carries the reply's status and is no dock; the list check below expects
        // just the two docks.
        t.server.onGet("SEPARAPESQUISADOCAS",
                       ScriptedReply::json(json::array({{{"CODBARRAS", "DC05"}, {"DESCRENDRESUMIDA", "DOCA 05"}},
                                                        {{"CODBARRAS", "DC07"}, {"DESCRENDRESUMIDA", "DOCA 07"}},
                                                        {{"STATUS", "OK"}, {"CODSTATUS", 100}}})));
        // The description differs from the short one in the docks list, so the label shows that it
        // was filled by the lookup and not by the tap.
        t.server.onGet("ENDERECOARMAZEM", ScriptedReply::rows(json::array({{{"CODEND", 31},
                                                                            {"DESCRENDRESUMIDA", "DOCA 07 - EXPEDIÇÃO"},
                                                                            {"CODBARRAS", "DC07"},
                                                                            {"CODEMP", 3}}})));
        t.server.onPost(std::string(v.def->metodoEnvio), ScriptedReply::json(aceito()));
        t.server.onPost(v.fechamento, ScriptedReply::json(aceito()));
        ASSERT_TRUE(t.abreDocas(v));
        const std::string tabela(v.def->tabelaSeparados);
        EXPECT_EQ(t.methods(), (Methods{"TESTECONECTION", "SEPARAPESQUISADOCAS"}));
        // Both search parts are empty, hence the two slashes at the end.
        EXPECT_EQ(t.server.requests("SEPARAPESQUISADOCAS").at(0).target,
                  "/Kelm/rest/TSMCOLETORKELM/SEPARAPESQUISADOCAS//");
        ASSERT_TRUE(t.child("LayEndProd")->isVisible());
        EXPECT_EQ(t.linhas("LvBuscaDocas"), (std::vector<QString>{"DOCA 05", "DOCA 07"}));

        // Without a dock nothing is written or sent.
        t.server.clearRequests();
        // The field is still empty; the finish must stop before the tables and the server are
        // touched.
        ASSERT_TRUE(t.toca("BtFinalizarSeparacaoEnd"));
        // A handler's failure is the screen's own error: its "VALIDAÇÃO" box.
        EXPECT_EQ(t.caixa(), "Endereço não informado corretamente");
        ASSERT_NE(t.tela()->Worker().caixaValidacao(), nullptr);
        ASSERT_TRUE(t.toca("KELMSHOWBTN0"));
        EXPECT_TRUE(t.server.requests().empty());

        // A tapped dock fills the field; Enter looks it up and shows its description.
        ASSERT_TRUE(t.tocaLinha("LvBuscaDocas", 1));
        EXPECT_EQ(t.child<QLineEdit>("EdEndFinaliza")->text(), "DC07");
        // The tap alone puts the barcode in the field; it is Enter that sends the lookup and
        // resolves the dock.
        QTest::keyClick(t.child<QLineEdit>("EdEndFinaliza"), Qt::Key_Return);
        ASSERT_TRUE(t.espera());
        EXPECT_EQ(t.child<QLabel>("LbDesrendFinalizar")->text(), "DOCA 07 - EXPEDIÇÃO");

        t.server.clearRequests();
        ASSERT_TRUE(t.toca("BtFinalizarSeparacaoEnd"));
        testsupport::waitUntil([&] { return !t.child<QTimer>("TimerVoltarProduto")->isActive() && t.ocioso(); });
        // DISTINCT folds equal rows, so a single result proves that all rows carry the same dock
        // and are sent.
        EXPECT_EQ(testsupport::firstColumn(t.db(), "SELECT DISTINCT EDRCODBARRAS || '|' || DESCRENDRESUMIDA || '|' || "
                                                   "ENVIADO FROM " +
                                                       tabela),
                  (Methods{"DC07|DOCA 07 - EXPEDIÇÃO|S"}))
            << "every line of the pick, sent or not";
        const auto envios = t.server.requests(std::string(v.def->metodoEnvio));
        // In picking the second row also took the dock, but it had been sent before and does not
        // go again.
        ASSERT_EQ(envios.size(), 1u);
        // The key that carries the dock differs between the screens, so it is taken from the
        // screen's definition.
        EXPECT_NE(envios[0].body.find("\"" + std::string(v.def->chaveDoca) + "\":\"DC07\""), std::string::npos)
            << envios[0].body;
        EXPECT_EQ(t.server.requests(v.fechamento).size(), 1u);
        EXPECT_EQ(t.pagina(), "TbContagensDisponiveis");
        EXPECT_FALSE(t.child("LayEndProd")->isVisible());
    }
}

// The dock read into the docks box replaces the last one, a read during its lookup is refused, and the
// finish takes only the dock its lookup resolved: after a dock that was not found, FINALIZAR SEPARAÇÃO
// says the dock is not informed and sends nothing. The docks field also runs the scan fields' timing table.
TEST(TFrmSeparacaoFinaliza, TheDocksBoxFinishesOnlyOnTheDockItsLookupResolved)
{
    for (const Variante& v : kVariantes) {
        SCOPED_TRACE(v.nome);
        Finaliza t(1);  // "UTILIZA"
        t.server.onGet("SEPARAPESQUISADOCAS",
                       ScriptedReply::json(json::array({{{"CODBARRAS", "DC-03"}, {"DESCRENDRESUMIDA", "DOCA 03"}},
                                                        {{"STATUS", "OK"}, {"CODSTATUS", 100}}})));
        const json doca03 =
            json::array({{{"CODEND", 33}, {"DESCRENDRESUMIDA", "DOCA 03"}, {"CODBARRAS", "DC-03"}, {"CODEMP", 3}}});
        // Two replies in turn: the first lookup finds DC-03, the second comes back with no rows,
        // which is a dock not found.
        t.server.onGet("ENDERECOARMAZEM",
                       std::vector<ScriptedReply>{ScriptedReply::rows(doca03), ScriptedReply::rows()});
        t.server.onPost(std::string(v.def->metodoEnvio), ScriptedReply::json(aceito()));
        t.server.onPost(v.fechamento, ScriptedReply::json(aceito()));
        ASSERT_TRUE(t.abreDocas(v));
        const std::string tabela(v.def->tabelaSeparados);
        auto* doca = t.child<QLineEdit>("EdEndFinaliza");
        // The reads below are sent to the window and not to the field, so the field must have the
        // focus first.
        ASSERT_TRUE(testsupport::waitUntil([&] { return QApplication::focusWidget() == doca; }));
        t.server.clearRequests();

        testsupport::ToastLog toasts;
        testsupport::leNaJanela(t.form.get(), "DC-03");
        ASSERT_TRUE(t.espera());
        EXPECT_EQ(doca->text(), "DC-03");
        EXPECT_EQ(t.child<QLabel>("LbDesrendFinalizar")->text(), "DOCA 03");
        testsupport::leNaJanela(t.form.get(), "DC-04");
        ASSERT_TRUE(t.espera());
        EXPECT_EQ(doca->text(), "DC-04") << "a read replaces the dock, never adds to it";
        // The old description must go with the old dock; otherwise the operator would see DOCA 03
        // beside the code DC-04.
        EXPECT_EQ(t.child<QLabel>("LbDesrendFinalizar")->text(), "") << "the label agrees with the field";
        std::vector<std::string> caminhos;
        for (const auto& r : t.server.requests("ENDERECOARMAZEM"))
            caminhos.push_back(r.target);
        // One lookup for each read with the whole code in the path, so the second read was neither
        // joined to the first nor dropped.
        EXPECT_EQ(caminhos, (Methods{"/Kelm/rest/TSMCOLETORKELM/ENDERECOARMAZEM/12/DC-03/",
                                     "/Kelm/rest/TSMCOLETORKELM/ENDERECOARMAZEM/12/DC-04/"}));

        t.server.clearRequests();
        // Dock and sent mark of each row, in a fixed order, taken before and after the refused
        // finish and compared.
        const std::string linhas =
            "SELECT IFNULL(EDRCODBARRAS,'') || '|' || IFNULL(ENVIADO,'') FROM " + tabela + " ORDER BY IDMOBILE";
        const auto antes = testsupport::firstColumn(t.db(), linhas);
        ASSERT_TRUE(t.toca("BtFinalizarSeparacaoEnd"));
        EXPECT_EQ(t.caixa(), "Endereço não informado corretamente");
        ASSERT_TRUE(t.toca("KELMSHOWBTN0"));
        EXPECT_TRUE(t.server.requests().empty()) << "nothing sent on a dock that was not found";
        EXPECT_EQ(testsupport::firstColumn(t.db(), linhas), antes) << "no line of the pick took the dock";

        // The last member is run to bring the field back to a known state: it answers open boxes,
        // waits for the worker, returns the focus and empties the field.
        const testsupport::CampoEmLeitura alvo{t.server, t.form->Leitor(), t.tela(), doca, [&] {
                                                   testsupport::leituras::respondeMensagens(t.form.get());
                                                   t.espera();
                                                   doca->setFocus(Qt::OtherFocusReason);
                                                   // The operator empties the field the last case left a dock in.
                                                   QTest::keyClick(doca, Qt::Key_A, Qt::ControlModifier);
                                                   QTest::keyClick(doca, Qt::Key_Backspace);
                                               }};
        // Takes the place of the two replies above, so that each lookup made by the timing cases
        // finds a dock.
        t.server.onGet("ENDERECOARMAZEM", ScriptedReply::rows(doca03));
        // The lower bound on the number of cases keeps the check from passing on a table that ran
        // too few.
        EXPECT_GE(testsupport::RodaCasosDeLeitura(alvo), 3);
    }
}

// A close the server accepted ends visibly: a green toast with the success sound (the requisition's
// close is followed by its invoice, covered above).
TEST(TFrmSeparacaoFinaliza, AnAcceptedCloseIsConfirmedWithAGreenToast)
{
    const Variante& v = kVariantes[0];
    Finaliza t;
    // Leaves ARROZ as the only product, so the single sent row below completes the order and the
    // close follows at once.
    t.server.onGet("SEPARACAOITE", ScriptedReply::rows(json::array({item(kSeparacao, 0, 7002, 10, "ARROZ", 12.5)})));
    t.server.onPost(v.fechamento, ScriptedReply::json(aceito()));
    t.start();
    ASSERT_TRUE(t.abrePick(v));
    journal(t.db(), *v.def, 0, v.nunota, v.codprod, v.qtd, v.qtd, "S");
    t.server.clearRequests();
    ASSERT_TRUE(t.finaliza());
    // Asserted before the toast, so a missing close is reported as such and not as a wrong text.
    ASSERT_EQ(t.server.requests(v.fechamento).size(), 1u);
    EXPECT_EQ(testsupport::toastText(), "Separação finalizada");
}
