#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

#include "core/db/LocalSchema.h"
#include "core/session/LoginValues.h"
#include "core/session/PasswordHash.h"
#include "core/session/RealizaLogin.h"
#include "core/db/TDMConn.h"
#include "shell/TFPrincipal.h"
#include "support/ServerFixture.h"
#include "support/Wait.h"
#include "toolkit/Notificacao.h"

using namespace testsupport;

namespace {

// The main form on a temporary database, with a scripted application server.
struct Shell {
    TestDatabase database{false};
    TempFolder settingsFolder;
    ScriptedServer server{"ADMIN", testPassword()};
    AppSettings settings = serverSettings(settingsFolder, testPassword());
    std::unique_ptr<TFPrincipal> form;

    TDMConn& db() { return *database.db; }

    Shell()
    {
        server.onGet("TESTECONECTION", ScriptedReply::rows());
        server.onGet("RegistraDevice", ScriptedReply::rows({{{"STATUS", "OK"}, {"DESCCOL", "COLETOR 07"}}}));
        server.onGet("USUARIO", ScriptedReply::rows({{{"CODOPERADOR", 12}, {"CODUSU", 12}, {"CODGRUPO", 1},
                                                      {"NOMEUSU", "MARIA"}, {"SENHA", "0042"}, {"ATIVO", "S"},
                                                      {"CODEMPPREFERENCIAL", 3}, {"CODLOCALPADRAO", 101}},
                                                     {{"CODOPERADOR", 13}, {"CODUSU", 13}, {"CODGRUPO", 1},
                                                      {"NOMEUSU", "JOSE"}, {"SENHA", "77"}, {"ATIVO", "N"},
                                                      {"CODEMPPREFERENCIAL", 1}, {"CODLOCALPADRAO", 1}}}));
        server.onGet("PARAMETERS", ScriptedReply::rows());
        server.onGet("CFGTEL", ScriptedReply::rows());
        server.onGet("VERSAO", ScriptedReply::rows({{{"VERSAOCOLETOR", 10120}}}));
        server.onGet("EMPRESAS", ScriptedReply::rows({{{"CODEMP", 3}, {"NOMEFANTASIA", "MATRIZ"}, {"LOGO", ""}}}));
        GNomeColetor.clear();
        GCodOperador = 0;
    }

    void enrol()
    {
        CertificaBanco(db());
        writeServerConfig(db(), server.host(), server.portText(), "", "0", "0A-0B-0C-0D-0E-0F", "TOK");
        db().execute("UPDATE CSERVER SET VALIDADO = 'S', USUARIO = 'COLETOR 07'");
    }

    void start()
    {
        form = std::make_unique<TFPrincipal>(db(), [this] { return std::make_unique<TConnWS>(settings, shortTimeouts()); });
        QSignalSpy started(form.get(), &TFPrincipal::inicioConcluido);
        form->show();
        ASSERT_TRUE(started.wait(8000));
        server.clearRequests();
    }

