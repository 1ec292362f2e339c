#pragma once

// The product list of an open pick: its downloads, its query (one row per requested product and
// control, with what is picked, cut and the suggested address), the texts of its badges, and the stored
// pallets of one product.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/RegraUnidade.h"
#include "picking/DefinicaoSeparacao.h"
#include "picking/ListaSepara.h"

class SqlQuery;
class TConnWS;
class TDMConn;

namespace picking {

// The product-list worker's downloads, after the connection test of the worker's own client: in the
// grouped addressing mode (AModoEnderecamento is kAgrupadoPorCliente) the pallet addresses and, on the
// picking screen, the server's picks of the pick; then the items. Each request starts when the one
// before it has been answered and stored. Thread: the worker.
void BaixaListaProdutos(const DefinicaoSeparacao& def, TDMConn& db, TConnWS& client, int codOperador,
                        const TPedido& pick, const std::string& AModoEnderecamento);

// SQL column: what the journal holds of the item row aliased I for the open pick, as the product list
// counts it (RegraControle): the picks (ocorrencia "N"), the cuts ("S"), or both (nullptr). It reads the
// parameters that BindPick binds.
std::string SomaSeparados(const DefinicaoSeparacao& def, const char* ocorrencia, const char* alias);
// Binds :SEQUENCIACOL, :CODEMP, :ORDEMCARGA (picking), :NUNOTA and :LOCALIZACAO of the pick; load and
// order NULL at 0, the location NULL when blank.
void BindPick(SqlQuery& q, const DefinicaoSeparacao& def, const TPedido& pick);

// The product rows of the pick: one per requested product and control, with what the journal holds of
// it (RegraControle) and the suggested address of the pallet-address table, read in one pass over each
// table; still to pick first, then with something picked, then by description and control. Keys:
// CODPROD, DESCRPROD, CONTROLE, CODVOLPRO, DESCRVOLPRO, CODPRODPAI, QTDMISTURA, QTDPALLET, NUNOTAORIG,
// SEQUENCIAORIG, QTDNEG, DESCRENDRESUMIDA, QTDSEPARADA, QTDLOG.
std::vector<Linha> AbreConsultaProdutos(const DefinicaoSeparacao& def, TDMConn& db, const TPedido& pick);

struct SeparadoLido;

// The journal rows of the pick, grouped by product, control, control type, occurrence and typed
// quantity: what the pallet counts of the badges are made from, read once for the whole list.
class TContagensPallets {
public:
    static TContagensPallets Ler(const DefinicaoSeparacao& def, TDMConn& db, const TPedido& pick);
    // The same from journal rows already read (ListaDeProdutos).
    static TContagensPallets Dos(const std::vector<SeparadoLido>& separados, const TPedido& pick);

    struct Pares {
        std::int64_t IQtdNoPalletQueb = 0, IQtdPalletsQueb = 0, IQdNoPalletInt = 0, IQtdPalletsInt = 0;
    };
    // Picks (AOcorrencia "N") or cuts ("S") of the product and control: the least frequent typed
    // quantity gives the first pair, the last of the others the second.
    Pares GetPalletsSeparados(std::string_view AOcorrencia, std::string_view AControle, std::int64_t ACodprod) const;
    // The typed total of the product and control, as a whole number.
    std::int64_t GetPalletsTotal(std::string_view AOcorrencia, std::string_view AControle, std::int64_t ACodprod) const;

private:
    struct Grupo {
        std::string controle;
        std::optional<std::string> tipcontest;
        std::string ocorrencia;
        double qtdnegvoa = 0;
        std::int64_t quantos = 0;
        double total = 0;
    };
    template <class F>
    void cada(std::string_view AOcorrencia, std::string_view AControle, std::int64_t ACodprod, F f) const;
    std::map<std::int64_t, std::vector<Grupo>> grupos_;
};

// What a product row shows; an empty badge is not drawn.
struct TextosProduto {
    std::string descricao;        // description, control, and "\r" + order/sequence of origin unless "0/0"
    bool descricaoLonga = false;  // more than 99 characters: smaller, leading-aligned
    std::string separados;        // green: picked
    std::string pendentes;        // orange: still to pick
    std::string corte;            // red: cut
    std::string endereco;         // suggested address
    std::string mistura;          // mix quantity
    bool mostraCorte = false;     // the cut badge is drawn (its text may be empty)
};
TextosProduto TextosDoProduto(const Linha& row, const TContagensPallets& contagens, const Separadores& sep);

// The product rows of the pick (AbreConsultaProdutos) with their badge texts (TextosDoProduto), the
// journal read once for both. Thread: any.
struct ProdutoDaLista {
    Linha linha;
    TextosProduto textos;
};
std::vector<ProdutoDaLista> ListaDeProdutos(const DefinicaoSeparacao& def, TDMConn& db, const TPedido& pick,
                                            const Separadores& sep);

// The stored pallets of a product from the pallet-address table, one line per pallet and address,
// ordered by the address barcode. Picking filters by the order (when it is not of type "K" and not 0)
// or the order of origin; requisitions by product and control only.
std::vector<Linha> AbreConsultaProdArmazenados(const DefinicaoSeparacao& def, TDMConn& db, const std::string& AControle,
                                               int ACodprod, const std::string& ATipoPedido, int ANunotaOrig,
                                               int ANunota);

// What a stored-pallet line shows.
struct TextosArmazenado {
    std::string endereco;    // DESCRENDRESUMIDAPAI + "\r" + DESCRENDRESUMIDA
    std::string pallet;      // IDPALLET
    std::string quantidade;  // QTD + "\r" + " Unidades "
    std::string pallets;     // QTDEPALLET + "\r" + "Pallets"
};
TextosArmazenado TextosDoArmazenado(const Linha& row, const Separadores& sep);

}  // namespace picking
