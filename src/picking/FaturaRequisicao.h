#pragma once

// Invoicing a closed requisition through the ERP web service, at most once a note: the device records
// every note whose invoicing the ERP answered (TBATENDEREQFATURADA, with the day) and never invoices it again. A
// failure records nothing, so the next finalisation tries again.

#include <string>

class AppSettings;
class TConnWS;
class TDMConn;

namespace picking {

// What the operator reads when a requisition closed again had been invoiced from this device before.
inline constexpr const char* kRequisicaoJaFaturada =
    "Requisição finalizada. Ela já foi faturada neste coletor e não foi faturada de novo.";

// True when the note was already invoiced from this device.
bool RequisicaoFaturada(TDMConn& db, int ANunota);

// Logs into the ERP with the credentials of the settings and invoices the note into the operation type
// in the session that login gave (ASessaoERP takes it), with a client whose connection test passed; then
// records the note. A note already recorded sends nothing and returns false. Failures (settings,
// parameter IPWEBSERVICEERP, login, invoicing) are raised and record nothing.
bool FaturaRequisicao(TDMConn& db, TConnWS& AConnWS, const AppSettings& settings, std::string& ASessaoERP, int ANunota,
                      int ACodtipoperDestino);

}  // namespace picking
