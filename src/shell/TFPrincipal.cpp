#include "shell/TFPrincipal.h"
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
#include <QSoundEffect>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/session/ConfigServer.h"
#include "core/data/Conversions.h"
#include "core/db/LocalSchema.h"
#include "core/session/LoginValues.h"
#include "core/data/MasterData.h"
#include "core/session/PasswordHash.h"
#include "core/session/RealizaLogin.h"
#include "core/session/RegistraDevice.h"
#include "core/session/SequenciaLogin.h"
#include "core/server/TConnWS.h"
#include "core/db/TDMConn.h"
#include "core/data/TextRules.h"
#include "platform/AppError.h"
#include "platform/AppSettings.h"
#include "platform/AppVersion.h"
#include "toolkit/KelmShowMessage.h"
#include "toolkit/KelmUtils.h"
#include "toolkit/Notificacao.h"
#include "toolkit/Funcoes.h"
#include "shell/TelaOperacao.h"
#include "toolkit/VirtualKeyboard.h"
#include "shell/TelaUi.h"

TFPrincipal* FPrincipal = nullptr;

int LarguraConteudo(int screenWidth, int screenHeight)
{
    return screenHeight >= screenWidth ? screenWidth : screenWidth / 2;
}

std::string UrlAtualizacao(const std::string& site, int versao)
{
    return site + "/versoes/Vandrel/" + platform::formatVersionMask(versao) + "/" + "ColetorKelm.zip";
}

namespace {

constexpr QRgb kAzul = 0xFF00008B;
constexpr QRgb kVermelho = 0xFFFF0000;

QString q(const std::string& text)
{
    return QString::fromStdString(text);
}

std::string s(const QString& text)
{
    return text.toStdString();
}

using telaui::named;

QPushButton* bigButton(QWidget* parent, const char* name, const QString& text, bool primary = true)
{
    auto* b = named(new QPushButton(text, parent), name);
    b->setMinimumHeight(56);
    b->setFocusPolicy(Qt::NoFocus);
    b->setCursor(Qt::PointingHandCursor);
    b->setProperty("primary", primary);
    return b;
}

QLineEdit* field(QWidget* parent, const char* name, const QString& prompt)
{
    auto* e = named(new QLineEdit(parent), name);
    e->setPlaceholderText(prompt);
    e->setMinimumHeight(52);
    return e;
}

QLabel* label(QWidget* parent, const QString& text, const char* name = nullptr, int pixelSize = 16, bool bold = false)
{
    auto* l = new QLabel(text, parent);
    if (name)
        l->setObjectName(QString::fromLatin1(name));
    QFont f = l->font();
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    l->setFont(f);
    l->setWordWrap(true);
    return l;
}

// A header bar of a page: a title and, optionally, a button on its left.
QWidget* headerBar(QWidget* parent, const char* name, const QString& title, QLabel** titleLabel = nullptr)
{
    auto* bar = named(new QWidget(parent), name);
    bar->setProperty("header", true);
    bar->setMinimumHeight(60);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 8, 12, 8);
    auto* t = label(bar, title, nullptr, 18, true);
    t->setAlignment(Qt::AlignCenter);
    row->addWidget(t, 1);
    if (titleLabel)
        *titleLabel = t;
    return bar;
}

QPixmap libraryImage(const QString& name)
{
    QPixmap image(48, 48);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    auto circle = [&](QRgb colour) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(colour));
        p.drawEllipse(QRectF(6, 6, 36, 36));
    };
    if (name == "ImageIndicadoresBlue")
        circle(0xFF1E64C8);
    else if (name == "ImageIndicadoresGreen" || name == "ImageBibliotecaCircleGreen1_1")
        circle(0xFF22AF70);
    else if (name == "ImageIndicadoresGreenENVIADO") {
        circle(0xFF22AF70);
        p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(15, 25), QPointF(21, 31), QPointF(33, 17)}));
    } else if (name == "ImageIndicadoresOrangeRed")
        circle(0xFFFF4500);
    else if (name == "ImageIndicadoresRed")
        circle(0xFFE02020);
    else if (name == "ImageBibliotecaLogo1") {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(kAzul));
        p.drawRoundedRect(QRectF(2, 2, 44, 44), 10, 10);
        p.setPen(Qt::white);
        QFont f;
        f.setPixelSize(22);
        f.setBold(true);
        p.setFont(f);
        p.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("CK"));
    } else {
        // A neutral glyph: a rounded square with the first letters of the picture's role.
        p.setPen(QPen(QColor(0x44, 0x44, 0x55), 3));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(6, 6, 36, 36), 8, 8);
        QFont f;
        f.setPixelSize(13);
        f.setBold(true);
        p.setFont(f);
        QString role = name;
        role.remove(QStringLiteral("ImageBiblioteca"));
        p.drawText(image.rect(), Qt::AlignCenter, role.left(2).toUpper());
    }
    return image;
}

// The form's look, scoped to its content column and the update offer: the toolkit's overlays, which stand
// on the form itself, keep their own colours.
const char* const kStyle = R"(
QWidget#FPrincipal { background: #E9EDF5; }
QScrollArea#VertScrollBox1, QWidget#VertScrollBox1Conteudo { background: #F7F8FB; border: none; }
#VertScrollBox1 QWidget[header="true"], #rect_update QWidget[header="true"] { background: #00008B; }
#VertScrollBox1 QWidget[header="true"] QLabel { color: white; }
#VertScrollBox1 QLabel, #rect_update QLabel { color: #1C2233; }
#VertScrollBox1 QPushButton, #rect_update QPushButton { border: none; border-radius: 12px; font-size: 16px;
              font-weight: bold; padding: 8px 16px; background: #00008B; color: white; }
#VertScrollBox1 QPushButton[primary="false"] { background: white; color: #00008B; border: 2px solid #00008B; }
#VertScrollBox1 QPushButton:pressed, #rect_update QPushButton:pressed { background: #2D2D2D; color: white; }
#VertScrollBox1 QPushButton[tile="true"] { background: #E0E0E0; color: #1C2233; border-radius: 16px; font-size: 15px; }
#VertScrollBox1 QPushButton[link="true"] { background: transparent; color: #00008B; text-decoration: underline;
              font-weight: normal; }
#VertScrollBox1 QLineEdit, #VertScrollBox1 QPlainTextEdit { background: white; border: 2px solid #C5CBD8;
              border-radius: 10px; padding: 6px 10px; font-size: 18px; color: #1C2233; }
