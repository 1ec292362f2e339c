#include "receiving/EstadoEntrada.h"

namespace receiving {

Estado& EstadoEntrada()
{
    static Estado estado;
    return estado;
}

}  // namespace receiving
