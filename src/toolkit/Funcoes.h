#pragma once

#include <QString>

#include <memory>

#include "toolkit/Teclado.h"

class QLineEdit;
class QWidget;

// Opens the in-form keyboard on a control: the platform keyboard's automatic showing goes to never, the
// keyboard held in `teclado` (if any) is freed, a new one is built on the host with the format, opened
// on the control and the control gets the focus with the platform keyboard hidden.
void AbrirTeclado(std::unique_ptr<TTeclado>& teclado, QWidget* host, QWidget* control, TTecTypeFormat format,
                  const QString& descricao, int casasDecimais, TProc depois = {}, const TProc& antes = {});
// Gives a field the keyboard it is typed with: OK on the field before it, once that field's Enter has
// moved the focus here, opens this keyboard on it.
void TecladoDoCampo(QWidget* campo, TTecTypeFormat format, const QString& descricao);
// Frees the keyboard held in `teclado` (closing it first); nothing when it holds none.
void FecharTeclado(std::unique_ptr<TTeclado>& teclado);
// Asks the platform to show its own virtual keyboard for the edit (automatic showing goes to always);
// returns at once.
void MostrarTeclado(QLineEdit* edit);
// Has no effect on this platform.
void OcultarTeclado();
void AbrirURL(const QString& url);

// Display mask of a number with the given decimals: "#,###,###,##0." for 0 (and below), one "0" per
// decimal after the point, at most ten.
QString MascaraDecimais(int casas);
// The text without any ".".
QString RemovePontos(const QString& text);

// Gives the form's panels (plain QFrame widgets) the named style; with "PanelBlue" the colour effects
// (QGraphicsColorizeEffect) of its labels and rectangles turn 0xFF00008B. AplicaEstiloFrame does the same
// for a lookup frame.
void AplicaEstiloForm(QWidget* form, const QString& estilo);
void AplicaEstiloFrame(QWidget* frame, const QString& estilo);