#VertScrollBox1 QLineEdit:focus, #VertScrollBox1 QPlainTextEdit:focus { border-color: #00008B; }
QListWidget#MvMenuPrincipalLista { background: white; border: none; font-size: 17px; }
QListWidget#MvMenuPrincipalLista::item { min-height: 52px; padding-left: 16px; }
QWidget#RecMenuMovInterna { background: white; border-top-left-radius: 18px; border-top-right-radius: 18px; }
QWidget#rect_update { background: #F7F8FB; }
)";

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Creation

TFPrincipal::TFPrincipal(TDMConn& db, ClientFactory newClient, QWidget* parent)
    : QWidget(parent), db_(db), newClient_(std::move(newClient))
{
    FPrincipal = this;
    FormWorker::RetomaTodos();
    setObjectName(QStringLiteral("FPrincipal"));
    setWindowTitle(QStringLiteral("Coletor Kelm"));
    setStyleSheet(QString::fromLatin1(kStyle));
    resize(480, 800);

    // Lists scroll under the finger and taps never fall through a closing panel, on every page.
    toolkit::InstalaToque();
    connWS_ = newClient_();
    worker_ = new FormWorker(this);
    worker_->setOverlay([this](const QString& text) { FAguarde.Show(this, text); }, [this] { FAguarde.Hide(); });
    MediaPlayer1 = new QSoundEffect(this);
    MediaPlayer1->setObjectName(QStringLiteral("MediaPlayer1"));

    // The content column scrolls when it is shorter than its page (the on-screen keyboard takes the
    // bottom of the form), so that every control stays reachable.
    VertScrollBox1 = named(new QScrollArea(this), "VertScrollBox1");
    VertScrollBox1->setFrameShape(QFrame::NoFrame);
    VertScrollBox1->setWidgetResizable(true);
    VertScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* conteudo = named(new QWidget, "VertScrollBox1Conteudo");
    auto* column = new QVBoxLayout(conteudo);
    column->setContentsMargins(0, 0, 0, 0);

    TbCPrincipal = named(new QStackedWidget(conteudo), "TbCPrincipal");
    column->addWidget(TbCPrincipal);
    TbConfig = named(new QWidget, "TbConfig");
    TbLogin = named(new QWidget, "TbLogin");
    TbMenu = named(new QWidget, "TbMenu");
    TbCPrincipal->addWidget(TbConfig);
    TbCPrincipal->addWidget(TbLogin);
    TbCPrincipal->addWidget(TbMenu);
    BuildConfigPage(TbConfig);
    BuildLoginPage(TbLogin);
    BuildMenuPage(TbMenu);
    BuildUpdateOffer();
    BuildImageLibrary();
    contexto_ = std::make_unique<TContextoTela>(*this, db_, newClient_, MediaPlayer1, LayBibliotecaImages);
    VertScrollBox1->setWidget(conteudo);
    connect(TbCPrincipal, &QStackedWidget::currentChanged, this, [this] { TbCPrincipalChange(); });

    GVersaoAPP = platform::versionNumber(platform::ownFileVersion());
    SetActivePage(TbLogin);
    vkeyboard::setAutoShow(false);
}

TFPrincipal::~TFPrincipal()
{
    // A worker still running uses the shared client and the overlay: it ends before they go.
    delete worker_;
    worker_ = nullptr;
    FecharTeclado(teclado);
    if (FPrincipal == this)
        FPrincipal = nullptr;
    FormWorker::RetomaTodos();
}

std::unique_ptr<TConnWS> TFPrincipal::NovoCliente() const
{
    return contexto_->NovoCliente();
}

void TFPrincipal::NovoFConnWS()
{
    auto fresh = newClient_();
    RunOnMainThread([&] { connWS_ = std::move(fresh); });
}

void TFPrincipal::ToastSucesso(const QString& text, unsigned color)
{
    contexto_->ToastSucesso(text, color);
}

void TFPrincipal::ToastFalha(const QString& text)
{
    contexto_->ToastFalha(text);
}

void TFPrincipal::SetActivePage(QWidget* page)
{
    // The on-screen keyboard belongs to a field of the page left: it must not stay over the next one.
    if (TbCPrincipal->currentWidget() != page)
        FecharTeclado(teclado);
    TbCPrincipal->setCurrentWidget(page);
    // Only the page shown gives the column its minimum width: a hidden page (the menu's tile grid, say)
    // must not make an operation screen wider than the column.
    for (int i = 0; i < TbCPrincipal->count(); ++i) {
        QWidget* w = TbCPrincipal->widget(i);
        QSizePolicy policy = w->sizePolicy();
        policy.setHorizontalPolicy(w == page ? QSizePolicy::Preferred : QSizePolicy::Ignored);
        w->setSizePolicy(policy);
    }
}

void TFPrincipal::SetConfigTab(QWidget* tab)
{
    TbCConfig->setCurrentWidget(tab);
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
    return QWidget::event(event);
}

void TFPrincipal::placeColumn()
{
    // Centred, as wide as the screen in portrait and half of it in landscape; placed by hand, so that the
    // form's own size never gets a minimum from it.
    const QRect area = contentsRect();
    const int w = LarguraConteudo(width(), height());
    VertScrollBox1->setGeometry((width() - w) / 2, area.top(), w, area.height());
}

void TFPrincipal::placeOverlays()
{
    if (rect_update)
        rect_update->setGeometry(rect());
    if (LayMenuMovInterna) {
        LayMenuMovInterna->setGeometry(TbMenu->rect());
        if (auto* x = LayMenuMovInterna->findChild<QWidget*>(QStringLiteral("x")))
            x->setGeometry(LayMenuMovInterna->rect());
    }
    if (MvMenuPrincipal) {
        // Under the header, so that BtMenu stays within reach.
        const QWidget* header = TbMenu->findChild<QWidget*>(QStringLiteral("MenuPrincipalHeader"));
        const int top = header ? header->geometry().bottom() + 1 : 0;
        MvMenuPrincipal->setGeometry(0, top, std::min(300, TbMenu->width() * 3 / 4), TbMenu->height() - top);
        MvMenuPrincipalFundo->setGeometry(0, top, TbMenu->width(), TbMenu->height() - top);
    }
}

// ---------------------------------------------------------------------------------------------------
// Start-up

