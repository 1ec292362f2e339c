/*
 * Carries values between SQLite and JSON: query rows become ordered JSON objects, and "no value"
 * arguments are bound as NULL. ColunaParaJSON and RegistroParaJSON read the row the query stands
 * on and never step it, so a successful next() must come first. DataSetParaJSONArray,
 * LinhasDaConsulta and PrimeiraLinhaDaConsulta do the stepping themselves and advance the caller's
 * query.
 */
#include "core/data/RecordJson.h"

#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <cmath>

#include "core/data/Conversions.h"
#include "core/db/TDMConn.h"

nlohmann::ordered_json RealParaJSON(double value)
{
    // 5.0 becomes 5 while 2.5 stays as it is. The bound keeps the cast within the range where a
    // double holds whole numbers exactly; it also turns away infinity, and NaN fails the first
    // test.
    if (std::trunc(value) == value && std::fabs(value) < 9.0e15)
        return static_cast<std::int64_t>(value);
    return value;
}

nlohmann::ordered_json ColunaParaJSON(const SqlQuery& query, int column)
{
    // SQLite types each value, not the column, so the same column can give a number in one row and
    // a text in the next.
    switch (query.columnType(column)) {
    case SQLITE_NULL:
        return "";
    case SQLITE_INTEGER:
        return query.asInt(column);
    case SQLITE_FLOAT:
        return RealParaJSON(query.asFloat(column));
    case SQLITE_BLOB:
        return Base64EncodeLines(query.asBlob(column));
    default:
        return query.asString(column);
    }
}

void RegistroParaJSON(const SqlQuery& query, nlohmann::ordered_json& object)
{
    // Anything that is not an object is replaced; an object keeps its members, and a column of the
    // same name overwrites its value.
    if (!object.is_object())
        object = nlohmann::ordered_json::object();
    for (int i = 0; i < query.columnCount(); ++i)
        object[query.columnName(i)] = ColunaParaJSON(query, i);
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
    // Added for an empty result too, which then gives an array holding only the status.
    array.push_back({{"STATUS", "OK"}});
}

std::vector<nlohmann::ordered_json> LinhasDaConsulta(SqlQuery& query)
{
    std::vector<nlohmann::ordered_json> rows;
    // The column names are read once; when no two are alike each row's members are appended in column
    // order without looking each name up (a repeated name keeps RegistroParaJSON's rule: the place of
    // the first, the value of the last).
    std::vector<std::string> names;
    bool distinct = true;
    while (query.next()) {
        // Each pass appends a row, so this is true only on the first one.
        if (rows.empty()) {
            for (int i = 0; i < query.columnCount(); ++i)
                names.push_back(query.columnName(i));
            for (std::size_t i = 0; i < names.size() && distinct; ++i)
                distinct =
                    std::find(names.begin() + static_cast<std::ptrdiff_t>(i) + 1, names.end(), names[i]) == names.end();
        }
        nlohmann::ordered_json row = nlohmann::ordered_json::object();
        if (distinct) {
            // The object of ordered_json is a vector of pairs. Appending to it directly skips the
            // search for an existing key, and with it the check for duplicates, which is why the
            // names must be distinct.
            auto& members = row.get_ref<nlohmann::ordered_json::object_t&>();
            members.reserve(names.size());
            for (std::size_t i = 0; i < names.size(); ++i)
                members.emplace_back(names[i], ColunaParaJSON(query, static_cast<int>(i)));
        } else {
            RegistroParaJSON(query, row);
        }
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
    // Unlike the plain text overload, a text that is present but empty is bound as an empty text,
    // not as NULL.
    if (value)
        query.bind(name, *value);
    else
        query.bindNull(name);
}
