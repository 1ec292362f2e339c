#pragma once

// What the receiving services share: the key of a receiving header and the reading of list rows. A row
// value read as a whole number is a JSON number or a text of one ("10", also "10.0"), 0 otherwise.

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "core/data/RecordJson.h"
#include "core/server/TConnWS.h"

class SqlQuery;
class TConnWS;
class TDMConn;

namespace receiving {

using Linha = nlohmann::ordered_json;

// The key of a receiving header (a row of TBENTRADASCAB): a whole load when NUNOTA is 0, otherwise one
// note, of a load or without one (ORDEMCARGA 0).
struct ChaveEntrada {
    int CODEMP = 0;
    int ORDEMCARGA = 0;
    int NUNOTA = 0;
    int SEQUENCIACOL = 0;

    bool operator==(const ChaveEntrada&) const = default;
};

// A member of a row read as a whole number: a JSON number with no fraction, or a text of one ("12",
// "10.0", "10,0"); 0 when the member is missing, fractional or no number. Thread: any.
int InteiroDaLinha(const Linha& row, std::string_view key);
// A member of a row as text: a text as it is, a number as its decimal text, empty when missing.
std::string TextoDaLinha(const Linha& row, std::string_view key);

using ::ConectaServidor;

// The condition of a row of one header (unqualified columns), with the parameters BindChave binds.
inline constexpr const char* kDaChave =
    "CODEMP = :CODEMP AND ORDEMCARGA = :ORDEMCARGA AND NUNOTA = :NUNOTA AND SEQUENCIACOL = :SEQUENCIACOL";

// Binds :CODEMP, :ORDEMCARGA, :NUNOTA and :SEQUENCIACOL.
void BindChave(SqlQuery& query, const ChaveEntrada& chave);

using ::LinhasDaConsulta;

}  // namespace receiving
