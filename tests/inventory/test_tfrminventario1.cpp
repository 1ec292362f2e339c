// The inventory screen through the main form: the operator's taps on the real widgets, what they see,
// what reached the local tables and the scripted server.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QBoxLayout>
#include <QListWidget>
#include <QMouseEvent>
#include <QUrl>
#include <QVariantAnimation>

#include <chrono>
#include <fstream>
#include <optional>
#include <set>

#include "TelaInventarioFixture.h"
#include "core/data/GetReply.h"
#include "shell/RotaLeitura.h"
#include "support/AnimationClock.h"
#include "support/FrozenServer.h"
#include "toolkit/CampoQuantidade.h"

using namespace inventariotest;
using namespace testsupport;

TEST(TFrmInventario1, OpensOnTheCountsAndListsTheExpectedProducts)
{
    Tela t;
    t.start();
    ASSERT_TRUE(t.abre());
    EXPECT_EQ(t.takeMessage(), "");
    EXPECT_EQ(t.server.requests("INVENTARIO").at(0).target, "/Kelm/rest/TSMCOLETORKELM/INVENTARIO/12");
    EXPECT_EQ(t.server.requests("INVENTARIOREC").at(0).target, "/Kelm/rest/TSMCOLETORKELM/INVENTARIOREC/12");
    EXPECT_EQ(t.linhas("lvCTEDisponivel").at(0).toStdString(), "2\n3 - MATRIZ\n101 - DEPÓSITO\n05/03/2024");
    ASSERT_TRUE(t.tocaLinha("lvCTEDisponivel", 0));
    EXPECT_EQ(t.child<QLabel>("LbIDECte")->text().toStdString(), "05/03/2024 - EMPRESA: 3\nLOCAL: 101 - SEQUÊNCIA: 2");
    EXPECT_EQ(t.linhas("lvCTEIteSint"), (std::vector<QString>{"PENDENTE\n10-FEIJÃO CARIOCA\n0\n\nRUA A"}));
}

// A refresh of the counts that fails still lists the counts the device holds, and the operator reads why
// in Portuguese, without markup: a server that accepts and never answers is told within the stall time
// (2 s here) plus 5 s although each connection test may wait 10 s, and an HTTP error page by its status.
TEST(TFrmInventario1, AFailedRefreshStillListsTheCountsTheDeviceHolds)
{
    struct Case {
        const char* name;
        bool frozen;
        std::string shown;
    };
    const Case cases[] = {
        {"a server that accepts and never answers", true, "Não foi possível realizar conexão"},
        {"an HTTP error page", false, "O servidor respondeu com o erro 500."},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Tela t;
        t.start();
        ASSERT_TRUE(t.abre());
        ASSERT_EQ(t.linhas("lvCTEDisponivel").size(), 1u);

        FrozenServer frozen;
        if (k.frozen) {
            SqlQuery u(t.db(), "UPDATE CSERVER SET SERVER1 = :S, PORT1 = :P");
            u.bind("S", frozen.host());
            u.bind("P", frozen.portText());
            u.exec();
            const auto ini = t.settingsFolder / "parado.ini";
            std::ofstream(ini) << "[server]\nuser = ADMIN\npassword = " << testPassword() << "\nstallseconds = 2\n";
            t.settings = AppSettings(ini);
            t.timeouts = TConnWS::Timeouts{};  // the program's: 10 s for each connection test
        } else {
            t.server.onGet(
                "INVENTARIO",
                ScriptedReply::text("<html><head><title>500</title></head><body><h1>Internal Server Error</h1>"
                                    "<p>java.lang.NullPointerException em <b>ServletCOLETOR</b></p></body></html>",
                                    500));
        }
        t.server.clearRequests();
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(tap(t.child("BtAtualizarInventDisponivel")));
        QString shown;
        ASSERT_TRUE(waitUntil([&] { return !(shown = t.takeMessage()).isEmpty(); }, 20000));
        if (k.frozen) {
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2 + 5));
            EXPECT_GE(frozen.accepted(), 1);
            EXPECT_LT(frozen.accepted(), 15);
        }
        EXPECT_EQ(shown.toStdString(), k.shown);
        EXPECT_FALSE(shown.contains('<'));
        ASSERT_TRUE(t.espera());
        EXPECT_EQ(t.server.requests("INVENTARIO").size(), k.frozen ? 0u : 1u) << "the refresh reached its download";
        EXPECT_EQ(t.linhas("lvCTEDisponivel"), (std::vector<QString>{"2\n3 - MATRIZ\n101 - DEPÓSITO\n05/03/2024"}));
    }
}

