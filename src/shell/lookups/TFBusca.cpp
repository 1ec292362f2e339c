/*
 * Builds a lookup frame from a BuscaDef, fills its list and writes the row the operator taps into
 * the control it was opened for. Rows go from CarregaDados, directly or through the worker, to
 * PreencheLista, which keeps each row's JSON on its widget; ItemClick parses that JSON again and
 * sets the target's text. Construction only lays out the hidden frame, so Abrir must follow to set
 * the target, show the area and start the first load. Fechar ends the frame, and the destructor
 * deals with a load still running.
 */
#include "shell/lookups/TFBusca.h"
#include "shell/Estilo.h"

#include <QGraphicsColorizeEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include "core/server/TConnWS.h"
#include "shell/BarraLeitura.h"
#include "shell/FormWorker.h"
#include "shell/Maiusculas.h"
#include "shell/ContextoTela.h"
#include "shell/TelaOperacao.h"
#include "shell/TelaUi.h"
#include "platform/AppError.h"
#include "toolkit/Aguarde.h"
#include "toolkit/Funcoes.h"
#include "toolkit/KelmUtils.h"
#include "toolkit/Notificacao.h"
#include "toolkit/Teclado.h"
#include "toolkit/Tratador.h"

namespace {

using toolkit::argb;

constexpr QRgb kFundo = 0xFFF2F2F8;
constexpr QRgb kCabecalho = 0xFF1E64C8;
constexpr QRgb kNaoLocalizado = 0xFF696969;  // dim grey
constexpr int kAlturaLinha = 75;
// A row's text stands this far from the screen's left edge, as the drawer's entries do.
constexpr int kRecuoDoTexto = 16;

// The colour of the header band: a rectangle filling the band behind its controls, black under a colour
// effect, which paints it in the effect's colour (the frame styling recolours the effect).
class FundoDaBanda : public toolkit::RoundRect {
public:
    explicit FundoDaBanda(QWidget* banda) : RoundRect(banda, 0xFF000000, 10)
    {
        setObjectName(QStringLiteral("RecCabecalho"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* efeito = new QGraphicsColorizeEffect(this);
        efeito->setColor(argb(kCabecalho));
        // At full strength the effect turns black into exactly the given colour; a lighter fill
        // would come out paler.
        efeito->setStrength(1.0);
        setGraphicsEffect(efeito);
        // Beneath the band's buttons and texts, which it would otherwise cover as the newest
        // child.
        lower();
        // The rectangle is in no layout, so it watches the band's resizes to keep filling it.
        banda->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parentWidget() && event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        return RoundRect::eventFilter(watched, event);
    }
};

QPixmap desenho(int tamanho, const std::function<void(QPainter&)>& desenha)
{
    // Twice the pixels at a ratio of 2 keeps lines sharp on dense screens, while desenha works in
    // logical units: a size of 40 gives an 80 by 80 pixmap drawn in coordinates 0 to 40.
    QPixmap p(tamanho * 2, tamanho * 2);
    p.setDevicePixelRatio(2.0);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    desenha(painter);
    return p;
}

// The accessory at the trailing edge of each row: a chevron.
QPixmap chevron()
{
    return desenho(40, [](QPainter& p) {
        p.setPen(QPen(argb(0xFFA0A0A8), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(16, 12), QPointF(25, 20), QPointF(16, 28)}));
    });
}

bool teclaPesquisa(const QKeyEvent* e)
{
    // The text is tested besides the two key codes, so a key event that carries just a newline
    // also starts a search.
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->text() == QLatin1String("\n");
}

// The text of a std::string from the core, and back.
QString qs(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// Keeps the address of the screen's overlay, so the screen must outlive this object and the frames
// opened with it.
TBuscaAmbiente::TBuscaAmbiente(TTelaOperacao& tela) : TBuscaAmbiente(tela.Contexto(), &tela.FAguarde) {}

// The definition is shared and constant because the worker's task holds its own reference to it
// and reads it off the main thread.
TFBusca::TFBusca(QWidget* AOwner, BuscaDef def, const TBuscaAmbiente& ambiente)
    : ParentFollower(AOwner), def_(std::make_shared<const BuscaDef>(std::move(def))), contexto_(ambiente.contexto),
      aguarde_(ambiente.aguarde)
{
    separadores_ = Separadores{};  // Brazilian Portuguese whatever the system's locale

    setObjectName(qs(def_->frame));
    hide();

    worker_ = new FormWorker(this);
    // With aguarde_ null the worker runs without a wait message. Abrir sets FOwner_; the frame's
    // own window stands in while it is null.
    worker_->setOverlay(
        [this](const QString& texto) {
            if (aguarde_)
                aguarde_->Show(FOwner_ ? FOwner_->window() : window(), texto);
        },
        [this] {
            if (aguarde_)
                aguarde_->Hide();
        });

    // The column must exist before BuildHeader, which fetches it through layout() to add the band
    // and the search row; the list body comes after them and takes the height left.
    auto* coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->setSpacing(telaui::kRecuoDaBanda);
    BuildHeader();

    auto* corpo = new QWidget(this);
    corpo->setObjectName(QStringLiteral("LayLista"));
    auto* grade = new QGridLayout(corpo);
    grade->setContentsMargins(0, 0, 0, 0);
    lista_ = new QListWidget(corpo);
    lista_->setObjectName(qs(def_->lista));
    lista_->setSelectionMode(QAbstractItemView::NoSelection);
    lista_->setFocusPolicy(Qt::NoFocus);
    lista_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    lista_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lista_->setProperty("listaBusca", true);
    toolkit::LigaGuardado(lista_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { ItemClick(item); });
    naoLocalizado_ = new QLabel(qs(def_->naoLocalizado), corpo);
    naoLocalizado_->setObjectName(QStringLiteral("LbNaoLocalizado"));
    naoLocalizado_->setAlignment(Qt::AlignCenter);
    naoLocalizado_->setContentsMargins(0, 0, 0, 25);
    naoLocalizado_->setFont(toolkit::pixelFont(13, false, QStringLiteral("Calibri")));
    naoLocalizado_->setAttribute(Qt::WA_TransparentForMouseEvents);
    toolkit::setTextColour(naoLocalizado_, kNaoLocalizado);
    // List and label share one grid cell, so they overlap, and PreencheLista raises the one that
    // is to be seen.
    grade->addWidget(lista_, 0, 0);
    grade->addWidget(naoLocalizado_, 0, 0);
    naoLocalizado_->raise();
    coluna->addWidget(corpo, 1);

    follow();
}

TFBusca::~TFBusca()
{
    // Freed while the server is still being asked: the worker is waited for here, while what it reads is
    // still alive, and the overlay it raised goes.
    if (worker_->running() && aguarde_)
        aguarde_->Hide();
    // Deleted by hand: as a child it would go only in QObject's destructor, after this class's own
    // members have been destroyed.
    delete worker_;
}

void TFBusca::BuildHeader()
{
    // The band of every screen: the back arrow on the left, a finger wide, the title bold in the middle,
    // in the frame's own colour.
    auto* fechar = new QPushButton(QStringLiteral("‹"));
    fechar->setObjectName(QStringLiteral("BtFechar"));
    fechar->setFlat(true);
    fechar->setFocusPolicy(Qt::NoFocus);
    fechar->setProperty("voltarBanda", true);
    toolkit::LigaGuardado(fechar, &QPushButton::clicked, this, [this] { Fechar(); });
    auto* titulo = new QLabel(qs(def_->titulo));
    titulo->setObjectName(QStringLiteral("LbTitulo"));
    titulo->setAlignment(Qt::AlignCenter);
    titulo->setWordWrap(true);
    toolkit::setTextColour(titulo, 0xFFFFFFFF);
    QFrame* banda = telaui::cabecalho(nullptr, "LayCabecalho", fechar, titulo, nullptr);
    banda->setProperty("fundoProprio", true);
    new FundoDaBanda(banda);
    auto* coluna = static_cast<QVBoxLayout*>(layout());
    coluna->addWidget(telaui::bandaRecuada(this, banda));
    // pesquisa_ is set only in BuildSearchRow, which is why eventFilter and Pesquisar test it
    // first.
    if (def_->temPesquisa())
        BuildSearchRow(this);
}

void TFBusca::BuildSearchRow(QWidget* pai)
{
    // Under the band, inset as it is.
    auto* linha = new QHBoxLayout;
    linha->setContentsMargins(telaui::kRecuoDaBanda, 0, telaui::kRecuoDaBanda, 0);
    linha->setSpacing(8);
    pesquisa_ = new QLineEdit;
    pesquisa_->setObjectName(qs(def_->edPesquisa));
    pesquisa_->setPlaceholderText(qs(def_->promptPesquisa));
    pesquisa_->setValidator(new telaui::Maiusculas(pesquisa_));
    pesquisa_->installEventFilter(this);
    // The scan bar's design: the clear button, then the search button (the bar's send button) when the
    // lookup searches the server.
    auto* limpa = telaui::botao(nullptr, qs(def_->limpaPesquisa).toUtf8().constData(), {}, telaui::Cursor::Padrao);
    toolkit::LigaGuardado(limpa, &QPushButton::clicked, this, [this] { ClearEdPesquisaClick(); });
    QPushButton* buscar = nullptr;
    // Without a btBuscar name the bar gets a null in this button's place, and eventFilter doesn't
    // open the keyboard on a tap either.
    if (!def_->btBuscar.empty()) {
        buscar = telaui::botao(nullptr, def_->btBuscar.c_str(), {}, telaui::Cursor::Padrao);
        toolkit::LigaGuardado(buscar, &QPushButton::clicked, this, [this] { Pesquisar(); });
    }
    linha->addWidget(TBarraLeitura::Nova(pai, "RecPesquisa", pesquisa_, {nullptr, limpa, buscar}), 1);
    if (buscar) {
        // The button has no caption, so its purpose is told to screen readers and in a tooltip.
        buscar->setAccessibleName(QStringLiteral("Pesquisar"));
        buscar->setToolTip(QStringLiteral("Pesquisar"));
    }
    static_cast<QVBoxLayout*>(pai->layout())->addLayout(linha);
}

void TFBusca::placeInParent()
{
    if (parentWidget())
        setGeometry(parentWidget()->rect());
}

void TFBusca::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), argb(kFundo)); }

