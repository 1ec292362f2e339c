#include "receiving/EntradaComum.h"

#include <cmath>
#include <limits>

#include "core/data/Conversions.h"
#include "core/data/RecordJson.h"
#include "core/db/TDMConn.h"
#include "core/server/TConnWS.h"
#include "platform/AppError.h"

namespace receiving {

namespace {

int wholeOrZero(double value)
{
    if (!std::isfinite(value) || std::trunc(value) != value || value < std::numeric_limits<int>::min() ||
        value > std::numeric_limits<int>::max())
        return 0;
    return static_cast<int>(value);
}

}  // namespace

int InteiroDaLinha(const Linha& row, std::string_view key)
{
    const auto it = row.find(key);
    if (it == row.end())
        return 0;
    if (it->is_number_integer()) {
        const auto v = it->get<std::int64_t>();
        return (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) ? 0 : static_cast<int>(v);
    }
    if (it->is_number())
        return wholeOrZero(it->get<double>());
    if (!it->is_string())
        return 0;
    const std::string_view text = TrimBlanks(it->get_ref<const std::string&>());
    if (const auto whole = WholeNumber(text))
        return (*whole < std::numeric_limits<int>::min() || *whole > std::numeric_limits<int>::max())
                   ? 0
                   : static_cast<int>(*whole);
    return wholeOrZero(StrParaFloat(text, 0.5));
}

std::string TextoDaLinha(const Linha& row, std::string_view key)
{
    const auto it = row.find(key);
    if (it == row.end() || it->is_null())
        return {};
    if (it->is_string())
        return it->get<std::string>();
    return it->dump();
}


void BindChave(SqlQuery& query, const ChaveEntrada& chave)
{
    query.bind("CODEMP", chave.CODEMP)
        .bind("ORDEMCARGA", chave.ORDEMCARGA)
        .bind("NUNOTA", chave.NUNOTA)
        .bind("SEQUENCIACOL", chave.SEQUENCIACOL);
}


}  // namespace receiving
