#pragma once

// The receiving state: the load or note being conferred (GCarga) and the current pallet (GPallet, pallet 0
// when counting without pallets). The receiving screen owns one (TFEntrada::EstadoEntrada) and hands it to
// the services; the screen's worker works on a copy, which the main thread puts back.

#include <optional>

#include "receiving/Carga.h"
#include "receiving/Pallet.h"

namespace receiving {

struct Estado {
    std::optional<TCarga> GCarga;
    std::optional<TPallet> GPallet;
};

}  // namespace receiving
