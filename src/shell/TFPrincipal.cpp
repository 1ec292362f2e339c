#include "shell/TFPrincipal.h"

#include "shell/Estilo.h"
#include "shell/Leitor.h"
#include "shell/OfertaAtualizacao.h"
#include "shell/PaginaConfiguracao.h"
#include "shell/PaginaLogin.h"
#include "shell/PaginaMenu.h"
#include "shell/PrincipalUi.h"
#include "shell/Temporizador.h"
#include "toolkit/Som.h"
#include "toolkit/Toque.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

#include "core/session/ConfigServer.h"
#include "core/data/Conversions.h"
#include "core/db/LocalSchema.h"
#include "core/server/MasterData.h"
#include "core/session/PasswordHash.h"
#include "core/session/RealizaLogin.h"
#include "core/session/RegistraDevice.h"
#include "core/session/SequenciaLogin.h"
#include "core/server/TConnWS.h"
#include "core/db/TDMConn.h"
#include "core/db/TextRules.h"
#include "platform/AppError.h"
#include "platform/AppSettings.h"
#include "platform/AppVersion.h"
#include "toolkit/KelmShowMessage.h"
#include "toolkit/KelmUtils.h"
#include "toolkit/Notificacao.h"
#include "toolkit/Funcoes.h"
#include "shell/TelaOperacao.h"
#include "toolkit/Tratador.h"
#include "toolkit/VirtualKeyboard.h"
#include "shell/TelaUi.h"

int LarguraConteudo(int screenWidth, int screenHeight)
{
    return screenHeight >= screenWidth ? screenWidth : screenWidth / 2;
}

namespace {

using telaui::named;
using principalui::q;
using principalui::s;


}  // namespace

// ---------------------------------------------------------------------------------------------------
// Creation

TFPrincipal::TFPrincipal(TDMConn& db, ClientFactory newClient, QWidget* parent)
    : TBasePrincipal(parent), db_(db), newClient_(std::move(newClient))
{
    FormWorker::RetomaTodos();
    setObjectName(QStringLiteral("FPrincipal"));
    setWindowTitle(QStringLiteral("Coletor Kelm"));
    // The program's look is the application's (set here as well, for a form built without main()).
    estilo::Aplica();
    resize(480, 800);

    // Lists scroll under the finger and taps never fall through a closing panel, on every page.
    toolkit::InstalaToque();
    connWS_ = newClient_();
    worker_ = new FormWorker(this);
    worker_->setOverlay([this](const QString& text) { FAguarde.Show(this, text); }, [this] { FAguarde.Hide(); });
    MediaPlayer1 = new TSom(this);
    MediaPlayer1->setObjectName(QStringLiteral("MediaPlayer1"));

    // The content column scrolls when it is shorter than its page (the on-screen keyboard takes the
    // bottom of the form), so that every control stays reachable.
    VertScrollBox1 = named(new QScrollArea(this), "VertScrollBox1");
    VertScrollBox1->setFrameShape(QFrame::NoFrame);
    VertScrollBox1->setWidgetResizable(true);
    VertScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // It scrolls under the finger and to the field typed into; a bar would narrow the page.
    VertScrollBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* conteudo = named(new QWidget, "VertScrollBox1Conteudo");
    auto* column = new QVBoxLayout(conteudo);
    column->setContentsMargins(0, 0, 0, 0);

    TbCPrincipal = named(new QStackedWidget(conteudo), "TbCPrincipal");
    column->addWidget(TbCPrincipal);
    TbConfig = new TPaginaConfiguracao(*this);
    TbLogin = new TPaginaLogin(*this);
    TbMenu = new TPaginaMenu(*this);
    for (QWidget* pagina :
         {static_cast<QWidget*>(TbConfig), static_cast<QWidget*>(TbLogin), static_cast<QWidget*>(TbMenu)}) {
        pagina->setProperty("principal", true);
        TbCPrincipal->addWidget(pagina);
    }
    toolkit::LigaGuardado(TbConfig, &TPaginaConfiguracao::voltar, this, [this] { SetActivePage(TbLogin); });
    toolkit::LigaGuardado(TbLogin, &TPaginaLogin::configurar, this, [this] {
        TbConfig->MostraAba(TPaginaConfiguracao::Aba::LerQrCode);
        SetActivePage(TbConfig);
    });
    rect_update = new TOfertaAtualizacao(*this);
    BuildImageLibrary();
    contexto_ = std::make_unique<TContextoTela>(*this, db_, newClient_, MediaPlayer1, LayBibliotecaImages);
    leitor_ = new TLeitor(
        *contexto_, [this] { return TelaAtiva(); },
        [this] { return TbCPrincipal->currentWidget() == TbConfig ? TbConfig->DestinoDaLeitura() : TDestinoLeitura{}; },
        this);
    contexto_->DefineLeituraAberta([this] { return leitor_ && leitor_->Aguardando(); });
    contexto_->DefineTelas(
        TbCPrincipal, [this](QWidget* tela) { MostrarTela(static_cast<TTelaOperacao*>(tela)); },
        [this](QWidget* tela) { FecharTela(static_cast<TTelaOperacao*>(tela)); });
    VertScrollBox1->setWidget(conteudo);
    toolkit::LigaGuardado(TbCPrincipal, &QStackedWidget::currentChanged, this, [this] { TbCPrincipalChange(); });
    TimerPreparaTelas = telaui::timerUnico(this, "TimerPreparaTelas", 0, [this] { PreparaTelas(); });

    GVersaoAPP = platform::versionNumber(platform::ownFileVersion());
    SetActivePage(TbLogin);
    vkeyboard::setAutoShow(false);
}

