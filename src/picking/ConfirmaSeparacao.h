#pragma once

// The confirmation of a composed item on the picking and requisition screens: the check against what
// the pick requests, the pick line recorded in the screen's journal, the start mark of the pick on the
// server (kept on the device until the server accepts it), and, on the picking screen, what the
// addressing mode adds (a pallet label put on a dock, or the line addressed and sent at once).

#include <chrono>
#include <string>

#include "picking/DefinicaoSeparacao.h"
#include "picking/LeituraSeparacao.h"
#include "platform/AppError.h"

class TConnWS;
class TDMConn;

namespace picking {

// The addressing modes of parameter UTILIZAENDERECAMENTO.
enum class ModoEnderecamento { NaoUtiliza, Utiliza, Agrupado };
// The mode of a parameter value; any other value fails with a text that names it, before anything is
// recorded or sent.
ModoEnderecamento ModoDoParametro(const std::string& AValor);
// The mode the parameter holds now (its reader's failure when it is missing).
ModoEnderecamento LerModoEnderecamento(TDMConn& db);

// The check of the composed item against the pick's items: for every requested item row the line would
// count for (RegraControle, the rule of the product list and of the finalisation), what is picked of it
// (cuts included) plus the new quantity must not exceed what it requests. No such row: "Produto não
// solicitado para separação"; too much: "Quantidade Conferida maior que a solicitada".
void ValidaQuantidadeSolicitada(const DefinicaoSeparacao& def, TDMConn& db, const TPedido& pick,
                                const TItemSeparacao& item);

inline constexpr const char* kItemJaRegistrado = "Este item já foi registrado.";
// Inserts the pick line of the item (pending: ENVIADO and MOTIVONAOENVIO are not written), in one
// transaction. A line of the same IDMOBILE already in the journal: kItemJaRegistrado, nothing written.
void GravaItemSeparado(const DefinicaoSeparacao& def, TDMConn& db, const TPedido& pick, const TItemSeparacao& item,
                       int codOperador);

// The confirmation ended after the line was recorded, only its start mark failed.
class FalhaInicioSeparacao : public AppError {
public:
    explicit FalhaInicioSeparacao(const std::string& motivo);
};

// What the confirmation worker does, after its client's connection test. AModo is the addressing mode
// (the requisition screen does not read it); ADoca the text of the address field (a pallet label in the
// grouped mode goes to that dock). The steps, by mode:
// - not grouped: check, record, start mark;
// - grouped, pallet label: check, the label on the dock (nothing recorded);
// - grouped, any other line: check, then the line and its address (unless a cut) recorded in one
//   transaction, start mark, and every pending line of the pick sent;
// - grouped, afterwards: the pallet addresses and the server's lines of the pick downloaded again.
// In the grouped mode a line that is not a cut needs an accepted address ("Endereço não informado
// corretamente"), checked before anything is recorded or posted. Then the pick's items are downloaded
// again. A failed start mark after the line was recorded ends it with FalhaInicioSeparacao.
// AFeito (when given) is set once the line is recorded or the pallet label is on the dock: a failure that
// leaves it false changed nothing, and the same item may be confirmed again.
void ConfirmaItemSeparado(const DefinicaoSeparacao& def, TDMConn& db, TConnWS& client, const TPedido& pick,
                          const TItemSeparacao& item, ModoEnderecamento AModo, const std::string& ADoca,
                          int codOperador, bool* AFeito = nullptr);

}  // namespace picking
