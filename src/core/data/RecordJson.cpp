#include "core/data/RecordJson.h"

#include <sqlcipher/sqlite3.h>

#include <cmath>

#include "core/data/Conversions.h"
#include "core/db/TDMConn.h"

void RegistroParaJSON(const SqlQuery& query, nlohmann::ordered_json& object)
{
    if (!object.is_object())
        object = nlohmann::ordered_json::object();
    for (int i = 0; i < query.columnCount(); ++i) {
        const std::string name = query.columnName(i);
        switch (query.columnType(i)) {
        case SQLITE_NULL:
            object[name] = "";
            break;
        case SQLITE_INTEGER:
            object[name] = query.asInt(i);
            break;
        case SQLITE_FLOAT: {
            // A whole value is written without a fraction ("5", not "5.0").
            const double v = query.asFloat(i);
            if (std::trunc(v) == v && std::fabs(v) < 9.0e15)
                object[name] = static_cast<std::int64_t>(v);
            else
                object[name] = v;
            break;
        }
        case SQLITE_BLOB:
            object[name] = Base64EncodeLines(query.asBlob(i));
            break;
        default:
            object[name] = query.asString(i);
            break;
        }
    }
}

void DataSetParaJSONArray(SqlQuery& query, nlohmann::ordered_json& array)
{
    if (!array.is_array())
        array = nlohmann::ordered_json::array();
    while (query.next()) {
        nlohmann::ordered_json row = nlohmann::ordered_json::object();
        RegistroParaJSON(query, row);
        array.push_back(std::move(row));
    }
    array.push_back({{"STATUS", "OK"}});
}

std::vector<nlohmann::ordered_json> LinhasDaConsulta(SqlQuery& query)
{
    std::vector<nlohmann::ordered_json> rows;
    while (query.next()) {
        nlohmann::ordered_json row = nlohmann::ordered_json::object();
        RegistroParaJSON(query, row);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::optional<nlohmann::ordered_json> PrimeiraLinhaDaConsulta(SqlQuery& query)
{
    if (!query.next())
        return std::nullopt;
    nlohmann::ordered_json row = nlohmann::ordered_json::object();
    RegistroParaJSON(query, row);
    return row;
}

void BindOuNulo(SqlQuery& query, std::string_view name, std::int64_t value)
{
    if (value == 0)
        query.bindNull(name);
    else
        query.bind(name, value);
}

void BindOuNulo(SqlQuery& query, std::string_view name, const std::string& value)
{
    if (value.empty())
        query.bindNull(name);
    else
        query.bind(name, value);
}

void BindOuNulo(SqlQuery& query, std::string_view name, const std::optional<std::string>& value)
{
    if (value)
        query.bind(name, *value);
    else
        query.bindNull(name);
}
