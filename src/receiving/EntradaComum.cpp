/*
 * Binds the four values of a receiving key by name, so the query's SQL has to hold all four
 * parameters, as a condition built from kDaChave does.
 */
#include "receiving/EntradaComum.h"

#include <cmath>
#include <limits>

#include "core/data/Conversions.h"
#include "core/data/RecordJson.h"
#include "core/db/TDMConn.h"
#include "core/server/TConnWS.h"
#include "platform/AppError.h"

namespace receiving {

void BindChave(SqlQuery& query, const ChaveDocumento& chave)
{
    query.bind("CODEMP", chave.CODEMP)
        .bind("ORDEMCARGA", chave.ORDEMCARGA)
        .bind("NUNOTA", chave.NUNOTA)
        .bind("SEQUENCIACOL", chave.SEQUENCIACOL);
}


}  // namespace receiving
