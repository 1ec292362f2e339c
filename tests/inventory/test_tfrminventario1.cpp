// The inventory screen through the main form: the operator's taps on the real widgets, what they see,
// what reached the local tables and the scripted server.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTimer>

#include "core/db/LocalSchema.h"
#include "core/db/TDMConn.h"
#include "core/session/LoginValues.h"
#include "shell/MenuScreens.h"
#include "shell/TFPrincipal.h"
#include "support/ServerFixture.h"
#include "support/Touch.h"
#include "support/Wait.h"
#include "toolkit/Notificacao.h"
#include "transfers/InventarioListas.h"
#include "transfers/TFrmInventario1.h"

using namespace testsupport;
using json = nlohmann::ordered_json;

namespace {

const char* const kEtiqueta =
    R"({"ORDEMCARGA":500,"NUNOTA":9001,"PALLET":7,"CODPROD":"10","DESCPROD":"FEIJÃO CARIOCA","CONTROLE":"",)"
    R"("QTDE":12.5,"UNIDADE":"UN","QTDEUNDCOMPRA":2,"UNIDADECOMPRA":"CX","CODBARRAS":"789",)"
    R"("DESCRDANFE":"FEIJÃO","VALIDADE":"31/01/2025"})";

json volume(const char* codvol, double fator)
{
    return {{"CODPROD", 10},        {"DESCRPROD", "FEIJÃO CARIOCA"}, {"CODVOLPADRAO", "UN"}, {"DESCRVOLPADRAO", "UNIDADE"},
            {"ATIVOPRO", "S"},      {"USALOCAL", "N"},     {"TIPCONTEST", "N"},     {"USALOTEDTVAL", "S"},
            {"CODPRODMATRIZ", 10},  {"CONTROLE", ""},      {"CODVOL", codvol},      {"DESCRVOLVOA", "CAIXA"},
            {"DIVIDEMULTIPLICA", "M"}, {"QUANTIDADE", fator}, {"CODBARRA", "789"},  {"ATIVOVOA", "S"},
            {"FORADELINHA", "N"},   {"CODEMP", 3},         {"ESTOQUE", "10"},       {"LASTRO", 1},
            {"CAMADAS", 1},         {"IDETQ", ""},         {"QTDEETQVOA", 0},       {"QTDEETQ", 0},
            {"DTVAL", "31/01/2025"}, {"QTDUNPALLET", 0}};
}

struct Tela {
    TestDatabase database{false};
    TempFolder settingsFolder;
    ScriptedServer server{"ADMIN", testPassword()};
    AppSettings settings = serverSettings(settingsFolder, testPassword());
    std::unique_ptr<TFPrincipal> form;
    TDMConn& db() { return *database.db; }

    Tela()
    {
        server.onGet("TESTECONECTION", ScriptedReply::rows());
        server.onGet("USUARIO", ScriptedReply::rows({{{"CODOPERADOR", 12}, {"CODUSU", 12}, {"CODGRUPO", 1},
                                                      {"NOMEUSU", "MARIA"}, {"SENHA", "0042"}, {"ATIVO", "S"},
                                                      {"CODEMPPREFERENCIAL", 3}, {"CODLOCALPADRAO", 101}}}));
        server.onGet("PARAMETERS", ScriptedReply::rows());
        server.onGet("CFGTEL", ScriptedReply::rows());
        server.onGet("VERSAO", ScriptedReply::rows({{{"VERSAOCOLETOR", 10120}}}));
        server.onGet("EMPRESAS", ScriptedReply::rows({{{"CODEMP", 3}, {"NOMEFANTASIA", "MATRIZ"}, {"LOGO", ""}}}));
        server.onGet("INVENTARIO", ScriptedReply::rows({{{"DTCONTAGEM", "2024-03-05"}, {"SEQUENCIA", 2}, {"CODEMP", 3},
                                                         {"NOMEFANTASIA", "MATRIZ"}, {"CODLOCAL", 101},
                                                         {"DESCRLOCAL", "DEPÓSITO"}, {"DISPONIVEL", "S"},
                                                         {"CONTAGEMPARCIAL", "N"}}}));
        server.onGet("INVENTARIOREC",
                     ScriptedReply::rows({{{"DTCONTAGEM", "2024-03-05"}, {"SEQUENCIA", 2}, {"CODEMP", 3}, {"CODLOCAL", 101},
                                           {"CODPROD", 10}, {"DESCRPROD", "FEIJÃO CARIOCA"}, {"CONTROLE", ""},
                                           {"LOCALIZACAO", "RUA A"}, {"TIPCONTEST", "N"}, {"RECONTAR", "S"}}}));
        server.onGet("INVENTARIOCODBARRAS", ScriptedReply::rows(json::array({volume("CX", 12)})));
        GNomeColetor.clear();
        GCodOperador = 0;
    }
    ~Tela()
    {
        form.reset();
        TMenuScreens::Clear();
    }

    void start()
    {
        CertificaBanco(db());
        writeServerConfig(db(), server.host(), server.portText(), "", "0", "0A-0B-0C-0D-0E-0F", "TOK");
        db().execute("UPDATE CSERVER SET VALIDADO = 'S', USUARIO = 'COLETOR 07'");
        form = std::make_unique<TFPrincipal>(db(), [this] { return std::make_unique<TConnWS>(settings, shortTimeouts()); });
        form->resize(480, 800);
        QSignalSpy started(form.get(), &TFPrincipal::inicioConcluido);
        form->show();
        ASSERT_TRUE(started.wait(8000));
        child<QLineEdit>("EdLogin")->setText("MARIA");
        child<QLineEdit>("EdSenha")->setText("0042");
        QSignalSpy ended(&form->Worker(), &FormWorker::ended);
        child<QPushButton>("BtEntrar")->click();
        ASSERT_TRUE(ended.wait(8000));
        RegistraTelasInventario();
        server.clearRequests();
    }

