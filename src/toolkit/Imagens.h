#pragma once

#include <QPixmap>

// Images compiled into the program (PNG, black or white shapes on a transparent background; callers
// recolour them where needed). Each call returns a new bitmap owned by the caller.

// Keyboard keys.
QPixmap IconeOK();      // 36 x 36: white disc with a check mark cut out
QPixmap IconeApagar();  // 36 x 36: white backspace shape with an X cut out
QPixmap IconeEspaco();  // 32 x 32: black space-bar bracket in the lower half

// List rows.
QPixmap ImgRaio();        // 28 x 64: lightning bolt (occurrence badges)
QPixmap ImgMaisOpcoes();  // 12 x 64: three stacked rounded squares (row options)
QPixmap ImgAlerta();      // 56 x 64: warning triangle with an exclamation mark (comparison badges)

// The application's logo (160 x 160), shown in the message box circle.
QPixmap ImgLogo();
