#pragma once

// The program's one look: a single style sheet set on the application, so that every screen, panel and
// message box draws its header band, its buttons, its scan bar and its "nothing found" label alike. A
// screen's own style string holds only what is truly its own (its background, a colour a row means).

#include <QColor>
#include <QString>

#include <vector>

class QAbstractButton;
class QApplication;

namespace estilo {

// The program's colours: the header band and primary actions, the main form's blue, the text colours.
inline constexpr const char* kVerde = "#14483B";
inline constexpr const char* kVerdePressionado = "#0E3029";
inline constexpr const char* kAzul = "#00008B";
inline constexpr const char* kVermelho = "#B3261E";
inline constexpr const char* kTexto = "#1C2233";
// A text of second rank (a field's caption, "nothing found"): slate grey, dark enough on white and on the
// light panels.
inline constexpr const char* kTextoSecundario = "#56606B";
// A field's placeholder, and a locked field's text: dark enough on white, on a focused field's green tint
// and on a locked field's grey.
inline constexpr const char* kTextoDica = "#5A6470";
inline constexpr const char* kTextoTravado = "#4A5560";
// The green text of a chip (a warehouse, a street, an address), on white and on its chosen tint.
inline constexpr const char* kVerdeDoSelo = "#006400";
// The fill of the red toast a failure shows (white text reads on it at 5.7:1).
inline constexpr unsigned kFundoAvisoFalha = 0xFFD00000;

// The whole style sheet.
QString Folha();

// Sets the style sheet on the application; a second call leaves it as it is.
void Aplica();

// WCAG contrast ratio of two opaque colours (1 to 21).
double Contraste(const QColor& a, const QColor& b);

// A text colour of the sheet and the fill it is drawn on.
struct ParDeCores {
    const char* onde;
    QColor texto;
    QColor fundo;
};

// Every text colour the sheet sets, with the fill it stands on.
std::vector<ParDeCores> ParesDeCores();

}  // namespace estilo

namespace telaui {

// What a button does, which fixes its look: the action a page leads to, another action, or one that
// deletes or gives up.
enum class Papel { Primario, Secundario, Destrutivo };

// Gives the button the look of its role (a property the style sheet reads).
QAbstractButton* papel(QAbstractButton* botao, Papel papel);

}  // namespace telaui
