#pragma once

// The building blocks the operation screens share: named controls, labels and buttons, header bands,
// lists with their "nothing found" label, footers and pages of a tab control.

#include <QFont>
#include <QRect>
#include <QString>
#include <QStringList>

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

template <class W> W* named(W* widget, const char* name)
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

// A band's title (its one text, or the first of its column) and its further lines, in pixels; a title too
// long for the band is made smaller down to kLetraMinimaDoTitulo, then broken in two where the band has the
// height, then cut with "…".
inline constexpr int kLetraDoTitulo = 20;
inline constexpr int kLetraDaLinha = 14;
inline constexpr int kLetraMinimaDoTitulo = 16;

// How a band's text is painted in its area: the font and the lines, as above.
struct TextoNaBanda {
    QFont fonte;
    QStringList linhas;
};
TextoNaBanda ajustaTextoDaBanda(const QString& texto, QFont fonte, const QRect& area);

// The measures of a header band: its height and the spacing of its row (negative: the style's).
struct Banda {
    int alturaMinima = kAlturaDaBanda;
    int espaco = 4;
};

// A header band, one for every page: kAlturaDaBanda high, a button on the left (or a blank of its width), the
// texts in the middle, an optional widget on the right (or a blank of the same width, so that the texts stay
// centred). Its title is kLetraDoTitulo bold; a column of texts (a widget with a box layout of labels)
// stands in the band's middle, top to bottom, its first text the title and the others kLetraDaLinha, a text
// left empty taking no room. Every text takes one line for each of its lines, cut with "…" when too long.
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

// Every footer button's size, whatever its caption or its screen: three stand side by side in a footer.
inline constexpr int kLarguraDoBotaoDeRodape = 146;
inline constexpr int kAlturaDoBotaoDeRodape = 52;
// A footer's margins around its buttons (across, and up and down: also the room between two buttons).
inline constexpr int kMargemDoRodape = 8;
inline constexpr int kMargemVerticalDoRodape = 6;

// The one footer bar of the screens, at the foot of a page laid out with the page's margins: its buttons all
// of one size, those on the left (OPÇÕES, a secondary button unless it has a role) from the left edge, those
// on the right (FINALIZAR, the page's main action, a primary one unless it has a role) against the right edge.
QFrame* rodape(QWidget* parent, std::initializer_list<QPushButton*> esquerda,
               std::initializer_list<QPushButton*> direita);
// The footer of one main action on the right and an optional other one on the left.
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
void pintaFaixaVertical(QPainter* p, const QRect& faixa, const QColor& fundo, const QString& t, int px, const QColor& c,
                        bool bold);
// The least length of a status strip that shows the text whole (at kLetraMinima, in the application's
// font): a row whose strip would be shorter grows to it.
int comprimentoDaFaixaVertical(const QString& t, bool bold);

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