TEST(TFrmInventario1, ALabelWithAccentsSendsItsBarcodeAndRecordsTheQuantityItShows)
{
    Tela t;
    t.naContagem();
    t.bipa(QString::fromUtf8(kEtiqueta));
    EXPECT_EQ(t.takeMessage(), "");
    const auto gets = t.server.requests("INVENTARIOCODBARRAS");
    ASSERT_EQ(gets.size(), 1u);
    EXPECT_EQ(gets[0].target, "/Kelm/rest/TSMCOLETORKELM/INVENTARIOCODBARRAS/12/20240305/3/101/2/789/");
    ASSERT_EQ(t.camada(), "LayCompoeLote");
    EXPECT_EQ(t.child<QLineEdit>("EdDescrProd")->text().toStdString(), "10 - FEIJÃO CARIOCA");
    EXPECT_EQ(t.child<QLineEdit>("EdQtde")->text(), "2");
    EXPECT_FALSE(t.child("EdQtde")->isEnabled());
    EXPECT_EQ(t.child<QLabel>("QtdTotal")->text(), "24 UNIDADE");
    EXPECT_EQ(t.child<QLineEdit>("EdPallet")->text(), "7");
    ASSERT_TRUE(t.toca("BtConfirmarLote"));
    SqlQuery q(t.db(), "SELECT QTDVOA, QTD, ORDEMCARGA, PALLET, DTVAL, ENVIADO, CODVOL FROM TBINVENTITE");
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.asFloat(0), 2);
    EXPECT_DOUBLE_EQ(q.asFloat(1), 24);
    EXPECT_EQ(q.asInt(2), 500);
    EXPECT_EQ(q.asInt(3), 7);
    EXPECT_EQ(q.asString(4), "2025-01-31");
    EXPECT_EQ(q.asString(5), "N");
    EXPECT_EQ(q.asString(6), "CX");
    EXPECT_EQ(t.camada(), "LayProdutosGERAL");
    EXPECT_EQ(t.linhas("lvCTEIteSint").at(0).toStdString(),
              "PENDENTE\n10-FEIJÃO CARIOCA\n24\nUNIDADE\nRUA A\nUltimo Bipado");

    // The same label again: refused on the device, nothing asked of the server.
    t.server.clearRequests();
    t.bipa(QString::fromUtf8(kEtiqueta));
    EXPECT_EQ(t.toast(), "Pallet já Bipado");
    EXPECT_TRUE(t.server.requests().empty());
    EXPECT_EQ(t.db().rowCount("TBINVENTITE"), 1);
}

TEST(TFrmInventario1, ARefusedLineStaysPendingAndIsShown)
{
    Tela t;
    t.naContagem();
    t.server.onGet("INVENTARIOCODBARRAS", ScriptedReply::rows(json::array({volume("", 1)})));
    t.bipa("789");
    ASSERT_EQ(t.camada(), "LayCompoeLote");
    ASSERT_TRUE(t.toca("BtConfirmarLote"));
    ASSERT_EQ(t.camada(), "LayProdutosGERAL") << t.toast().toStdString();
    t.server.setFallback([](const RecordedRequest& r) -> std::optional<ScriptedReply> {
        const json body = json::parse(r.body);
        return ScriptedReply::json(
            {{"STATUS", "PRODUTO BLOQUEADO"}, {"CODSTATUS", "100"}, {"IDMOBILE", body[0]["IDMOBILE"]}});
    });
    ASSERT_TRUE(t.toca("BtMenu"));
    ASSERT_TRUE(t.tocaOpcao("Enviar Contagem"));
    EXPECT_EQ(t.takeMessage().toStdString(),
              "Itens não enviados (continuam pendentes):\nProduto 10: PRODUTO BLOQUEADO");
    EXPECT_EQ(t.server.requests("INVENTARIO").size(), 1u);
    EXPECT_TRUE(t.linhas("lvCTEIteSint").at(0).startsWith("PENDENTE"));
    // Finishing is refused while the line is pending, and nothing is posted.
    ASSERT_TRUE(t.toca("BtMenu"));
    ASSERT_TRUE(t.tocaOpcao("Finalizar Contagem"));
    EXPECT_EQ(t.takeMessage(), "Não foi possível finalizar a contagem");
    EXPECT_TRUE(t.server.requests("CTEOPE").empty());
}

// A box always says something: a status record without STATUS and CODSTATUS on the barcode lookup and on
// the counts' download, and a send reply without the members it is read for.
TEST(TFrmInventario1, AReplyWithoutItsStatusIsToldInWords)
{
    const QString semStatus = QString::fromUtf8(GetReply::kNoStatusReply);
    {
        SCOPED_TRACE("the barcode lookup");
        Tela t;
        t.naContagem();
        t.server.onGet("INVENTARIOCODBARRAS", ScriptedReply::json(json::array({volume("", 1), json::object()})));
        t.bipa("789");
        EXPECT_EQ(t.takeMessage(), semStatus);
        EXPECT_EQ(t.db().rowCount("TBINVENTITE"), 0);
    }
    {
        SCOPED_TRACE("the counts' download");
        Tela t;
        t.start();
        ASSERT_TRUE(t.abre());
        t.server.onGet("INVENTARIO", ScriptedReply::json(json::array({json::object({{"MENSAGEM", "x"}})})));
        ASSERT_TRUE(tap(t.child("BtAtualizarInventDisponivel")));
        QString shown;
        ASSERT_TRUE(waitUntil([&] { return !(shown = t.takeMessage()).isEmpty(); }));
        EXPECT_EQ(shown, semStatus);
        ASSERT_TRUE(t.espera());
        EXPECT_EQ(t.linhas("lvCTEDisponivel").size(), 1u);
    }
    {
        SCOPED_TRACE("a send reply without CODSTATUS");
        Tela t;
        t.naContagem();
        t.server.onGet("INVENTARIOCODBARRAS", ScriptedReply::rows(json::array({volume("", 1)})));
        t.bipa("789");
        ASSERT_TRUE(t.toca("BtConfirmarLote"));
        t.server.setFallback([](const RecordedRequest&) -> std::optional<ScriptedReply> {
            return ScriptedReply::json({{"RESULTADO", "gravado"}});
        });
        ASSERT_TRUE(t.toca("BtMenu"));
        ASSERT_TRUE(t.tocaOpcao("Enviar Contagem"));
        EXPECT_EQ(t.takeMessage().toStdString(),
                  std::string("Itens não enviados (continuam pendentes):\nProduto 10: ") + GetReply::kIncompleteReply);
        EXPECT_TRUE(t.linhas("lvCTEIteSint").at(0).startsWith("PENDENTE"));
    }
}

