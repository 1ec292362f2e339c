// The services of picked items and their deletion, the finalisation checks and the invoicing of a
// requisition, against a temporary database and the scripted server. Both screens through one table.
#include <gtest/gtest.h>

#include "FinalizaFixture.h"
#include "PickingFixture.h"
#include "core/server/ErpClient.h"
#include "core/server/TConnWS.h"
#include "picking/FaturaRequisicao.h"
#include "picking/FinalizaSeparacao.h"
#include "picking/ItensSeparados.h"
#include "picking/VerificaFinalizacao.h"
#include "support/ErrorText.h"
#include "support/ServerFixture.h"

#include <fstream>

using namespace picking;
using namespace pickingtest;
using testsupport::ConnectedClient;
using testsupport::errorOf;
using testsupport::firstColumn;
using testsupport::ScriptedReply;

namespace {

// The tests that loop over this table build a new database for each definition, so no row written
// for one screen can reach the other.
const DefinicaoSeparacao* const kTelas[] = {&kSeparacao, &kRequisicao};

// Builds the key of the pick under test. A requisition has no load, so its load is forced to 0
// whatever the caller passes. The task number is 7 for picking and 9 for a requisition, and rows
// belong to the pick only when they carry the same number.
TPedido pickDe(const DefinicaoSeparacao& def, int carga, int nunota)
{
    TPedido p;
    p.SetIDPedido(def.separacao ? carga : 0, nunota, 40, "P", 3, def.separacao ? 7 : 9);
    return p;
}

// Decimal separator first, then thousands: 1234.6 is shown as 1.234,6.
const Separadores kSep{",", "."};

}  // namespace

// Items A and B ask for 20 and 30 with shares 2 and 3, so 10 of A goes with 15 of B even though
// both are only half picked. The balance is about proportion, not about completeness.
TEST(PickingFinalizacao, TheMixBalanceComparesOnlyTheProductsOfTheMix)
{
    struct Caso {
        const char* nome;
        double a, b, c;  // picked of A (share 2), B (share 3), C (no share)
        double corteB;   // a cut of B, which the balance does not count
        // An empty text stands for a balanced mix; the expected flag is derived from it below.
        const char* texto;
    };
    // With 10 of A there are 10 / 2 = 5 mixes, which need 5 x 3 = 15 of B, so 14 gives -1 and 12
    // gives -3. With 9 and 15 the expected differences are those from 4 whole mixes: 9 - 8 = 1 and
    // 15 - 12 = 3.
    const Caso casos[] = {
        {"in proportion", 10, 15, 0, 0, ""},
        {"one short", 10, 14, 0, 0, " Produto FEIJÃO\r DIFERENÇA: -1"},
        {"both off", 9, 15, 0, 0, " Produto ARROZ\r DIFERENÇA: 1\r\r Produto FEIJÃO\r DIFERENÇA: 3"},
        // A product outside the mix, fully picked, is no imbalance.
        {"product without a share", 10, 15, 7, 0, ""},
        {"a cut is not picked", 10, 12, 0, 3, " Produto FEIJÃO\r DIFERENÇA: -3"},
    };
    for (const DefinicaoSeparacao* def : kTelas) {
        for (const Caso& k : casos) {
            SCOPED_TRACE(std::string(def->nomeForm) + ": " + k.nome);
            // A new database for every case, otherwise the picks of the earlier cases would add to
            // the sums.
            testsupport::TestDatabase d;
            TDMConn& db = *d.db;
            itemLocal(db, *def, 500, {9001, 10, "ARROZ", 20, 2});
            itemLocal(db, *def, 500, {9001, 20, "FEIJÃO", 30, 3});
            itemLocal(db, *def, 500, {9001, 30, "AÇÚCAR", 7});
            // A quantity of 0 writes no journal row at all, so the case sees a product that was
            // never picked.
            if (k.a)
                journal(db, *def, 500, 9001, 10, k.a, k.a, "N");
            if (k.b)
                journal(db, *def, 500, 9001, 20, k.b, k.b, "N");
            if (k.c)
                journal(db, *def, 500, 9001, 30, k.c, k.c, "N");
            // The cut is an ordinary journal row with occurrence "S". In its case 12 picked and 3
            // cut would make the 15 needed, yet the difference stays -3.
            if (k.corteB)
                journal(db, *def, 500, 9001, 20, k.corteB, k.corteB, "N", "S");
            const Balanceamento b = VerificaBalanceamento(*def, db, pickDe(*def, 500, 9001), kSep);
            EXPECT_EQ(b.texto, k.texto);
            EXPECT_EQ(b.balanceado, std::string(k.texto).empty());
        }
    }
}

