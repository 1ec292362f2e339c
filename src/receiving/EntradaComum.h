#pragma once

// What the receiving services share: the key of a receiving header. Rows are read by the shared row
// reader (core/data/LinhaDados.h).

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "core/data/ChaveDocumento.h"
#include "core/data/LinhaDados.h"
#include "core/data/RecordJson.h"
#include "core/server/TConnWS.h"

class SqlQuery;
class TConnWS;
class TDMConn;

namespace receiving {

using Linha = nlohmann::ordered_json;

// The key of a receiving header, a row of TBENTRADASCAB (the shared key of a document under work).
using ::ChaveDocumento;

using ::DecimalDaLinha;
using ::InteiroDaLinha;
using ::TextoDaLinha;

using ::ConectaServidor;

// The condition of a row of one header (unqualified columns), with the parameters BindChave binds.
inline constexpr const char* kDaChave =
    "CODEMP = :CODEMP AND ORDEMCARGA = :ORDEMCARGA AND NUNOTA = :NUNOTA AND SEQUENCIACOL = :SEQUENCIACOL";

// Binds :CODEMP, :ORDEMCARGA, :NUNOTA and :SEQUENCIACOL.
void BindChave(SqlQuery& query, const ChaveDocumento& chave);

using ::LinhasDaConsulta;

}  // namespace receiving