TEST(TFrmInventario1, OrderAndFiltersSurviveClosingAndReopening)
{
    Tela t;
    t.naContagem();
    ASSERT_TRUE(t.toca("BtFiltrarRECONTAR"));
    ASSERT_TRUE(t.tocaOpcao("Recontar Picking"));
    EXPECT_EQ(t.child<QLabel>("LbFiltrarBtFiltrarRECONTAR")->text(), "Picking");
    EXPECT_TRUE(t.linhas("lvCTEIteSint").empty()) << "the one product is to recount everywhere, not at the picking";
    ASSERT_TRUE(t.toca("BtFiltrarLOCALIZACAO"));
    ASSERT_TRUE(t.tocaLinha("LvProdFiltrarLocalizacao", 1));
    EXPECT_EQ(t.child<QLabel>("LbFiltrarBtFiltrarLOCALIZACAO")->text(), "RUA A");
    EXPECT_TRUE(t.child("BtMenu")->isVisible());

    ASSERT_TRUE(t.toca("BtVoltarProdutos"));
    ASSERT_TRUE(t.toca("BtContagensDisponiveisVoltar"));
    ASSERT_TRUE(waitUntil([&] { return t.tela() == nullptr; }));
    ASSERT_TRUE(t.abre());
    ASSERT_TRUE(t.tocaLinha("lvCTEDisponivel", 0));
    EXPECT_EQ(t.child<QLabel>("LbFiltrarBtFiltrarRECONTAR")->text(), "Picking");
    EXPECT_EQ(t.child<QLabel>("LbFiltrarBtFiltrarLOCALIZACAO")->text(), "RUA A");
    ASSERT_TRUE(t.toca("BtFiltrarRECONTAR"));
    ASSERT_TRUE(t.tocaOpcao("Recontar Todos"));
    EXPECT_EQ(t.linhas("lvCTEIteSint").size(), 1u);
}

// The scan loop of the product panel: the quantity typed on the pad is the one stored and sent, a read
// never becomes the quantity, and a tap on CONFIRMAR confirms once.
TEST(TFrmInventario1, TheQuantityTypedOnThePadIsStoredAndSent)
{
    struct Caso {
        const char* digitado;
        const char* gravado;  // QTDVOA and QTD of the stored row
        double qtdvoa;
        double qtd;
    };
    // A whole count, and a weighed one typed with its decimal comma.
    for (const Caso& c : {Caso{"3", "3.0 36.0", 3, 36}, Caso{"12,5", "12.5 150.0", 12.5, 150}}) {
        SCOPED_TRACE(c.digitado);
        Tela t;
        t.naContagem();
        t.bipa("789");
        ASSERT_EQ(t.camada(), "LayCompoeLote");
        auto* qtde = t.child<QLineEdit>("EdQtde");
        ASSERT_TRUE(qtde->isEnabled());
        ASSERT_TRUE(digitaNaTela(qtde, c.digitado));
        EXPECT_EQ(qtde->text(), c.digitado);
        ASSERT_TRUE(t.tela()->TecladoVisivel());
        // The pad covers part of the button: a tap on what shows of it confirms at once.
        ASSERT_TRUE(t.toca("BtConfirmarLote"));
        ASSERT_EQ(t.camada(), "LayProdutosGERAL") << t.toast().toStdString();
        EXPECT_FALSE(t.tela()->TecladoVisivel());
        EXPECT_EQ(firstColumn(t.db(), "SELECT QTDVOA || ' ' || QTD FROM TBINVENTITE"),
                  std::vector<std::string>{c.gravado});
        const std::vector<json> enviadas = t.enviaContagem();
        ASSERT_EQ(enviadas.size(), 1u);
        EXPECT_EQ(enviadas[0]["QTDVOA"], c.qtdvoa);
        EXPECT_EQ(enviadas[0]["QTD"], c.qtd);
    }
}

