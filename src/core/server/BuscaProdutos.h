#pragma once

// The product-name search every operation shares: the shortest name searched, the reply of a search
// method (GET of the server class, the whole reply array, status record last) and its listed rows; and
// the number typed in a work list's search field.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class TConnWS;

// A name is searched only with at least this many characters (after trimming; a UTF-8 sequence is one).
inline constexpr std::size_t kMinimoNomeProduto = 5;
inline constexpr const char* kNomeProdutoCurto = "Nome do produto muito curto";
bool NomeProdutoSuficiente(std::string_view AFiltroProd);

// The whole reply array of the client's last GET (its status record already checked by the client);
// "Nenhum dado encontrado" when it holds no element.
nlohmann::ordered_json ArrayDaBusca(const TConnWS& client);

// The listed rows of a search reply: the rows before the status record when its CODSTATUS is 100;
// otherwise fails with its STATUS text. A CODSTATUS that is no number refuses the reply (the row reader).
std::vector<nlohmann::ordered_json> ListaBuscaProdutos(const nlohmann::ordered_json& AJsonArray);
// The CODPROD a listed product sends through the lookup.
int CodprodDaBusca(const nlohmann::ordered_json& produto);

// The whole number typed in a search field (blanks around it ignored); 0 when it is none or beyond an int.
int NumeroDaBusca(const std::string& texto);
