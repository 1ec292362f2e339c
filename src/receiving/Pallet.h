#pragma once

// The current pallet (TPallet; pallet 0 counts a whole load or note without pallets) and its
// counted-items list. Every status change and item check of a pallet matches the whole header key
// (CODEMP, ORDEMCARGA, NUNOTA, SEQUENCIACOL) and the pallet number; at most one pallet of a header is
// open ('A'), and each write is one transaction.

#include <optional>
#include <string>
#include <vector>

#include "receiving/EntradaComum.h"

class TDMConn;

namespace receiving {

class TCarga;

class TPallet {
public:
    static constexpr int kTamanhoPagina = 50;

    int FCodEmp = 0;
    int FNunota = 0;
    int FOrdemCarga = 0;
    int FSequenciaCol = 0;
    int FNuPallet = 0;  // 0 = counting without pallets
    std::string FReconferir;
    std::string FStatus;         // 'A' open, 'F' closed, empty while not loaded
    int FRecnoAnaliticoMAX = 0;  // counted items already listed (pages of kTamanhoPagina)
    std::string FiltroIncremAnalitico;

    ChaveDocumento chave() const { return {FCodEmp, FOrdemCarga, FNunota, FSequenciaCol}; }

    // Sets the key and the number; empties FStatus and FReconferir.
    void SetId(int ACodEmp, int ANunota, int AOrdemCarga, int ASequenciaCol, int ANuPallet);
    // Loads FStatus and FReconferir from the pallet row; "Não foi possível localizar o Pallet
    // selecionado!" when there is none. Thread: any.
    void CarregaPallet(TDMConn& db);

    // Inserts the next pallet of the header (highest + 1, 1 when none) as open and makes it this pallet,
    // in one transaction with the check that no pallet of the header is open ("Possi um pallet Aberto!").
    // Does nothing when FNuPallet is not 0. Thread: any.
    void AcrescentaNovoPallet(TDMConn& db);
    // Writes STATUS ('A' or 'F') of this pallet of this header, in one transaction. Thread: any.
    void AlteraStatus(TDMConn& db, const std::string& AStatusPallet);
    // True when this pallet of this header has counted items; otherwise false with AMensagem
    // "Não possui produtos conferido.".
    bool VerificaItensPallet(TDMConn& db, std::string& AMensagem) const;

    // The next page of counted items of this pallet (at most kTamanhoPagina, the most recently counted
    // first), from one query; FRecnoAnaliticoMAX grows by a page (set it to 0 to list from the start).
    // Keys: CODEMP, NUNOTA, ORDEMCARGA, SEQUENCIACOL, PALLET, CODPROD, DESCRPROD, CONTROLE, CODVOLPADRAO,
    // DESCRVOLPADRAO, CODVOL, DESCRVOL, QTDMULTIPLICAVOA (0 when null), QTDNEG, QTDCOLTEL,
    // SEQUENCIACOLTEL, DTVAL ("dd/mm/yyyy", empty without a date). Thread: any.
    std::vector<Linha> AbreListaProdutos(TDMConn& db, const std::string& AFiltro);

    // The counted-items page's first header line: "PEDIDO " + note, or "CARGA " + load, then for a real
    // pallet " | PALLET n" and " | ABERTO" or " | FECHADO".
    std::string TextoPallet(const TCarga& carga) const;
    // The scan bar in pallet mode: shown only while the pallet is open (BtFinalizar1 hidden); without
    // pallet mode both keep their state (nothing).
    std::optional<bool> BarraLeituraVisivel(bool recebePorPallet) const;
};

// What a row of the pallets list shows.
enum class MarcaRecontagem { Nenhuma, Conferido, Recontar };
struct TextosPallet {
    std::string descricao;                             // "PALLET " + PALLET
    bool aberto = false;                               // badge "Aberto" (0xFF8A2BE2) or "Fechado" (0xFF008000)
    MarcaRecontagem marca = MarcaRecontagem::Nenhuma;  // Conferido: the OK image; Recontar: the "R" circle
    bool opcoes = false;  // options icon ("Excluir Pallet"): only on the highest-numbered pallet
};
TextosPallet TextosLinhaPallet(const Linha& row);

}  // namespace receiving
