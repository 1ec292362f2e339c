#pragma once

// The building blocks of the receiving screen's pages: named controls, header bands, lists with their
// "nothing found" label, footers and pages of the tab control.

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "receiving/ListasEntrada.h"

namespace entradaui {

using receiving::TListaLinhas;

template <class W>
inline W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

inline QLabel* rotulo(QWidget* parent, const char* name, int pixelSize, bool bold = false)
{
    auto* l = named(new QLabel(parent), name);
    QFont f = l->font();
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    l->setFont(f);
    return l;
}

inline QPushButton* botao(QWidget* parent, const char* name, const QString& text)
{
    auto* b = named(new QPushButton(text, parent), name);
    b->setFocusPolicy(Qt::NoFocus);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// A header band: the back button on the left, the texts in the middle, an optional button on the right
// (or a blank of the same width, so that the texts stay centred).
inline QFrame* cabecalho(QWidget* parent, const char* name, QPushButton* voltar, QWidget* textos, QPushButton* direita)
{
    auto* band = named(new QFrame(parent), name);
    band->setProperty("header", true);
    band->setMinimumHeight(64);
    auto* row = new QHBoxLayout(band);
    row->setContentsMargins(6, 4, 6, 4);
    row->setSpacing(4);
    voltar->setParent(band);
    voltar->setFixedSize(48, 48);
    row->addWidget(voltar);
    textos->setParent(band);
    row->addWidget(textos, 1);
    if (direita) {
        direita->setParent(band);
        direita->setFixedSize(48, 48);
        row->addWidget(direita);
    } else {
        auto* blank = new QWidget(band);
        blank->setFixedSize(48, 48);
        row->addWidget(blank);
    }
    return band;
}

// Two centred header lines.
inline QWidget* duasLinhas(QLabel*& primeira, const char* nome1, QLabel*& segunda, const char* nome2)
{
    auto* box = new QWidget;
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    primeira = rotulo(box, nome1, 16, true);
    segunda = rotulo(box, nome2, 14);
    for (QLabel* l : {primeira, segunda}) {
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
        v->addWidget(l);
    }
    return box;
}

// A list with its "nothing found" label centred over it.
inline QWidget* listaComAviso(QWidget* parent, TListaLinhas* lista, QLabel*& aviso, const char* nomeAviso,
                       const QString& textoAviso)
{
    auto* box = new QWidget(parent);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    lista->setParent(box);
    grid->addWidget(lista, 0, 0);
    aviso = named(new QLabel(textoAviso, box), nomeAviso);
    aviso->setProperty("naolocalizado", true);
    aviso->setAlignment(Qt::AlignCenter);
    aviso->setAttribute(Qt::WA_TransparentForMouseEvents);
    aviso->hide();
    grid->addWidget(aviso, 0, 0, Qt::AlignCenter);
    return box;
}

inline QFrame* rodape(QWidget* parent, QPushButton* direita, QPushButton* esquerda = nullptr)
{
    auto* bar = new QFrame(parent);
    bar->setProperty("footer", true);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 6, 8, 6);
    if (esquerda) {
        esquerda->setParent(bar);
        esquerda->setMinimumSize(150, 52);
        row->addWidget(esquerda);
    }
    row->addStretch(1);
    direita->setParent(bar);
    direita->setMinimumSize(150, 52);
    row->addWidget(direita);
    return bar;
}

// A page of the tab control, its controls in a column.
inline QVBoxLayout* novaPagina(QStackedWidget* paginas, const char* name, QWidget*& page)
{
    page = named(new QWidget, name);
    paginas->addWidget(page);
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(6, 6, 6, 6);
    v->setSpacing(6);
    return v;
}

inline void mostraAviso(QLabel* aviso, bool vazia)
{
    aviso->setVisible(vazia);
    if (vazia)
        aviso->raise();
}

// A text drawn by a row painter, word-wrapped in its rectangle.
inline void pintaTexto(QPainter* p, const QRect& r, const QString& t, int px, QColor c, bool bold, int flags)
{
    QFont f = p->font();
    f.setPixelSize(px);
    f.setBold(bold);
    p->setFont(f);
    p->setPen(c);
    p->drawText(r, flags | Qt::TextWordWrap, t);
}

}  // namespace entradaui