// A read that lands in the quantity field the operator typed on the pad is refused there: the field, its
// total, the stored row and the posted line all hold what the operator typed.
TEST(TFrmInventario1, AReadIntoTheQuantityFieldLeavesWhatTheFieldShowsAsTheQuantity)
{
    for (const char* codigo : {"1234", "7891000100700"}) {
        SCOPED_TRACE(codigo);
        Tela t;
        t.naContagem();
        t.bipa("789");
        ASSERT_EQ(t.camada(), "LayCompoeLote");
        auto* qtde = t.child<QLineEdit>("EdQtde");
        ASSERT_TRUE(digitaNaTela(qtde, "3"));
        EXPECT_EQ(t.child<QLabel>("QtdTotal")->text(), "36 UNIDADE");
        qtde->setFocus();
        ASSERT_TRUE(waitFor("the focus in EdQtde", [&] { return QApplication::focusWidget() == qtde; }));
        ToastLog toasts;
        t.leJanela(QString::fromLatin1(codigo));
        EXPECT_EQ(toasts.last(), toolkit::TCampoQuantidade::TextoRecusa());
        EXPECT_EQ(qtde->text(), "3");
        EXPECT_EQ(t.child<QLabel>("QtdTotal")->text(), "36 UNIDADE");
        ASSERT_TRUE(t.toca("BtConfirmarLote"));
        ASSERT_EQ(t.camada(), "LayProdutosGERAL") << t.toast().toStdString();
        EXPECT_EQ(firstColumn(t.db(), "SELECT QTDVOA || ' ' || QTD FROM TBINVENTITE"),
                  std::vector<std::string>{"3.0 36.0"});
        const std::vector<json> enviadas = t.enviaContagem();
        ASSERT_EQ(enviadas.size(), 1u);
        EXPECT_EQ(enviadas[0]["QTDVOA"], 3);
        EXPECT_EQ(enviadas[0]["QTD"], 36);
    }
}

TEST(TFrmInventario1, TheUnitFieldListsTheUnitsOfTheScannedProduct)
{
    Tela t;
    t.naContagem();
    t.bipa("789");
    ASSERT_EQ(t.camada(), "LayCompoeLote");
    ASSERT_TRUE(t.toca("EdUnidade"));
    auto* busca = t.child("LayBusca");
    QListWidget* lista = nullptr;
    ASSERT_TRUE(waitFor("the unit lookup", [&] {
        lista = busca->findChild<QListWidget*>();
        return lista && busca->isVisible();
    }));
    // The lookup is made for the product (10) and its control (none): it offers the product's unit.
    ASSERT_TRUE(waitFor("the product's units", [&] { return lista->count() == 1; })) << lista->count();
    QStringList textos;
    for (const QLabel* rotulo : lista->itemWidget(lista->item(0))->findChildren<QLabel*>())
        textos << rotulo->text();
    EXPECT_TRUE(textos.contains(QStringLiteral("CAIXA x 12 UNIDADE"))) << textos.join(" | ").toStdString();
}

TEST(TFrmInventario1, AReadAfterThePanelOpenedIsNotTakenAsTheQuantity)
{
    Tela t;
    t.naContagem();
    t.bipa("789");
    ASSERT_EQ(t.camada(), "LayCompoeLote");
    // The panel gives EdQtde the focus by a queued call: the read is typed once it has it.
    ASSERT_TRUE(waitFor("the focus in EdQtde", [&] { return QApplication::focusWidget() == t.child("EdQtde"); }));
    const QString antes = t.child<QLineEdit>("EdQtde")->text();
    ToastLog toasts;
    t.leJanela("5EDR-A0101");
    EXPECT_EQ(t.child<QLineEdit>("EdQtde")->text(), antes);
    EXPECT_EQ(toasts.last(), toolkit::TCampoQuantidade::TextoRecusa());
    EXPECT_EQ(t.camada(), "LayCompoeLote");
    EXPECT_EQ(t.db().rowCount("TBINVENTITE"), 0);
}

TEST(TFrmInventario1, ADoubleTapOnConfirmDoesNotOpenTheProductUnderThePanel)
{
    Tela t;
    // Products enough to fill the list under the panel.
    json esperados = json::array();
    for (int codprod = 10; codprod < 24; ++codprod)
        esperados.push_back({{"DTCONTAGEM", "2024-03-05"},
                             {"SEQUENCIA", 2},
                             {"CODEMP", 3},
                             {"CODLOCAL", 101},
                             {"CODPROD", codprod},
                             {"DESCRPROD", "PRODUTO " + std::to_string(codprod)},
                             {"CONTROLE", ""},
                             {"LOCALIZACAO", "RUA A"},
                             {"TIPCONTEST", "N"},
                             {"RECONTAR", "S"}});
    t.server.onGet("INVENTARIOREC", ScriptedReply::rows(esperados));
    t.naContagem();
    t.bipa("789");
    ASSERT_EQ(t.camada(), "LayCompoeLote");
    QWidget* confirma = t.child("BtConfirmarLote");
    ASSERT_TRUE(waitUntil([&] { return reachable(confirma); }));
    const QPoint p = centreInWindow(confirma);
    auto envia = [&](QEvent::Type tipo, quint64 instante) { toqueNoInstante(t.form.get(), p, tipo, instante); };
    envia(QEvent::MouseButtonPress, 50000);
    envia(QEvent::MouseButtonRelease, 50080);
    ASSERT_TRUE(t.espera());
    ASSERT_EQ(t.camada(), "LayProdutosGERAL");
    ASSERT_EQ(t.db().rowCount("TBINVENTITE"), 1);
    auto* lista = t.lista("lvCTEIteSint");
    ASSERT_TRUE(waitUntil([&] {
        return lista->viewport()->isAncestorOf(t.form->childAt(p)) || t.form->childAt(p) == lista->viewport();
    })) << "the list is under the panel";
    ASSERT_TRUE(lista->indexAt(lista->viewport()->mapFrom(t.form.get(), p)).isValid()) << "a row is under CONFIRMAR";
    // The second tap of the double tap lands where the closed panel was.
    envia(QEvent::MouseButtonPress, 50230);
    envia(QEvent::MouseButtonRelease, 50300);
    ASSERT_TRUE(t.espera());
    EXPECT_EQ(t.camada(), "LayProdutosGERAL");
    EXPECT_FALSE(t.child("LayBipagens")->isVisible()) << "the tap fell through to the product's scans";
    // The next read, typed at the window, is taken.
    t.server.clearRequests();
    t.leJanela(QString::fromUtf8(kEtiqueta));
    EXPECT_EQ(t.server.requests("INVENTARIOCODBARRAS").size(), 1u);
    EXPECT_EQ(t.camada(), "LayCompoeLote");
}

