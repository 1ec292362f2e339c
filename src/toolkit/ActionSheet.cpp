#include "toolkit/ActionSheet.h"

#include <QEasingCurve>
#include <QLabel>
#include <QPropertyAnimation>
#include <QVBoxLayout>

#include "toolkit/Caixas.h"
#include "toolkit/Widgets.h"
#include "toolkit/Tratador.h"

namespace toolkit {

// The full-size layer that holds the two cards. The card's distance from the parent's bottom edge
// (cardBottom) is what slides; the cancel card hangs 10 below the card. Touches on the layer outside
// the cards count as touches on the dimmed background.
class SheetLayer : public Overlay {
    Q_OBJECT
    Q_PROPERTY(int cardBottom READ cardBottom WRITE setCardBottom)
public:
    explicit SheetLayer(QWidget* parent) : Overlay(parent, 0x00000000) { keepOwnBackgrounds(this); }

    RoundRect* menu = nullptr;
    RoundRect* cancel = nullptr;

    int cardBottom() const { return cardBottom_; }
    void setCardBottom(int value)
    {
        cardBottom_ = value;
        placeCards();
    }

    void placeCards()
    {
        if (!menu || !cancel)
            return;
        const int w = qMax(0, width() - 20);
        const int h = menu->height();
        const int top = height() - cardBottom_ - h;
        menu->setGeometry(10, top, w, h);
        cancel->setGeometry(10, top + h + 10, w, 50);
    }

protected:
    void resizeEvent(QResizeEvent*) override { placeCards(); }

private:
    int cardBottom_ = -900;
};

}  // namespace toolkit

#include "ActionSheet.moc"

using toolkit::RoundRect;

namespace {
constexpr int kSlideMs = 300;
constexpr int kFadeMs = 200;
constexpr int kCancelHeight = 50;
}  // namespace

TActionSheet::TActionSheet(QWidget* Frm, QWidget* AObjPai)
{
    QWidget* parent = AObjPai ? AObjPai : Frm;
    rectFundo = new toolkit::Overlay(parent, 0xFF000000, 0.0);
    rectFundo->setObjectName("rectFundo");
    rectFundo->hide();
    QObject::connect(rectFundo, &toolkit::Overlay::pressed, rectFundo, [this] { ClickBackground(); });
    ani = new QPropertyAnimation(rectFundo, "dimOpacity", rectFundo);
    ani->setDuration(kFadeMs);
    ani->setStartValue(0.0);
    ani->setEndValue(0.5);

    lyt = new toolkit::SheetLayer(parent);
    lyt->setObjectName("lyt");
    lyt->hide();
    QObject::connect(lyt, &toolkit::Overlay::pressed, lyt, [this] { ClickBackground(); });

    rectMenu = new RoundRect(lyt, MenuColor, 10);
    rectMenu->setObjectName("rectMenu");
    rectMenu->setFixedHeight(200);
    auto* box = new QVBoxLayout(rectMenu);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    lblTitulo = new QLabel(TitleMenuText, rectMenu);
    lblTitulo->setObjectName("lblTitulo");
    lblTitulo->setAlignment(Qt::AlignCenter);
    lblTitulo->setContentsMargins(15, 0, 15, 0);
    lblTitulo->setFixedHeight(0);
    styleLabel(lblTitulo, TitleFontSize, TitleFontColor);
    box->addWidget(lblTitulo);
    box->addStretch(1);

    rectCancelar = new RoundRect(lyt, MenuColor, 10);
    rectCancelar->setObjectName("rectCancelar");
    rectCancelar->setClickable(true);
    rectCancelar->setFixedHeight(kCancelHeight);
    lblCanc = rectCancelar->addCaption(CancelMenuText, toolkit::pixelFont(CancelFontSize), CancelFontColor, "lblCanc");
    QObject::connect(rectCancelar, &RoundRect::clicked, rectCancelar, [this] { ClickBackground(lblCanc); });

    lyt->menu = rectMenu;
    lyt->cancel = rectCancelar;
    slide_ = new QPropertyAnimation(lyt, "cardBottom", lyt);
    slide_->setDuration(kSlideMs);
    slide_->setEasingCurve(QEasingCurve::InOutCirc);
    QObject::connect(slide_, &QAbstractAnimation::finished, lyt, [this] {
        if (!shown_ && lyt)
            lyt->hide();  // the empty layer must not keep the screen from being touched
    });
}

