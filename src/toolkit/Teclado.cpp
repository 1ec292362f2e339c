#include "toolkit/Teclado.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPainter>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "toolkit/FiltrosAplicacao.h"
#include "toolkit/Imagens.h"
#include "toolkit/KelmUtils.h"
#include "toolkit/Widgets.h"

namespace toolkit {

namespace {

constexpr int kRowHeight = kAlturaDaTecla;
constexpr int kEspacoDasLinhas = 2;
constexpr int kStripBottomMargin = kAlturaDoTeclado - kAlturaDasTeclas;
constexpr int kNumericMaxWidth = 450;
// The band of the close key under the keys: as tall as a finger's target (the key takes all of it).
constexpr int kFaixaFechar = 44;
constexpr int kMargemDeCima = 2;
constexpr int kStripHeight = kAlturaDasTeclas;
constexpr int kClientHeight = kStripHeight - kMargemDeCima - kFaixaFechar;  // the key area within its margins
static_assert(kClientHeight == 4 * kRowHeight + 3 * kEspacoDasLinhas + 2, "four rows of keys fill the key area");
// A letter row has room for ten keys across (at 480 px each is 47 wide, over the 44 px of a gloved
// finger); the keys stand this far apart.
constexpr int kTeclasPorLinha = 10;
constexpr int kEspacoDasTeclas = 1;
constexpr QRgb kKeyStroke = 0xFF14483B;
constexpr QRgb kKeyHover = 0xFFFFD700;
constexpr QRgb kKeyText = 0xFF383838;
constexpr int kKeyFontSize = 35;

int teclasDaTela = 0;

// The key code a hardware keyboard gives for the character.
int codigoDaTecla(const QString& typed)
{
    if (typed.size() != 1)
        return Qt::Key_unknown;
    const QChar c = typed.at(0);
    if (c.isDigit())
        return Qt::Key_0 + c.digitValue();
    if (c >= u'A' && c <= u'Z')
        return Qt::Key_A + (c.unicode() - u'A');
    if (c == QChar(0x00C7))
        return Qt::Key_Ccedilla;
    switch (c.unicode()) {
    case u',':
        return Qt::Key_Comma;
    case u'.':
        return Qt::Key_Period;
    case u' ':
        return Qt::Key_Space;
    case u'-':
        return Qt::Key_Minus;
    case u'/':
        return Qt::Key_Slash;
    default:
        return Qt::Key_unknown;
    }
}

// Gives the control a key press and release as a hardware keyboard would, marked as the on-screen keys'.
void enviaTecla(QWidget* target, int code, const QString& text)
{
    if (!target)
        return;
    QPointer<QWidget> alvo(target);
    ++teclasDaTela;
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &press);
    if (alvo) {
        QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
        QCoreApplication::sendEvent(alvo.data(), &release);
    }
    --teclasDaTela;
}

// Whether the control takes typed text (an edit, a memo, a date or number box); labels and buttons never do.
bool aceitaTexto(QWidget* target)
{
    return target && (qobject_cast<QLineEdit*>(target) || qobject_cast<QPlainTextEdit*>(target) ||
                      qobject_cast<QTextEdit*>(target) || qobject_cast<QAbstractSpinBox*>(target));
}

// Text shown by the control the keyboard is bound to.
QString textOf(QWidget* target)
{
    if (auto* edit = qobject_cast<QLineEdit*>(target))
        return edit->text();
    if (auto* label = qobject_cast<QLabel*>(target))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(target))
        return button->text();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(target))
        return memo->toPlainText();
    if (auto* memo = qobject_cast<QTextEdit*>(target))
        return memo->toPlainText();
    return {};
}