// A scan deleted through its options: the tapped line goes from the local table and the list, the other stays.
TEST(TFrmInventario1, ExcluirItemDeletesTheTappedScan)
{
    Tela t;
    t.naContagem();
    t.server.onGet("INVENTARIOCODBARRAS", ScriptedReply::rows(json::array({volume("", 1)})));
    for (int i = 0; i < 2; ++i) {
        t.bipa("789");
        ASSERT_EQ(t.camada(), "LayCompoeLote");
        ASSERT_TRUE(t.toca("BtConfirmarLote"));
        ASSERT_EQ(t.camada(), "LayProdutosGERAL") << t.toast().toStdString();
    }
    ASSERT_EQ(t.db().rowCount("TBINVENTITE"), 2);
    ASSERT_TRUE(t.tocaLinha("lvCTEIteSint", 0));
    ASSERT_EQ(t.lista("lvCteIteAnalitic")->modelo().rowCount(), 2);
    const auto idDaLinha = [&t](int row) {
        const json& v = t.lista("lvCteIteAnalitic")->modelo().linha(row).at("IDMOBILE");
        return v.is_string() ? v.get<std::string>() : v.dump();
    };
    const std::string escolhida = idDaLinha(0);
    const std::string outra = idDaLinha(1);

    ASSERT_TRUE(t.tocaLinha("lvCteIteAnalitic", 0));
    ASSERT_TRUE(t.tocaOpcao("Excluir Item"));
    EXPECT_EQ(t.takeMessage(), "");
    EXPECT_EQ(t.toast(), "Item Excluído com suesso");
    EXPECT_EQ(firstColumn(t.db(), "SELECT IDMOBILE FROM TBINVENTITE"), std::vector<std::string>{outra});
    ASSERT_EQ(t.lista("lvCteIteAnalitic")->modelo().rowCount(), 1);
    EXPECT_EQ(idDaLinha(0), outra);
    EXPECT_NE(escolhida, outra);
}

// A weighed product counted on the pad: the panel's total and the product's row show the decimals typed.
TEST(TFrmInventario1, AQuantityShowsAsTypedAndIsStoredOrRefusedByItsUnitsRule)
{
    // The count's unit takes three decimals: typed on the hardware keys and on the pad, the field shows what
    // was typed; CONFIRMAR stores it, or refuses it naming the rule and stores nothing.
    struct Caso {
        const char* digitado;
        bool naTela;          // on the pad (else the hardware keys)
        const char* mostra;   // what the field shows
        const char* gravado;  // QTDVOA of the stored row; null: refused
    };
    const Caso casos[] = {
        {"12,5", false, "12,5", "12.5"}, {"12.5", false, "12,5", "12.5"},      {"1,", false, "1,", "1.0"},
        {",5", false, ",5", "0.5"},      {"007", false, "007", "7.0"},         {"12,5", true, "12,5", "12.5"},
        {",5", true, ",5", "0.5"},       {"1,2345", false, "1,2345", nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.digitado) + (c.naTela ? " on the pad" : " on the keys"));
        Tela t;
        t.naContagem();
        t.bipa("789");
        ASSERT_EQ(t.camada(), "LayCompoeLote");
        auto* qtde = t.child<QLineEdit>("EdQtde");
        if (c.naTela) {
            ASSERT_TRUE(digitaNaTela(qtde, c.digitado));
        } else {
            testsupport::digita(qtde, c.digitado);
        }
        EXPECT_EQ(qtde->text(), QString::fromUtf8(c.mostra));
        ASSERT_TRUE(t.toca("BtConfirmarLote"));
        if (c.gravado) {
            ASSERT_EQ(t.camada(), "LayProdutosGERAL") << t.toast().toStdString();
            EXPECT_EQ(firstColumn(t.db(), "SELECT QTDVOA FROM TBINVENTITE"), std::vector<std::string>{c.gravado});
        } else {
            EXPECT_EQ(t.camada(), "LayCompoeLote");
            EXPECT_EQ(qtde->text(), QString::fromUtf8(c.mostra)) << "the field keeps what was typed";
            EXPECT_EQ(t.toast().toStdString(),
                      "A unidade CAIXA aceita até 3 casas decimais: \"1,2345\" não foi aceita.");
            EXPECT_EQ(t.db().rowCount("TBINVENTITE"), 0);
        }
    }
}