TFPrincipal::~TFPrincipal()
{
    delete leitor_;
    leitor_ = nullptr;
    // A worker still running uses the shared client and the overlay: it ends before they go.
    delete worker_;
    worker_ = nullptr;
    FecharTeclado(teclado);
    // The content column holds the pages and the operation screens, which reach this form's members: the
    // pages its keyboard, the screens and their workers its screen context. It goes now, while they are
    // there. Left to ~QWidget it would outlive them: the window's deactivation would still take the focus
    // from a page's field (whose filter closes the keyboard), and a screen's worker, waited for as its
    // screen goes, would still make its client through the context.
    delete VertScrollBox1;
    VertScrollBox1 = nullptr;
    TbCPrincipal = nullptr;
    TbConfig = nullptr;
    TbLogin = nullptr;
    TbMenu = nullptr;
    FormWorker::RetomaTodos();
}

std::unique_ptr<TConnWS> TFPrincipal::NovoCliente() const { return contexto_->NovoCliente(); }

void TFPrincipal::NovoFConnWS()
{
    auto fresh = newClient_();
    RunOnMainThread([&] { connWS_ = std::move(fresh); });
}

void TFPrincipal::ToastSucesso(const QString& text, unsigned color) { contexto_->ToastSucesso(text, color); }

void TFPrincipal::ToastFalha(const QString& text) { contexto_->ToastFalha(text); }

void TFPrincipal::SetActivePage(QWidget* page)
{
    // The on-screen keyboard belongs to a field of the page left: it must not stay over the next one.
    if (TbCPrincipal->currentWidget() != page)
        FecharTeclado(teclado);
    TbCPrincipal->setCurrentWidget(page);
    // Only the page shown gives the column its minimum size: a hidden page (the menu's tile grid, the
    // configuration's fields) must not make an operation screen wider than the column, nor taller than
    // what the on-screen keyboard leaves of it.
    for (int i = 0; i < TbCPrincipal->count(); ++i) {
        QWidget* w = TbCPrincipal->widget(i);
        QSizePolicy policy = w->sizePolicy();
        policy.setHorizontalPolicy(w == page ? QSizePolicy::Preferred : QSizePolicy::Ignored);
        policy.setVerticalPolicy(w == page ? QSizePolicy::Preferred : QSizePolicy::Ignored);
        w->setSizePolicy(policy);
    }
}

void TFPrincipal::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeColumn();
    placeOverlays();
}

bool TFPrincipal::event(QEvent* event)
{
    // The on-screen keyboard reserves the bottom of the form through its contents margins.
    if (event->type() == QEvent::ContentsRectChange)
        placeColumn();
    else if (event->type() == QEvent::Hide && leitor_)
        leitor_->Ativa(false);
    return QWidget::event(event);
}

