#pragma once

// The pieces the main form's own pages (configuration, login, menu, update offer) are built of.

#include <QColor>
#include <QPixmap>
#include <QString>

#include <string>

#include "toolkit/TextoQt.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace principalui {

inline constexpr QRgb kAzul = 0xFF00008B;

using toolkit::q;
using toolkit::s;

// A full-width button of a page; primary ones are filled, the others outlined.
QPushButton* bigButton(QWidget* parent, const char* name, const QString& text, bool primary = true);
// A text field with its prompt.
QLineEdit* field(QWidget* parent, const char* name, const QString& prompt);
// A wrapping label of the given pixel size.
QLabel* label(QWidget* parent, const QString& text, const char* name = nullptr, int pixelSize = 16, bool bold = false);
// The header band of a page, inset from the page's edges: the button on its left and the title.
QWidget* headerBar(QWidget* parent, const char* name, const QString& title, QPushButton* left,
                   QLabel** titleLabel = nullptr);
// The pictures of the image library (drawn, 48 x 48).
QPixmap libraryImage(const QString& name);

}  // namespace principalui
