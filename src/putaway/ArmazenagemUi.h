#pragma once

#include "shell/TelaUi.h"

// The building blocks of the put-away screen's pages: texts, buttons, fields, panels, its header band
// and section bands, and the row a control carries as JSON text in its tag.

#include <QRgb>
#include <QString>

#include <string>

#include "core/data/LinhaDados.h"
#include "toolkit/TextoQt.h"

class QLabel;
class QLineEdit;
class QObject;
class QPushButton;
class QWidget;

namespace putaway::ui {

constexpr QRgb kVerde = 0xFF14483B;

using toolkit::q;
using toolkit::s;

// A word-wrapped label of the pixel size, weight and colour.
QLabel* rotulo(QWidget* parent, const QString& text, int px, bool bold, QRgb colour, const char* name = nullptr);
// A button that never takes the focus; w 0 or less: only the height is fixed.
QPushButton* botao(QWidget* parent, const QString& text, const char* name, int w = telaui::kAlvoDeToque,
                   int h = telaui::kAlvoDeToque);
QLineEdit* campo(QWidget* parent, const QString& prompt, const char* name, bool readOnly);
// A panel drawn by its own style sheet (a plain QWidget: the form's panel style is for plain frames).
QWidget* painel(QWidget* parent, const char* name);
// The header band: a button on the left, the title, a button on the right (or a blank as wide as the left one).
QWidget* cabecalho(QWidget* parent, const QString& title, QPushButton* left, QPushButton* right);
// A dark band with a centred section title.
QLabel* faixa(QWidget* parent, const QString& text);

}  // namespace putaway::ui
