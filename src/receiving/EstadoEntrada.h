#pragma once

// The receiving state that outlives a closed screen: the load or note being conferred (GCarga) and the
// current pallet (GPallet, pallet 0 when counting without pallets). One instance for the program; the
// main thread and the screen's one worker at a time read and replace it.

#include <optional>

#include "receiving/Carga.h"
#include "receiving/Pallet.h"

namespace receiving {

struct Estado {
    std::optional<TCarga> GCarga;
    std::optional<TPallet> GPallet;
};

// The program's one receiving state.
Estado& EstadoEntrada();

}  // namespace receiving