    template <class W = QWidget>
    W* child(const char* name)
    {
        auto* w = form->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    QString page() { return child<QStackedWidget>("TbCPrincipal")->currentWidget()->objectName(); }

    void clickAndWaitWorker(const char* button)
    {
        QSignalSpy ended(&form->Worker(), &FormWorker::ended);
        child<QPushButton>(button)->click();
        ASSERT_TRUE(ended.wait(8000)) << button;
    }

    void login(const QString& user, const QString& password)
    {
        child<QLineEdit>("EdLogin")->setText(user);
        child<QLineEdit>("EdSenha")->setText(password);
        clickAndWaitWorker("BtEntrar");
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

    std::vector<std::string> methods()
    {
        std::vector<std::string> names;
        for (const auto& r : server.requests())
            names.push_back(r.serverMethod);
        return names;
    }
};

}  // namespace

TEST(TFPrincipal, FirstStartShowsTheConfigurationWithoutBackButton)
{
    Shell shell;
    shell.start();
    EXPECT_EQ(shell.page(), "TbConfig");
    EXPECT_EQ(shell.child<QStackedWidget>("TbCConfig")->currentWidget()->objectName(), "TabItemConfigQrCode");
    EXPECT_FALSE(shell.child("BtVoltarConfig")->isVisible());
    EXPECT_EQ(shell.toast(), "Tabelas atualizadas");
    EXPECT_EQ(shell.child<QLabel>("lbVersao")->text(), "1.01.20");
    EXPECT_TRUE(shell.db().tableExists("TBCFTEL")) << "the upkeep ran";
    EXPECT_FALSE(shell.child("rect_update")->isVisible());
}

TEST(TFPrincipal, PastingAConnectionTextEnrolsTheDevice)
{
    Shell shell;
    shell.start();
    shell.child<QPushButton>("BtConfigTextConn")->click();
    EXPECT_EQ(shell.child<QStackedWidget>("TbCConfig")->currentWidget()->objectName(), "TabItemConfigJson");
    shell.child<QPlainTextEdit>("MemConfigCon")
        ->setPlainText(QString::fromStdString(R"({"IPSERVER1":"127.0.0.1","PORTA1":)" + shell.server.portText() +
                                              R"(,"TOKEN":"TOK-9"})"));
    shell.clickAndWaitWorker("BtSalvaConfigServerToken");

    EXPECT_EQ(shell.takeMessage(), "");
    EXPECT_EQ(shell.methods(), (std::vector<std::string>{"TESTECONECTION", "RegistraDevice"}));
    const auto registra = shell.server.requests("RegistraDevice").at(0);
    SqlQuery q(shell.db(), "SELECT * FROM CSERVER");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(registra.target, "/Kelm/rest/TSMCOLETORKELM/RegistraDevice/TOK-9/" + q.asString("DEVICE"));
    EXPECT_EQ(q.asString("SERVER1"), "127.0.0.1");
    EXPECT_EQ(q.asString("PORT1"), shell.server.portText());
    EXPECT_EQ(q.asString("PORT2"), "0");
    EXPECT_EQ(q.asString("VALIDADO"), "S");
    EXPECT_EQ(q.asString("USUARIO"), "COLETOR 07");
    EXPECT_EQ(shell.page(), "TbLogin");
    EXPECT_EQ(shell.toast(), "Registrado com sucesso");
    EXPECT_EQ(shell.child<QLabel>("LbNomeColetor")->text(), "COLETOR 07");
    EXPECT_FALSE(shell.child("BtVoltarConfig")->isHidden());

    // The keyboard opened on the connection text went with its page: Enter in the user field works.
    QTest::qWait(50);
    EXPECT_EQ(shell.form->teclado, nullptr);
    auto* strip = shell.form->findChild<QWidget*>("LayFundoH");
    EXPECT_TRUE(!strip || !strip->isVisible());
    shell.child<QLineEdit>("EdLogin")->setFocus();
    QTest::keyClick(shell.child<QLineEdit>("EdLogin"), Qt::Key_Return);
    EXPECT_TRUE(shell.child<QLineEdit>("EdSenha")->hasFocus());
}

TEST(TFPrincipal, ConfigurationMistakesAreShownAndNothingIsSent)
{
    Shell shell;
    shell.start();
    shell.child<QPushButton>("BtConfigTextConn")->click();
    struct Case {
        QString text;
        QString message;
    };
    const Case cases[] = {
        {"  ", "configuração não informada"},
        {"{sem json", "Configuração informada inválida"},
        {R"({"IPSERVER1":"a","PORTA1":"80a","TOKEN":"t"})", "Parametros de Conexão Não Informado(PORTA PRINCIPAL)"},
    };
    for (const auto& c : cases) {
        shell.child<QPlainTextEdit>("MemConfigCon")->setPlainText(c.text);
        shell.child<QPushButton>("BtSalvaConfigServerToken")->click();
        EXPECT_EQ(shell.takeMessage(), c.message);
    }
    EXPECT_TRUE(shell.server.requests().empty());
    EXPECT_EQ(shell.db().rowCount("CSERVER"), 0);

    // The token of the manual page is never shown.
    EXPECT_EQ(shell.child<QLineEdit>("EdTokenServerConfig")->echoMode(), QLineEdit::Password);
}

TEST(TFPrincipal, RefusedEnrolmentMarksTheDeviceAndShowsTheServersText)
{
    Shell shell;
    shell.server.onGet("RegistraDevice", ScriptedReply::json({{{"STATUS", "TOKEN INVÁLIDO"}, {"CODSTATUS", "0"}}}));
    shell.start();
    shell.child<QPushButton>("BtConfigManual")->click();
    EXPECT_EQ(shell.takeMessage(), "Dados de configuração não encontrado.");
    shell.child<QLineEdit>("EdIpServer1Config")->setText("127.0.0.1");
    shell.child<QLineEdit>("EdPortaServer1Config")->setText(QString::fromStdString(shell.server.portText()));
    shell.child<QLineEdit>("EdTokenServerConfig")->setText("TOK");
    shell.clickAndWaitWorker("BtSalvaConfigServerManual");
    EXPECT_EQ(shell.takeMessage(), "TOKEN INVÁLIDO");
    SqlQuery q(shell.db(), "SELECT VALIDADO FROM CSERVER");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.asString(0), "N");
    EXPECT_EQ(shell.page(), "TbConfig");
}

TEST(TFPrincipal, LoginDownloadsInOrderAndOpensTheMenu)
{
    Shell shell;
    shell.enrol();
    shell.db().execute("INSERT INTO TB_ULTIMOLOGIN (NOME) VALUES ('MARIA')");
    shell.start();
    EXPECT_EQ(shell.page(), "TbLogin");
    EXPECT_EQ(shell.child<QLineEdit>("EdLogin")->text(), "MARIA");
    EXPECT_EQ(shell.child<QLabel>("LbNomeColetor")->text(), "COLETOR 07");

    shell.login(" maria ", "0042");
    EXPECT_EQ(shell.takeMessage(), "");
    EXPECT_EQ(shell.methods(), (std::vector<std::string>{"TESTECONECTION", "USUARIO", "PARAMETERS", "CFGTEL",
                                                         "VERSAO", "EMPRESAS"}));
    EXPECT_EQ(shell.server.requests("USUARIO").at(0).target,
              "/Kelm/rest/TSMCOLETORKELM/USUARIO/MARIA/0042/0A-0B-0C-0D-0E-0F/TOK");
    EXPECT_EQ(shell.server.requests("EMPRESAS").at(0).target, "/Kelm/rest/TSMCOLETORKELM/EMPRESAS/0")
        << "the operator code held before this login's check";
    EXPECT_EQ(shell.page(), "TbMenu");
    EXPECT_EQ(shell.child<QLabel>("LbOperador1")->text(), "MARIA");
    EXPECT_EQ(GCodOperador, 12);
    EXPECT_EQ(GCodLocalPadrao, 101);
    EXPECT_EQ(TRealizaLogin::CarregarUltimoLogin(shell.db()), "MARIA");
    EXPECT_FALSE(shell.child("rect_update")->isVisible());
}

// A SENHA of digits is also taken as the number without its leading zeros, as the devices took it.
TEST(TFPrincipal, ADigitPasswordAlsoLogsInWithoutItsLeadingZeros)
{
    Shell shell;
    shell.enrol();
    shell.start();
    shell.login("MARIA", "42");
    EXPECT_EQ(shell.takeMessage(), "");
    EXPECT_EQ(shell.page(), "TbMenu");
    EXPECT_EQ(shell.child<QLabel>("LbOperador1")->text(), "MARIA");
}

TEST(TFPrincipal, FailedLoginsStayOnTheLoginPage)
{
    Shell shell;
    shell.enrol();
    shell.start();

    shell.child<QPushButton>("BtEntrar")->click();
    EXPECT_EQ(shell.toast(), "Informe o usuário");
    shell.child<QLineEdit>("EdLogin")->setText("MARIA");
    shell.child<QPushButton>("BtEntrar")->click();
    EXPECT_EQ(shell.toast(), "Informe a senha");
    EXPECT_TRUE(shell.server.requests().empty());

    shell.login("MARIA", "042");
    EXPECT_EQ(shell.toast(), "Usuário/Senha Inválido!")
        << "\"0042\" takes itself or \"42\", the number without its leading zeros; nothing in between";
    EXPECT_EQ(shell.db().rowCount("TBLOGIN"), 2) << "the users were refreshed all the same";
    shell.login("JOSE", "77");
    EXPECT_EQ(shell.toast(), "Usuário/Senha Inválido!") << "an inactive user";
    EXPECT_EQ(shell.page(), "TbLogin");

    shell.db().execute("UPDATE CSERVER SET VALIDADO = 'N'");
    shell.login("MARIA", "0042");
    EXPECT_EQ(shell.takeMessage(), "Dispositivo Não Validado!");
    EXPECT_EQ(shell.page(), "TbLogin");

    // A server that is gone.
    shell.db().execute("UPDATE CSERVER SET SERVER1 = '127.0.0.1', PORT1 = '1'");
    shell.login("MARIA", "0042");
    EXPECT_EQ(shell.takeMessage(), "Não foi possível realizar conexão");
    EXPECT_EQ(shell.page(), "TbLogin");
    EXPECT_FALSE(shell.form->findChild<QWidget*>("PAGUARDEREC")) << "the overlay is gone";
}

TEST(TFPrincipal, AnnouncedVersionShowsTheOfferOverTheMenu)
{
    Shell shell;
    shell.server.onGet("VERSAO", ScriptedReply::rows({{{"VERSAOCOLETOR", 10121}}}));
    shell.enrol();
    shell.start();
    shell.login("MARIA", "0042");

    EXPECT_TRUE(shell.server.requests("EMPRESAS").empty());
    EXPECT_EQ(shell.page(), "TbMenu");
    EXPECT_TRUE(shell.child("rect_update")->isVisible());
    EXPECT_TRUE(shell.child<QLabel>("LbURLVERSAO")->text().endsWith("/versoes/Vandrel/1.01.21/ColetorKelm.zip"));
    EXPECT_EQ(shell.form->GVersaoDisponivel, 10121);

    bool opened = false;
    TMenuScreens::Register(MenuEntry::DownloadAtualizacao, [&](TFPrincipal&) { opened = true; });
    shell.child<QPushButton>("btn_update")->click();
    EXPECT_TRUE(opened);
    TMenuScreens::Clear();
}

TEST(TFPrincipal, MenuTilesTestTheServerThenOpenTheirScreen)
{
    Shell shell;
    shell.enrol();
    shell.start();
    shell.login("MARIA", "0042");
    ASSERT_EQ(shell.page(), "TbMenu");

    std::vector<MenuEntry> opened;
    for (auto e : {MenuEntry::Recebimento, MenuEntry::Inventario, MenuEntry::TransfereLocal})
        TMenuScreens::Register(e, [&opened, e](TFPrincipal&) { opened.push_back(e); });

    const TConnWS* before = &shell.form->FConnWS();
    shell.server.clearRequests();
    shell.clickAndWaitWorker("BtMenuRecebimento");
    EXPECT_EQ(shell.methods(), (std::vector<std::string>{"TESTECONECTION", "VERSAO"}));
    EXPECT_NE(&shell.form->FConnWS(), before) << "a fresh shared client";

    before = &shell.form->FConnWS();
    shell.clickAndWaitWorker("BtMenuInventario");
    EXPECT_EQ(&shell.form->FConnWS(), before) << "inventory keeps the shared client";

    shell.server.clearRequests();
    shell.child<QPushButton>("BtMovInterna")->click();
    ASSERT_TRUE(waitUntil([&] { return shell.child("LayMenuMovInterna")->isVisible(); }));
    shell.child<QPushButton>("BtTransfLocal")->click();
    EXPECT_TRUE(shell.server.requests().empty()) << "transfers open without a server check";
    EXPECT_FALSE(shell.child("LayMenuMovInterna")->isVisible());
    EXPECT_EQ(opened, (std::vector<MenuEntry>{MenuEntry::Recebimento, MenuEntry::Inventario, MenuEntry::TransfereLocal}));

    // A server that does not answer: the text, and no screen.
    shell.db().execute("UPDATE CSERVER SET SERVER1 = '127.0.0.1', PORT1 = '1', HOSTATUAL = NULL");
    shell.clickAndWaitWorker("BtMenuRecebimento");
    EXPECT_EQ(shell.takeMessage(), "Não foi possível realizar conexão");
    EXPECT_EQ(opened.size(), 3u);
    TMenuScreens::Clear();
}

TEST(TFPrincipal, ADoubleTapOrASecondEnterStartsOneWorker)
{
    Shell shell;
    shell.enrol();
    shell.start();

    // Two Enters in the password field before the overlay takes the focus: one login.
    shell.child<QLineEdit>("EdLogin")->setText("MARIA");
    shell.child<QLineEdit>("EdSenha")->setText("0042");
    {
        QSignalSpy ended(&shell.form->Worker(), &FormWorker::ended);
        QTest::keyClick(shell.child<QLineEdit>("EdSenha"), Qt::Key_Return);
        QTest::keyClick(shell.child<QLineEdit>("EdSenha"), Qt::Key_Return);
        ASSERT_TRUE(ended.wait(8000));
        QTest::qWait(300);
        EXPECT_EQ(ended.count(), 1);
    }
    EXPECT_EQ(shell.methods(), (std::vector<std::string>{"TESTECONECTION", "USUARIO", "PARAMETERS", "CFGTEL",
                                                         "VERSAO", "EMPRESAS"}));
    ASSERT_EQ(shell.page(), "TbMenu");

    // A double tap on a tile: one worker on the shared client, one screen.
    int opened = 0;
    TMenuScreens::Register(MenuEntry::Recebimento, [&](TFPrincipal&) { ++opened; });
    shell.server.clearRequests();
    {
        QSignalSpy ended(&shell.form->Worker(), &FormWorker::ended);
        shell.child<QPushButton>("BtMenuRecebimento")->click();
        shell.child<QPushButton>("BtMenuRecebimento")->click();
        ASSERT_TRUE(ended.wait(8000));
        QTest::qWait(300);
        EXPECT_EQ(ended.count(), 1);
    }
    EXPECT_EQ(shell.methods(), (std::vector<std::string>{"TESTECONECTION", "VERSAO"}));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(shell.takeMessage(), "");

    // Once it has ended the tile works again.
    shell.clickAndWaitWorker("BtMenuRecebimento");
    EXPECT_EQ(opened, 2);
    TMenuScreens::Clear();
}

TEST(TFPrincipal, ClosingTheWindowDuringAWorkerWaitsForIt)
{
    Shell shell;
    shell.server.onGet("USUARIO", ScriptedReply::rows().after(std::chrono::milliseconds(600)));
    shell.enrol();
    shell.start();
    shell.child<QLineEdit>("EdLogin")->setText("MARIA");
    shell.child<QLineEdit>("EdSenha")->setText("0042");
    QSignalSpy ended(&shell.form->Worker(), &FormWorker::ended);
    shell.child<QPushButton>("BtEntrar")->click();
    EXPECT_FALSE(shell.form->close()) << "the login is still running on the shared client";
    EXPECT_TRUE(shell.form->isVisible());
    ASSERT_TRUE(ended.wait(8000));
    EXPECT_TRUE(waitUntil([&] { return !shell.form->isVisible(); }));
    EXPECT_EQ(shell.methods().back(), "EMPRESAS") << "the worker ran to its end";
}

TEST(TFPrincipal, LeavingAsksFirst)
{
    Shell shell;
    shell.enrol();
    shell.start();
    shell.form->findChild<QWidget*>("MvMenuPrincipal")->show();
    QMetaObject::invokeMethod(shell.form.get(), [&] {}, Qt::DirectConnection);
    auto* lista = shell.form->findChild<QListWidget*>("MvMenuPrincipalLista");
    ASSERT_NE(lista, nullptr);
    emit lista->itemClicked(lista->item(2));
    auto* box = shell.form->findChild<QMessageBox*>("ConfirmaSair");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "Deseja sair do Aplicativo?");
    box->button(QMessageBox::Yes)->click();
    EXPECT_TRUE(waitUntil([&] { return !shell.form->isVisible(); }));
}

TEST(TFPrincipal, ContentColumnAndUpdateLink)
{
    struct Case {
        int w, h, column;
    };
    for (auto c : {Case{1280, 800, 640}, Case{800, 1280, 800}, Case{481, 481, 481}, Case{1001, 600, 500}})
        EXPECT_EQ(LarguraConteudo(c.w, c.h), c.column) << c.w << "x" << c.h;
    EXPECT_EQ(UrlAtualizacao("http://site", 10121), "http://site/versoes/Vandrel/1.01.21/ColetorKelm.zip");
}