// A letter row: ten slots of equal width across the row, each key filling its slot but for the
// gap between keys; a row of fewer keys stands centred.
class LetterRow : public QWidget {
public:
    explicit LetterRow(QWidget* parent) : QWidget(parent) {}
    void add(RoundRect* key) { keys_.push_back(key); }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        const double slot = width() / double(kTeclasPorLinha);
        const int n = static_cast<int>(keys_.size());
        const double start = (kTeclasPorLinha - std::min(n, kTeclasPorLinha)) * slot / 2;
        const int keyWidth = static_cast<int>(slot) - kEspacoDasTeclas;
        // Captions and icons shrink to stay inside keys narrower than the numeric pad's.
        const int fontSize = qMin(kKeyFontSize, keyWidth * 7 / 10);
        const int iconSide = qMin(38, qMax(8, keyWidth - 6));
        for (int i = 0; i < n; ++i) {
            RoundRect* key = keys_[static_cast<std::size_t>(i)];
            const int left = static_cast<int>(std::lround(start + i * slot));
            const int right = static_cast<int>(std::lround(start + (i + 1) * slot)) - kEspacoDasTeclas;
            key->setGeometry(left, 0, right - left, height());
            for (QLabel* part : key->findChildren<QLabel*>()) {
                if (part->pixmap().isNull())
                    part->setFont(pixelFont(fontSize, true));
                else
                    part->setFixedSize(iconSide, iconSide);
            }
        }
    }

private:
    std::vector<RoundRect*> keys_;
};

}  // namespace

// The strip at the bottom of the host that holds the keyboard. It always stands at the host's bottom
// edge, over the full width; while it is shown it adds its height to the host's bottom contents margin,
// so that whatever the host's layout, its content re-flows above the keys. Hidden or gone, it gives the
// host back the margins it had.
class KeyboardStrip : public ParentFollower {
public:
    KeyboardStrip(QWidget* host, bool numeric) : ParentFollower(host), host_(host), numeric_(numeric)
    {
        setObjectName("LayFundoH");
        setFixedHeight(kStripHeight + kStripBottomMargin);
        // The strip's own containers are bare; the host's style sheet paints none of them.
        keepOwnBackgrounds(this);
        follow();
        raise();
    }

    ~KeyboardStrip() override { reserve(false); }

    void setVisible(bool visible) override
    {
        ParentFollower::setVisible(visible);
        if (visible)
            raise();
        reserve(!isHidden() && parentWidget() == host_);
    }

    QWidget* fixedWidth = nullptr;  // LayFundoV

protected:
    void placeInParent() override
    {
        if (!parentWidget())
            return;
        const QRect r = parentWidget()->rect();
        setGeometry(0, r.height() - height(), r.width(), height());
    }

    void resizeEvent(QResizeEvent*) override
    {
        if (!fixedWidth)
            return;
        const int w = numeric_ ? qMin(width(), kNumericMaxWidth) : width();
        fixedWidth->setGeometry((width() - w) / 2, 0, w, kStripHeight);
    }

private:
    void reserve(bool on)
    {
        if (on == reserved_ || !host_)
            return;
        if (on) {
            ownMargins_ = host_->contentsMargins();
            host_->setContentsMargins(ownMargins_ + QMargins(0, 0, 0, height()));
        } else {
            host_->setContentsMargins(ownMargins_);
        }
        reserved_ = on;
        if (QLayout* layout = host_->layout())
            layout->activate();
    }

    QPointer<QWidget> host_;
    bool numeric_;
    bool reserved_ = false;
    QMargins ownMargins_;
};

}  // namespace toolkit

using toolkit::RoundRect;

bool TeclaDaTela() { return toolkit::teclasDaTela > 0; }

// TTecFormParent

TTecFormParent::TTecFormParent(QWidget* owner, TProc aoEnter, TProc aoToqueFora)
    : FOwner(owner), aoEnter_(std::move(aoEnter)), aoToqueFora_(std::move(aoToqueFora))
{
}

TTecFormParent::~TTecFormParent() { Active(false); }

void TTecFormParent::SetOwner(QWidget* owner)
{
    const bool wasInstalled = installed_;
    Active(false);
    FOwner = owner;
    if (wasInstalled)
        Active(true);
}

void TTecFormParent::Active(bool Activate)
{
    if (Activate == installed_ || !QCoreApplication::instance())
        return;
    if (Activate && !FOwner)
        return;
    if (Activate)
        toolkit::InstalaFiltro(this, toolkit::LugarDoFiltro::Teclado);
    else
        toolkit::RemoveFiltro(this);
    installed_ = Activate;
}