TEST(TFrmInventario1, AWeighedCountShowsItsDecimalsOnTheProductList)
{
    Tela t;
    json quilo = volume("KG", 1);
    quilo["CODVOLPADRAO"] = "KG";
    quilo["DESCRVOLPADRAO"] = "QUILO";
    quilo["DESCRVOLVOA"] = "QUILO";
    t.server.onGet("INVENTARIOCODBARRAS", ScriptedReply::rows(json::array({quilo})));
    t.naContagem();
    t.bipa("789");
    ASSERT_EQ(t.camada(), "LayCompoeLote");
    ASSERT_TRUE(digitaNaTela(t.child<QLineEdit>("EdQtde"), "12,5"));
    EXPECT_EQ(t.child<QLabel>("QtdTotal")->text(), "12,5 QUILO");
    ASSERT_TRUE(t.toca("BtConfirmarLote"));
    ASSERT_EQ(t.camada(), "LayProdutosGERAL") << t.toast().toStdString();
    EXPECT_EQ(t.linhas("lvCTEIteSint").at(0).toStdString(),
              "PENDENTE\n10-FEIJÃO CARIOCA\n12,5\nQUILO\nRUA A\nUltimo Bipado");
}

// The label's load and pallet on the entry panel read with their captions, also when the label's row
// carries a pallet identifier (the line above them is empty then).
TEST(TFrmInventario1, TheLabelsLoadAndPalletShowUnderTheirCaptions)
{
    struct Caso {
        const char* idPallet;  // IDETQ of the lookup row
        const char* linhaAcima;
    };
    for (const Caso& c : {Caso{"", "Carga: 500 •  Pallet: 7"}, Caso{"P55", ""}}) {
        SCOPED_TRACE(c.idPallet);
        Tela t;
        json linha = volume("CX", 12);
        linha["IDETQ"] = c.idPallet;
        linha["QTDEETQVOA"] = 2;
        linha["QTDEETQ"] = 24;
        t.server.onGet("INVENTARIOCODBARRAS", ScriptedReply::rows(json::array({linha})));
        t.naContagem();
        t.bipa(QString::fromUtf8(kEtiqueta));
        EXPECT_EQ(t.takeMessage(), "");
        ASSERT_EQ(t.camada(), "LayCompoeLote");
        auto* lbIdPallet = t.child<QLabel>("LbIdPallet");
        EXPECT_EQ(lbIdPallet->isVisible() ? lbIdPallet->text() : QString(), QString::fromUtf8(c.linhaAcima));
        const std::pair<const char*, const char*> campos[] = {{"EdOrdemCarga", "Carga"}, {"EdPallet", "Pallet"}};
        for (const auto& [nome, legenda] : campos) {
            auto* campo = t.child<QLineEdit>(nome);
            ASSERT_TRUE(campo->isVisible()) << nome;
            QString visto;
            for (QLabel* l : t.tela()->findChildren<QLabel*>())
                if (l->buddy() == campo && l->isVisible())
                    visto = l->text();
            EXPECT_EQ(visto, legenda) << nome;
        }
        EXPECT_EQ(t.child<QLineEdit>("EdOrdemCarga")->text(), "500");
        EXPECT_EQ(t.child<QLineEdit>("EdPallet")->text(), "7");
    }
}

// The scanner's focus key (a key-up with key code 0 and no character) gives the focus to the barcode
// field on the products layer, wherever it was; a panel over the field, or the entry panel, keeps it.
TEST(TFrmInventario1, TheScannersFocusKeyGivesTheFocusToTheBarcodeField)
{
    enum class Foco { CodBarras, Fica };
    struct Caso {
        const char* nome;
        Qt::Key tecla;
        const char* texto;
        bool painelLocalizacao;
        bool painelEntrada;
        Foco esperado;
    };
    const Caso casos[] = {
        {"tecla do leitor", Qt::Key(0), "", false, false, Foco::CodBarras},
        {"tecla comum", Qt::Key_A, "a", false, false, Foco::Fica},
        {"painel de localização aberto", Qt::Key(0), "", true, false, Foco::Fica},
        {"painel de entrada", Qt::Key(0), "", false, true, Foco::Fica},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Tela t;
        t.naContagem();
        // A field of the products layer the operator typed into: the scan routing leaves such a focus alone.
        auto* outro = new QLineEdit(t.child("LayProdutosGERAL"));
        outro->setObjectName("EdOutro");
        static_cast<QBoxLayout*>(t.child("LayProdutosGERAL")->layout())->insertWidget(1, outro);
        ASSERT_TRUE(waitUntil([&] { return reachable(outro); }));
        ASSERT_TRUE(tap(outro));
        waitUntil([&] { return QApplication::focusWidget() == outro; });
        ASSERT_EQ(QApplication::focusWidget(), outro);
        if (c.painelLocalizacao) {
            ASSERT_TRUE(t.toca("BtFiltrarLOCALIZACAO"));
        }
        if (c.painelEntrada) {
            t.server.onGet("INVENTARIOCODBARRAS", ScriptedReply::rows(json::array({volume("", 1)})));
            t.bipa("789");
            ASSERT_EQ(t.camada(), "LayCompoeLote");
            waitUntil([&] { return QApplication::focusWidget() == t.child("EdQtde"); });
            ASSERT_EQ(QApplication::focusWidget(), t.child("EdQtde"));
        }
        QWidget* antes = QApplication::focusWidget();
        ASSERT_NE(antes, t.child("EdCodBarras"));
        QTest::sendKeyEvent(QTest::Release, antes ? antes : t.form.get(), c.tecla, QString::fromUtf8(c.texto),
                            Qt::NoModifier);
        // A move of the focus may come queued: what is queued runs, then a move still owed is waited for.
        runQueued();
        QWidget* esperado = c.esperado == Foco::CodBarras ? t.child("EdCodBarras") : antes;
        waitUntil([&] { return QApplication::focusWidget() == esperado; });
        EXPECT_EQ(QApplication::focusWidget(), esperado)
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nenhum");
    }
}

