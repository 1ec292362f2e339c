#pragma once

// The building blocks the operation screens share: named controls, labels and buttons, header bands,
// lists with their "nothing found" label, footers and pages of a tab control.

#include <QString>

#include <initializer_list>

class QFrame;
class QGridLayout;
class QLabel;
class QPainter;
class QPushButton;
class QRect;
class QColor;
class QFont;
class QStackedWidget;
class QVBoxLayout;
class QWidget;

namespace telaui {

template <class W>
W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromUtf8(name));
    return widget;
}

// A label of the given pixel size, without text.
QLabel* rotulo(QWidget* parent, const char* name, int pixelSize, bool bold = false);

// A label with its text, word-wrapped.
QLabel* rotuloComTexto(QWidget* parent, const char* name, const QString& text, int pixelSize, bool bold = false);

// Whether a button shows the pointing hand over it.
enum class Cursor { Mao, Padrao };

// A button that never takes the focus.
QPushButton* botao(QWidget* parent, const char* name, const QString& text, Cursor cursor = Cursor::Mao);

// The side of the smallest control a finger hits surely: every button of a bar is at least this wide and
// this tall.
inline constexpr int kAlvoDeToque = 48;
// The height of a bar of such buttons (a scan bar, a search bar): the button and 5 px above and below.
inline constexpr int kAlturaDaBarra = kAlvoDeToque + 10;

// Every header band's height and its inset from the edges of the screen it heads.
inline constexpr int kAlturaDaBanda = 64;
inline constexpr int kRecuoDaBanda = 6;

// The measures of a header band: its minimum height and the spacing of its row (negative: the style's).
struct Banda {
    int alturaMinima = kAlturaDaBanda;
    int espaco = 4;
};

// A header band: a button on the left, the texts in the middle, an optional widget on the right (or a
// blank of the same width, so that the texts stay centred). A column of texts (a widget with a box layout
// of labels) stands in the band's middle, top to bottom, a text left empty taking no room.
QFrame* cabecalho(QWidget* parent, const char* name, QPushButton* esquerda, QWidget* textos, QWidget* direita,
                  Banda banda = {});

// A band heading a page laid out without margins, inset from the page's edges as on the pages that have
// them (telaui::novaPagina).
QWidget* bandaRecuada(QWidget* parent, QWidget* banda);

// A list with its "nothing found" label centred over it.
QWidget* listaComAviso(QWidget* parent, QWidget* lista, QLabel*& aviso, const char* nomeAviso,
                       const QString& textoAviso);

// Shows the "nothing found" label over an empty list, hides it otherwise.
void mostraAviso(QLabel* aviso, bool vazia);

// A footer bar: the page's main action on the right (FINALIZAR, a primary button) and an optional other
// action on the left (OPÇÕES, a secondary one).
QFrame* rodape(QWidget* parent, QPushButton* direita, QPushButton* esquerda = nullptr);

// The tab control filling the screen, without margins; the grid it sits in is returned, for panels laid
// over it in the same cell.
QGridLayout* abasDaTela(QWidget* tela, const char* name, QStackedWidget*& abas);

// A page of the tab control, its controls in a column.
QVBoxLayout* novaPagina(QStackedWidget* paginas, const char* name, QWidget*& page);

// A labelled row of a compose panel: the title above (none when empty), the fields side by side, the
// edits taking the room left.
QWidget* linhaPainel(QWidget* parent, const char* name, const QString& titulo, std::initializer_list<QWidget*> campos);

// The smallest type a text the operator reads may have.
inline constexpr int kLetraMinima = 12;

// A status strip of a row: the strip filled with its colour and its text turned upwards along it, the font
// made smaller (down to kLetraMinima) until the whole text fits the strip's length, elided with "…" below that.
void pintaFaixaVertical(QPainter* p, const QRect& faixa, const QColor& fundo, const QString& t, int px,
                        const QColor& c, bool bold);

// The width of a row's badge (or quantity column) for its texts: the widest of their lines (broken at "\n"
// or "\r") in the font, with `margem` added, never narrower than `minima` nor wider than `maxima` (the room
// the row leaves it; `minima` where that is less). A quantity with its unit and multiplier ("4 CAIXA x 12")
// so stays on one line where the row has room, and a short one keeps the row's usual look.
int larguraDoSelo(const QFont& fonte, std::initializer_list<QString> textos, int margem, int minima, int maxima);

// The lines of a text (broken by "\n" or "\r") joined with a blank, each to the one before it, while the
// joined line fits `largura` in the font: a count and its unit ("2" over "CAIXA x") read on one line
// where the row has room, and break where it has not.
QString juntaLinhas(const QFont& fonte, const QString& texto, int largura);

// A text drawn by a row painter, word-wrapped in its rectangle.
void pintaTexto(QPainter* p, const QRect& r, const QString& t, int px, const QColor& c, bool bold, int flags);

}  // namespace telaui