TActionSheet::~TActionSheet()
{
    // The controls go later; their animations must not call back into this sheet meanwhile (a card
    // still sliding down when the screen replaces the sheet, say).
    if (slide_)
        slide_->stop();
    if (ani)
        ani->stop();
    toolkit::disposeWidget(rectFundo.data());
    toolkit::disposeWidget(lyt.data());
}

void TActionSheet::styleLabel(QLabel* label, int size, QRgb colour)
{
    label->setFont(toolkit::pixelFont(size));
    toolkit::setTextColour(label, colour);
}

void TActionSheet::AddItem(const QString& itemText, TExecutaClick ACallBack, QRgb fontTextColor, int fontSize)
{
    auto* box = static_cast<QVBoxLayout*>(rectMenu->layout());
    const int at = box->count() - 1;  // before the closing stretch

    // The separator: 0xFFCCCCCC at opacity 0.4.
    auto* lineBorder = new RoundRect(rectMenu, 0x66CCCCCC);
    lineBorder->setObjectName("lineBorder");
    lineBorder->setFixedHeight(1);
    box->insertWidget(at, lineBorder);

    auto* item = new RoundRect(rectMenu, 0x00000000);
    item->setObjectName("lblItem");
    item->setClickable(true);
    item->setFixedHeight(55);
    QLabel* caption = item->addCaption(itemText, toolkit::pixelFont(fontSize), fontTextColor, "lblItemTexto");
    item->layout()->setContentsMargins(10, 0, 10, 0);
    box->insertWidget(at + 1, item);
    // The option's handler runs through the program's one guard.
    QObject::connect(item, &RoundRect::clicked, item, [callback = std::move(ACallBack), caption] {
        if (callback)
            toolkit::ExecutaTratador(caption, [&] { callback(caption); });
    });
    alturaItems += 56;
}

void TActionSheet::ShowMenu()
{
    shown_ = true;
    // The scanner's reader refuses the reads that come while the sheet shows.
    toolkit::MarcaCaixa(lyt);
    rectFundo->setDimOpacity(0.0);
    rectFundo->show();
    rectFundo->raise();
    ani->stop();
    ani->setStartValue(0.0);
    ani->setEndValue(BackgroundOpacity);
    ani->start();

    lblCanc->setText(CancelMenuText);
    styleLabel(lblCanc, CancelFontSize, CancelFontColor);
    // The card closes the sheet as a button does: its caption in the buttons' capitals, bold.
    QFont cancela = lblCanc->font();
    cancela.setCapitalization(QFont::AllUppercase);
    cancela.setBold(true);
    lblCanc->setFont(cancela);
    rectCancelar->setFill(MenuColor);

    const int titleHeight = TitleMenuText.trimmed().isEmpty() ? 0 : 40;
    lblTitulo->setFixedHeight(titleHeight);
    lblTitulo->setFont(toolkit::pixelFont(TitleFontSize));
    lblTitulo->setText(TitleMenuText);
    rectMenu->setFill(MenuColor);

    menuHeight_ = titleHeight + alturaItems;
    rectMenu->setFixedHeight(menuHeight_);
    lyt->setCardBottom(-(menuHeight_ + 100));
    lyt->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    lyt->show();
    lyt->raise();
    rectMenu->show();

    slide_->stop();
    slide_->setStartValue(lyt->cardBottom());
    slide_->setEndValue(kCancelHeight + 20);
    slide_->start();
}

void TActionSheet::HideMenu()
{
    shown_ = false;
    // While the card slides away the screen below is the operator's again: its controls take taps and its
    // scan field takes reads.
    lyt->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    toolkit::DesmarcaCaixa(lyt);
    slide_->stop();
    slide_->setStartValue(lyt->cardBottom());
    slide_->setEndValue(-(menuHeight_ + 100));
    slide_->start();
    ani->stop();
    rectFundo->hide();
}

void TActionSheet::ClickBackground(QObject*) { HideMenu(); }