// Picks and cuts are added up and compared with the requested 10. Only an exact match ends the
// pick: 6 + 4 is done, while 6 is still pending and so is 11, because an excess counts as open
// too.
TEST(PickingFinalizacao, PendingCountsPicksAndCutsByTheListsControlRule)
{
    struct Caso {
        const char* nome;
        std::vector<std::tuple<double, const char*, const char*>> linhas;  // quantity, occurrence, control
        bool pendente;
    };
    // The item asks for 10 of a lot-controlled product without naming the lot.
    const Caso casos[] = {
        {"nothing picked", {}, true},
        {"short", {{6, "N", "L1"}}, true},
        {"picks of two lots", {{6, "N", "L1"}, {4, "N", "L2"}}, false},
        {"a pick and a cut", {{6, "N", "L1"}, {4, "S", ""}}, false},
        {"over-picked", {{11, "N", "L1"}}, true},
    };
    for (const DefinicaoSeparacao* def : kTelas) {
        for (const Caso& k : casos) {
            SCOPED_TRACE(std::string(def->nomeForm) + ": " + k.nome);
            testsupport::TestDatabase d;
            TDMConn& db = *d.db;
            // The item's own control is empty while the picks name lots L1 and L2, so the rows can
            // only be counted if the match does not insist on equal controls.
            itemLocal(db, *def, 500, {9001, 10, "ARROZ", 10, 0, "", "L"});
            for (const auto& [qtd, oco, ctl] : k.linhas) {
                journal(db, *def, 500, 9001, 10, qtd, qtd, "N", oco, "", ctl);
                // Turns the journal rows into lot-controlled ones. With control type "N" a row
                // counts only for an item with the same control, and L1 would not count for this
                // item.
                db.execute("UPDATE " + std::string(def->tabelaSeparados) + " SET TIPCONTEST = 'L'");
            }
            EXPECT_EQ(ExisteSaldoASeparar(*def, db, pickDe(*def, 500, 9001)), k.pendente);
        }
    }
}

TEST(PickingItensSeparados, TheListShowsTheProductsPicksOrCutsWithTheirState)
{
    for (const DefinicaoSeparacao* def : kTelas) {
        SCOPED_TRACE(def->nomeForm);
        testsupport::TestDatabase d;
        TDMConn& db = *d.db;
        // Three rows of the product under test: an unsent pick, a sent pick and a cut. Their ids
        // m1 to m3 let the updates below address them one at a time.
        journal(db, *def, 500, 9001, 10, 1234.6, 1234.6, "N", "N", "m1");
        journal(db, *def, 500, 9001, 10, 2, 2, "S", "N", "m2");
        journal(db, *def, 500, 9001, 10, 3, 3, "N", "S", "m3");
        journal(db, *def, 500, 9002, 10, 4, 4, "N", "N", "m4");  // another order
        journal(db, *def, 500, 9001, 11, 5, 5, "N", "N", "m5");  // another product
        const std::string t(def->tabelaSeparados);
        // Pallet '0' means no pallet, so this row must show its barcode; the next one has a real
        // pallet id, which takes the barcode's place.
        db.execute("UPDATE " + t + " SET IDPALLET = '0', CODBARRA = '789', CODVOL = 'CX' WHERE IDMOBILE = 'm1'");
        db.execute("UPDATE " + t + " SET IDPALLET = 'P77', CODBARRA = '789', CODVOL = 'UN' WHERE IDMOBILE = 'm2'");

        // The occurrence is left at its default for the first query, which must then return picks
        // and no cuts.
        TITENSSeparados p;
        p.OrdemCarga = def->separacao ? 500 : 0;
        p.Nunota = 9001;
        p.SequenciaCol = def->separacao ? 7 : 9;
        p.CodEmp = 3;
        p.Codprod = 10;
        auto rows = AbreConsultaITENSSeparados(*def, db, p);
        // m1 and m2 remain: m3 is a cut, m4 belongs to another order and m5 to another product.
        ASSERT_EQ(rows.size(), 2u);
        // The requisition's rows have no load column, so code reading a row must not count on it
        // being there.
        EXPECT_EQ(rows[0].contains("ORDEMCARGA"), def->separacao);
        const auto t1 = TextosDoItemSeparado(rows[0], kSep);
        const auto t2 = TextosDoItemSeparado(rows[1], kSep);
        // A weighed quantity keeps its decimals.
        EXPECT_EQ(t1.codigo + "|" + t1.quantidade, "789|1.234,6\rCX");
        EXPECT_FALSE(t1.enviado);
        EXPECT_EQ(t2.codigo, "P77");
        EXPECT_TRUE(t2.enviado);

        // The same filter with occurrence "S" swaps the picks for the single cut m3.
        p.Ocorrencia = "S";
        rows = AbreConsultaITENSSeparados(*def, db, p);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_TRUE(TextosDoItemSeparado(rows[0], kSep).ocorrencia);

        // A whole load (order 0) lists the product's rows of every order.
        p.Ocorrencia = "N";
        p.Nunota = 0;
        // m1, m2 and m4. The product filter still holds without an order, so m5 stays out.
        EXPECT_EQ(AbreConsultaITENSSeparados(*def, db, p).size(), 3u);
    }
}

