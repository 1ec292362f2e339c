#pragma once

// The order or load under conference on the dispatch screen: every recording and query of the conference
// reads its keys; its partner names the volumes.

#include <string>

#include "dispatch/ExpedicaoComum.h"

namespace dispatch {

struct TPedido {
    ChaveDocumento chave;
    int CodParc = 0;
    std::string NomeParc;
};

}  // namespace dispatch
