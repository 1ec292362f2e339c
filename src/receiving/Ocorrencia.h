#pragma once

// The occurrences of receiving: why the counted quantity of one product (and control) of the note differs
// from the ordered one. TOcorrencia is the occurrence being entered for one product of the note; the
// rows live in TBENTRADASOCO until the operator deletes them, and every finish sends them.

#include <optional>
#include <string>
#include <vector>

#include "core/data/Conversions.h"
#include "receiving/ConferenciaItens.h"
#include "receiving/EntradaComum.h"

class TConnWS;
class TDMConn;

namespace receiving {

// The occurrence key: yymmddhhnnss, "ap", the operator's code, then a number from 1 to 99999, without
// separators.
std::string FormataNuoco(const DateTime& agora, int codOperador, int aleatorio);
// The same with the device's clock and a random number.
std::string GeraNuoco(int codOperador);

// A reason (TBMOTIVOOCORRENCIA) or an action (TBACAOOCORRENCIA) of receiving (TIPMOV 'C'), the code's row or,
// with an empty code, the first by description; as a JSON object. "Motivo de Ocorrência não localizado!" /
// "Acão de Ocorrência não localizado!" without one. Thread: any.
Linha GetMotivo(TDMConn& db, const std::string& ACodoco);
Linha GetAcao(TDMConn& db, const std::string& ACodacao);

struct TMotivoOco {
    std::string TAGSTRING, FCODOCO, FDESCOCO, FATIVO, FTIPMOV, FUSADOQUANDO;
};
struct TAcaoOco {
    std::string TAGSTRING, FCODACAO, FDESCACAO, FATIVO, FTIPMOV, FEXIGEPARC, FUSADOQUANDO;
    int FCODTIPOPER = 0;
};

// GET "ENTRADASCODBARRAS" operator/company/load/note/sequence/<empty code>/product/: the product's rows
// (its units and controls) replace TBVOACOLETANDO in one transaction, as a scan's do. Thread: a worker.
void BaixaProdutoOcorrencia(TConnWS& client, TDMConn& db, int codOperador, const ChaveDocumento& chave,
                            const std::string& ACodprod);

class TOcorrencia {
public:
    // The product and unit holders are the compose-lot panel's, filled by its loaders.
    using TProduto = receiving::TProduto;
    using TUnidade = receiving::TUnidade;
    struct TParceiro {
        int CODPARC = 0;
        std::string NOMEPARC;
    };

    // An empty key makes a new one.
    TOcorrencia(int ACodemp, int AOrdemCarga, int ANunota, int ASequenciaCol, std::string ANuoco, int codOperador);

    std::string FNuoco;
    int FCodemp = 0, FOrdemCarga = 0, FNunota = 0, FSequenciaCol = 0;
    int FCodOperador = 0;
    TProduto FProduto;
    std::string FIdPallet;  // the pallet tag of the product row loaded last
    TUnidade FUnidade;
    double FQtdContadaTela = 0;
    double FQtdContada = 0;
    double FQTDEDivergencia = 0;
    double FQTDEOcorrencia = 0;
    std::optional<TMotivoOco> FMotivoOco;
    std::optional<TAcaoOco> FAcaoOco;
    std::optional<TParceiro> FParc;

    void GeraNuoco();

    // The product's divergence (ordered minus counted with occurrences); kept when the product has no row.
    void CalculaDivergenciaModel(TDMConn& db);
    // The product's occurrence total, each QTDOCO without sign; kept when it has none.
    void CalculaOcorrenciaModel(TDMConn& db);
    // The lookups' filter: "S" for a surplus (divergence below 0), "F" for a shortage, empty at 0.
    std::string LetraSinal() const;

    void CarregaMotivoModel(TDMConn& db, const std::string& ACodoco);
    void CarregaAcaoModel(TDMConn& db, const std::string& ACodacao);
    // The compose-lot panel's loaders on the model's holders. The product: its first row of TBVOACOLETANDO
    // for the preferred company (0: any), with its pallet tag; the control becomes empty; "Produto/Etiqueta
    // não localizado!" when the product has no row (the model keeps its product). Returns the row.
    Linha CarregaProduto(TDMConn& db, const std::string& ACodprod, int ACodEmpPreferencial = 0);
    // The control among the product's rows (a given control counts for "N" and "S"); returns the row.
    Linha CarregaControle(TDMConn& db, const std::string& AControle);
    // The unit of the product's rows with that code, or with an empty code its first unit row (a row
    // without CODVOL or DIVIDEMULTIPLICA gives the standard unit and "M"). Returns the row.
    Linha CarregaUnidade(TDMConn& db, const std::string& ACodvol);
    // The unit as the panel shows it ("CAIXA x 12 UNIDADE", the standard unit's description, ...).
    std::string UnidadeTexto() const;
    // The partner row should be shown: the action asks for one or may take one (EXIGEPARC not 'N').
    bool MostraParceiro() const { return FAcaoOco && FAcaoOco->FEXIGEPARC != "N"; }

    // The quantity typed in the chosen unit (empty: 1) and its standard-unit quantity by the unit rule; with
    // a unit of another kind the standard quantity stays as it was. A factor of 0 or below is refused.
    void InformaQuantidade(const std::string& texto);
    // The editor opens on a new occurrence: a new key, no reason, action or partner, quantities 0.
    void NovaOcorrencia();

    // The first missing choice, raised; a unit factor of 0 or below is refused too.
    void VerificaCamposOcorrencia() const;
    // Inserts the occurrence into TBENTRADASOCO in one transaction. Thread: any.
    void GravarOcorrencia(TDMConn& db) const;
    // The note's occurrences (all 22 columns), of one product and control when given (and not "0").
    std::vector<Linha> ListaOcorrencias(TDMConn& db, const std::string& ACodprod, const std::string& AControle) const;
};

// Deletes the occurrence of that note with that key, in one transaction; "Ocorrência não encontrada" when
// it is not there. Thread: any.
void ExcluirOcorrencia(TDMConn& db, int ACodemp, int AOrdemCarga, int ANunota, const std::string& ANuoco);

// The partner line of an occurrence row: code, three blanks and name, or "<Nenhum parceiro vinculado>".
std::string TextoParceiroOcorrencia(const Linha& row);

}  // namespace receiving
