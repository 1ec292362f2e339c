/*
 * Checks that a load or note can be finished, builds the upload from the local tables and sends
 * it. Failed checks and refusals are raised as AppError, so a caller that gets past a call may go
 * on to the next step. EnviaContagem runs the server part in a fixed order: the status question,
 * then the body, then the POST. The local checks of the count and of the divergence are separate
 * functions that EnviaContagem does not repeat, so its caller has to run them before.
 */
#include "receiving/FinalizaEntrada.h"

#include "core/data/GetReply.h"
#include "core/data/Conversions.h"
#include "core/data/Parametros.h"
#include "core/data/RecordJson.h"
#include "core/db/TDMConn.h"
#include "core/server/TConnWS.h"
#include "platform/AppError.h"
#include "receiving/Carga.h"
#include "receiving/Divergencia.h"
#include "receiving/Pallet.h"

namespace receiving {

namespace {

// The counted items of one pallet, as the server takes them; DTVAL as day/month/year, "30/12/1899" without
// one (also for the items earlier versions stored with an empty validity).
constexpr const char* kItensPallet =
    "SELECT CODPROD, CODVOL, CONTROLE, CODBARRAS, strftime('%d/%m/%Y', COALESCE(NULLIF(DTVAL, ''), '1899-12-30')) "
    "AS DTVAL, LASTRO, CAMADAS, "
    "QTDNEG, QTDCOLTEL, SEQUENCIACOLTEL, IDPALLET FROM TBENTRADASITENSCONFERIDOS WHERE CODEMP = :CODEMP AND "
    "ORDEMCARGA = :ORDEMCARGA AND NUNOTA = :NUNOTA AND SEQUENCIACOL = :SEQUENCIACOL AND PALLET = :PALLET "
    "ORDER BY SEQUENCIACOLTEL";

// Adds ROWSITE (the pallet's counted items) to the object; false when the pallet holds none.
bool itensDoPallet(TDMConn& db, const ChaveDocumento& chave, int pallet, Linha& objeto)
{
    SqlQuery q(db, kItensPallet);
    BindChave(q, chave);
    q.bind("PALLET", pallet);
    Linha itens = Linha::array();
    DataSetParaJSONArray(q, itens);
    if (itens.size() <= 1)  // the status element only
        return false;
    objeto["ROWSITE"] = std::move(itens);
    return true;
}

bool chaveLigada(TDMConn& db, const char* objeto, const char* objetivo)
{
    try {
        return CfgTelAtiva(db, "CONFEREENTRADA", objeto, objetivo);
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

void VerificaContagem(TDMConn& db, const ChaveDocumento& chave)
{
    // One row is enough to prove that something was counted, so the search stops at the first
    // match, whatever its pallet.
    SqlQuery q(db, std::string("SELECT 1 FROM TBENTRADASITENSCONFERIDOS WHERE ") + kDaChave + " LIMIT 1");
    BindChave(q, chave);
    if (!q.next())
        throw AppError("Nenhuma conferencia realizada");
}

bool ValidaComparativoLigado(TDMConn& db) { return chaveLigada(db, "BTFINALIZAR", "VALIDA COMPARATIVO"); }

bool GeraOcorrenciaNaoSolicitadoLigado(TDMConn& db)
{
    return chaveLigada(db, "BTFINALIZARCOMPARATIVO", "GERA OCORRÊNCIA DE NÃO SOLICITADO");
}

bool ValidaComparativoDivergente(TDMConn& db, const ChaveDocumento& chave)
{
    // The switch is tested first: when it is off, the comparison is not built and its tables are
    // not read.
    return ValidaComparativoLigado(db) && TDivergencia(db, chave).Divergente();
}

void VerificaStatusCargaNota(TConnWS& client, int codOperador, const ChaveDocumento& chave)
{
    client.GetServer(TConnWS::kServerClass, "ENTRADASSTATUSCARGANOTA",
                     {codOperador, chave.CODEMP, chave.ORDEMCARGA, chave.NUNOTA, chave.SEQUENCIACOL, ""});
    Linha resposta;
    try {
        // A response that is not JSON is reported with the same text as an empty list, so the
        // operator does not see a parser message.
        resposta = Linha::parse(client.response());
    } catch (const std::exception&) {
        throw AppError("Nenhum dado encontrado.");
    }
    if (!resposta.is_array() || resposta.empty())
        throw AppError("Nenhum dado encontrado.");
    // Only the last element decides; elements before it are ignored. If it is not an object, the
    // error is built from an empty status text.
    const Linha& status = resposta.back();
    if (!status.is_object() || StatusCodeOf(status) != 100)
        throw AppError(StatusShown(status.is_object() ? TextoDaLinha(status, "STATUS") : std::string()));
}

Linha MontaCorpoFinaliza(TDMConn& db, const ChaveDocumento& chave, bool porPallet, int codOperador)
{
    Linha corpo = Linha::array();
    const std::string operador = std::to_string(codOperador);
    if (porPallet) {
        std::vector<Linha> pallets;
        {
            // The rows are copied into pallets and the query ends with this block, before the loop
            // opens one more query for each pallet.
            SqlQuery q(db, "SELECT C.CODEMP, C.ORDEMCARGA, C.NUNOTA, C.SEQUENCIACOL, P.PALLET, P.STATUS "
                           "FROM TBENTRADASCAB C JOIN TBENTRADASPALLET P ON P.CODEMP = C.CODEMP AND "
                           "P.ORDEMCARGA = C.ORDEMCARGA AND P.NUNOTA = C.NUNOTA AND P.SEQUENCIACOL = C.SEQUENCIACOL "
                           "WHERE C.CODEMP = :CODEMP AND C.ORDEMCARGA = :ORDEMCARGA AND C.NUNOTA = :NUNOTA AND "
                           "C.SEQUENCIACOL = :SEQUENCIACOL ORDER BY P.PALLET");
            BindChave(q, chave);
            pallets = LinhasDaConsulta(q);
        }
        if (pallets.empty())
            throw AppError(" Não é possível finalizar Conferência sem produtos. ");
        for (Linha& objeto : pallets) {
            objeto["CODOPERADOR"] = operador;
            // A pallet without counted items is left out. With pallets 1, 2 and 3 and nothing
            // counted on 2, the body holds the objects of 1 and 3, in that order.
            if (itensDoPallet(db, chave, InteiroDaLinha(objeto, "PALLET"), objeto))
                corpo.push_back(std::move(objeto));
        }
        // Counted items on pallet 0 have no pallet row and are never sent in pallet mode.
        if (corpo.empty())
            throw AppError("Nenhum pallet com produtos conferidos: nada foi enviado. Conte os produtos em um pallet "
                           "e finalize de novo.");
    } else {
        // This object is built by hand because pallet 0 has no pallet row to read. It therefore
        // carries no STATUS.
        Linha objeto = {{"CODEMP", std::to_string(chave.CODEMP)},
                        {"ORDEMCARGA", std::to_string(chave.ORDEMCARGA)},
                        {"NUNOTA", std::to_string(chave.NUNOTA)},
                        {"SEQUENCIACOL", std::to_string(chave.SEQUENCIACOL)},
                        {"CODOPERADOR", operador},
                        {"PALLET", "0"}};
        if (!itensDoPallet(db, chave, 0, objeto))
            throw AppError("Nenhum produto conferido sem pallet: nada foi enviado.");
        corpo.push_back(std::move(objeto));
    }

    SqlQuery q(db,
               "SELECT NUOCO, CODEMP, ORDEMCARGA, NUNOTA, IDPALLET, CODPROD, DESCRPROD, CONTROLE, QTDOCOTELA, QTDOCO, "
               "CODVOL, DESCRVOL, QTDMULTIPLICAVOA, CODVOLPADRAO, DESCRVOLPADRAO, CODOCO, DESCOCO, CODACAO, "
               "DESCACAO, CODPARC, NOMEPARC, USADOQUANDO FROM TBENTRADASOCO WHERE CODEMP = :CODEMP AND "
               "ORDEMCARGA = :ORDEMCARGA AND NUNOTA = :NUNOTA ORDER BY rowid");
    // The occurrences are selected by company, load and note only. BindChave does not fit here,
    // since the SQL has no :SEQUENCIACOL parameter.
    q.bind("CODEMP", chave.CODEMP).bind("ORDEMCARGA", chave.ORDEMCARGA).bind("NUNOTA", chave.NUNOTA);
    Linha ocorrencias = Linha::array();
    DataSetParaJSONArray(q, ocorrencias);
    // A size of 1 is the closing status element alone, so ROWSOCO is left out. Calling back() is
    // valid because both branches above raise when they have no object to send. With pallets 1 and
    // 3 in the body, the occurrences travel in the object of pallet 3, though they belong to the
    // whole note.
    if (ocorrencias.size() > 1)
        corpo.back()["ROWSOCO"] = std::move(ocorrencias);
    return corpo;
}

void EnviaContagem(TConnWS& client, TDMConn& db, int codOperador, const ChaveDocumento& chave)
{
    // The server is asked first, so a note it refuses costs neither the reading of the tables nor
    // an upload.
    VerificaStatusCargaNota(client, codOperador, chave);
    const bool porPallet = LerParametro(db, "UTILIZACONFPALLETENTRADA").ResultLogico;
    // The body is complete before the POST starts, so a refusal raised while building it means
    // that nothing was sent.
    const Linha corpo = MontaCorpoFinaliza(db, chave, porPallet, codOperador);
    const Linha resposta = client.PostServer(TConnWS::kServerClass, "ENTRADASFINALIZA", corpo);
    // A reply without CODSTATUS means done.
    if (!resposta.is_object() || !resposta.contains("CODSTATUS"))
        return;
    if (StatusCodeOf(resposta) != 100)
        throw AppError(StatusShown(TextoDaLinha(resposta, "STATUS")));
}

void VerificaPalletDaContagem(bool porPallet, const TPallet& pallet)
{
    // Pallet 0 is refused only in pallet mode; without pallets it is the normal place of the
    // count.
    if (porPallet && pallet.FNuPallet == 0)
        throw AppError("Nenhum pallet aberto: abra ou escolha um pallet antes de conferir os produtos.");
}

}  // namespace receiving
