#include "putaway/ArmazenagemUi.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

#include "shell/TelaUi.h"
#include "toolkit/Widgets.h"

namespace putaway::ui {

using telaui::named;

QLabel* rotulo(QWidget* parent, const QString& text, int px, bool bold, QRgb colour, const char* name)
{
    auto* l = new QLabel(text, parent);
    if (name)
        l->setObjectName(QString::fromUtf8(name));
    l->setFont(toolkit::pixelFont(px, bold));
    toolkit::setTextColour(l, colour);
    l->setWordWrap(true);
    return l;
}

QPushButton* botao(QWidget* parent, const QString& text, const char* name, int w, int h)
{
    auto* b = named(new QPushButton(text, parent), name);
    if (w > 0)
        b->setFixedSize(w, h);
    else
        b->setFixedHeight(h);
    b->setFocusPolicy(Qt::NoFocus);
    // The caption takes the whole button: a glyph of a bar button is never cut by the style's margins.
    b->setProperty("semMargem", true);
    return b;
}

QLineEdit* campo(QWidget* parent, const QString& prompt, const char* name, bool readOnly)
{
    auto* e = named(new QLineEdit(parent), name);
    e->setPlaceholderText(prompt);
    e->setReadOnly(readOnly);
    e->setMinimumHeight(40);
    e->setFont(toolkit::pixelFont(18));
    return e;
}

// A panel drawn by its own style sheet (a plain QWidget: the form's panel style is for plain frames).
QWidget* painel(QWidget* parent, const char* name)
{
    auto* w = named(new QWidget(parent), name);
    w->setAttribute(Qt::WA_StyledBackground);
    return w;
}

QWidget* cabecalho(QWidget* parent, const QString& title, QPushButton* left, QPushButton* right)
{
    auto* t = rotulo(nullptr, title, 22, true, 0xFFFFFFFF);
    t->setAlignment(Qt::AlignCenter);
    return telaui::cabecalho(parent, "Cabecalho", left, t, right);
}

QLabel* faixa(QWidget* parent, const QString& text)
{
    auto* l = rotulo(parent, text, 15, true, 0xFFFFFFFF);
    l->setAlignment(Qt::AlignCenter);
    l->setFixedHeight(26);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, toolkit::argb(0xFF3C3C3C));
    l->setPalette(p);
    return l;
}

}  // namespace putaway::ui