void TFPrincipal::placeColumn()
{
    // Centred, as wide as the screen in portrait and half of it in landscape; placed by hand, so that the
    // form's own size never gets a minimum from it. (None while the form goes.)
    if (!VertScrollBox1)
        return;
    const QRect area = contentsRect();
    const int w = LarguraConteudo(width(), height());
    VertScrollBox1->setGeometry((width() - w) / 2, area.top(), w, area.height());
}

void TFPrincipal::placeOverlays()
{
    if (rect_update)
        rect_update->setGeometry(rect());
}

// ---------------------------------------------------------------------------------------------------
// Start-up

void TFPrincipal::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    leitor_->Ativa(true);
    if (shown_)
        return;
    shown_ = true;
    FormShow();
}

void TFPrincipal::closeEvent(QCloseEvent* event)
{
    // Closing the window ends the program: what any worker (the form's, a screen's, a lookup's) waits on
    // is broken off rather than waited for, no worker starts any more, and the window goes once the last
    // one has ended.
    const std::vector<FormWorker*> running = FormWorker::Rodando();
    if (!running.empty()) {
        FormWorker::EncerraTodos();
        event->ignore();
        if (!closeWhenIdle_) {
            closeWhenIdle_ = true;
            for (FormWorker* w : running)
                toolkit::LigaGuardado(
                    w, &FormWorker::ended, this,
                    [this] {
                        if (FormWorker::AlgumRodando() || !closeWhenIdle_)
                            return;
                        closeWhenIdle_ = false;
                        close();
                    },
                    Qt::SingleShotConnection);
        }
        return;
    }
    QWidget::closeEvent(event);
}

void TFPrincipal::FormShow()
{
    placeColumn();
    AplicaEstiloForm(this, QStringLiteral("PanelBlue"));
    LayBibliotecaImages->hide();
    rect_update->hide();
    TbMenu->ShowMovInterna(false);
    TbMenu->MostrarMenuLateral(false);
    TbLogin->MostraVersao(q(platform::formatVersionMask(GVersaoAPP)));

    toolkit::ExecutaTratador(this, [this] { MostraAvisosBanco(CertificaBanco(db_)); });

    // The logo grows back to its width; the second upkeep follows.
    QLabel* logo = TbLogin->Logo();
    const int width = std::max(logo->sizeHint().width(), 160);
    auto* anime = new QPropertyAnimation(logo, "maximumWidth", this);
    anime->setObjectName(QStringLiteral("ImgLogoAnime"));
    anime->setDuration(700);
    anime->setStartValue(0);
    anime->setEndValue(width);
    anime->setEasingCurve(QEasingCurve::OutExpo);
    toolkit::LigaGuardado(anime, &QPropertyAnimation::finished, this, [this] { ImgLogoAnimeFinish(); });
    anime->start(QAbstractAnimation::DeleteWhenStopped);
}

void TFPrincipal::ImgLogoAnimeFinish()
{
    auto depois = [this] {
        ToastSucesso(QStringLiteral("Tabelas atualizadas"), 0xFF1A8656);
        std::string nomeColetor;
        const bool validado = TRegistraDevice::VerificaDeviceValidadoLocal(db_, nomeColetor);
        contexto_->DefineNomeColetor(nomeColetor);
        if (validado) {
            SetActivePage(TbLogin);
            TbConfig->MostraVoltar(true);
            TbLogin->MostraColetor(q(nomeColetor));
            TbLogin->Prepara(q(TRealizaLogin::CarregarUltimoLogin(db_)));
        } else {
            SetActivePage(TbConfig);
            TbConfig->MostraAba(TPaginaConfiguracao::Aba::LerQrCode);
            TbConfig->MostraVoltar(false);
        }
        ApplyLogo();
        emit inicioConcluido();
    };
    worker_->start(
        QStringLiteral("Atualizando Tabelas..."),
        [this] {
            auto avisos = CertificaBanco(db_);
            RunOnMainThread([this, avisos] { MostraAvisosBanco(avisos); });
        },
        std::move(depois));
}