bool TTecFormParent::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    const bool key = type == QEvent::KeyPress || type == QEvent::KeyRelease;
    if (!key && type != QEvent::MouseButtonRelease)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    QWidget* host = FOwner.data();
    if (!widget || !host || (widget != host && !host->isAncestorOf(widget)))
        return false;
    if (type == QEvent::MouseButtonRelease) {
        const bool dentro = (Teclas && (widget == Teclas || Teclas->isAncestorOf(widget))) ||
                            (Alvo && (widget == Alvo || Alvo->isAncestorOf(widget)));
        if (!dentro && aoToqueFora_) {
            // After the tap has reached its control: the keyboard goes once that control has acted.
            QTimer::singleShot(0, this, [this] {
                if (TProc fora = aoToqueFora_)
                    fora();
            });
        }
        return false;
    }
    if (type == QEvent::KeyRelease)
        return true;
    const int code = static_cast<QKeyEvent*>(event)->key();
    if (code == Qt::Key_Back)
        return true;
    if ((code == Qt::Key_Return || code == Qt::Key_Enter) && !TeclaDaTela()) {
        // The keyboard closes (its closing procedure may free this hook), then the Enter goes on to its field.
        if (TProc enter = aoEnter_)
            enter();
        return false;
    }
    return widget == host;
}

// TTecLayout

TTecLayout::TTecLayout(QWidget* pOwner, std::function<void(QWidget* campo)> aoOk) : aoOk_(std::move(aoOk))
{
    QWidget* host = pOwner ? pOwner : QApplication::activeWindow();
    owner_ = std::make_unique<TTecFormParent>(
        host, [this] { Close(); },
        [this] {
            if (Visivel())
                Close();
        });
}

TTecLayout::~TTecLayout() { DisposeOf(); }

QWidget* TTecLayout::strip() const { return LayFundoH.data(); }

void TTecLayout::CriaEstrutura()
{
    if (LayFundoH || !owner_->Owner())
        return;
    if (FFormat == ttTexto || FFormat == ttCodigo)
        CriaTecladoTexto();
    else
        CriaTecladoNumerico();
    LayFundoH->show();
}

namespace {

// The frame shared by both layouts: LayFundoV, the white Fundo, the key area Client and, in the band
// under the keys, the row of the close key (its right end lines up with the keys' right edge).
struct Frame {
    QWidget* client;
    QHBoxLayout* closeRow;
};

Frame buildFrame(toolkit::KeyboardStrip* strip, const QMargins& clientMargins)
{
    auto* fixed = new QWidget(strip);
    fixed->setObjectName("LayFundoV");
    strip->fixedWidth = fixed;
    auto* fundo = new RoundRect(fixed, 0xFFFFFFFF);
    fundo->setObjectName("Fundo");
    auto* fixedBox = new QVBoxLayout(fixed);
    fixedBox->setContentsMargins(0, 0, 0, 0);
    fixedBox->addWidget(fundo);
    auto* client = new QWidget(fundo);
    client->setObjectName("Client");
    auto* fundoBox = new QVBoxLayout(fundo);
    fundoBox->setContentsMargins(clientMargins.left(), clientMargins.top(), clientMargins.right(), 0);
    fundoBox->setSpacing(0);
    fundoBox->addWidget(client, 1);
    auto* band = new QWidget(fundo);
    band->setObjectName("cLayFechar");
    band->setFixedHeight(clientMargins.bottom());
    auto* closeRow = new QHBoxLayout(band);
    closeRow->setContentsMargins(0, 0, 4, 0);
    closeRow->addStretch(1);
    fundoBox->addWidget(band);
    auto* rows = new QVBoxLayout(client);
    rows->setContentsMargins(1, 1, 1, 1);
    rows->setSpacing(toolkit::kEspacoDasLinhas);
    return {client, closeRow};
}

// A downward chevron, the sign of the close key.
QPixmap chevronDown()
{
    QPixmap image(28, 16);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(toolkit::argb(toolkit::kKeyText), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(3, 3), QPointF(14, 13), QPointF(25, 3)}));
    return image;
}

