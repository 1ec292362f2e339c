#pragma once

#include <nlohmann/json.hpp>

#include <vector>

class SqlQuery;

// Adds the current row of a query to the object, one member a column in column order, named after the
// column: NULL as an empty text; a whole or floating-point value as a JSON number; a text as it is; a
// BLOB as its bytes in base64, in lines of 76 characters separated by CR LF.
void RegistroParaJSON(const SqlQuery& query, nlohmann::ordered_json& object);

// Runs a query that has not been stepped yet and appends one object a row (RegistroParaJSON), then the
// status element {"STATUS":"OK"}, to the array. Every row makes an object of its own, whatever its
// first column holds.
void DataSetParaJSONArray(SqlQuery& query, nlohmann::ordered_json& array);

// Every row of a query that has not been stepped yet, each as a JSON object (RegistroParaJSON).
std::vector<nlohmann::ordered_json> LinhasDaConsulta(SqlQuery& query);