TEST(PickingItensSeparados, ASentCutIsDeletedOnlyAfterTheServerAcceptedAnUnsentOneWithNoRequest)
{
    for (const DefinicaoSeparacao* def : kTelas) {
        SCOPED_TRACE(def->nomeForm);
        ConnectedClient c;
        const std::string t(def->tabelaSeparados);
        // Two rows share one mobile id, to show that a cut is deleted by its id and not row by
        // row.
        journal(c.db(), *def, 500, 9001, 10, 3, 3, "S", "S", "sent");
        journal(c.db(), *def, 500, 9001, 10, 3, 3, "S", "S", "sent");  // the same cut twice
        journal(c.db(), *def, 500, 9001, 10, 2, 2, "N", "S", "unsent");
        journal(c.db(), *def, 500, 9001, 10, 1, 1, "S", "N", "pick");
        c.db().execute("UPDATE " + t + " SET IDPALLET = 'X'");
        // Drops what connecting has sent, so the count of posts further down covers the deletions
        // alone.
        c.server.clearRequests();
        int clientes = 0;
        // The client is handed over as a factory, and the counter shows whether the deletion asked
        // for one. A local deletion must work without a connection.
        auto cliente = [&]() -> TConnWS& {
            ++clientes;
            return *c.conn;
        };

        // The action follows the occurrence and not the sent state: both cuts can be deleted, a
        // pick gives no action. The row is looked up by id and pallet together, so the right id
        // with pallet Y is an error.
        EXPECT_EQ(AcaoDoItemSeparado(*def, c.db(), "sent", "X"), AcaoItemSeparado::ExcluiOcorrencia);
        EXPECT_EQ(AcaoDoItemSeparado(*def, c.db(), "unsent", "X"), AcaoItemSeparado::ExcluiOcorrencia);
        EXPECT_EQ(AcaoDoItemSeparado(*def, c.db(), "pick", "X"), AcaoItemSeparado::Nada);
        EXPECT_EQ(errorOf([&] { AcaoDoItemSeparado(*def, c.db(), "pick", "Y"); }), "Bipagem não localizada!");

        // Refused: the error is the server's, and the rows stay.
        c.server.onPost("EXCLUIRCORRENCIA",
                        ScriptedReply::json({{"STATUS", "Ocorrência já faturada"}, {"CODSTATUS", "2"}}));
        EXPECT_EQ(errorOf([&] { ExcluiOcorrencia(*def, c.db(), "sent", cliente); }), "Ocorrência já faturada");
        EXPECT_EQ(c.db().rowCount(t), 4);
        // Code 100 without a STATUS is not an acceptance. As the server gave no text, the error is
        // the fixed message, and the rows must survive this as well.
        c.server.onPost("EXCLUIRCORRENCIA", ScriptedReply::json({{"CODSTATUS", "100"}}));
        EXPECT_EQ(errorOf([&] { ExcluiOcorrencia(*def, c.db(), "sent", cliente); }),
                  "Não foi possível excluir a ocorrência no servidor");
        EXPECT_EQ(c.db().rowCount(t), 4);

        // Accepted: the body names the cut; every row of it goes.
        c.server.onPost("EXCLUIRCORRENCIA", ScriptedReply::json({{"STATUS", "OK"}, {"CODSTATUS", "100"}}));
        // True tells that the server took part; the local deletion below returns false.
        EXPECT_TRUE(ExcluiOcorrencia(*def, c.db(), "sent", cliente));
        const auto posts = c.server.requests("EXCLUIRCORRENCIA");
        // Two refusals and one acceptance. The duplicate rows cause no second post within a call.
        ASSERT_EQ(posts.size(), 3u);
        EXPECT_EQ(posts.back().body, R"([{"IDMOBILE":"sent"}])");
        EXPECT_EQ(firstColumn(c.db(), "SELECT IDMOBILE FROM " + t + " ORDER BY IDMOBILE"),
                  (std::vector<std::string>{"pick", "unsent"}));

        // Not sent: deleted here, no client made, nothing asked.
        c.server.clearRequests();
        clientes = 0;
        EXPECT_FALSE(ExcluiOcorrencia(*def, c.db(), "unsent", cliente));
        EXPECT_EQ(clientes, 0);
        EXPECT_TRUE(c.server.requests().empty());
        EXPECT_EQ(firstColumn(c.db(), "SELECT IDMOBILE FROM " + t), (std::vector<std::string>{"pick"}));

        // A sent pick is never deleted, even when asked.
        ExcluiBipagemLOCAL(*def, c.db(), "X", "pick");
        // The row matches both pallet and id, so only its sent state keeps it from being deleted.
        EXPECT_EQ(c.db().rowCount(t), 1);
    }
}

