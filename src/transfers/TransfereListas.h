#pragma once

// The lists of the transfer screens: the shell's tap list with the painters of the document and item
// rows. A list of thousands of rows costs one model reset; only the rows in sight are painted.

#include <QStyledItemDelegate>

#include <vector>

#include "shell/ListaLinhas.h"
#include "transfers/TransfereDocumento.h"

namespace transfers {

using listas::TagStringRole;

// The document or item list: the shell's tap list with the painter of its rows; any button makes a tap.
class TListaTransfere : public listas::TListaLinhas {
    Q_OBJECT
public:
    enum class Tipo { Documentos, Itens };
    TListaTransfere(QWidget* parent, const QString& nome, Tipo tipo);

    // Whether the item rows show their options icon (not on a sent document).
    void setOpcoes(bool visivel);
    bool opcoes() const { return opcoes_; }
    // Where an item row of that width shows its options icon.
    static QRect RetanguloOpcoes(int largura, int alturaLinha);

    // What each row shows, as text (for reading the list back).
    static QString TextosDocumento(const Linha& row);
    static QString TextosItem(const Linha& row);

private:
    bool opcoes_ = true;
};

}  // namespace transfers