// The location panel comes up from below with an elastic ease; its background takes a tap only once the
// panel has arrived, and a tap then sends the panel down before the layer hides and the menu comes back.
TEST(TFrmInventario1, TheLocationPanelSlidesInAndOut)
{
    Tela t;
    t.naContagem();
    auto* anima = t.tela()->findChild<QVariantAnimation*>("AnimeRecFiltrarLocalizacao");
    ASSERT_NE(anima, nullptr);
    EXPECT_EQ(anima->easingCurve().type(), QEasingCurve::InOutElastic);
    QWidget* fundo = t.child("LayProdFiltrarLocalizacao");
    QWidget* painel = t.child("RecProdFiltrarLocalizacao");
    // The slide moves only when the test steps it: its state right after a tap is looked at, not raced.
    testsupport::AnimationClock passo;
    ASSERT_TRUE(tap(t.child("BtFiltrarLOCALIZACAO")));
    EXPECT_EQ(anima->state(), QAbstractAnimation::Running);
    ASSERT_TRUE(fundo->isVisible());
    EXPECT_FALSE(t.child("BtMenu")->isVisible());
    EXPECT_GT(painel->geometry().bottom(), fundo->height() - 10) << "the panel starts below its resting place";
    // A tap on the background above the panel while it comes up does nothing.
    const QPoint acima = fundo->mapTo(t.form.get(), QPoint(fundo->width() / 2, 20));
    tapAt(t.form.get(), acima);
    EXPECT_TRUE(fundo->isVisible());
    passo.advance(anima->duration() + 50);
    EXPECT_EQ(anima->state(), QAbstractAnimation::Stopped);
    ASSERT_TRUE(t.espera());
    EXPECT_EQ(painel->geometry().bottom() + 1, fundo->height() - 10) << "the panel rests at the bottom";
    EXPECT_TRUE(fundo->isVisible());
    // A tap on the panel's title is no tap on the background.
    ASSERT_TRUE(tap(t.child("LbFiltrarLocalizacao")));
    EXPECT_EQ(anima->state(), QAbstractAnimation::Stopped);
    EXPECT_TRUE(fundo->isVisible());

    tapAt(t.form.get(), acima);
    EXPECT_EQ(anima->state(), QAbstractAnimation::Running) << "the panel goes down";
    EXPECT_TRUE(fundo->isVisible());
    passo.advance(anima->duration() + 50);
    EXPECT_EQ(anima->state(), QAbstractAnimation::Stopped);
    ASSERT_TRUE(waitUntil([&] { return !fundo->isVisible(); }));
    ASSERT_TRUE(t.espera());
    EXPECT_TRUE(t.child("BtMenu")->isVisible());
}

namespace {

// The codes asked of the server by the barcode lookups, in order (the path's segment after the count's keys).
std::vector<std::string> codigosPedidos(const ScriptedServer& server)
{
    std::vector<std::string> codigos;
    const std::string prefixo = "/Kelm/rest/TSMCOLETORKELM/INVENTARIOCODBARRAS/12/20240305/3/101/2/";
    for (const RecordedRequest& r : server.requests("INVENTARIOCODBARRAS")) {
        std::string resto = r.target.rfind(prefixo, 0) == 0 ? r.target.substr(prefixo.size()) : r.target;
        if (!resto.empty() && resto.back() == '/')
            resto.pop_back();
        codigos.push_back(QUrl::fromPercentEncoding(QByteArray::fromStdString(resto)).toStdString());
    }
    return codigos;
}

// A point of the widget where a tap lands on no control of its own (no field, no button).
std::optional<QPoint> pontoVazio(QWidget* janela, QWidget* painel)
{
    for (int y = painel->height() - 5; y > 0; y -= 7)
        for (int x = 5; x < painel->width(); x += 20) {
            const QPoint p = painel->mapTo(janela, QPoint(x, y));
            QWidget* hit = janela->childAt(p);
            if (hit && (hit == painel || painel->isAncestorOf(hit)) && !qobject_cast<QLineEdit*>(hit) &&
                !qobject_cast<QAbstractButton*>(hit) && !qobject_cast<QAbstractSpinBox*>(hit) &&
                hit->focusPolicy() == Qt::NoFocus && !hit->inherits("QAbstractScrollArea"))
                return p;
        }
    return std::nullopt;
}

quint64 relogio = 5000000;

}  // namespace