// A note is marked as invoiced only after the ERP accepted it. That mark is what blocks a second
// invoice, and its absence after a failure is what allows the retry.
TEST(PickingFaturamento, ARequisitionIsInvoicedOnceAndAFailureCanBeRetried)
{
    ConnectedClient c;
    // Points the ERP address at the scripted server, so that ERP calls and the application's own
    // calls end up in one request log.
    parametroErp(c.db(), c.server.host() + ":" + c.server.portText());
    const auto file = c.database.folder / "erp.ini";
    std::ofstream(file) << "[erp]\nuser = ana\npassword = pw\n";
    const AppSettings settings(file);
    std::string sessao;
    // Picks the ERP calls out of that log: they are the requests without a server method. The
    // query string is cut off, leaving verb and path to compare.
    auto erp = [&] {
        std::vector<std::string> out;
        for (const auto& r : c.server.requests())
            if (r.serverMethod.empty())
                out.push_back(r.verb + " " + r.target.substr(0, r.target.find('?')));
        return out;
    };
    c.server.onRoute("GET", kLoginErp, ScriptedReply::json(loginErp("S1")));
    c.server.onRoute("POST", kFaturaErp, ScriptedReply::withStatus(500, "ERP fora do ar"));
    c.server.clearRequests();

    EXPECT_EQ(errorOf([&] { FaturaRequisicao(c.db(), *c.conn, settings, sessao, 41, 1300); }), "ERP fora do ar");
    // Marking the note before the reply would make the retry below return false and the note would
    // never be invoiced.
    EXPECT_FALSE(RequisicaoFaturada(c.db(), 41));

    c.server.onRoute("POST", kFaturaErp, ScriptedReply::json({{"status", "1"}}));
    EXPECT_TRUE(FaturaRequisicao(c.db(), *c.conn, settings, sessao, 41, 1300));
    EXPECT_TRUE(RequisicaoFaturada(c.db(), 41));
    const auto faturas = erp();
    // Each attempt logs in and then posts the invoice. The failed one is not resumed with its old
    // session, although the same session variable is passed to both.
    EXPECT_EQ(faturas, (std::vector<std::string>{"GET /mge/service.sbr", "POST /mgecom/service.sbr",
                                                 "GET /mge/service.sbr", "POST /mgecom/service.sbr"}));
    EXPECT_NE(c.server.requests().back().body.find(R"("codTipOper":1300)"), std::string::npos);
    EXPECT_NE(c.server.requests().back().body.find(R"("nota":[{"$":41}])"), std::string::npos);

    // Never again for that note; another note is invoiced.
    c.server.clearRequests();
    EXPECT_FALSE(FaturaRequisicao(c.db(), *c.conn, settings, sessao, 41, 1300));
    // The local mark is checked before the login, so a repeated call costs no request.
    EXPECT_TRUE(c.server.requests().empty());
    EXPECT_TRUE(FaturaRequisicao(c.db(), *c.conn, settings, sessao, 42, 1300));
    EXPECT_EQ(erp().size(), 2u);
}

