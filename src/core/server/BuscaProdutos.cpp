/*
 * Checks the text of a product search and turns the server's reply into rows. ArrayDaBusca parses
 * the client's last response; ListaBuscaProdutos takes such an array, judges its last record and
 * hands back the ones before it.
 */
#include "core/server/BuscaProdutos.h"

#include <limits>

#include "core/data/GetReply.h"
#include "core/data/Conversions.h"
#include "core/data/LinhaDados.h"
#include "core/server/TConnWS.h"
#include "platform/AppError.h"

bool NomeProdutoSuficiente(std::string_view AFiltroProd)
{
    std::size_t characters = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so "ação" counts 4
    // characters from its 6 bytes.
    for (char c : TrimBlanks(AFiltroProd))
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++characters;
    return characters >= kMinimoNomeProduto;
}

nlohmann::ordered_json ArrayDaBusca(const TConnWS& client)
{
    // Exceptions are off in this parse: malformed text gives a discarded value, which is no array
    // and ends in the same error as an empty one.
    auto array = nlohmann::ordered_json::parse(client.response(), nullptr, false);
    if (!array.is_array() || array.empty())
        throw AppError("Nenhum dado encontrado");
    return array;
}

std::vector<nlohmann::ordered_json> ListaBuscaProdutos(const nlohmann::ordered_json& AJsonArray)
{
    if (!AJsonArray.is_array() || AJsonArray.empty())
        throw AppError("Nenhum dado encontrado");
    const auto& status = AJsonArray.back();
    if (!status.is_object() || Inteiro64DaLinha(status, "CODSTATUS") != 100)
        throw AppError(StatusShown(status.is_object() ? TextoDaLinha(status, "STATUS") : std::string()));
    return {AJsonArray.begin(), AJsonArray.end() - 1};
}

int CodprodDaBusca(const nlohmann::ordered_json& produto) { return InteiroDaLinha(produto, "CODPROD"); }

int NumeroDaBusca(const std::string& texto)
{
    const auto n = WholeNumber(TrimBlanks(texto));
    return (n && *n >= std::numeric_limits<int>::min() && *n <= std::numeric_limits<int>::max()) ? static_cast<int>(*n)
                                                                                                 : 0;
}