// A read while the compose panel is open (its fields locked for a pallet's label, or after a tap on an empty
// part of the lot panel) is refused with its toast and asks nothing; once the panel has closed, the next
// read reaches the server whole.
TEST(TFrmInventario1, AReadWhileTheComposePanelIsOpenIsRefusedWithItsToast)
{
    for (const bool palete : {true, false}) {
        SCOPED_TRACE(palete ? "o painel de um pallet" : "o painel de um lote, tocado onde não há campo");
        Tela t;
        t.naContagem();
        if (!palete)
            t.server.onGet("INVENTARIOCODBARRAS", ScriptedReply::rows(json::array({volume("", 1)})));
        t.bipa(palete ? QString::fromUtf8(kEtiqueta) : QStringLiteral("789"));
        ASSERT_EQ(t.camada(), "LayCompoeLote");
        if (palete) {
            EXPECT_FALSE(t.child("EdQtde")->isEnabled()) << "the label's fields are locked";
        } else {
            const std::optional<QPoint> p = pontoVazio(t.form.get(), t.child("LayCompoeLote"));
            ASSERT_TRUE(p.has_value());
            tapAt(t.form.get(), *p);
            ASSERT_TRUE(t.espera());
        }
        t.server.clearRequests();
        relogio += 5000;
        relogio = leComoLeitor(t.form.get(), QStringLiteral("7891000100103"), relogio);
        EXPECT_TRUE(waitUntil([&] {
            return t.toast() == TRotaLeitura::TextoLeituraCoberta() ||
                   t.toast() == toolkit::TCampoQuantidade::TextoRecusa();
        })) << t.toast().toStdString();
        ASSERT_TRUE(t.espera());
        EXPECT_TRUE(t.server.requests("INVENTARIOCODBARRAS").empty());
        EXPECT_EQ(t.camada(), "LayCompoeLote");

        ASSERT_TRUE(t.toca("BtCompoeLoteVoltar"));
        ASSERT_EQ(t.camada(), "LayProdutosGERAL");
        ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == t.child("EdCodBarras"); }));
        relogio += 5000;
        leComoLeitor(t.form.get(), QStringLiteral("7891000100202"), relogio);
        ASSERT_TRUE(waitUntil([&] { return !t.server.requests("INVENTARIOCODBARRAS").empty(); }));
        ASSERT_TRUE(t.espera());
        EXPECT_EQ(codigosPedidos(t.server), std::vector<std::string>{"7891000100202"});
    }
}

// Reads that come close together while a lookup is held: every code the server is asked for is one that was
// read, whole; none joined to another, none cut by the lookup's end.
TEST(TFrmInventario1, ReadsInQuickSuccessionAreNeverJoinedNorCut)
{
    struct Caso {
        const char* nome;
        int leituras;
        quint64 entre;  // from one read's Enter to the next read's first key, by the scanner's clock
        bool segura;    // the server holds the first lookup until every read is in
    };
    for (const Caso& c :
         {Caso{"duas leituras a 100 ms", 2, 100, false}, Caso{"vinte leituras a 30 ms", 20, 30, true}}) {
        SCOPED_TRACE(c.nome);
        Tela t;
        t.naContagem();
        ReplyGate lookup;
        ScriptedReply reply = ScriptedReply::rows(json::array({volume("", 1)}));
        t.server.onGet("INVENTARIOCODBARRAS", c.segura ? reply.heldBy(lookup) : reply);
        std::set<std::string> lidos;
        relogio += 5000;
        for (int i = 0; i < c.leituras; ++i) {
            const QString codigo = QStringLiteral("78910001%1").arg(10100 + i * 101);
            lidos.insert(codigo.toStdString());
            relogio = leComoLeitor(t.form.get(), codigo, relogio) + c.entre;
            if (i == 0 && c.segura) {
                ASSERT_TRUE(waitUntil([&] { return lookup.holding(); }));
            }
        }
        lookup.open();
        ASSERT_TRUE(t.espera());
        const std::vector<std::string> pedidos = codigosPedidos(t.server);
        ASSERT_FALSE(pedidos.empty());
        EXPECT_EQ(pedidos.front(), "7891000110100");
        for (const std::string& codigo : pedidos)
            EXPECT_TRUE(lidos.count(codigo)) << "the server was asked for " << codigo;
    }
}

// A code with letters, typed on the keys of the scan field's keyboard, reaches the server as typed.
TEST(TFrmInventario1, ACodeWithLettersTypedOnTheKeyboardReachesTheServer)
{
    Tela t;
    t.naContagem();
    ASSERT_TRUE(tap(t.child("BtTecladoCodBarras")));
    ASSERT_TRUE(waitUntil([&] { return teclaNaTela(t.form.get(), QStringLiteral("cBtnBarra")) != nullptr; }));
    ASSERT_TRUE(tocaTeclas(t.form.get(), QStringLiteral("DUN 17891000/456")));
    ASSERT_TRUE(tocaOk(t.form.get()));
    ASSERT_TRUE(waitUntil([&] { return !t.server.requests("INVENTARIOCODBARRAS").empty(); }));
    ASSERT_TRUE(t.espera());
    EXPECT_EQ(codigosPedidos(t.server), std::vector<std::string>{"DUN 17891000/456"});
}

// Reads as the scanner makes them while the count's screen changes under them (the lookup held and let go,
// the compose panel opening with its quantity focused, a box, 20 reads in a burst): none is joined, cut or
// lost (tests/support/Leituras.h).
TEST(TFrmInventario1, NoReadIsJoinedCutOrLostWhateverTheScreenDoesMeanwhile)
{
    Tela t;
    t.naContagem();
    auto* campo = t.child<QLineEdit>("EdCodBarras");
    const CampoEmLeitura alvo{t.server, t.form->Leitor(), t.tela(), campo, [&] { VoltaAoCampo(t.tela(), campo); }};
    EXPECT_EQ(RodaCasosDeLeitura(alvo), static_cast<int>(leituras::Casos().size()));
}