// The close goes through its conditions in order: there must be lines, all of them sent, and then
// the server's answer decides. The first two are settled locally, without a request for the close.
TEST(PickingFechamento, TheCloseGoesOnlyWhenEveryLineWasAcceptedAndARefusalChangesNothing)
{
    for (const DefinicaoSeparacao* def : kTelas) {
        SCOPED_TRACE(def->nomeForm);
        ConnectedClient c;
        const std::string metodo = def->separacao ? "SEPARACAOFINALIZA" : "ATENDEREQUISICAOFINALIZA";
        const TPedido p = pickDe(*def, def->separacao ? 500 : 0, 9001);
        if (!def->separacao) {
            // The header supplies the destination operation 1300 that the accepted close hands
            // back. Its task and company must be those of the pick, 9 and 3.
            c.db().execute("INSERT INTO TBATENDEREQCAB (SEQUENCIACOL, CODEMP, NUNOTA, CODPARC, CODTIPOPER,"
                           " CODTIPOPERDESTINO) VALUES (9, 3, 9001, 5, 1200, 1300)");
        }
        // Without lines (picking) there is nothing to close.
        if (def->separacao) {
            EXPECT_EQ(errorOf([&] { FinalizaSeparacao(*def, c.db(), *c.conn, 12, p); }),
                      " Não é possível finalizar separação sem produtos. ");
        }
        journal(c.db(), *def, 500, 9001, 10, 2, 2, "S", "N", "m1");
        // One unsent line beside a sent one is enough to hold back the close.
        journal(c.db(), *def, 500, 9001, 20, 1, 1, "N", "N", "m2");
        c.db().execute("UPDATE " + std::string(def->tabelaSeparados) + " SET LOCALIZACAO = ''");
        c.server.clearRequests();
        EXPECT_EQ(errorOf([&] { FinalizaSeparacao(*def, c.db(), *c.conn, 12, p); }),
                  "Existem itens não enviados: finalize novamente para reenviá-los.");
        EXPECT_TRUE(c.server.requests().empty());

        // Marks the lines as sent directly, in place of a real transmission, to get past the local
        // check.
        c.db().execute("UPDATE " + std::string(def->tabelaSeparados) + " SET ENVIADO = 'S'");
        // The code is a number here and a text in the acceptance below, so both JSON forms have to
        // be read.
        c.server.onPost(metodo, ScriptedReply::json({{"STATUS", "Carga já faturada"}, {"CODSTATUS", 4}}));
        EXPECT_EQ(errorOf([&] { FinalizaSeparacao(*def, c.db(), *c.conn, 12, p); }), "Carga já faturada");

        c.server.onPost(metodo, ScriptedReply::json({{"STATUS", "OK"}}));
        EXPECT_FALSE(FinalizaSeparacao(*def, c.db(), *c.conn, 12, p).aceito) << "no CODSTATUS: no error, not accepted";

        c.server.onPost(metodo, ScriptedReply::json({{"STATUS", "OK"}, {"CODSTATUS", "100"}}));
        const Fechamento f = FinalizaSeparacao(*def, c.db(), *c.conn, 12, p);
        EXPECT_TRUE(f.aceito);
        const auto posts = c.server.requests(metodo);
        // The refusal, the answer without a code and the acceptance. The attempts stopped locally
        // left no post.
        ASSERT_EQ(posts.size(), 3u);
        if (def->separacao) {
            // Both lines are sent by now, but the body holds one object only, built from m1, with
            // the user number 12 added as CODUSU.
            EXPECT_EQ(posts.back().body,
                      R"([{"CODPROD":10,"DESCRPROD":"","CONTROLE":"","CODBARRA":"","DOCA":"","CODEND":"",)"
                      R"("DESCRENDRESUMIDA":"","IDPALLET":"","CODEMP":3,"NUNOTA":9001,"ORDEMCARGA":500,)"
                      R"("SEQUENCIACOL":7,"QTDNEG":2,"QTDNEGVOA":2,"CODVOL":"","LOCALIZACAO":"",)"
                      R"("CODOPERADOR":"","OPERADOR":"","TIPCONTEST":"N","IDMOBILE":"m1","CODUSU":12}])");
        } else {
            // The note and its destination operation come back with the result, the two values
            // that invoicing a requisition takes.
            EXPECT_EQ(f.Nunota, 9001);
            EXPECT_EQ(f.CodtipoperDestino, 1300);
        }
    }
}
