#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class SqlQuery;

// Adds the current row of a query to the object, one member a column in column order, named after the
// column: NULL as an empty text; a whole or floating-point value as a JSON number; a text as it is; a
// BLOB as its bytes in base64, in lines of 76 characters separated by CR LF.
void RegistroParaJSON(const SqlQuery& query, nlohmann::ordered_json& object);

// One column of the current row as RegistroParaJSON writes it.
nlohmann::ordered_json ColunaParaJSON(const SqlQuery& query, int column);
// A floating-point value as RegistroParaJSON writes it: a whole value without a fraction ("5", not "5.0").
nlohmann::ordered_json RealParaJSON(double value);

// Runs a query that has not been stepped yet and appends one object a row (RegistroParaJSON), then the
// status element {"STATUS":"OK"}, to the array. Every row makes an object of its own, whatever its
// first column holds.
void DataSetParaJSONArray(SqlQuery& query, nlohmann::ordered_json& array);

// Every row of a query that has not been stepped yet, each as a JSON object (RegistroParaJSON).
std::vector<nlohmann::ordered_json> LinhasDaConsulta(SqlQuery& query);

// The first row of a query that has not been stepped yet, as a JSON object (RegistroParaJSON); none
// when the query has no row.
std::optional<nlohmann::ordered_json> PrimeiraLinhaDaConsulta(SqlQuery& query);

// Binds a parameter, or NULL for "no value": a whole number 0, an empty text, an absent text.
void BindOuNulo(SqlQuery& query, std::string_view name, std::int64_t value);
void BindOuNulo(SqlQuery& query, std::string_view name, const std::string& value);
void BindOuNulo(SqlQuery& query, std::string_view name, const std::optional<std::string>& value);
