#pragma once

// The receiving work list: four downloads (ENTRADASCAB, ENTRADASREC, ENTRADASRECITE, ENTRADASRECPALLET,
// in that order) and the listing of the headers. The header download replaces TBENTRADASCAB and, in the
// same transaction and only when the whole reply was stored, drops the counted items and pallets of every
// header the server no longer reports in status '10'; the recount downloads then seed counted items and
// closed pallets for headers in status '9' only.

#include <string>
#include <vector>

#include "core/server/BuscaProdutos.h"
#include "receiving/EntradaComum.h"

class GetReply;
class TConnWS;
class TDMConn;

namespace receiving {

class TListaNotasEntradas {
public:
    explicit TListaNotasEntradas(TDMConn& db) : db_(db) {}

    // The listing worker's downloads: the connection test of the worker's own client, then the four
    // downloads in order, each with the one path segment codOperador. The first failure ends the
    // chain; the downloads before it keep what they stored. Thread: the listing worker.
    void Atualizar(TConnWS& client, int codOperador);

    // One download each: GET of the method with the path codOperador, reply handed to its writer.
    void GetNotaOrdemCarga(TConnWS& client, int codOperador);  // "ENTRADASCAB"
    void GetRecontagem(TConnWS& client, int codOperador);      // "ENTRADASREC"
    void GetRecontaITE(TConnWS& client, int codOperador);      // "ENTRADASRECITE"
    void GetRecontaPALLET(TConnWS& client, int codOperador);   // "ENTRADASRECPALLET"

    // The writers. GravarNotaOrdemCarga: delete, insert and pruning in one transaction; a bad row leaves
    // headers, counted items and pallets as they were. GravarRecontagem replaces TBENTRADASREC in one
    // transaction. GravarRecontaITE / GravarRecontaPALLET insert (nothing deleted) the rows whose header
    // (CODEMP, ORDEMCARGA, NUNOTA) is in status '9', pallets as closed ('F').
    void GravarNotaOrdemCarga(const GetReply& reply);
    void GravarRecontagem(const GetReply& reply);
    void GravarRecontaITE(const GetReply& reply);
    void GravarRecontaPALLET(const GetReply& reply);

    // The work list, from one query, ordered by ORDEMCARGA then NUNOTA, both descending. Each row has
    // the keys CODEMP, EMP_NOMEFANTASIA, ORDEMCARGA, NUNOTA, TIPMOV, CODPARCTRANSP, PLACA, TRANSPORTADOR,
    // CODPARC, FORNECEDOR, TIPORODADODESC, CODOPERADOR, CODSTATUSCOL, SEQUENCIACOL, CODENDDOCA,
    // DESCRENDRESUMIDA, DTENVIO ("dd/mm/yyyy" of DHENVIO) and HRENVIO ("hh:nn:ss"), empty when DHENVIO
    // holds no date.
    // Company: rows of ACodEmpPreferencial, or of company 0, or all when it is 0. Number: all rows when
    // AOrdemcargaNunota is 0; otherwise the headers of that load, and the note of that number without a
    // load (ORDEMCARGA 0). Thread: any (the listing worker runs it after Atualizar).
    std::vector<Linha> AbreConsultaNotaOrdemCarga(int ACodEmpPreferencial, int AOrdemcargaNunota);

private:
    TDMConn& db_;
};

// What a work-list row shows, for the screen to put into its labels.
struct TextosCargaNota {
    int status = 0;          // CODSTATUSCOL as a whole number (StatusColetaTexto / StatusColetaCor)
    std::string caixa;       // "Nota\r" + NUNOTA, or "Carga\r" + ORDEMCARGA for a whole load
    std::string fornecedor;  // FORNECEDOR; the supplier label is hidden when it is empty
    std::string empresa;     // CODEMP + two blanks + EMP_NOMEFANTASIA, under "Empresa"
    std::string veiculo;     // "Placa: " + PLACA, or "Nenhuma Placa", under "Veículo"
    std::string endereco;    // DESCRENDRESUMIDA, or "Doca de Recebimento não definida" without a dock
    std::string envio;       // DTENVIO + two blanks + HRENVIO
};

// The texts of one work-list row. Thread: any.
TextosCargaNota TextosLinhaCargaNota(const Linha& row);

// The header a tapped work-list row stands for (missing members read 0; one that is no number is refused) and its
// TIPMOV (empty when missing). Thread: any.
ChaveDocumento ChaveDaLinha(const Linha& row);
std::string TipmovDaLinha(const Linha& row);

// The number typed in the search field (core/server/BuscaProdutos.h): 0 lists every header.
using ::NumeroDaBusca;

}  // namespace receiving
