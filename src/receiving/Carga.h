#pragma once

// The load or note being conferred (TCarga) and its detail download: ENTRADASITE then
// ENTRADASXTRANSFERIDOS, each with the path operator/company/load/note, each replacing its table in one
// transaction. Also the pallets of the load or note: listing, open and highest pallet, deletion (a pallet
// that is not there is refused, never reported as deleted).

#include <string>
#include <vector>

#include "receiving/EntradaComum.h"

class GetReply;
class TConnWS;
class TDMConn;

namespace receiving {

class TCarga {
public:
    int FCodemp = 0;
    int FNunota = 0;      // 0 for a whole load
    int FOrdemcarga = 0;  // 0 for a note without a load
    int FSequenciaCol = 0;
    std::string FTipmov;
    std::string FEmp_NomeFantasia;
    int FCodparcTransp = 0;
    std::string FPlaca;
    std::string FTransportador;
    int FCodparc = 0;
    std::string FFornecedor;
    std::string FTipoRodadoDesc;
    std::string FCodStatusCol;
    int FPALLETABERTO = 0;  // set by VerificaPalletAberto
    int FUltimoPallet = 0;  // set by GetUltimoPallet

    ChaveDocumento chave() const { return {FCodemp, FOrdemcarga, FNunota, FSequenciaCol}; }

    void SetID(int ACodEmp, int AOrdemCarga, int ANunota, int ASequenciaCol, const std::string& ATipmov);
    // Loads the header's other fields from TBENTRADASCAB; "Não foi possível localizar a Entrada
    // selecionada!" when the header is not there. Thread: any.
    void CarregaCarga(TDMConn& db);

    // The pallets of the load or note, highest first: PALLET, STATUS, RECONTAR ('S' when TBENTRADASREC
    // has a row with the pallet's five key values, else 'N'), POSSUIITEM (its counted items) and
    // ULTPALLET (the highest pallet number). Thread: any.
    std::vector<Linha> AbreListaPallets(TDMConn& db) const;
    // FPALLETABERTO := the open ('A') pallet's number, 0 when none; returns it.
    int VerificaPalletAberto(TDMConn& db);
    // FUltimoPallet := the highest pallet number, 0 when none; returns it.
    int GetUltimoPallet(TDMConn& db);
    // Deletes the pallet and its counted items in one transaction. No such pallet: "Pallet não
    // encontrado" is raised and nothing is deleted (the screen shows it in red, not "Pallet excluído").
    // Thread: any.
    void ExcluiPallet(TDMConn& db, int ANupallet);
};

// The same queries on any header's key.
std::vector<Linha> ListaPallets(TDMConn& db, const ChaveDocumento& chave);
int PalletAberto(TDMConn& db, const ChaveDocumento& chave);  // 0 when none is open
int UltimoPallet(TDMConn& db, const ChaveDocumento& chave);  // 0 when there is none

// The detail worker's body: connection test of the worker's own client, then GetEntradasIte and
// GetEntradasXTransferidos for the header. Thread: the detail worker.
void BaixaDetalheCargaNota(TConnWS& client, TDMConn& db, const TCarga& carga, int codOperador);

// GET "ENTRADASITE" / "ENTRADASXTRANSFERIDOS" with the path codOperador/ACodemp/AOrdemCarga/ANunota;
// the reply replaces TBENTRADASITE / TBENTRADASXTRANSF.
void GetEntradasIte(TConnWS& client, TDMConn& db, int codOperador, int ACodemp, int AOrdemCarga, int ANunota);
void GetEntradasXTransferidos(TConnWS& client, TDMConn& db, int codOperador, int ACodemp, int AOrdemCarga, int ANunota);
// Each replaces its table with the reply's data rows in one transaction: a bad row or a database error
// leaves the table as it was.
void GravarEntradasIte(TDMConn& db, const GetReply& reply);
void GravarEntradasXTransf(TDMConn& db, const GetReply& reply);

// After a successful detail: true opens the pallets page (receiving pallet by pallet, the parameter
// "UTILIZACONFPALLETENTRADA"), false the counted items of pallet 0. Raises LerParametro's error when the
// parameter is not configured. Thread: any.
bool RecebePorPallet(TDMConn& db);

// The pallets page's second header line: "Nro único " + the note number, or "Carga " + the load number
// for a whole load.
std::string TextoCargaNunota(const TCarga& carga);

}  // namespace receiving
