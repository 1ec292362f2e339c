#pragma once

// The receiving state: the load or note being conferred (GCarga) and the current pallet (GPallet, pallet 0
// when counting without pallets). The receiving screen owns one (TFEntrada::EstadoEntrada) and hands it to
// the services; the screen's worker works on a copy, which the main thread puts back. The steps below
// change it: opening a header, and choosing, adding, opening and closing its pallet. The load and the
// pallet themselves (Carga.h, Pallet.h) know nothing of it.

#include <optional>
#include <string>
#include <vector>

#include "receiving/Carga.h"
#include "receiving/EntradaComum.h"
#include "receiving/Pallet.h"

class TDMConn;

namespace receiving {

struct Estado {
    std::optional<TCarga> GCarga;
    std::optional<TPallet> GPallet;
};

// The first, main-thread part of opening a header: makes estado's GCarga that header (created when
// empty), loads it, and on failure frees GCarga and raises (the screen shows the text in a red toast).
TCarga& DetalharCargaNota(Estado& estado, TDMConn& db, int ACodemp, int AOrdemCarga, int ANunota, int ASequenciaCol,
                          const std::string& ATipmov);

// The worker bodies of the counted-items page's menu options.
// AbrirPallet: reopens GPallet ("Nenhum Item Conferido!" without one) unless another pallet of the
// header is open: then GPallet is released and "Possui outro pallet Aberto!\rPAllet: " + its number is
// raised. Returns the first page of GPallet's counted items.
std::vector<Linha> AbrirPallet(TDMConn& db, Estado& estado);
// FecharPallet: closes GPallet ("Nenhum Item Conferido!" without one; "Não possui produtos conferido."
// when it has no counted items, and it stays open). Returns the pallets of its header.
std::vector<Linha> FecharPallet(TDMConn& db, Estado& estado);

// "+ NOVO PALLET": GPallet becomes the next pallet of GCarga, open. When a pallet is open (or anything
// fails) GPallet is released and the text raised for the red toast. Thread: main.
TPallet& AddPallet(TDMConn& db, Estado& estado);

// Choosing a pallet on the pallets page: GPallet becomes that pallet of GCarga, loaded. When its row is
// gone, GPallet is released and CarregaPallet's text raised (the pages stay). Thread: main.
TPallet& SelecionaPallet(TDMConn& db, Estado& estado, int ANuPallet);
// After a detail without pallet mode: GPallet becomes pallet 0 of GCarga. Thread: main.
TPallet& PalletZero(Estado& estado);

}  // namespace receiving
