#pragma once

// The local checks before a pick is sent and closed: the mix balance (products picked in the proportions
// of their mix shares) and the pending check (every requested product fully picked or cut). Both count
// the journal against the items the way the product list does (SomaSeparados, RegraControle), so what
// the list shows as done is what the finalisation accepts.

#include <string>

#include "core/data/RegraUnidade.h"
#include "picking/DefinicaoSeparacao.h"
#include "picking/ListaSepara.h"

class TDMConn;

namespace picking {

struct Balanceamento {
    bool balanceado = true;
    std::string texto;  // the differences, one entry a product, an empty line between entries
};

// The mix balance of the pick. The product with a mix share that has the least picked (cuts do not
// count) gives the factor: the whole part of its picked quantity over its share; every product with a
// share is then expected to have share x factor picked. A product without a share takes no part in the
// mix and is never reported. Each difference reads " Produto " + DESCRPROD + "\r" + " DIFERENÇA: " +
// (picked - expected) in the mask "###,##0.###".
Balanceamento VerificaBalanceamento(const DefinicaoSeparacao& def, TDMConn& db, const TPedido& pick,
                                    const Separadores& sep);

// True when some requested product and control of the pick is not picked (picks and cuts) exactly in its
// requested quantity: less, or more.
bool ExisteSaldoASeparar(const DefinicaoSeparacao& def, TDMConn& db, const TPedido& pick);

}  // namespace picking
