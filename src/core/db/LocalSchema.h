#pragma once

#include <span>
#include <string>
#include <vector>

class TDMConn;

// One certified column of the local schema. Every table starts with IDKELM TEXT (made by
// TDMConn::CertificaTable), except the two whose key column comes first and replaces it.
struct SchemaColumn {
    const char* table;
    const char* column;
    const char* type;  // declared type, compared as exact text: TEXT, INTEGER, REAL or BLOB
    bool primaryKey;
    bool indexed;  // index "I" + table + "_" + column, made when the column is added
};

// The whole local layout, in upkeep order: tables in the order they are certified, each table's
// columns in their order in the file. The layout is a file format: names, types and order are binding.
std::span<const SchemaColumn> LocalSchema();

// Certifies every table and column of the local layout. Each table's columns are read once and the
// columns certified from that reading. Idempotent: an up-to-date file is left unchanged.
//
// A table that fails (its transaction rolled back) never stops the others: every table is certified,
// and then the failures are raised together as one AppError, one line "Não foi possível atualizar a
// tabela T: reason" each (followed by any notices below). Returns the notices for the operator: one
// line for each table whose rows could not all take its key and were kept aside (TDMConn::CertificaColumn).
std::vector<std::string> CertificaBanco(TDMConn& db);
