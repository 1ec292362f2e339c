#pragma once

#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QRgb>
#include <QString>

#include <filesystem>

class QLabel;
class TSom;
class QScrollArea;
class QWidget;

// Feedback sounds.
enum TTipoSireneKelm { qnull, qSuccess, qUnsuccess, qSirene };

// Plays a feedback sound on the player (TSom: away from the main thread, which never waits for it). qnull
// touches neither the player nor the disk. The success and failure sounds are first written into the folder
// from their embedded copies when missing there; the alarm has no embedded copy and plays only when
// "SoundSirene.wav" is present. A missing audio device never fails. Main thread only.
void TocaSom(TSom* player, TTipoSireneKelm som);
// The same with another folder than the program's (for tests).
void TocaSom(TSom* player, TTipoSireneKelm som, const std::filesystem::path& folder);

// Standard base64 text to bytes.
QByteArray DecodificaBase64(const QString& text);
// Base64 text of an image (PNG in practice) to a bitmap; a null pixmap for a blank or undecodable text.
QPixmap Base64ParaBitmap(const QString& text);

// A database error text cleaned for the operator: the driver prefixes "[FireDAC]", "[Phys]" and
// "ORA-20210:" go (the first of each, any case), the text is cut at the first database error code
// ("ORA-" and a digit), and a "[Ora]" prefix goes (any case).
QString LimpaMensagemErro(const QString& text);

// The QR code of the text (ISO/IEC 18004, level L, automatic mode) with a quiet zone of 4 modules, one
// pixel per module: 0xFF000000 set, 0xFFFFFFFF clear. An AppError when the text cannot be encoded.
QImage GeraQRCode(const QString& text);
// The same drawn into an image control: the code is stretched over the label without interpolation.
void GeraQRCode(QLabel* image, const QString& text);

// Text and badge colour (0xAARRGGBB) of a work-list status code (CODSTATUSCOL).
QString StatusColetaTexto(int codigo);
QRgb StatusColetaCor(int codigo);

// True when the text is made only of the digits 0-9 (and is not blank).
bool TextoNumerico(const QString& text);

// The device identifier: six upper-case hexadecimal pairs joined by "-"; empty when there is none.
QString ObtemMacAddress();

// Moves the focus to the control shortly after returning (on the main thread, from any thread), first
// showing (AChamaTeclado) or hiding the platform's virtual keyboard; an edit gets its caret after its
// text. The platform keyboard's automatic showing is switched to never at once.
void CustomSetFocus(QWidget* AComponent, bool AChamaTeclado);

// Scrolls every scroll area that holds the control so that the control is in sight (with a little room
// around it). Call it once the screen's layout has settled, e.g. after the keyboard has opened. Where the
// area keeps a control in sight with its fields (RevelaJunto), that one is brought in too as far as both
// fit, the field first.
void RevelaControle(QWidget* AComponent);

// The control (a form's confirm button under its fields) that the area brings into sight with any field
// of its own that RevelaControle reveals, so that the field just typed in and the confirm show together.
void RevelaJunto(QScrollArea* area, QWidget* controle);
