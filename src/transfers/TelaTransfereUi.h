#pragma once

// What the pages of the transfer screens share to look alike: the screen's style sheet, the header band,
// the labelled rows of the header and of the compose-lot panel, and the text conversions.

#include <QString>

#include <functional>
#include <set>
#include <string>

#include "transfers/TransfereDocumento.h"
#include "toolkit/TextoQt.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QObject;
class QWidget;
class TTelaOperacao;

namespace transfers::ui {


using toolkit::q;
using toolkit::s;


// A header band: back button, title, optional right button (or a blank of its width).
QWidget* cabecalho(QWidget* parent, const char* name, QPushButton* voltar, QLabel* titulo, QPushButton* direita);

// A row with its caption above its edit. A lookup row takes the tap itself (the edit shows the choice and
// takes neither taps nor focus): the caller filters the row's release.
QFrame* linhaRotulada(QWidget* parent, const char* nome, const char* nomeEdit, const QString& prompt, QLineEdit*& edit,
                      bool busca);

// The chosen row an edit keeps as JSON text (its "TagString"); an empty object when nothing is chosen.
Linha Tag(QWidget* w);

// A toast of the screen: dim grey box, white text, 3 seconds.
void Toast(TTelaOperacao& tela, const QString& texto);
// The screen's toast for a refusal (a label or an address not taken): the same box, at its full colour at once.
void ToastRecusa(TTelaOperacao& tela, const QString& texto);

// The program's own writes into the edits: an edit's change handler does nothing while the program
// writes into it (Em), only for what the operator chose or typed.
class TEscritas {
public:
    // The row as JSON text into the edit's "TagString" and its text.
    void Preenche(QLineEdit* edit, const std::string& tag, const QString& texto);
    void Durante(QObject* edit, const std::function<void()>& escrita);
    bool Em(QObject* edit) const { return em_.count(edit) != 0; }

private:
    std::set<QObject*> em_;
};

}  // namespace transfers::ui