void TFPrincipal::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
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
                connect(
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
    LayMenuMovInterna->hide();
    MostrarMenuLateral(false);
    lbVersao->setText(q(platform::formatVersionMask(GVersaoAPP)));
    worker_->ProcTerminate = {};

    RunGuarded(this, [this] { MostraAvisosBanco(CertificaBanco(db_)); });

    // The logo grows back to its width; the second upkeep follows.
    const int width = std::max(IMGLOGO->sizeHint().width(), 160);
    auto* anime = new QPropertyAnimation(IMGLOGO, "maximumWidth", this);
    anime->setObjectName(QStringLiteral("ImgLogoAnime"));
    anime->setDuration(700);
    anime->setStartValue(0);
    anime->setEndValue(width);
    anime->setEasingCurve(QEasingCurve::OutExpo);
    connect(anime, &QPropertyAnimation::finished, this, [this] { ImgLogoAnimeFinish(); });
    anime->start(QAbstractAnimation::DeleteWhenStopped);
}

void TFPrincipal::ImgLogoAnimeFinish()
{
    worker_->ProcTerminate = [this] {
        ToastSucesso(QStringLiteral("Tabelas atualizadas"), 0xFF22AF70);
        if (TRegistraDevice::VerificaDeviceValidadoLocal(db_)) {
            SetActivePage(TbLogin);
            BtVoltarConfig->setVisible(true);
            LbNomeColetor->setText(q(GNomeColetor));
            EdLogin->setText(q(TRealizaLogin::CarregarUltimoLogin(db_)));
            MostrarTeclado(EdLogin->text().isEmpty() ? EdLogin : EdSenha);
        } else {
            SetActivePage(TbConfig);
            SetConfigTab(TabItemConfigQrCode);
            BtVoltarConfig->setVisible(false);
        }
        ApplyLogo();
        emit inicioConcluido();
    };
    worker_->start(QStringLiteral("Atualizando Tabelas..."), [this] {
        auto avisos = CertificaBanco(db_);
        RunOnMainThread([this, avisos] { MostraAvisosBanco(avisos); });
    });
}

void TFPrincipal::MostraAvisosBanco(const std::vector<std::string>& avisos)
{
    // Rows the upkeep had to keep aside are told once; the first upkeep has already moved them.
    if (avisos.empty())
        return;
    QStringList textos;
    for (const auto& aviso : avisos)
        textos << q(aviso);
    ShowPlainMessage(this, textos.join(QLatin1Char('\n')));
}