QWidget* addRow(QWidget* client, const QString& name)
{
    auto* row = new QWidget(client);
    row->setObjectName(name);
    row->setFixedHeight(toolkit::kRowHeight);
    return row;
}

}  // namespace

RoundRect* TTecLayout::criaTecla(QWidget* row, const QString& name, const QString& typed)
{
    auto* key = new RoundRect(row, 0x00000000, 4);
    key->setObjectName(name);
    key->setStroke(toolkit::kKeyStroke);
    key->setHoverFill(toolkit::kKeyHover);
    key->setClickable(true);
    key->setProperty("TagString", typed);
    return key;
}

RoundRect* TTecLayout::criaTeclaTexto(QWidget* row, const QString& caption)
{
    QString suffix = caption;
    if (caption == ",")
        suffix = "Vir";
    else if (caption == ".")
        suffix = "Ponto";
    else if (caption == "-")
        suffix = "Hifen";
    else if (caption == "/")
        suffix = "Barra";
    auto* key = criaTecla(row, "cBtn" + suffix, QString());
    QLabel* label =
        key->addCaption(caption, toolkit::pixelFont(toolkit::kKeyFontSize, true), toolkit::kKeyText, "clb" + suffix);
    key->setProperty("TagString", label->text());
    connect(key, &RoundRect::clicked, this, [this, key] { TeclaClick(key); });
    return key;
}

RoundRect* TTecLayout::criaTeclaApagar(QWidget* row, const QString& name, const QString& typed, const QPixmap& icon,
                                       const QString& iconName)
{
    RoundRect* key = criaTecla(row, name, typed);
    key->addIcon(toolkit::tinted(icon, toolkit::kKeyText), QSize(38, 38), iconName);
    key->setLongPressEnabled(true);
    connect(key, &RoundRect::clicked, this, [this, key] { TeclaClick(key); });
    connect(key, &RoundRect::longPressed, this, [this] { TeclaApagarGesture(); });
    return key;
}

void TTecLayout::criaTeclaFechar(QHBoxLayout* row)
{
    RoundRect* key = criaTecla(row->parentWidget(), "cBtnFechar", QString());
    key->setFixedSize(72, toolkit::kFaixaFechar);
    key->addIcon(chevronDown(), QSize(28, 16), "clbFechar");
    connect(key, &RoundRect::clicked, this, [this, key] {
        key->setFill(0x00000000);
        Close();
    });
    row->addWidget(key);
}

void TTecLayout::CriaTecladoNumerico()
{
    auto* strip = new toolkit::KeyboardStrip(owner_->Owner(), true);
    LayFundoH = strip;
    // Named, not a structured binding: the rows' lambda captures the client (clang 14 captures no binding).
    const Frame frame = buildFrame(strip, QMargins(20, toolkit::kMargemDeCima, 20, toolkit::kFaixaFechar));
    QWidget* client = frame.client;
    criaTeclaFechar(frame.closeRow);
    auto* rows = static_cast<QVBoxLayout*>(client->layout());

    auto row = [&](const QString& name, const QStringList& keys) {
        QWidget* r = addRow(client, name);
        auto* box = new QHBoxLayout(r);
        box->setContentsMargins(1, 0, 1, 0);
        box->setSpacing(2);
        for (const QString& k : keys)
            box->addWidget(criaTeclaTexto(r, k), 1);
        rows->addWidget(r);
    };
    row("cLay2", {"1", "2", "3"});
    row("cLay3", {"4", "5", "6"});
    row("cLay4", {"7", "8", "9"});
    rows->addStretch(1);

    QWidget* bottom = addRow(client, "cLay1");
    auto* box = new QHBoxLayout(bottom);
    box->setContentsMargins(3, 0, 3, 0);
    box->setSpacing(2);
    RoundRect* del = criaTeclaApagar(bottom, "cBtnDel", "-", IconeApagar(), "clbIco");
    box->addWidget(del, 1);
    box->addWidget(criaTeclaTexto(bottom, "0"), 1);
    // A weighed quantity is typed with its decimal comma.
    if (FFormat == ttFloat)
        box->addWidget(criaTeclaTexto(bottom, ","), 1);
    box->addWidget(criaTeclaOk(bottom), 1);
    rows->addWidget(bottom);
}

