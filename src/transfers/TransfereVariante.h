#pragma once

// The two transfer screens are one design: what differs between the company transfer and the location
// transfer is held in this record, and everything else is shared.

#include <string>

namespace transfers {

struct TransfereVariante {
    const char* nomeTela;     // the form's class name (TFrmTransfereEmpresas / TFrmTransfereLocais1)
    const char* titulo;       // the screen's title
    const char* tabelaCab;    // header table
    const char* tabelaIte;    // item table
    const char* tabelaTop;    // operation types
    const char* metodoEnvio;  // server method of sending
    bool empresaDestino;      // the header has a destination company (CODEMPDEST, NOMEFANTASIADEST)
    bool tipmov;              // the operation type's TIPMOV is stored and sent
    bool enderecoNaLeitura;   // the scan rows carry CODEND, DESCRENDRESUMIDA, DESCRENDRESUMIDAPAI
    bool checaLocalAtrelado;  // a pallet of a product that uses a location must carry one
};

const TransfereVariante& VarianteEmpresas();
const TransfereVariante& VarianteLocais();

}  // namespace transfers
