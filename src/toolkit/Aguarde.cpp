/*
 * Builds a dimming layer over a parent widget, with a centred message box that appears only once
 * there is text to show. Show creates the layer or updates the one already up, buildBox fills the
 * box and creates the field that takes the focus, and Hide disposes of it all, also from the
 * destructor. The controls are held by QPointer, so a layer destroyed along with its parent reads
 * as null and the next Show builds a new one.
 */
#include "toolkit/Aguarde.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "toolkit/KelmUtils.h"
#include "toolkit/Widgets.h"

namespace {

constexpr int kBoxWidth = 273;
constexpr int kBoxHeight = 73;

// The dimming layer, which keeps the box centred in the form.
class WaitLayer : public toolkit::Overlay {
public:
    explicit WaitLayer(QWidget* host) : Overlay(host, 0xFF000000, 0.5) { toolkit::keepOwnBackgrounds(this); }
    QWidget* box = nullptr;

protected:
    void resizeEvent(QResizeEvent*) override
    {
        // Half of the spare room goes to each side: a form 473 wide puts the box at x = 100, and
        // one narrower than 273 gives a negative x, cutting the box at both edges.
        if (box)
            box->setGeometry((width() - kBoxWidth) / 2, (height() - kBoxHeight) / 2, kBoxWidth, kBoxHeight);
    }
};

}  // namespace

TAguarde::~TAguarde() { Hide(); }

void TAguarde::Show(QWidget* aParent, const QString& Msg)
{
    if (!aParent)
        return;
    // A repeated call keeps the layer on its first parent, even when aParent differs.
    if (visible_ && PFundo) {
        auto* message = PAguarde ? PAguarde->findChild<QLabel*>("P_Aguarde") : nullptr;
        if (message)
            message->setText(Msg);
        else if (!Msg.isEmpty() && PAguarde)
            buildBox(PAguarde, Msg);  // first shown without a message: the box appears now
        CustomSetFocus(PSetfocus.data(), false);
        return;
    }
    visible_ = true;
    auto* layer = new WaitLayer(aParent);
    layer->setObjectName("PFundoAguarde");
    PFundo = layer;
    auto* box = new toolkit::RoundRect(layer, 0xFFFFFFFF, 10);
    box->setObjectName("PAGUARDEREC");
    box->hide();
    layer->box = box;
    PAguarde = box;
    if (!Msg.isEmpty())
        buildBox(box, Msg);
    // Comes after layer->box is set, so the resize it causes already finds the box to centre.
    layer->setGeometry(aParent->rect());
    layer->show();
    layer->raise();
    if (PSetfocus)
        CustomSetFocus(PSetfocus.data(), false);
}

void TAguarde::buildBox(QWidget* box, const QString& Msg)
{
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(10, 10, 10, 0);
    layout->setSpacing(10);
    auto* title = new toolkit::ElidedLabel(QStringLiteral("Por favor, aguarde!"), box);
    title->setObjectName("P_AguardeTitulo");
    title->setFont(toolkit::pixelFont(15, true));
    toolkit::setTextColour(title, 0xFF000000);
    title->setFixedHeight(28);
    title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(title);
    auto* message = new toolkit::ElidedLabel(Msg, box);
    message->setObjectName("P_Aguarde");
    message->setFont(toolkit::pixelFont(12));
    toolkit::setTextColour(message, 0xFF000000);
    message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(message, 1);
    PSetfocus = new toolkit::FocusSink(box, "P_Setfocus");
    box->show();
    box->raise();
}

void TAguarde::Hide()
{
    visible_ = false;
    toolkit::disposeWidget(PSetfocus.data());
    toolkit::disposeWidget(PFundo.data());
    PSetfocus = nullptr;
    PFundo = nullptr;
    PAguarde = nullptr;
}
