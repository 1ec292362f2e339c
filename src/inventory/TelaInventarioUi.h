#pragma once

// What the pages of the inventory screen share: the screen's style, its buttons and header bands, and
// the conversions between the services' texts and the controls' texts.

#include <QString>

#include <string>

#include "shell/TelaUi.h"
#include "toolkit/TextoQt.h"

class QFrame;
class QPushButton;
class QWidget;

namespace inventory::ui {

using telaui::listaComAviso;
using telaui::mostraAviso;
using telaui::named;
using telaui::rotuloComTexto;


using toolkit::q;
using toolkit::s;

// The screen's buttons keep the default cursor.
QPushButton* botao(QWidget* parent, const char* name, const QString& text);
// The screen's header bands are a little lower than the default and keep the style's spacing.
QFrame* cabecalho(QWidget* parent, const char* name, QPushButton* voltar, QWidget* textos, QPushButton* direita);
// A filter button drawn as set (its own fill) or not.
void filtroAtivo(QPushButton* b, bool ativo);

}  // namespace inventory::ui