bool TFBusca::eventFilter(QObject* watched, QEvent* event)
{
    if (pesquisa_ && watched == pesquisa_) {
        const auto type = event->type();
        if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (teclaPesquisa(key)) {
                // Only the press searches, or one stroke would search twice; the release is
                // swallowed as well, so the edit sees neither half of the key.
                if (type == QEvent::KeyPress)
                    toolkit::ExecutaTratador(this, [this] { Pesquisar(); });
                return true;
            }
        } else if (type == QEvent::MouseButtonRelease && !def_->btBuscar.empty()) {
            // The tap isn't consumed: it still goes on to the edit after the keyboard is asked
            // for.
            AbrirTeclado(teclado, this, pesquisa_, ttTexto, QStringLiteral("Usuário"), 0);
        }
    }
    return ParentFollower::eventFilter(watched, event);
}

void TFBusca::Abrir(QWidget* APai)
{
    FPai_ = APai;
    FOwner_ = parentWidget();
    if (def_->estilizado)
        AplicaEstiloFrame(this, QStringLiteral("PanelBlue"));
    if (FOwner_) {
        FOwner_->show();
        FOwner_->raise();
    }
    // Sized before it is shown, so that it doesn't appear first at another size.
    placeInParent();
    show();
    raise();
    // The first load has an empty search text. It comes last, when the frame already stands over
    // its area to receive the rows.
    CarregaDados(QString());
}

