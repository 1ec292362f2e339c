#pragma once

// The counted-products views of a count: the products view (expected products with what the operator
// has counted, plus products counted that were not expected), the scans of one product, deleting an
// unsent scan, the location list of the filter, and the operator's order and filters (TBPREFTEMAS).

#include <string>
#include <vector>

#include "inventory/InventarioContagens.h"

namespace inventory {

// The preference rows of the products view.
inline constexpr int kNuFormPai = 0;
inline constexpr const char* kDescrFormPai = "FrmInventario1";
inline constexpr int kNuForm = 4001;
inline constexpr const char* kDescrForm = "LISTAGEMPRODUTOSCTG";
inline constexpr int kObjOrderBy = 11;
inline constexpr int kObjFiltraLocalizacao = 14;
inline constexpr int kObjFiltraRecontar = 15;

enum class TOrderByListaCteIteSint { CodProd, DescrProd, SeqBipagens, Localizacao };

struct Preferencias {
    std::string orderBy;            // "CODPROD", "DESCRPROD", "SEQBIPAGENS" or "LOCALIZACAO"
    std::string filtraLocalizacao;  // empty: every location
    std::string filtraRecontar;     // "PICKING" or "TODOS"
};
Preferencias LePreferencias(TDMConn& db, int codOperador);
void GravaPreferencia(TDMConn& db, int codOperador, int nuObjeto, const std::string& texto);

// The order a stored ORDERBY gives (no match: SeqBipagens; "SEQBIPAGENS" itself matches nothing).
TOrderByListaCteIteSint OrdemDe(const std::string& orderBy);
bool FiltraPicking(const Preferencias& p);

// The products view of the count for the operator, with the optional search text.
std::vector<Linha> AbreConsultaCteIteSint(TDMConn& db, const TCTE& cte, int codOperador, const std::string& busca,
                                          const Preferencias& prefs);

// The operator's scans of a product (of that control when the line's control is counted separately),
// newest first.
std::vector<Linha> AbreConsultaCteIteAnalitic(TDMConn& db, const TCTE& cte, int codOperador, int codProd,
                                              const std::string& controle);

// The send state of a scan: "S" sent, "N" pending; empty when no line has that IDMOBILE.
std::string EnviadoDaBipagem(TDMConn& db, const std::string& idMobile);

// Deletes an unsent scan of the operator, in one transaction. False when no unsent line matched (it was
// sent or deleted meanwhile): nothing changes then.
bool ExcluiBipagem(TDMConn& db, const TCTE& cte, int codProd, int codOperador, int sequenciaBipe,
                   const std::string& idMobile);

// The location filter's rows: "TODAS LOCALIZAÇÕES " (LOCALIZACAO empty), then the count's locations.
std::vector<Linha> FiltraLocalizacao(TDMConn& db, const TCTE& cte);

// What a row of each view shows.
struct TextosProduto {
    std::string produto;     // CODPROD-DESCRPROD, the control on a second line
    std::string quantidade;  // QTD, then the base unit
    std::string localizacao;
    bool enviado = false;  // "ENVIADO" ribbon; otherwise "PENDENTE"
    bool ultimoBipado = false;
    bool picking = false;
};
TextosProduto TextosDoProduto(const Linha& row);

struct TextosBipagem {
    std::string sequencia;
    std::string codBarras;
    std::string quantidade;
    std::string validade;
};
TextosBipagem TextosDaBipagem(const Linha& row);

// The scans view's title of a product.
std::string TituloProduto(int codProd, const std::string& descrProd, const std::string& controle);

}  // namespace inventory
