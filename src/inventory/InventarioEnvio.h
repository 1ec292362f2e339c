#pragma once

// Sending the pending lines of a count ("INVENTARIO", one line a request) and finishing a count
// ("CTEOPE").

#include <string>
#include <vector>

#include "inventory/InventarioContagens.h"

namespace inventory {

// The body of one line: its object (dates as dd/mm/yyyy) and {"STATUS":"OK"}. Empty when the line is no
// longer pending.
Linha CorpoInventario(TDMConn& db, const std::string& dtContagem, const std::string& idMobile);

// Marks the line sent when the reply accepts it (CODSTATUS 100 with STATUS "OK", or CODSTATUS 4), in one
// transaction; false, and nothing changes, otherwise.
bool MarcaEnviado(TDMConn& db, const TCTE& cte, const std::string& idMobile, long long codStatus,
                  const std::string& status);

struct ResultadoEnvio {
    int enviadas = 0;
    // One text a line the server did not accept, with its reason; the line stays pending.
    std::vector<std::string> recusadas;
};

// Sends every pending line of the count, each alone, in the order of product and control. "Não possui
// dados para envio" when none is pending. A failed request ends the sending with its text; the lines
// accepted before it stay sent.
ResultadoEnvio EnviaInventario(TConnWS& client, TDMConn& db, const TCTE& cte);

// The text that lists the lines not accepted.
std::string TextoRecusas(const ResultadoEnvio& r);

// Whether the count has a pending line of any operator on the device.
bool PossuiPendentes(TDMConn& db, const TCTE& cte);

// The body of "CTEOPE": every value a JSON string.
Linha CorpoCTEOPE(const TCTE& cte, int codOperador);

// Finishes the operator's counting of the count. A reply without CODSTATUS does not say the count was
// closed: it is refused with a text of its own and nothing is downloaded. A CODSTATUS other than 100:
// "Não foi possível finalizar a contagem" with the server's STATUS. Otherwise the counts and recounts are
// downloaded again and true is returned.
bool FinalizaContagem(TConnWS& client, TDMConn& db, const TCTE& cte, int codOperador);

}  // namespace inventory
