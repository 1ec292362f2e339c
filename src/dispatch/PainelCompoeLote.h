#pragma once

// The compose-lot panel of the dispatch conference screen ("LayCompoeLote", the shell's compose-lot
// panel): the scanned item's product, partner, control or lot, quantity, unit and validity over the whole
// screen, with CONFIRMAR, and the panel of a cut. The screen composes and records the item and reacts to
// the panel's parts; the variant shows the item.

#include "dispatch/ConferenciaExpedicao.h"
#include "shell/PainelLote.h"

class QWidget;

namespace dispatch {

// The dispatch variants of the compose-lot panel: the panel of a read (partner before control, the lot
// picked) and the panel of a cut.
TPainelLote::Opcoes OpcoesCompoeLote();
TPainelLote::Opcoes OpcoesCompoeLoteCorte();

class TPainelCompoeLote : public TVariantePainelLote {
    Q_OBJECT
public:
    // Builds the panel on the screen; the screen hides it, sets up the quantity edit and connects the
    // panel's back, CONFIRMAR, lot picker, lot and quantity.
    explicit TPainelCompoeLote(QWidget* tela);

    // Empties every edit and its row.
    void Limpa();
    // The item: its texts, which rows and edits it uses, and the header's colour (a cut is orange).
    void Mostra(const ItemExpedicao& item);
    // The focus on the first empty one of the lot and the quantity that can be typed.
    void Foco();
};

// The panel of a cut: its header orange, its warning shown, from the start.
class TPainelCompoeLoteCorte : public TVariantePainelLote {
    Q_OBJECT
public:
    explicit TPainelCompoeLoteCorte(QWidget* tela);

    // Empties every edit.
    void Limpa();
    // The cut's item: its texts and which rows and edits it uses (a label brings its quantity, locked).
    void Mostra(const ItemExpedicao& item);
};

}  // namespace dispatch
