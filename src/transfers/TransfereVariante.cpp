/*
 * Supplies the two fixed records that make the shared transfer code act as a company or a location
 * transfer.
 */
#include "transfers/TransfereVariante.h"

namespace transfers {

const TransfereVariante& VarianteEmpresas()
{
    // Built on the first call and shared by all callers, so the reference stays valid. Values go
    // in by position: the four flags must keep the struct's order, since swapped ones would still
    // compile.
    static const TransfereVariante v{"TFrmTransfereEmpresas",
                                     "TRANSFERÊNCIA DE EMPRESAS",
                                     "TBTRANFEMPCAB",
                                     "TBTRANFEMPITE",
                                     "TBTRANFEMPTOP",
                                     "TRANSFEREEMPINSERIR",
                                     true,
                                     false,
                                     false,
                                     true};
    return v;
}

const TransfereVariante& VarianteLocais()
{
    // The flags are the exact opposite of the company record's: no destination company, but TIPMOV
    // and scan addresses.
    static const TransfereVariante v{"TFrmTransfereLocais1",
                                     "TRANSFERÊNCIA DE LOCAIS",
                                     "TBTRANFLOCALCAB",
                                     "TBTRANFLOCALITE",
                                     "TBTRANFLOCALTOP",
                                     "TRANSFERELOCALINSERIR",
                                     false,
                                     true,
                                     true,
                                     false};
    return v;
}

}  // namespace transfers
