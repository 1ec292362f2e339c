#pragma once

#include <QRgb>
#include <QString>

#include "toolkit/KelmUtils.h"

class TSom;
class QWidget;

// Coloured toasts: a rounded band with a text (wrapped when long) near an edge of a form or frame, which fades
// in, stays, fades out and frees itself, while its feedback sound plays. The band never covers what the
// operator must see or reach: a header band or title bar, a scan or search bar (the properties "header",
// "barra", "busca"), a footer ("footer") or an action button ("papel"), a message box, the action sheet
// or the on-screen keyboard, nor another toast; it takes the free place nearest the edge asked for, and looks
// for it again while it shows (a page that changes under it). One toast of the screens shows at a time: a
// new one replaces the one showing at once. The refusal of a read (ToastRecusa) is the reader's own: at its
// full colour at once, and no other toast replaces it: a later one stands beside it. A toast stays above
// everything on its host for its whole time: a wait overlay, box or sheet shown after it dims only what is
// under the toast.
class TLoading {
public:
    TLoading() = delete;

    // Returns at once. `alinhamento` is the edge the band stands nearest (Qt::AlignTop, AlignVCenter or
    // AlignBottom);
    // `mdPlay` may be null (no sound); `duracao` is the time on screen in seconds, fading in during its
    // first sixth (a failure, told by its failure or siren sound, is at full colour at once) and out during
    // its last; with `esmaecerMs` given, the band shows `duracao` seconds at
    // full colour between a fade in and a fade out of that many ms each. Main thread only.
    static void ToastMessage(QWidget* Frm, const QString& msg, Qt::Alignment alinhamento, TSom* mdPlay,
                             TTipoSireneKelm aTipoSirene, QRgb cor_fundo, QRgb cor_fonte, int duracao,
                             int esmaecerMs = -1);

    // A screen's own refusal in its own colours (a code or an address not found, a label of another
    // company), with or without a sound: as ToastMessage, but at its full colour from its first paint
    // whatever its sound, fading out only. Main thread only.
    static void ToastRecusaDaTela(QWidget* Frm, const QString& msg, Qt::Alignment alinhamento, TSom* mdPlay,
                                  TTipoSireneKelm aTipoSirene, QRgb cor_fundo, QRgb cor_fonte, int duracao,
                                  int esmaecerMs = -1);

    // A read refused: at full colour from the start, fading out during the last sixth; a refusal of the same
    // text showing gives way to it, every other toast stays.
    static void ToastRecusa(QWidget* Frm, const QString& msg, TSom* mdPlay, QRgb cor_fundo, QRgb cor_fonte,
                            int duracao);

    // The toast shown last of those now showing (its layer on the host), or null.
    static QWidget* current();
};