    TFrmInventario1* tela() { return TFrmInventario1::Atual(); }
    bool ocioso()
    {
        TFrmInventario1* t = tela();
        return !t || (!t->Worker().running() && !t->findChild<QTimer*>("TimerCodBarras")->isActive() &&
                      !t->findChild<QTimer*>("TimerEnviaCTG")->isActive());
    }
    bool espera() { return waitUntil([this] { return ocioso(); }); }

    bool abre()
    {
        QSignalSpy ended(&form->Worker(), &FormWorker::ended);
        return tap(child("BtMenuInventario")) && ended.wait(8000) && waitUntil([this] { return tela() != nullptr; }) &&
               espera();
    }

    template <class W = QWidget>
    W* child(const char* name)
    {
        // The screen's controls first: the main form has controls of the same names (BtMenu).
        if (W* w = tela() ? tela()->findChild<W*>(QString::fromLatin1(name)) : nullptr)
            return w;
        return form->findChild<W*>(QString::fromLatin1(name));
    }
    inventario::TListaInventario* lista(const char* n) { return child<inventario::TListaInventario>(n); }
    std::vector<QString> linhas(const char* n)
    {
        std::vector<QString> out;
        auto* l = lista(n);
        for (int r = 0; r < l->model()->rowCount(); ++r)
            out.push_back(l->model()->index(r, 0).data(Qt::AccessibleTextRole).toString());
        return out;
    }
    bool tocaLinha(const char* n, int row)
    {
        auto* l = lista(n);
        const QRect r = l->visualRect(l->model()->index(row, 0));
        const QPoint p = l->viewport()->mapTo(form.get(), r.center());
        if (!waitUntil([&] { return form->childAt(p) == l->viewport(); }, 3000))
            return false;
        tapAt(form.get(), p);
        return espera();
    }
    bool toca(const char* name)
    {
        QWidget* w = child(name);
        if (w && !waitUntil([w] { return reachable(w); }, 3000)) {
            QWidget* hit = form->childAt(centreInWindow(w));
            ADD_FAILURE() << name << " covered by " << (hit ? hit->objectName().toStdString() + "/" + hit->metaObject()->className() : "nothing")
                          << " visible=" << w->isVisible();
            return false;
        }
        return w && tap(w) && espera();
    }
    bool tocaOpcao(const QString& texto)
    {
        QWidget* found = nullptr;
        waitUntil([&] {
            for (auto* l : form->findChildren<QLabel*>(QStringLiteral("lblItemTexto")))
                if (l->text() == texto && l->isVisible() && reachable(l->parentWidget()))
                    found = l->parentWidget();
            return found != nullptr;
        }, 3000);
        return found && tap(found) && espera();
    }
    // Scans a text into EdCodBarras as a scanner does (the text, then Enter).
    void bipa(const QString& texto)
    {
        auto* ed = child<QLineEdit>("EdCodBarras");
        ed->setText(texto);
        emit ed->returnPressed();
        espera();
    }
    QString toast()
    {
        QWidget* t = TLoading::current();
        auto* label = t ? t->findChild<QLabel*>("ToastLabel") : nullptr;
        return label ? label->text() : QString();
    }
    QString takeMessage()
    {
        auto boxes = form->findChildren<QMessageBox*>("PlainMessage");
        QString text = boxes.isEmpty() ? QString() : boxes.last()->text();
        qDeleteAll(boxes);
        return text;
    }
    QString camada() { return child<QStackedWidget>("CamadasProdutos")->currentWidget()->objectName(); }
    // Opened on the one count of the server.
    void naContagem()
    {
        start();
        ASSERT_TRUE(abre());
        ASSERT_EQ(linhas("lvCTEDisponivel").size(), 1u);
        ASSERT_TRUE(tocaLinha("lvCTEDisponivel", 0));
        ASSERT_EQ(child<QStackedWidget>("tbcInventario")->currentWidget()->objectName(), "tbProdutos");
        server.clearRequests();
    }
};

}  // namespace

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
    EXPECT_EQ(t.linhas("lvCTEIteSint").at(0).toStdString(), "PENDENTE\n10-FEIJÃO CARIOCA\n24\nUNIDADE\nRUA A\nUltimo Bipado");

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
    EXPECT_EQ(t.takeMessage().toStdString(), "Itens não enviados (continuam pendentes):\nProduto 10: PRODUTO BLOQUEADO");
    EXPECT_EQ(t.server.requests("INVENTARIO").size(), 1u);
    EXPECT_TRUE(t.linhas("lvCTEIteSint").at(0).startsWith("PENDENTE"));
    // Finishing is refused while the line is pending, and nothing is posted.
    ASSERT_TRUE(t.toca("BtMenu"));
    ASSERT_TRUE(t.tocaOpcao("Finalizar Contagem"));
    EXPECT_EQ(t.takeMessage(), "Não foi possível finalizar a contagem");
    EXPECT_TRUE(t.server.requests("CTEOPE").empty());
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
