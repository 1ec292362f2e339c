#pragma once

// What the pages of the transfer screens share to look alike: the screen's style sheet, the header band,
// the labelled rows of the header and of the compose-lot panel, and the text conversions.

#include <QString>

#include <string>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace transfers::ui {

// The style sheet of the whole screen (set once, on the screen).
const char* Estilo();

inline QString q(const std::string& text)
{
    return QString::fromStdString(text);
}

inline std::string s(const QString& text)
{
    return text.toStdString();
}

// A text or field inside a panel: no frame of its own, whatever the panel's style.
QString DentroDoPainel();
QString RotuloDoPainel();

// A header band: back button, title, optional right button (or a blank of its width).
QWidget* cabecalho(QWidget* parent, const char* name, QPushButton* voltar, QLabel* titulo, QPushButton* direita);

// A row with its caption above its edit. A lookup row takes the tap itself (the edit shows the choice and
// takes neither taps nor focus): the caller filters the row's release.
QFrame* linhaRotulada(QWidget* parent, const char* nome, const char* nomeEdit, const QString& prompt, QLineEdit*& edit,
                      bool busca);

}  // namespace transfers::ui
