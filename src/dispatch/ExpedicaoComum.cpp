/*
 * Builds the condition that limits a query to the work on the screen and binds its keys, and gives
 * the dispatch services their shared texts for dates, quantities, replies and labels.
 */
#include "dispatch/ExpedicaoComum.h"

#include <cmath>
#include <limits>

#include "core/data/RegraUnidade.h"
#include "core/data/Conversions.h"
#include "core/data/RecordJson.h"
#include "core/db/TDMConn.h"
#include "core/server/TConnWS.h"
#include "platform/AppError.h"

namespace dispatch {

// The result must be followed by BindTrabalho, which fills its three names. A load stored as NULL
// matches 0.
std::string DoTrabalho(std::string_view alias)
{
    const std::string a(alias);
    return "(" + a + "CODEMP = :CODEMP AND IFNULL(" + a + "ORDEMCARGA,0) = :ORDEMCARGA AND (" + a +
           "NUNOTA = :NUNOTA OR :NUNOTA IS NULL))";
}

void BindTrabalho(SqlQuery& query, const ChaveDocumento& chave)
{
    query.bind("CODEMP", chave.CODEMP).bind("ORDEMCARGA", chave.ORDEMCARGA);
    BindOuNulo(query, "NUNOTA", chave.NUNOTA);
}

std::string AgoraSQL() { return Agora("%Y-%m-%d %H:%M:%S"); }

std::string Quantidade(double value) { return FormataQuantidade(value, Separadores{}); }

std::string TextoStatus(const nlohmann::ordered_json& reply)
{
    if (!reply.is_object() || !reply.contains("STATUS"))
        return {};
    const auto& status = reply["STATUS"];
    return status.is_string() ? status.get<std::string>() : status.dump();
}

// Blanks are trimmed first, so " 0 " is no label.
bool TemEtiqueta(std::string_view idpallet)
{
    const std::string_view t = TrimBlanks(idpallet);
    return !t.empty() && t != "0";
}

}  // namespace dispatch
