#pragma once

// What the pages of the dispatch conference screen are built from: the shared page builders and the
// screen's own header band, edit bar, edit and compose panel.

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <initializer_list>
#include <string>

#include "dispatch/TelaComum.h"
#include "shell/TagLinha.h"
#include "shell/TelaUi.h"
#include "toolkit/TextoQt.h"

namespace dispatch::ui {

using toolkit::q;
using toolkit::s;

using telaui::botao;
using telaui::defineTag;
using telaui::linhaPainel;
using telaui::listaComAviso;
using telaui::mostraAviso;
using telaui::named;
using telaui::novaPagina;
using telaui::rotuloComTexto;

inline QFrame* cabecalho(QWidget* parent, const char* name, QPushButton* esquerda, QWidget* textos, QWidget* direita)
{
    return telaui::cabecalho(parent, name, esquerda, textos, direita);
}

inline QWidget* coluna(std::initializer_list<QWidget*> widgets)
{
    auto* box = new QWidget;
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(1);
    for (QWidget* w : widgets) {
        w->setParent(box);
        if (auto* l = qobject_cast<QLabel*>(w))
            l->setAlignment(Qt::AlignCenter);
        v->addWidget(w);
    }
    return box;
}

}  // namespace dispatch::ui