void TFBusca::CarregaDados(const QString& pesquisa)
{
    // The new request is dropped, not queued: the list will show the result of the earlier text,
    // whatever the search field says by then.
    if (worker_->running())
        return;
    // What the task needs is read here, on the calling thread, and captured by value or as a
    // pointer, so the worker doesn't touch the frame or its widgets.
    const std::string texto = pesquisa.toStdString();
    const std::int64_t codOperador = contexto_.Operador().CodOperador;
    TDMConn* db = &contexto_.DMConn();
    ClientFactory novoCliente = [contexto = &contexto_] { return contexto->NovoCliente(); };
    // Only a search that asks the server goes to the worker; a local one runs at once on this
    // thread, and the list is filled before CarregaDados returns.
    if (!BuscaConsultaServidor(*def_, texto)) {
        toolkit::ExecutaTratador(this,
                                 [&] { PreencheLista(CarregaBusca(*db, *def_, texto, novoCliente, codOperador)); });
        return;
    }
    // Shared by the task, which fills it in place, and the closing callback, which reads it. Rows
    // written before a failure are kept this way; a returned vector would be lost with the
    // exception.
    auto linhas = std::make_shared<std::vector<std::string>>();
    // Also after a failed refresh: the list shows the rows the device holds, and the failure is told.
    worker_->start(
        QStringLiteral("Aguarde..."),
        [db, def = def_, texto, novoCliente, codOperador, linhas] {
            CarregaBusca(*db, *def, texto, novoCliente, codOperador, *linhas);
        },
        {}, [this, linhas] { PreencheLista(*linhas); });
}

