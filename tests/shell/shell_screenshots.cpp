// Renders the main form's pages offscreen into PNG files for review:
//   shell_screenshots <folder>
// configuration (first tab and the connection text), login, menu, the internal-movement sub-menu and
// the update offer; and the toolkit's components (toasts, boxes, the action sheet, the wait overlay, the
// calendar) drawn over the program's own window and style sheet, as the operator sees them, and the row
// icons. The on-screen keyboard shows over the pages that open it.
#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

#include <cstdio>

#include "core/db/LocalSchema.h"
#include "core/server/TConnWS.h"
#include "core/db/TDMConn.h"
#include "shell/TFPrincipal.h"
#include "support/Screenshots.h"
#include "support/Touch.h"
#include "support/TempFolder.h"
#include "shell/ContextoTela.h"
#include "toolkit/ActionSheet.h"
#include "toolkit/Aguarde.h"
#include "toolkit/CampoData.h"
#include "toolkit/Funcoes.h"
#include "toolkit/Imagens.h"
#include "toolkit/KelmUtils.h"
#include "toolkit/Widgets.h"
#include "toolkit/KelmShowMessage.h"
#include "toolkit/Notificacao.h"
#include "shell/FormWorker.h"


namespace {

using testsupport::settle;

// The toolkit's components over the menu page of the program's window.
void componentes(TFPrincipal& form, const QString& folder)
{
    TContextoTela& contexto = form.Contexto();
    contexto.ToastSucesso(QStringLiteral("Registrado com sucesso"));
    testsupport::holdToast(&form);
    testsupport::saveScreenshot(&form, folder, "componente_aviso_verde");
    contexto.ToastFalha(
        QStringLiteral("Não foi possível registrar o pallet 120045: o endereço de destino informado não "
                       "pertence ao depósito da ordem de carga em conferência."));
    testsupport::holdToast(&form);
    testsupport::saveScreenshot(&form, folder, "componente_aviso_vermelho_longo");
    if (QWidget* aviso = TLoading::current())
        aviso->hide();

    TKelmShowMessage& pergunta = contexto.NovaMensagem();
    pergunta.KelmShowmsg(&form, QStringLiteral(" FINALIZAÇÃO "), QStringLiteral("Deseja finalizar a Conferência?"),
                         {mbNo, mbYes}, {QStringLiteral("Não"), QStringLiteral("Sim")}, {nullptr, [] {}});
    settle(300);
    testsupport::saveScreenshot(&form, folder, "componente_caixa_pergunta");
    contexto.ToastSucesso(QStringLiteral("Etiquetas confirmadas"));
    testsupport::holdToast(&form);
    testsupport::saveScreenshot(&form, folder, "componente_caixa_com_aviso");
    if (QWidget* aviso = TLoading::current())
        aviso->hide();
    contexto.FechaMensagem();
    TKelmShowMessage& aviso = contexto.NovaMensagem();
    aviso.KelmShowmsg(&form, QStringLiteral("VALIDAÇÃO"),
                      QStringLiteral("Endereço não encontrado para o pallet informado."), {mbCancel},
                      {QStringLiteral("FECHAR")}, {nullptr});
    settle(300);
    testsupport::saveScreenshot(&form, folder, "componente_caixa_aviso");
    contexto.FechaMensagem();
    settle(100);

    {
        TActionSheet menu(&form);
        menu.AddItem(
            QStringLiteral("Alterar quantidade"), [](QObject*) {}, kCorOpcao, 17);
        menu.AddItem(
            QStringLiteral("Registrar ocorrência"), [](QObject*) {}, kCorOpcao, 17);
        menu.AddItem(
            QStringLiteral("Excluir item"), [](QObject*) {}, kCorOpcaoDestrutiva, 17);
        menu.ShowMenu();
        settle(600);
        testsupport::saveScreenshot(&form, folder, "componente_menu_opcoes");
    }
    settle(100);
    {
        TAguarde aguarde;
        aguarde.Show(&form, QStringLiteral("Aguarde..."));
        settle(300);
        testsupport::saveScreenshot(&form, folder, "componente_aguarde");
        aguarde.Hide();
    }
    settle(100);
    {
        // The calendar of a validity field, as its arrow opens it: over the whole window, the page dimmed;
        // the field holds today's date, the day the calendar marks.
        toolkit::TCampoData campo(&form);
        campo.setDate(QDate::currentDate());
        campo.setGeometry(20, 300, 300, 44);
        campo.show();
        settle(100);
        QTest::mouseClick(&campo, Qt::LeftButton, {},
                          QPoint(campo.width() - toolkit::TCampoData::kSeta / 2, campo.height() / 2));
        settle(300);
        testsupport::saveScreenshot(campo.calendarWidget()->window(), folder, "componente_calendario");
        campo.calendarWidget()->window()->close();
    }
}

// The row icons and a pallet's QR code, on a white sheet of the window's size.
void icones(const QString& folder)
{
    QWidget folha;
    folha.setObjectName(QStringLiteral("FolhaIcones"));
    folha.resize(480, 800);
    folha.setAutoFillBackground(true);
    QPalette pal = folha.palette();
    pal.setColor(QPalette::Window, Qt::white);
    folha.setPalette(pal);
    auto* grade = new QGridLayout(&folha);
    grade->setContentsMargins(20, 20, 20, 20);
    grade->setSpacing(24);
    int celula = 0;
    auto poe = [&](const QPixmap& p) {
        auto* l = new QLabel(&folha);
        l->setPixmap(p);
        grade->addWidget(l, celula / 4, celula % 4);
        ++celula;
    };
    poe(ImgRaio());
    poe(ImgMaisOpcoes());
    poe(ImgAlerta());
    poe(toolkit::tinted(IconeOK(), 0xFF383838));
    poe(toolkit::tinted(IconeApagar(), 0xFF383838));
    poe(IconeEspaco());
    auto* qr = new QLabel(&folha);
    qr->setFixedSize(116, 116);
    GeraQRCode(qr, "{\"PALLET\":\"120045\",\"CODPROD\":\"1001\"}");
    grade->addWidget(qr, celula / 4, celula % 4, 1, 2);
    grade->setRowStretch(celula / 4 + 1, 1);
    folha.show();
    settle(100);
    testsupport::saveScreenshot(&folha, folder, "componente_icones");
}

// A finger on the widget's centre.
void tapCentre(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center()); }

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The program's own start: its name and look before the first widget.
    ColetorApplication app(argc, argv);
    const QString folder = testsupport::screenshotFolder(argc, argv);

    testsupport::TestDatabase database;
    TDMConn& db = *database.db;
    TFPrincipal form(db, [] { return std::make_unique<TConnWS>(); });
    form.resize(480, 800);
    QSignalSpy started(&form, &TFPrincipal::inicioConcluido);
    form.show();
    started.wait(10000);
    settle(4500);  // the toast has gone
    testsupport::saveScreenshot(&form, folder, "principal_config");
    form.findChild<QPushButton*>("BtConfigTextConn")->click();
    form.findChild<QPlainTextEdit*>("MemConfigCon")
        ->setPlainText(R"({"IPSERVER1":"10.0.0.5","PORTA1":"8080","IPSERVER2":"","PORTA2":"","TOKEN":"..."})");
    settle(300);
    testsupport::saveScreenshot(&form, folder, "principal_config_texto");
    // The manual tab with the letter keyboard open on the primary server.
    form.findChild<QStackedWidget*>("TbCConfig")->setCurrentWidget(form.findChild<QWidget*>("TabItemConfigManual"));
    settle(100);
    tapCentre(form.findChild<QWidget*>("EdIpServer1Config"));
    settle(300);
    testsupport::saveScreenshot(&form, folder, "principal_config_manual_teclado");

    auto* pages = form.findChild<QStackedWidget*>("TbCPrincipal");
    form.Contexto().DefineNomeColetor("COLETOR 07");
    pages->setCurrentWidget(form.findChild<QWidget*>("TbLogin"));
    form.findChild<QLabel*>("LbNomeColetor")->setText("COLETOR 07");
    testsupport::digita(form.findChild<QLineEdit*>("EdLogin"), "MARIA");
    testsupport::digita(form.findChild<QLineEdit*>("EdSenha"), "1234");
    form.findChild<QLineEdit*>("EdSenha")->setFocus();
    settle(300);
    testsupport::saveScreenshot(&form, folder, "principal_login");
    tapCentre(form.findChild<QWidget*>("EdSenha"));
    settle(300);
    testsupport::saveScreenshot(&form, folder, "principal_login_teclado");
    FecharTeclado(form.teclado);

    pages->setCurrentWidget(form.findChild<QWidget*>("TbMenu"));
    form.findChild<QLabel*>("LbOperador1")->setText("MARIA");
    settle(1800);
    testsupport::saveScreenshot(&form, folder, "principal_menu");
    form.findChild<QPushButton*>("BtMovInterna")->click();
    settle(600);
    testsupport::saveScreenshot(&form, folder, "principal_menu_movinterna");
    form.findChild<QPushButton*>("x")->click();
    form.findChild<QPushButton*>("BtMenu")->click();
    settle(300);
    testsupport::saveScreenshot(&form, folder, "principal_menu_lateral");
    form.findChild<QPushButton*>("BtMenu")->click();
    settle(300);
    componentes(form, folder);
    icones(folder);
    form.MostrarAtualizacao(10121);
    settle(3000);
    testsupport::saveScreenshot(&form, folder, "principal_atualizacao");
    return 0;
}
