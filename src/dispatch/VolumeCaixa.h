#pragma once

// The volumes (boxes) of a conference in TBEXPEDEPALLET and the items the journal holds in them
// (IDVOLUMECX). Numbers run 1, 2, 3 ... per conference; at most one volume is open ('A') at a time.

#include <string>
#include <vector>

#include "dispatch/ExpedicaoComum.h"

class TDMConn;

namespace dispatch {

class TVOLUMECAIXA {
public:
    TVOLUMECAIXA(int ACodemp, int AOrdemCarga, int ANunota, int ASequenciaCol, int ACodparc, int ANuPallet);

    int FRecnoMAX = 0;
    int FCodEmp = 0, FNunota = 0, FOrdemCarga = 0, FSequenciaCol = 0, FCodParc = 0;
    int FNuPallet = 0;
    std::string FReconferir, FStatus;

    ChaveDocumento chave() const { return {FCodEmp, FOrdemCarga, FNunota, FSequenciaCol}; }

    // A new open volume with the next number, when this object stands for no volume yet.
    void AcrescentaNovoPallet(TDMConn& db);
    // The volume's status ('A' or 'F'), for the volume of this conference only.
    void AlteraStatus(TDMConn& db, const std::string& AStatusPallet);
    // Deletes the volume and its items, then renumbers the volumes above it and their items, in one
    // transaction. A volume that holds a sent item, or lies below a volume that does, is refused: a row
    // that the server accepted is never deleted or renumbered.
    void ExcluirPallet(TDMConn& db);
    // Reloads STATUS and RECONFERIR; "Não foi possível localizar o Pallet selecionado!" without a row.
    void CarregaPallet(TDMConn& db);
    // The open volume of the conference, 0 when none.
    static int GetPalletAberto(TDMConn& db, int ACodemp, int ASequenciaCol, int ANunota, int AOrdemCarga);
    int GetPalletAberto(TDMConn& db) const;
    // Whether an item of the order lies in this volume.
    bool GetProdutosVolume(TDMConn& db) const;
    // The products of the volume, grouped by product, control (kinds S and N) and unit.
    std::vector<Linha> AbreConsultaItensVolume(TDMConn& db);

    // "Ordem de Carga: 12 - Pedido: 345 | VOLUME 2".
    std::string Titulo() const;
};

// The refusal of "+ NOVO VOLUME" while a volume of the conference is open.
inline constexpr const char* kPossuiVolumeAberto = "Possi um volume Aberto!";

// "+ NOVO VOLUME": a new open volume of the conference, or "Possi um volume Aberto!" while one is open.
TVOLUMECAIXA NovoVolume(TDMConn& db, const ChaveDocumento& pedido, int ACodparc);
// "ABRIR": refused without a volume, or while another volume of the order is open.
void AbrirVolume(TDMConn& db, TVOLUMECAIXA* volume);
// "FECHAR": refused without a volume, or for a volume without items.
void FecharVolume(TDMConn& db, TVOLUMECAIXA* volume);
// "EXCLUIR VOLUME": refused without a volume.
void ExcluirVolume(TDMConn& db, TVOLUMECAIXA* volume);

}  // namespace dispatch