void TFBusca::PreencheLista(const std::vector<std::string>& linhas)
{
    // Repainting is held back while the rows change. Both ways out must turn it on again, or the
    // list would stay frozen.
    lista_->setUpdatesEnabled(false);
    lista_->clear();
    if (linhas.empty()) {
        lista_->setUpdatesEnabled(true);
        naoLocalizado_->show();
        naoLocalizado_->raise();
        return;
    }
    naoLocalizado_->hide();
    lista_->raise();
    const QFont fonte = toolkit::pixelFont(18, false, QStringLiteral("Roboto"));
    const QPixmap acessorio = chevron();
    for (const std::string& json : linhas) {
        const LinhaBusca linha = LinhaBusca::parse(json);
        auto* item = new QListWidgetItem(lista_);
        item->setSizeHint(QSize(0, kAlturaLinha));

        auto* row = new QWidget;
        // The row's whole JSON travels on its widget: ItemClick parses it again and hands it to
        // the target, where the screen can read fields the visible text leaves out.
        row->setProperty("TagString", qs(json));
        // Taps must fall through to the list: a row widget that took them would keep itemClicked
        // from firing.
        row->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(kRecuoDoTexto, 0, 0, 0);
        h->setSpacing(0);
        auto* texto = new QLabel(qs(TextoDaLinha(*def_, linha, separadores_)), row);
        texto->setObjectName(qs(def_->objetoTexto));
        texto->setWordWrap(true);
        texto->setFont(fonte);
        toolkit::setTextColour(texto, 0xFF000000);
        auto* seta = new QLabel(row);
        seta->setPixmap(acessorio);
        seta->setFixedSize(40, 40);
        h->addWidget(texto, 1);
        h->addWidget(seta);
        // The list takes ownership of the row widget, so the clear() of the next load disposes of
        // it.
        lista_->setItemWidget(item, row);
    }
    lista_->setUpdatesEnabled(true);
}

void TFBusca::ItemClick(QListWidgetItem* item)
{
    QWidget* row = item ? lista_->itemWidget(item) : nullptr;
    if (!row)
        return;
    const QString tag = row->property("TagString").toString();
    const LinhaBusca linha = LinhaBusca::parse(tag.toStdString());
    // The text written to the target has its own rule, apart from TextoDaLinha, which made the one
    // shown in the row.
    const QString texto = qs(TextoEscolhido(*def_, linha, separadores_));

    QWidget* pai = FPai_.data();
    // At most one of these casts succeeds, and the multi-line edits count only where the
    // definition accepts them. A null target or another kind of control gets nothing, and the
    // frame just closes.
    auto* label = qobject_cast<QLabel*>(pai);
    auto* edit = qobject_cast<QLineEdit*>(pai);
    auto* memo = def_->aceitaMemo ? qobject_cast<QPlainTextEdit*>(pai) : nullptr;
    auto* rich = def_->aceitaMemo ? qobject_cast<QTextEdit*>(pai) : nullptr;
    if (label || edit || memo || rich) {
        // The follow-up of the screen runs on the text, so the row must be there first.
        pai->setProperty("TagString", tag);
        if (label)
            label->setText(texto);
        else if (edit)
            edit->setText(texto);
        else if (memo)
            memo->setPlainText(texto);
        else
            rich->setPlainText(texto);
    }
    Fechar();
}

void TFBusca::Pesquisar()
{
    if (!pesquisa_)
        return;
    const QString texto = pesquisa_->text().trimmed();
    // Blanks around the text don't count. Nada and NomeCurto leave the rows as they are; only
    // Carregar starts a load.
    switch (DecidePesquisa(*def_, texto.toStdString())) {
    case DecisaoPesquisa::Nada:
        return;
    case DecisaoPesquisa::NomeCurto:
        TLoading::ToastMessage(this, QStringLiteral("Informe nome maior para pesquisa"), Qt::AlignTop, contexto_.Som(),
                               qUnsuccess, estilo::kFundoAvisoFalha, 0xFFFFFFFF, 4);
        return;
    case DecisaoPesquisa::Carregar:
        CarregaDados(texto);
        return;
    }
}

void TFBusca::ClearEdPesquisaClick()
{
    // Clearing takes two taps. With "ABC" in the field the first empties it and gives it the
    // focus, leaving the rows alone; the second finds it empty and reloads the list without a
    // filter. A field holding only blanks counts as empty, so one tap does both.
    if (!pesquisa_->text().trimmed().isEmpty()) {
        pesquisa_->clear();
        CustomSetFocus(pesquisa_, false);
        return;
    }
    pesquisa_->clear();
    CarregaDados(QString());
}

void TFBusca::Fechar()
{
    // The screen's follow-up may already have opened another frame in the area: that one stays shown.
    if (FOwner_ && parentWidget() == FOwner_)
        FOwner_->hide();
    // The keyboard was opened for this frame and its search field, so it is closed before the
    // frame is given up; nothing may use the frame after the disposal.
    FecharTeclado(teclado);
    toolkit::disposeWidget(this);
}
