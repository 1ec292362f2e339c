#pragma once

// What a finger needs from every screen of the program, installed once on the application:
// - every list and scroll area scrolls by dragging it and flicks on when released, while a tap on a row
//   stays a tap;
// - a tap never falls through a control that closes under it: when a tap hides the panel, box or sheet
//   it landed on, the presses that reach that place in the next moment go nowhere, so a double tap on a
//   panel's confirm button does not also tap the list under the panel.
class QAbstractScrollArea;
class QScrollArea;
class QWidget;

namespace toolkit {

// Installs both behaviours on the application; calling it again changes nothing. Main thread only.
void InstalaToque();

// Makes one scroll area follow the finger (InstalaToque does it for every area when it is first shown).
void RolagemPorToque(QAbstractScrollArea* area);

// Keeps the field being typed in of a scroll area in sight: when the area shrinks (a keyboard opens under
// it) and when the focus moves to another of its fields.
void MantemFocoVisivel(QScrollArea* area);

// The time during which the place of a closed panel takes no press, in milliseconds.
constexpr int kToqueFantasmaMs = 400;

}  // namespace toolkit