void TFPrincipal::ApplyLogo()
{
    SqlQuery q(db_, "SELECT LOGO FROM TBEMP WHERE LOGO IS NOT NULL");
    if (!q.next())
        return;
    const std::string bytes = q.asBlob("LOGO");
    QPixmap logo;
    if (logo.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<uint>(bytes.size())))
        IMGLOGO->setPixmap(logo.scaled(160, 160, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// ---------------------------------------------------------------------------------------------------
// Image library

void TFPrincipal::BuildImageLibrary()
{
    LayBibliotecaImages = named(new QWidget(this), "LayBibliotecaImages");
    static const char* const names[] = {
        "ImageBibliotecaCircleGreen1_1", "ImageBibliotecaFavorito", "ImageBibliotecaLixeira", "ImageBibliotecaOK",
        "ImageBibliotecaSemImagem", "ImageBibliotecaSetaAcima", "ImageIndicadoresBlue", "ImageIndicadoresGreen",
        "ImageIndicadoresGreenENVIADO", "ImageIndicadoresOrangeRed", "ImageIndicadoresRed", "imgClose", "imgOpen",
        "ImageBibliotecaSetaAbaixo", "ImageBibliotecaPedidos", "ImageBibliotecaCaminhao", "ImageBibliotecaProdutos",
        "ImageBibliotecaAdvertencia", "ImageBibliotecaLogo1"};
    for (const char* name : names) {
        auto* image = named(new QLabel(LayBibliotecaImages), name);
        image->setPixmap(libraryImage(QString::fromLatin1(name)));
    }
    LayBibliotecaImages->hide();
}

// ---------------------------------------------------------------------------------------------------
// Configuration page

void TFPrincipal::BuildConfigPage(QWidget* page)
{
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    auto* header = headerBar(page, "HeaderConfig", QStringLiteral("CONFIGURAÇÕES"));
    BtVoltarConfig = named(new QPushButton(QStringLiteral("‹"), header), "BtVoltarConfig");
    BtVoltarConfig->setFixedSize(48, 44);
    BtVoltarConfig->setFocusPolicy(Qt::NoFocus);
    // Hidden, it keeps its place, so that the title stays centred.
    QSizePolicy keep = BtVoltarConfig->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    BtVoltarConfig->setSizePolicy(keep);
    static_cast<QHBoxLayout*>(header->layout())->insertWidget(0, BtVoltarConfig);
    auto* spacer = new QWidget(header);
    spacer->setFixedSize(48, 44);
    header->layout()->addWidget(spacer);
    v->addWidget(header);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(20, 16, 20, 20);
    body->setSpacing(12);
    auto* hint = label(page, QStringLiteral("Leia o QR Code com as Configurações de Conexão"), nullptr, 15);
    hint->setAlignment(Qt::AlignCenter);
    body->addWidget(hint);
    TbCConfig = named(new QStackedWidget(page), "TbCConfig");
    body->addWidget(TbCConfig, 1);
    v->addLayout(body, 1);

    // "Ler QrCode"
    TabItemConfigQrCode = named(new QWidget, "TabItemConfigQrCode");
    {
        auto* t = new QVBoxLayout(TabItemConfigQrCode);
        t->addStretch(1);
        auto* texto = bigButton(TabItemConfigQrCode, "BtConfigTextConn", QStringLiteral("Inserir Texto de Conexão"));
        auto* manual = bigButton(TabItemConfigQrCode, "BtConfigManual", QStringLiteral("Configurar Manualmente"), false);
        t->addWidget(texto);
        t->addSpacing(8);
        t->addWidget(manual);
        t->addStretch(2);
        connect(texto, &QPushButton::clicked, this, [this] {
            RunGuarded(this, [this] {
                SetConfigTab(TabItemConfigJson);
                BtVoltarConfig->setVisible(true);
                MemConfigCon->clear();
                AbrirTeclado(teclado, this, MemConfigCon, ttTexto, QStringLiteral("configuração"), 0);
            });
        });
        connect(manual, &QPushButton::clicked, this, [this] {
            RunGuarded(this, [this] {
                SetConfigTab(TabItemConfigManual);
                CarregarConfigManual();
            });
        });
    }

    // "Token Manual"
    TabItemConfigJson = named(new QWidget, "TabItemConfigJson");
    {
        auto* t = new QVBoxLayout(TabItemConfigJson);
        auto* row = new QHBoxLayout;
        row->addWidget(label(TabItemConfigJson, QStringLiteral("Texto de Conexão"), nullptr, 15, true), 1);
        auto* limpar = named(new QPushButton(QStringLiteral("X"), TabItemConfigJson), "BtLimparMemoConfigCon");
        limpar->setFixedSize(48, 40);
        limpar->setFocusPolicy(Qt::NoFocus);
        row->addWidget(limpar);
        t->addLayout(row);
        MemConfigCon = named(new QPlainTextEdit(TabItemConfigJson), "MemConfigCon");
        MemConfigCon->setMinimumHeight(160);
        t->addWidget(MemConfigCon, 1);
        auto* salvar = bigButton(TabItemConfigJson, "BtSalvaConfigServerToken", QStringLiteral("Salvar Configurações"));
        t->addWidget(salvar);
        connect(limpar, &QPushButton::clicked, this, [this] {
            MemConfigCon->clear();
            CustomSetFocus(MemConfigCon, false);
        });
        connect(salvar, &QPushButton::clicked, this, [this] {
            RunGuarded(this, [this] {
                const std::string text = std::string(TrimBlanks(s(MemConfigCon->toPlainText())));
                if (text.empty()) {
                    ShowPlainMessage(this, QStringLiteral("configuração não informada"));
                    return;
                }
                TConfigServer config;
                try {
                    config = ConfigurarPorTexto(text);
                } catch (const AppError& e) {
                    ShowPlainMessage(this, ExceptionText(std::current_exception()));
                    return;
                }
                SalvarConfigServer(q(config.server1), q(config.port1), q(config.server2), q(config.port2),
                                   q(config.token));
            });
        });
    }

    // "Configurar Manual"
    TabItemConfigManual = named(new QWidget, "TabItemConfigManual");
    {
        auto* t = new QVBoxLayout(TabItemConfigManual);
        t->setSpacing(6);
        auto add = [&](const QString& caption, QLineEdit* edit) {
            t->addWidget(label(TabItemConfigManual, caption, nullptr, 14, true));
            t->addWidget(edit);
        };
        EdIpServer1Config = field(TabItemConfigManual, "EdIpServer1Config", QString());
        EdPortaServer1Config = field(TabItemConfigManual, "EdPortaServer1Config", QString());
        EdIpServer2Config = field(TabItemConfigManual, "EdIpServer2Config", QString());
        EdPortaServer2Config = field(TabItemConfigManual, "EdPortaServer2Config", QString());
        EdTokenServerConfig = field(TabItemConfigManual, "EdTokenServerConfig", QString());
        EdPortaServer1Config->setInputMethodHints(Qt::ImhDigitsOnly);
        EdPortaServer2Config->setInputMethodHints(Qt::ImhDigitsOnly);
        // The token is a credential: it is never shown.
        EdTokenServerConfig->setEchoMode(QLineEdit::Password);
        add(QStringLiteral("Servidor Principal"), EdIpServer1Config);
        add(QStringLiteral("Porta Principal"), EdPortaServer1Config);
        add(QStringLiteral("Servidor Secundário"), EdIpServer2Config);
        add(QStringLiteral("Porta Secundária"), EdPortaServer2Config);
        add(QStringLiteral("Token"), EdTokenServerConfig);
        t->addStretch(1);
        auto* salvar = bigButton(TabItemConfigManual, "BtSalvaConfigServerManual", QStringLiteral("Salvar Configurações"));
        t->addWidget(salvar);
        EdIpServer1Config->installEventFilter(this);
        EdIpServer2Config->installEventFilter(this);
        connect(salvar, &QPushButton::clicked, this, [this] {
            RunGuarded(this, [this] {
                SalvarConfigServer(EdIpServer1Config->text(), EdPortaServer1Config->text(), EdIpServer2Config->text(),
                                   EdPortaServer2Config->text(), EdTokenServerConfig->text());
            });
        });
    }
    for (QWidget* tab : {TabItemConfigQrCode, TabItemConfigJson, TabItemConfigManual})
        TbCConfig->addWidget(tab);
    connect(TbCConfig, &QStackedWidget::currentChanged, this, [this] {
        if (TbCConfig->currentWidget() == TabItemConfigJson)
            CustomSetFocus(MemConfigCon, false);
    });
    connect(BtVoltarConfig, &QPushButton::clicked, this, [this] { SetActivePage(TbLogin); });
}

void TFPrincipal::CarregarConfigManual()
{
    for (QLineEdit* e : {EdIpServer1Config, EdPortaServer1Config, EdIpServer2Config, EdPortaServer2Config, EdTokenServerConfig})
        e->clear();
    SqlQuery c(db_, "SELECT SERVER1, PORT1, SERVER2, PORT2, TOKEN FROM CSERVER");
    if (!c.next())
        throw AppError("Dados de configuração não encontrado.");
    EdIpServer1Config->setText(q(c.asString("SERVER1")));
    EdPortaServer1Config->setText(q(c.asString("PORT1")));
    EdIpServer2Config->setText(q(c.asString("SERVER2")));
    EdPortaServer2Config->setText(q(c.asString("PORT2")));
    EdTokenServerConfig->setText(q(c.asString("TOKEN")));
}

void TFPrincipal::SalvarConfigServer(const QString& server1, const QString& port1, const QString& server2,
                                     const QString& port2, const QString& token)
{
    const TConfigServer config = TrimConfig({s(server1), s(port1), s(server2), s(port2), s(token)});
    ValidarConfigServer(config);
    GravarConfigServer(db_, config, s(ObtemMacAddress()));

    worker_->ProcTerminate = [this] {
        SetActivePage(TbLogin);
        BtVoltarConfig->setVisible(true);
        ToastSucesso(QStringLiteral("Registrado com sucesso"));
        if (!GNomeColetor.empty())
            LbNomeColetor->setText(q(GNomeColetor));
    };
    worker_->start(QStringLiteral("Aguarde..."), [this] {
        TConnWS& ws = *connWS_;
        CancelGuard cancel(worker_, [&ws] { ws.Cancel(); });
        if (!connWS_->Execute(db_))
            throw AppError("Não foi possível conectar no servidor de Aplicação(Register)");
        TRegistraDevice::Execute(*connWS_, db_);
    });
}

// ---------------------------------------------------------------------------------------------------
// Login page

void TFPrincipal::BuildLoginPage(QWidget* page)
{
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(28, 36, 28, 20);
    v->setSpacing(12);
    IMGLOGO = named(new QLabel(page), "IMGLOGO");
    IMGLOGO->setPixmap(libraryImage(QStringLiteral("ImageBibliotecaLogo1")).scaled(144, 144, Qt::KeepAspectRatio,
                                                                                  Qt::SmoothTransformation));
    IMGLOGO->setAlignment(Qt::AlignCenter);
    v->addWidget(IMGLOGO, 0, Qt::AlignHCenter);
    LbNomeColetor = label(page, QString(), "LbNomeColetor", 16, true);
    LbNomeColetor->setAlignment(Qt::AlignCenter);
    v->addWidget(LbNomeColetor);
    v->addSpacing(12);

    EdLogin = field(page, "EdLogin", QStringLiteral("Usuário"));
    EdLogin->setClearButtonEnabled(true);
    EdLogin->setInputMethodHints(Qt::ImhUppercaseOnly);
    EdSenha = field(page, "EdSenha", QStringLiteral("Senha"));
    EdSenha->setEchoMode(QLineEdit::Password);
    EdSenha->setInputMethodHints(Qt::ImhUppercaseOnly | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    auto* revelar = EdSenha->addAction(libraryImage(QStringLiteral("imgOpen")), QLineEdit::TrailingPosition);
    revelar->setObjectName(QStringLiteral("BtRevelarSenha"));
    connect(revelar, &QAction::triggered, this, [this] {
        EdSenha->setEchoMode(EdSenha->echoMode() == QLineEdit::Password ? QLineEdit::Normal : QLineEdit::Password);
    });
    for (QLineEdit* e : {EdLogin, EdSenha}) {
        connect(e, &QLineEdit::textEdited, e, [e](const QString& text) {
            if (text != text.toUpper()) {
                const int pos = e->cursorPosition();
                e->setText(text.toUpper());
                e->setCursorPosition(pos);
            }
        });
        e->installEventFilter(this);
    }
    v->addWidget(EdLogin);
    v->addWidget(EdSenha);
    auto* entrar = bigButton(page, "BtEntrar", QStringLiteral("LOGIN"));
    v->addSpacing(8);
    v->addWidget(entrar);
    auto* config = named(new QPushButton(QStringLiteral("Configurações"), page), "Rectangle2");
    config->setProperty("link", true);
    config->setFocusPolicy(Qt::NoFocus);
    v->addWidget(config, 0, Qt::AlignHCenter);
    v->addStretch(1);
    auto* versao = new QHBoxLayout;
    versao->addStretch(1);
    versao->addWidget(label(page, QStringLiteral("Versão"), nullptr, 13));
    lbVersao = label(page, QString(), "lbVersao", 13, true);
    lbVersao->setWordWrap(false);
    versao->addWidget(lbVersao);
    versao->addStretch(1);
    v->addLayout(versao);

    auto entrarClick = [this] {
        EntrarApp(q(UpperText(std::string(TrimBlanks(s(EdLogin->text()))))), q(UpperText(std::string(TrimBlanks(s(EdSenha->text()))))));
    };
    connect(entrar, &QPushButton::clicked, this, [this, entrarClick] { RunGuarded(this, entrarClick); });
    connect(EdLogin, &QLineEdit::returnPressed, this, [this] { EdSenha->setFocus(); });
    connect(EdSenha, &QLineEdit::returnPressed, this, [this, entrarClick] { RunGuarded(this, entrarClick); });
    connect(config, &QPushButton::clicked, this, [this] {
        SetConfigTab(TabItemConfigQrCode);
        SetActivePage(TbConfig);
    });
}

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
    worker_->ProcTerminate = [this, user, password, avisos] {
        try {
            TRealizaLogin login(db_, [](const std::string& typed, const std::string& stored) {
                return VerifyPassword(typed, stored);
            });
            login.Execute(user, password);
            login.GravaUltimoLogin();
        } catch (const std::exception& e) {
            ToastFalha(ExceptionText(std::current_exception()));
            return;
        }
        FecharTeclado(teclado);
        SetActivePage(TbMenu);
        LbOperador1->setText(q(GNomeUsuario));
        // The login went on with the parameters or screen switches the device had.
        if (!avisos->empty()) {
            QStringList textos;
            for (const auto& aviso : *avisos)
                textos << q(aviso);
            ShowPlainMessage(this, textos.join(QLatin1Char('\n')));
        }
    };
    worker_->start(QStringLiteral("Aguarde..."), [this, user, password, avisos] {
        TConnWS& ws = *connWS_;
        CancelGuard cancel(worker_, [&ws] { ws.Cancel(); });
        GVersaoDisponivel = 0;
        const ResultadoLogin r = ExecutaSequenciaLogin(db_, ws, user, password, GVersaoAPP, GCodOperador,
                                                       [this](int versao) { GVersaoDisponivel = versao; });
        *avisos = r.avisos;
        if (r.ofertaAtualizacao) {
            const int disponivel = r.versaoDisponivel;
            RunOnMainThread([this, disponivel] {
                MostrarAtualizacao(disponivel);
                FAguarde.Hide();
            });
        }
    });
}

bool TFPrincipal::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == EdLogin)
            AbrirTeclado(teclado, this, EdLogin, ttTexto, QStringLiteral("Usuário"), 0);
        else if (watched == EdSenha)
            AbrirTeclado(teclado, this, EdSenha, ttInteger, QStringLiteral("Senha"), 0);
        else if (watched == EdIpServer1Config)
            AbrirTeclado(teclado, this, EdIpServer1Config, ttTexto, QStringLiteral("Servidor 1"), 0);
        else if (watched == EdIpServer2Config)
            AbrirTeclado(teclado, this, EdIpServer2Config, ttTexto, QString(), 0);
    } else if (event->type() == QEvent::FocusOut && (watched == EdLogin || watched == EdSenha)) {
        // A keyboard key never takes the focus, so losing it means the operator left the field.
        FecharTeclado(teclado);
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------------
// Menu page

void TFPrincipal::BuildMenuPage(QWidget* page)
{
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    auto* header = headerBar(page, "MenuPrincipalHeader", QStringLiteral("MENU PRINCIPAL"), &LbOperador1);
    LbOperador1->setObjectName(QStringLiteral("LbOperador1"));
    auto* btMenu = named(new QPushButton(QStringLiteral("☰"), header), "BtMenu");
    btMenu->setFixedSize(48, 44);
    btMenu->setFocusPolicy(Qt::NoFocus);
    static_cast<QHBoxLayout*>(header->layout())->insertWidget(0, btMenu);
    auto* spacer = new QWidget(header);
    spacer->setFixedSize(48, 44);
    header->layout()->addWidget(spacer);
    v->addWidget(header);

    auto* fundo = named(new QWidget(page), "RecFundoMenuPrincipal");
    v->addWidget(fundo, 1);
    auto* grid = new QGridLayout(fundo);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setSpacing(14);
    GridPanelLayMenu = fundo;
    struct Tile {
        const char* name;
        const char* caption;
        int row, col;
        MenuEntry entry;
    };
    const Tile tiles[] = {
        {"BtMenuRecebimento", "RECEBIMENTO", 0, 0, MenuEntry::Recebimento},
        {"BtMenuArmazenagem", "ARMAZENAGEM", 0, 1, MenuEntry::Armazenagem},
        {"BtMenuSeparacao", "SEPARAÇÃO", 1, 0, MenuEntry::Separacao},
        {"BtMenuExpedicao", "CONFERÊNCIA", 1, 1, MenuEntry::Expedicao},
        {"BtMenuEmbarque", "EMBARQUE", 2, 0, MenuEntry::Embarque},
        {"BtMovInterna", "MOV. INTERNA", 2, 1, MenuEntry::TransfereLocal},
        {"BtMenuInventario", "INVENTÁRIO", 3, 0, MenuEntry::Inventario},
    };
    for (const auto& t : tiles) {
        auto* tile = named(new QPushButton(QString::fromUtf8(t.caption), fundo), t.name);
        tile->setProperty("tile", true);
        tile->setFocusPolicy(Qt::NoFocus);
        tile->setMinimumHeight(110);
        tile->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        if (t.entry == MenuEntry::Expedicao || t.entry == MenuEntry::TransfereLocal) {
            // These two slide in from the left: their cell's right margin shrinks to nothing.
            auto* cell = named(new QWidget(fundo), (std::string(t.name) + "Celula").c_str());
            auto* box = new QHBoxLayout(cell);
            box->setContentsMargins(0, 0, 0, 0);
            tile->setParent(cell);
            box->addWidget(tile);
            grid->addWidget(cell, t.row, t.col);
        } else {
            grid->addWidget(tile, t.row, t.col);
        }
        const bool movInterna = std::string_view(t.name) == "BtMovInterna";
        const MenuEntry entry = t.entry;
        connect(tile, &QPushButton::clicked, this, [this, tile, entry, movInterna] {
            AnimateTile(tile, [this, entry, movInterna] {
                if (movInterna)
                    ShowMovInterna(true);
                else
                    RunMenuEntry(entry);
            });
        });
    }
    for (int r = 0; r < 5; ++r)
        grid->setRowStretch(r, 1);

    // Side menu: a drawer under the header, over a dimmed backdrop; a tap on the backdrop, on BtMenu or on
    // an entry closes it.
    MvMenuPrincipalFundo = named(new QPushButton(page), "MvMenuPrincipalFundo");
    MvMenuPrincipalFundo->setFocusPolicy(Qt::NoFocus);
    MvMenuPrincipalFundo->setStyleSheet(QStringLiteral("background: rgba(0,0,0,110); border: none; border-radius: 0;"));
    connect(static_cast<QPushButton*>(MvMenuPrincipalFundo), &QPushButton::clicked, this,
            [this] { MostrarMenuLateral(false); });
    MvMenuPrincipal = named(new QWidget(page), "MvMenuPrincipal");
    MvMenuPrincipal->setAutoFillBackground(true);
    {
        auto* m = new QVBoxLayout(MvMenuPrincipal);
        m->setContentsMargins(0, 0, 0, 0);
        auto* lista = named(new QListWidget(MvMenuPrincipal), "MvMenuPrincipalLista");
        lista->addItem(QStringLiteral("Atualizar App"));
        lista->addItem(QStringLiteral("Restaurar App"));
        auto* sair = new QListWidgetItem(QStringLiteral("Sair"), lista);
        sair->setData(Qt::UserRole, QStringLiteral("ListBoxItemSair"));
        m->addWidget(lista);
        connect(lista, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
            MostrarMenuLateral(false);
            if (item->data(Qt::UserRole).toString() == QLatin1String("ListBoxItemSair"))
                Sair();
        });
    }
    MvMenuPrincipal->hide();
    MvMenuPrincipalFundo->hide();
    connect(btMenu, &QPushButton::clicked, this, [this] { MostrarMenuLateral(!MvMenuPrincipal->isVisible()); });

    // Internal-movement sub-menu.
    LayMenuMovInterna = named(new QWidget(page), "LayMenuMovInterna");
    {
        auto* x = named(new QPushButton(LayMenuMovInterna), "x");
        x->setFocusPolicy(Qt::NoFocus);
        x->setStyleSheet(QStringLiteral("background: rgba(0,0,0,153); border-radius: 0;"));
        auto* over = new QVBoxLayout(LayMenuMovInterna);
        over->setContentsMargins(0, 0, 0, 0);
        over->setSpacing(0);
        over->addStretch(1);
        RecMenuMovInterna = named(new QWidget(LayMenuMovInterna), "RecMenuMovInterna");
        RecMenuMovInterna->setAttribute(Qt::WA_StyledBackground);
        auto* panel = new QVBoxLayout(RecMenuMovInterna);
        panel->setContentsMargins(16, 16, 16, 20);
        panel->setSpacing(10);
        auto* title = label(RecMenuMovInterna, QStringLiteral("MOVIMENTAÇÃO INTERNA"), nullptr, 16, true);
        title->setAlignment(Qt::AlignCenter);
        panel->addWidget(title);
        struct Entry {
            const char* name;
            const char* caption;
            MenuEntry entry;
        };
        const Entry entries[] = {{"BtTransfLocal", "L   TRANSFERE LOCAL", MenuEntry::TransfereLocal},
                                 {"BtTransfereEmpresa", "E   TRANSFERE EMPRESAS", MenuEntry::TransfereEmpresas},
                                 {"BtRequisicaoAtende", "R   ATENDE REQUISIÇÃO", MenuEntry::AtendeRequisicao}};
        for (const auto& e : entries) {
            auto* b = bigButton(RecMenuMovInterna, e.name, QString::fromUtf8(e.caption), false);
            panel->addWidget(b);
            const MenuEntry entry = e.entry;
            connect(b, &QPushButton::clicked, this, [this, entry] { RunGuarded(this, [&] { RunMenuEntry(entry); }); });
        }
        over->addWidget(RecMenuMovInterna);
        x->lower();
        connect(x, &QPushButton::clicked, this, [this] { ShowMovInterna(false); });
    }
    LayMenuMovInterna->hide();
}

