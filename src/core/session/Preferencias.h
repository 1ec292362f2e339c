#pragma once

#include <string>

class TDMConn;

// Per-operator screen preferences in TBPREFTEMAS, keyed by form, sub-form, object and operator (CODUSU,
// the logged-in operator's code).

// The preference text, or an empty text when there is none.
std::string LerPreferencia(TDMConn& conn, int codUsu, int nuFormPai, int nuForm, int nuObjeto);

// Replaces the operator's row of (form, sub-form, object) in one transaction; on error nothing changes
// and the error goes on. IDKELM is not written: it stays NULL, as in every table but the transfer
// documents.
void GravarPreferencia(TDMConn& conn, int codUsu, int nuFormPai, const std::string& descrFormPai, int nuForm,
                       const std::string& descrForm, int nuObjeto, const std::string& descrObjeto,
                       const std::string& texto);