void TFPrincipal::MostraAvisosBanco(const std::vector<std::string>& avisos)
{
    // Rows the upkeep had to keep aside are told once; the first upkeep has already moved them.
    if (avisos.empty())
        return;
    QStringList textos;
    for (const auto& aviso : avisos)
        textos << q(aviso);
    MostraMensagemSimples(this, textos.join(QLatin1Char('\n')));
}

void TFPrincipal::ApplyLogo()
{
    SqlQuery q(db_, "SELECT LOGO FROM TBEMP WHERE LOGO IS NOT NULL");
    if (!q.next())
        return;
    const std::string bytes = q.asBlob("LOGO");
    QPixmap logo;
    if (logo.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<uint>(bytes.size())))
        TbLogin->Logo()->setPixmap(logo.scaled(160, 160, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// ---------------------------------------------------------------------------------------------------
// Image library

void TFPrincipal::BuildImageLibrary()
{
    LayBibliotecaImages = named(new QWidget(this), "LayBibliotecaImages");
    static const char* const names[] = {"ImageBibliotecaCircleGreen1_1",
                                        "ImageBibliotecaFavorito",
                                        "ImageBibliotecaLixeira",
                                        "ImageBibliotecaOK",
                                        "ImageBibliotecaSemImagem",
                                        "ImageBibliotecaSetaAcima",
                                        "ImageIndicadoresBlue",
                                        "ImageIndicadoresGreen",
                                        "ImageIndicadoresGreenENVIADO",
                                        "ImageIndicadoresOrangeRed",
                                        "ImageIndicadoresRed",
                                        "imgClose",
                                        "imgOpen",
                                        "ImageBibliotecaSetaAbaixo",
                                        "ImageBibliotecaPedidos",
                                        "ImageBibliotecaCaminhao",
                                        "ImageBibliotecaProdutos",
                                        "ImageBibliotecaAdvertencia",
                                        "ImageBibliotecaLogo1"};
    for (const char* name : names) {
        auto* image = named(new QLabel(LayBibliotecaImages), name);
        image->setPixmap(principalui::libraryImage(QString::fromLatin1(name)));
    }
    LayBibliotecaImages->hide();
}

// ---------------------------------------------------------------------------------------------------
// Configuration and enrolment

void TFPrincipal::CarregarConfigManual() { TbConfig->CarregarConfigManual(); }

void TFPrincipal::MostrarAtualizacao(int versao) { rect_update->Mostrar(versao); }

void TFPrincipal::SalvarConfigServer(const QString& server1, const QString& port1, const QString& server2,
                                     const QString& port2, const QString& token)
{
    const TConfigServer config = TrimConfig({s(server1), s(port1), s(server2), s(port2), s(token)});
    ValidarConfigServer(config);
    GravarConfigServer(db_, config, s(ObtemMacAddress()));

    auto nomeColetor = std::make_shared<std::string>();
    auto depois = [this, nomeColetor] {
        SetActivePage(TbLogin);
        TbConfig->MostraVoltar(true);
        ToastSucesso(QStringLiteral("Registrado com sucesso"));
        contexto_->DefineNomeColetor(*nomeColetor);
        if (!nomeColetor->empty())
            TbLogin->MostraColetor(q(*nomeColetor));
    };
    worker_->start(
        QStringLiteral("Aguarde..."),
        [this, nomeColetor] {
            TConnWS& ws = *connWS_;
            CancelGuard cancel(worker_, [&ws] { ws.Cancel(); });
            ConectaServidor(*connWS_, db_, "Não foi possível conectar no servidor de Aplicação(Register)");
            *nomeColetor = TRegistraDevice::Execute(*connWS_, db_);
        },
        std::move(depois));
}

// ---------------------------------------------------------------------------------------------------
// Login

void TFPrincipal::EntrarApp(const QString& usuario, const QString& senha)
{
    // A second Enter that arrives before the overlay holds the focus must not start a second login.
    if (worker_->running())
        return;
    if (usuario.isEmpty()) {
        ToastFalha(QStringLiteral("Informe o usuário"));
        return;
    }
    if (senha.isEmpty()) {
        ToastFalha(QStringLiteral("Informe a senha"));
        return;
    }
    const std::string user = s(usuario);
    const std::string password = s(senha);
    auto avisos = std::make_shared<std::vector<std::string>>();
    auto depois = [this, user, password, avisos] {
        try {
            TRealizaLogin login(
                db_, [](const std::string& typed, const std::string& stored) { return VerifyPassword(typed, stored); });
            contexto_->DefineOperador(login.Execute(user, password));
            login.GravaUltimoLogin();
        } catch (const std::exception& e) {
            ToastFalha(ExceptionText(std::current_exception()));
            return;
        }
        FecharTeclado(teclado);
        // The operator's name is in the band before the page shows.
        TbMenu->MostraOperador(q(contexto_->Operador().NomeUsuario));
        SetActivePage(TbMenu);
        // The login went on with the parameters or screen switches the device had.
        if (!avisos->empty()) {
            QStringList textos;
            for (const auto& aviso : *avisos)
                textos << q(aviso);
            MostraMensagemSimples(this, textos.join(QLatin1Char('\n')));
        }
    };
    const int operadorAnterior = contexto_->Operador().CodOperador;
    worker_->start(
        QStringLiteral("Aguarde..."),
        [this, user, password, avisos, operadorAnterior] {
            TConnWS& ws = *connWS_;
            CancelGuard cancel(worker_, [&ws] { ws.Cancel(); });
            contexto_->DefineVersaoDisponivel(0);
            const ResultadoLogin r =
                ExecutaSequenciaLogin(db_, ws, user, password, GVersaoAPP, operadorAnterior,
                                      [this](int versao) { contexto_->DefineVersaoDisponivel(versao); });
            *avisos = r.avisos;
            if (r.ofertaAtualizacao) {
                const int disponivel = r.versaoDisponivel;
                RunOnMainThread([this, disponivel] {
                    MostrarAtualizacao(disponivel);
                    FAguarde.Hide();
                });
            }
        },
        std::move(depois));
}

// ---------------------------------------------------------------------------------------------------
// The menu and the screens

void TFPrincipal::TbCPrincipalChange()
{
    if (TbCPrincipal->currentWidget() == TbMenu) {
        // The menu shows whole from its first frame: its tiles are laid out by their grid alone.
        TimerPreparaTelas->start();
    } else if (TbCPrincipal->currentWidget() == TbLogin) {
        // The login page ends the operator's session: what was built ahead in it goes.
        contexto_->DescartaPreparadas();
    }
}

// While the menu shows, the screens slow to build are built ahead for their next opening: one per turn
// of the event loop, so that a tap waits at most for one of them, and none once a screen has opened.
void TFPrincipal::PreparaTelas()
{
    if (TbCPrincipal->currentWidget() != TbMenu)
        return;
    for (const auto& [entrada, prepara] : TMenuScreens::Preparers()) {
        if (contexto_->TelaDaEntrada(entrada) || contexto_->TemTelaPreparada(entrada))
            continue;
        prepara(*contexto_);
        TimerPreparaTelas->start();
        return;
    }
}

void TFPrincipal::AbrirEntrada(MenuEntry entry)
{
    if (const auto* opener = TMenuScreens::Find(entry))
        (*opener)(*contexto_);
}

void TFPrincipal::MostrarTela(TTelaOperacao* tela)
{
    TbMenu->MostrarMenuLateral(false);
    if (TbCPrincipal->indexOf(tela) < 0)
        TbCPrincipal->addWidget(tela);
    SetActivePage(tela);
    VertScrollBox1->verticalScrollBar()->setValue(0);
}

void TFPrincipal::FecharTela(TTelaOperacao* tela)
{
    if (TbCPrincipal->currentWidget() == tela)
        SetActivePage(TbMenu);
    if (tela->vida() == TTelaOperacao::Vida::Libera) {
        TbCPrincipal->removeWidget(tela);
        tela->hide();
        tela->deleteLater();
    }
}

TTelaOperacao* TFPrincipal::TelaAtiva() const { return qobject_cast<TTelaOperacao*>(TbCPrincipal->currentWidget()); }