void TFPrincipal::MostrarMenuLateral(bool show)
{
    MvMenuPrincipalFundo->setVisible(show);
    MvMenuPrincipal->setVisible(show);
    if (show) {
        placeOverlays();
        MvMenuPrincipalFundo->raise();
        MvMenuPrincipal->raise();
    }
}

void TFPrincipal::ShowMovInterna(bool show)
{
    if (!show) {
        LayMenuMovInterna->hide();
        return;
    }
    placeOverlays();
    LayMenuMovInterna->show();
    LayMenuMovInterna->raise();
    auto* slide = new QVariantAnimation(this);
    slide->setObjectName(QStringLiteral("RecMenuMovInternaAnimeY"));
    slide->setDuration(100);
    slide->setStartValue(-300);
    slide->setEndValue(0);
    auto* layout = static_cast<QVBoxLayout*>(LayMenuMovInterna->layout());
    connect(slide, &QVariantAnimation::valueChanged, this,
            [layout](const QVariant& v) { layout->setContentsMargins(0, 0, 0, v.toInt()); });
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

void TFPrincipal::TbCPrincipalChange()
{
    if (TbCPrincipal->currentWidget() != TbMenu)
        return;
    auto fade = [this](QWidget* w, int duration, int delay, qreal from) {
        auto* effect = new QGraphicsOpacityEffect(w);
        effect->setOpacity(from);
        w->setGraphicsEffect(effect);
        auto* a = new QPropertyAnimation(effect, "opacity", w);
        a->setDuration(duration);
        a->setStartValue(from);
        a->setEndValue(1.0);
        a->setEasingCurve(QEasingCurve::InCirc);
        auto start = [a] { a->start(QAbstractAnimation::DeleteWhenStopped); };
        if (delay > 0)
            QTimer::singleShot(delay, a, start);
        else
            start();
        connect(a, &QObject::destroyed, w, [w] { w->setGraphicsEffect(nullptr); });
    };
    auto tile = [this](const char* name) { return GridPanelLayMenu->findChild<QWidget*>(QString::fromLatin1(name)); };
    fade(tile("BtMenuRecebimento"), 500, 0, 0.0);
    fade(tile("BtMenuArmazenagem"), 500, 0, 0.0);
    fade(GridPanelLayMenu, 1000, 600, 0.9);
    auto grow = [this](QWidget* w, const char* property, int from, int to) {
        auto* a = new QPropertyAnimation(w, property, this);
        a->setDuration(500);
        a->setStartValue(from);
        a->setEndValue(to);
        a->setEasingCurve(QEasingCurve::InCirc);
        QPointer<QWidget> guard(w);
        connect(a, &QObject::destroyed, this, [guard, property] {
            // However the animation ends, the tile goes back to the size its grid cell gives it.
            if (guard)
                guard->setProperty(property, QWIDGETSIZE_MAX);
        });
        a->start(QAbstractAnimation::DeleteWhenStopped);
    };
    grow(tile("BtMenuSeparacao"), "maximumWidth", 300, 135);
    grow(tile("BtMenuInventario"), "maximumHeight", 500, 125);
    auto slide = [this](const char* cellName, int from) {
        auto* cell = GridPanelLayMenu->findChild<QWidget*>(QString::fromLatin1(cellName));
        auto* box = cell->layout();
        // The margin never asks for more than the cell has beside the tile's own minimum, so the
        // column is never widened by the slide.
        auto* tile = cell->findChild<QWidget*>();
        from = std::max(0, std::min(from, cell->width() - tile->minimumSizeHint().width()));
        auto* a = new QVariantAnimation(this);
        a->setDuration(500);
        a->setStartValue(from);
        a->setEndValue(0);
        a->setEasingCurve(QEasingCurve::InCirc);
        QPointer<QLayout> guard(box);
        connect(a, &QVariantAnimation::valueChanged, cell, [guard](const QVariant& v) {
            if (guard)
                guard->setContentsMargins(0, 0, v.toInt(), 0);
        });
        // Whatever stops it, the tile ends filling its cell.
        connect(a, &QObject::destroyed, this, [guard] {
            if (guard)
                guard->setContentsMargins(0, 0, 0, 0);
        });
        box->setContentsMargins(0, 0, from, 0);
        a->start(QAbstractAnimation::DeleteWhenStopped);
    };
    slide("BtMenuExpedicaoCelula", 100);
    slide("BtMovInternaCelula", 300);
}

void TFPrincipal::AnimateTile(QWidget* tile, std::function<void()> action)
{
    // One entry at a time: a tap while a tile flashes or its worker runs is ignored, so that a double
    // tap never starts two workers on the shared client.
    if (tileFlashing_ || worker_->running())
        return;
    tileFlashing_ = true;
    // The tile's fill flashes dark and back; the entry runs when that ends.
    auto* anime = new QVariantAnimation(tile);
    anime->setObjectName(tile->objectName() + QStringLiteral("Anime"));
    anime->setDuration(100);
    anime->setStartValue(QColor::fromRgba(0xFFE0E0E0));
    anime->setEndValue(QColor::fromRgba(0xFF2D2D2D));
    anime->setLoopCount(1);
    connect(anime, &QVariantAnimation::valueChanged, tile, [tile](const QVariant& v) {
        tile->setStyleSheet(QStringLiteral("background: %1;").arg(v.value<QColor>().name()));
    });
    auto* back = new QVariantAnimation(tile);
    back->setDuration(100);
    back->setStartValue(QColor::fromRgba(0xFF2D2D2D));
    back->setEndValue(QColor::fromRgba(0xFFE0E0E0));
    connect(back, &QVariantAnimation::valueChanged, tile, [tile](const QVariant& v) {
        tile->setStyleSheet(QStringLiteral("background: %1;").arg(v.value<QColor>().name()));
    });
    connect(anime, &QVariantAnimation::finished, back, [back] { back->start(QAbstractAnimation::DeleteWhenStopped); });
    connect(back, &QVariantAnimation::finished, this, [this, tile, action = std::move(action)] {
        tileFlashing_ = false;
        tile->setStyleSheet(QString());
        RunGuarded(this, action);
    });
    anime->start(QAbstractAnimation::DeleteWhenStopped);
}

void TFPrincipal::AbrirEntrada(MenuEntry entry)
{
    if (const auto* opener = TMenuScreens::Find(entry))
        (*opener)(*this);
}

void TFPrincipal::MostrarTela(TTelaOperacao* tela)
{
    MostrarMenuLateral(false);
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

TTelaOperacao* TFPrincipal::TelaAtiva() const
{
    return qobject_cast<TTelaOperacao*>(TbCPrincipal->currentWidget());
}

void TFPrincipal::RunMenuEntry(MenuEntry entry)
{
    const MenuEntryRule rule = RegraDaEntrada(entry);
    auto open = [this, entry] {
        if (entry == MenuEntry::TransfereEmpresas)
            ShowMovInterna(false);
        AbrirEntrada(entry);
        if (entry == MenuEntry::TransfereLocal || entry == MenuEntry::AtendeRequisicao)
            ShowMovInterna(false);
    };
    if (!rule.worker) {
        open();
        return;
    }
    worker_->ProcTerminate = open;
    worker_->start(QStringLiteral("Aguarde..."), [this, rule] {
        if (rule.freshClient)
            NovoFConnWS();
        TConnWS& ws = *connWS_;
        CancelGuard cancel(worker_, [&ws] { ws.Cancel(); });
        if (!connWS_->Execute(db_))
            throw AppError("Não foi possível realizar conexão");
        TVerificaVersao::Execute(*connWS_);
    });
}

void TFPrincipal::Sair()
{
    auto* box = new QMessageBox(QMessageBox::Question, QString(), QStringLiteral("Deseja sair do Aplicativo?"),
                                QMessageBox::NoButton, this);
    box->setObjectName(QStringLiteral("ConfirmaSair"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    auto* nao = box->addButton(QStringLiteral("Não"), QMessageBox::NoRole);
    auto* sim = box->addButton(QStringLiteral("Sim"), QMessageBox::YesRole);
    nao->setObjectName(QStringLiteral("BtNao"));
    sim->setObjectName(QStringLiteral("BtSim"));
    box->setDefaultButton(nao);
    connect(box, &QMessageBox::buttonClicked, this, [this, sim](QAbstractButton* button) {
        if (button == sim)
            close();
    });
    box->open();
}

// ---------------------------------------------------------------------------------------------------
// Update offer

void TFPrincipal::BuildUpdateOffer()
{
    rect_update = named(new QWidget(this), "rect_update");
    rect_update->setAttribute(Qt::WA_StyledBackground);
    auto* v = new QVBoxLayout(rect_update);
    v->setContentsMargins(28, 40, 28, 40);
    v->setSpacing(16);
    auto* seta = named(new QLabel(rect_update), "img_seta");
    {
        QPixmap arrow(96, 96);
        arrow.fill(Qt::transparent);
        QPainter p(&arrow);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(kAzul));
        p.drawEllipse(QRectF(4, 4, 88, 88));
        p.setBrush(Qt::white);
        QPainterPath path;
        path.addPolygon(QPolygonF({QPointF(48, 72), QPointF(26, 46), QPointF(40, 46), QPointF(40, 22), QPointF(56, 22),
                                   QPointF(56, 46), QPointF(70, 46)}));
        p.drawPath(path);
        seta->setPixmap(arrow);
    }
    seta->setAlignment(Qt::AlignCenter);
    v->addStretch(1);
    auto* setaArea = named(new QWidget(rect_update), "img_seta_area");
    auto* setaBox = new QVBoxLayout(setaArea);
    setaBox->setContentsMargins(0, 0, 0, 0);
    seta->setParent(setaArea);
    setaBox->addWidget(seta);
    v->addWidget(setaArea);
    auto* titulo = label(rect_update, QStringLiteral("Nova versão disponível"), "lbl_titulo", 22, true);
    titulo->setAlignment(Qt::AlignCenter);
    v->addWidget(titulo);
    auto* texto = label(rect_update,
                        QStringLiteral("Clique no botão ATUALIZAR AGORA ou Copie o Link abaixo e cole no navegador para "
                                       "receber a nova atualização do aplicativo."),
                        "lbl_texto", 15);
    texto->setAlignment(Qt::AlignCenter);
    v->addWidget(texto);
    LbURLVERSAO = label(rect_update, QString(), "LbURLVERSAO", 14);
    LbURLVERSAO->setAlignment(Qt::AlignCenter);
    LbURLVERSAO->setTextInteractionFlags(Qt::TextSelectableByMouse);
    v->addWidget(LbURLVERSAO);
    auto* botao = named(new QWidget(rect_update), "rect_botao");
    auto* b = new QVBoxLayout(botao);
    b->setContentsMargins(0, 0, 0, 0);
    auto* update = bigButton(botao, "btn_update", QStringLiteral("ATUALIZAR AGORA"));
    b->addWidget(update);
    v->addWidget(botao);
    v->addStretch(2);
    connect(update, &QPushButton::clicked, this,
            [this] { RunGuarded(this, [this] { AbrirEntrada(MenuEntry::DownloadAtualizacao); }); });
    rect_update->hide();
}

void TFPrincipal::MostrarAtualizacao(int versao)
{
    const std::string site = AppSettings::instance().value(AppSettings::kUpdateSite).value_or(std::string());
    LbURLVERSAO->setText(q(UrlAtualizacao(site, versao)));
    rect_update->setGeometry(rect());
    rect_update->show();
    rect_update->raise();

    struct Step {
        const char* name;
        int duration;
        int delay;
    };
    const Step steps[] = {{"img_seta", 400, 900}, {"lbl_titulo", 700, 1300}, {"lbl_texto", 700, 1600},
                          {"LbURLVERSAO", 700, 1600}, {"rect_botao", 700, 1900}};
    for (const auto& step : steps) {
        auto* w = rect_update->findChild<QWidget*>(QString::fromLatin1(step.name));
        auto* effect = new QGraphicsOpacityEffect(w);
        effect->setOpacity(0);
        w->setGraphicsEffect(effect);
        auto* a = new QPropertyAnimation(effect, "opacity", effect);
        a->setDuration(step.duration);
        a->setStartValue(0.0);
        a->setEndValue(1.0);
        QTimer::singleShot(step.delay, a, [a] { a->start(); });
    }
    // The arrow drops from the top of its place to 50 below it, overshooting a little.
    auto* setaBox = rect_update->findChild<QWidget*>(QStringLiteral("img_seta_area"))->layout();
    setaBox->setContentsMargins(0, 0, 0, 0);
    auto* drop = new QVariantAnimation(rect_update);
    drop->setObjectName(QStringLiteral("img_setaAnimeY"));
    drop->setDuration(500);
    drop->setStartValue(0);
    drop->setEndValue(50);
    drop->setEasingCurve(QEasingCurve::OutBack);
    connect(drop, &QVariantAnimation::valueChanged, rect_update,
            [setaBox](const QVariant& v) { setaBox->setContentsMargins(0, v.toInt(), 0, 0); });
    QTimer::singleShot(1000, drop, [drop] { drop->start(QAbstractAnimation::DeleteWhenStopped); });

    auto* slide = new QVariantAnimation(rect_update);
    slide->setDuration(800);
    slide->setStartValue(height());
    slide->setEndValue(0);
    slide->setEasingCurve(QEasingCurve::InOutCirc);
    connect(slide, &QVariantAnimation::valueChanged, rect_update,
            [this](const QVariant& v) { rect_update->move(0, v.toInt()); });
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}