RoundRect* TTecLayout::criaTeclaOk(QWidget* row)
{
    RoundRect* ok = criaTecla(row, "bOk", QString());
    const int side = toolkit::kRowHeight - 2 - 12;  // the OK key's height less 2, within its top and bottom margins
    ok->addIcon(toolkit::tinted(IconeOK(), toolkit::kKeyText), QSize(side, side), "boIcon");
    connect(ok, &RoundRect::clicked, this, [this, ok] {
        ok->setFill(0x00000000);
        BtnOkClick();
    });
    return ok;
}

void TTecLayout::CriaTecladoTexto()
{
    auto* strip = new toolkit::KeyboardStrip(owner_->Owner(), false);
    LayFundoH = strip;
    const Frame frame = buildFrame(strip, QMargins(0, 0, 0, toolkit::kFaixaFechar));
    QWidget* client = frame.client;
    auto* rows = static_cast<QVBoxLayout*>(client->layout());

    auto row = [&](const QString& name, const QStringList& keys) {
        auto* r = new toolkit::LetterRow(client);
        r->setObjectName(name);
        r->setFixedHeight(toolkit::kRowHeight);
        for (const QString& k : keys)
            r->add(criaTeclaTexto(r, k));
        rows->addWidget(r);
        return r;
    };
    row("cLay1", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"});
    row("cLay2", {"Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P"});
    row("cLay3", {"A", "S", "D", "F", "G", "H", "J", "K", "L", QString::fromUtf8("Ç")});
    // Addresses and codes hold hyphens ("A01-R05-N01"); the codes' layout has their "/" ("PLT 000060/601")
    // where the other has its comma.
    const QString quarta = FFormat == ttCodigo ? QStringLiteral("/") : QStringLiteral(",");
    row("cLay4", {"Z", "X", "C", "V", "B", "N", "M", quarta, ".", "-"});
    rows->addStretch(1);

    // Delete, space and OK stand in the band under the letters, left of the close key: a row of ten
    // letters leaves no room for an eleventh key as wide as a finger.
    QWidget* band = frame.closeRow->parentWidget();
    frame.closeRow->setContentsMargins(1, 0, 4, 0);
    frame.closeRow->setSpacing(toolkit::kEspacoDasLinhas);
    RoundRect* del = criaTeclaApagar(band, "cBtnDel", "-", IconeApagar(), "clbIco");
    RoundRect* space = criaTeclaApagar(band, "cBtnEspaco", " ", IconeEspaco(), "clbEspaco");
    frame.closeRow->insertWidget(0, del, 2);
    frame.closeRow->insertWidget(1, space, 4);
    frame.closeRow->insertWidget(2, criaTeclaOk(band), 2);
    criaTeclaFechar(frame.closeRow);
}

void TTecLayout::Open(QWidget* pComponent, const QString&, TProc pAfter)
{
    owner_->Teclas = LayFundoH.data();
    owner_->Alvo = pComponent;
    owner_->Active(true);
    ObjectFocus = pComponent;
    AfterExecute = std::move(pAfter);
    ExibeTeclado();
    // Once the host's content has re-flowed above the keys, the field is scrolled into sight.
    QTimer::singleShot(0, this, [target = QPointer<QWidget>(pComponent)] { RevelaControle(target.data()); });
}

bool TTecLayout::Visivel() const { return LayFundoH && !LayFundoH->isHidden() && owner_ && owner_->installed(); }

void TTecLayout::BtnOkClick()
{
    // OK is the field's Enter: the keyboard closes (its procedure may free it) and the field gets the key.
    QPointer<QWidget> alvo = ObjectFocus;
    const auto aoOk = aoOk_;
    Close();
    if (alvo)
        toolkit::enviaTecla(alvo.data(), Qt::Key_Return, QStringLiteral("\r"));
    if (aoOk)
        aoOk(alvo.data());
}

void TTecLayout::ExibeTeclado()
{
    const QString text = toolkit::textOf(ObjectFocus.data());
    // Quantities are typed with the Brazilian decimal comma whatever the system's locale.
    const QString opened = TextoAoAbrir(FFormat, text, FCasasDecimais, QStringLiteral(","));
    if (opened != text)
        SetValor(opened);
    else
        componentValue_ = text;
    if (LayFundoH)
        LayFundoH->show();
}

void TTecLayout::SetValor(const QString& value)
{
    componentValue_ = value;
    if (auto* edit = qobject_cast<QLineEdit*>(ObjectFocus.data())) {
        edit->setText(value);
        edit->end(false);
    }
}

void TTecLayout::TeclaClick(RoundRect* key)
{
    key->setFill(0x00000000);
    QWidget* target = ObjectFocus.data();
    if (!toolkit::aceitaTexto(target))
        return;
    // The field's own handlers may free this keyboard while the key is typed.
    QPointer<TTecLayout> self(this);
    if (key->objectName() == QLatin1String("cBtnDel")) {
        toolkit::enviaTecla(target, Qt::Key_Backspace, QString());
    } else {
        const QString typed = key->property("TagString").toString();
        toolkit::enviaTecla(target, toolkit::codigoDaTecla(typed), typed);
    }
    if (self)
        componentValue_ = toolkit::textOf(ObjectFocus.data());
}

void TTecLayout::TeclaApagarGesture()
{
    // A long press clears the field as selecting all and deleting would.
    QPointer<TTecLayout> self(this);
    QWidget* target = ObjectFocus.data();
    if (auto* edit = qobject_cast<QLineEdit*>(target)) {
        edit->selectAll();
        toolkit::enviaTecla(edit, Qt::Key_Backspace, QString());
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(target)) {
        memo->selectAll();
        toolkit::enviaTecla(memo, Qt::Key_Backspace, QString());
    } else if (auto* memo = qobject_cast<QTextEdit*>(target)) {
        memo->selectAll();
        toolkit::enviaTecla(memo, Qt::Key_Backspace, QString());
    }
    if (self)
        componentValue_ = toolkit::textOf(ObjectFocus.data());
}

void TTecLayout::Close()
{
    owner_->Active(false);
    if (LayFundoH) {
        LayFundoH->hide();
        LayFundoH->lower();
    }
    // Last step: the procedure may free this keyboard.
    if (TProc after = AfterExecute)
        after();
}

void TTecLayout::DisposeOf()
{
    if (!owner_)
        return;
    Close();
    owner_.reset();
    toolkit::disposeWidget(LayFundoH.data());
    LayFundoH = nullptr;
    ObjectFocus = nullptr;
}

// TTeclado

TTeclado::TTeclado(QWidget* pPai, TTecTypeFormat pFormat, std::function<void(QWidget* campo)> aoOk)
    : layout_(std::make_unique<TTecLayout>(pPai, std::move(aoOk)))
{
    layout_->SetFormat(pFormat);
    layout_->CriaEstrutura();
}

TTeclado::~TTeclado() { DisposeOfff(); }

void TTeclado::Open(QWidget* pComponent, TTecTypeFormat pFormat, const QString& pDescription, TProc After,
                    const TProc& Before)
{
    if (Before)
        Before();
    if (!layout_) {
        if (After)
            After();
        return;
    }
    layout_->SetFormat(pFormat);
    layout_->Open(pComponent, pDescription, std::move(After));
}

void TTeclado::Close()
{
    if (layout_)
        layout_->Close();
}

void TTeclado::SetCasasDecimais(int Value)
{
    if (layout_)
        layout_->SetCasasDecimais(Value);
}

void TTeclado::DisposeOfff()
{
    std::unique_ptr<TTecLayout> engine = std::move(layout_);
    try {
        if (engine)
            engine->DisposeOf();
    } catch (...) {
        // Disposal goes on whatever the closing procedure raised.
    }
}

bool TTeclado::Visivel() const { return layout_ && layout_->Visivel(); }

QWidget* TTeclado::Parent() const { return layout_ ? layout_->Owner()->Owner() : nullptr; }
