#pragma once

// The comparison of what was ordered with what was counted, corrected by the occurrences, for one load
// or note. One reading of the local tables serves the comparison page (requested and not requested
// rows), the divergence check of the finish and the divergence of one product in the occurrences.
//
// An ordered item is a TBENTRADASITE row (CODPROD not 0); its transfer rows, counted rows and
// occurrences are those with its company, load, note, product and control. The occurrence adjustment
// adds QTDOCO, taken negative when USADOQUANDO is 'S'. A missing control reads as an empty one.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "receiving/EntradaComum.h"

class TDMConn;

namespace receiving {

// One row of the comparison or of the divergence check.
struct LinhaComparativo {
    int CODEMP = 0;
    int ORDEMCARGA = 0;
    int NUNOTA = 0;
    int CODPROD = 0;
    std::string DESCRPROD;
    std::string CONTROLE;
    std::string CODVOLPRO;
    std::string CODBARRASPRO;
    double QTDNEG = 0;        // expected
    double QTDCONSEMOCO = 0;  // counted
    double QTDCONF = 0;       // counted plus the occurrence adjustment
    std::string IDPALLET;
    bool solicitado = true;  // STATUS "SOLICITADO" or "NÃO SOLICITADO"

    bool Divergente() const { return QTDCONF != QTDNEG; }
};

class TDivergencia {
public:
    // Reads the note's ordered items, transfers, counted items and occurrences. The filter: the company,
    // the collection sequence, the load when not 0 and the note when not 0. Thread: any.
    TDivergencia(TDMConn& db, const ChaveDocumento& chave);
    ~TDivergencia();
    TDivergencia(const TDivergencia&) = delete;
    TDivergencia& operator=(const TDivergencia&) = delete;

    // The comparison's requested rows: an item with transfers gives one row (expected: the transferred
    // quantity); an item without gives one row per pallet tag it was counted under, or one when it was
    // not counted (expected: the item's quantity). In the order of the items.
    std::vector<LinhaComparativo> Solicitados() const;
    // The comparison's not requested rows, one per counted row (never summed): a row no item matches
    // (IDPALLET empty), and a row whose pallet tag no transfer row of its product matches while its note
    // has transfers (with its tag); the same row of both kinds appears once.
    std::vector<LinhaComparativo> NaoSolicitados() const;

    // The rows of the finish's divergence check: every item as a whole when it has no transfers, every
    // item per pallet tag (each tag row of a transferred item gets the item's whole adjustment), and the
    // not requested counted rows.
    std::vector<LinhaComparativo> LinhasVerificacao() const;
    // True when a row of the check has a corrected count different from its expected quantity.
    bool Divergente() const;

    // The divergence of one product (expected minus corrected count of its first requested row, or 0 minus
    // the corrected count of its first not requested row); nothing when the product has no row. An empty
    // control matches every control of the product.
    std::optional<double> DivergenciaProduto(int ACodprod, const std::string& AControle) const;

private:
    struct Dados;
    std::vector<LinhaComparativo> NaoSolicitadosDe(int ACodprod, const std::string* AControle) const;
    std::vector<LinhaComparativo> SolicitadosDe(int ACodprod, const std::string* AControle) const;
    std::unique_ptr<Dados> d_;
};

// The comparison row as the list carries it (TagString): the keys of the requested or the not requested
// rows, numbers as JSON numbers.
Linha LinhaComparativoJSON(const LinhaComparativo& linha);

// The comparison's title: "Ordem de Carga: " + load when not 0, " - " between, "Pedido: " + note when not 0.
std::string TituloComparativo(int AOrdemCarga, int ANunota);

// A row's colour: red when nothing was expected but something counted, yellow when the counts differ,
// green when they match.
enum class CorComparativo { Vermelho, Amarelo, Verde };
CorComparativo CorDaLinha(double QTDNEG, double QTDCONF);

}  // namespace receiving
