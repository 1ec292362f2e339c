#pragma once

// What the dispatch services share: the keys of a conference, the reading of list rows and the binding
// of the "value or null" conditions of the dispatch queries.

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "core/data/Carimbos.h"
#include "core/data/ChaveDocumento.h"
#include "core/data/LinhaDados.h"
#include "core/data/RecordJson.h"
#include "core/server/TConnWS.h"

class SqlQuery;
class TConnWS;
class TDMConn;

namespace dispatch {

using Linha = nlohmann::ordered_json;

// The order or load under conference (the shared key of a document under work).
using ::ChaveDocumento;

// The members of a row are read by the shared row reader (core/data/LinhaDados.h): a value that is no
// number where one belongs is refused with a text naming the field.

// Binds the value, or NULL when it is 0 (the "column = :X or :X is null" conditions).
using ::BindOuNulo;

using ::LinhasDaConsulta;

// The rows of the work open on the screen, of the table under `alias` ("" or "E."): the company and the
// load exact (0: the loose orders), the order exact, or every order of the load when 0. Binds :CODEMP,
// :ORDEMCARGA and :NUNOTA.
std::string DoTrabalho(std::string_view alias = "");
void BindTrabalho(SqlQuery& query, const ChaveDocumento& chave);

using ::ConectaServidor;

// The local time in a strftime format, and as "yyyy-mm-dd hh:nn:ss".
using ::Agora;
std::string AgoraSQL();

// A quantity as the lists show it ("###,##0.###": "1.234,5").
std::string Quantidade(double value);

// The STATUS text of a server reply (a text as it is, another value as its JSON); empty when missing.
std::string TextoStatus(const nlohmann::ordered_json& reply);

// A pallet label: neither empty nor "0".
bool TemEtiqueta(std::string_view idpallet);

}  // namespace dispatch
