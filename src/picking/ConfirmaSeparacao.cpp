/*
 * Checks a composed item against the requested quantities, writes it to the local journal and
 * tells the server, in the order that `ConfirmaItemSeparado` sets. The checks come first, then the
 * one step that makes the confirmation count (the journal line, or the label put on the dock),
 * then posts and downloads that may fail without undoing it. The caller's flag turns true between
 * those last two stages. `DefinicaoSeparacao` selects the tables and whether the load takes part,
 * so the same code serves picking and requisitions.
 */
#include "picking/ConfirmaSeparacao.h"

#include "core/addressing/PalletEnderecos.h"
#include "core/data/Conversions.h"
#include "core/data/Parametros.h"
#include "core/db/TDMConn.h"
#include "core/server/TConnWS.h"
#include "picking/EnvioSeparacao.h"
#include "picking/InicioSeparacao.h"
#include "picking/RegraControle.h"
#include "picking/TabelasSeparacao.h"

namespace picking {

using ::TextoDaLinha;

namespace {

// Blanks around the code are dropped, and a text that gives no whole number counts as product 0.
std::int64_t codigoProduto(const std::string& ACodprod) { return WholeNumber(TrimBlanks(ACodprod)).value_or(0); }

std::string localizacao(const TPedido& pick) { return std::string(TrimBlanks(pick.Localizacao)); }

}  // namespace

ModoEnderecamento ModoDoParametro(const std::string& AValor)
{
    // Whole texts are compared exactly, without trimming or case folding, so "UTILIZA" does not
    // match the longer grouped value and an empty parameter ends in the exception.
    if (AValor == kNaoUtiliza)
        return ModoEnderecamento::NaoUtiliza;
    if (AValor == kUtiliza)
        return ModoEnderecamento::Utiliza;
    if (AValor == kAgrupadoPorCliente)
        return ModoEnderecamento::Agrupado;
    throw AppError("O parâmetro UTILIZAENDERECAMENTO tem um valor desconhecido (\"" + AValor +
                   "\"). Nada foi registrado: corrija o parâmetro e confirme novamente.");
}

ModoEnderecamento LerModoEnderecamento(TDMConn& db)
{
    return ModoDoParametro(LerParametro(db, "UTILIZAENDERECAMENTO").ResultLista);
}

void ValidaQuantidadeSolicitada(const DefinicaoSeparacao& def, TDMConn& db, const TPedido& pick,
                                const TItemSeparacao& item)
{
    // N is the line being confirmed, compared with each requested item row I as the product list compares
    // the recorded lines S with it.
    std::string pickI =
        "I.SEQUENCIACOL = :SEQUENCIACOL AND I.CODEMP = :CODEMP AND (I.NUNOTA = :NUNOTA OR :NUNOTA IS NULL)";
    // An optional key is written as `column = :X OR :X IS NULL`, so binding NULL switches that
    // filter off. Both strings must keep the same keys, or recorded and requested quantities would
    // be summed over different picks.
    std::string pickS =
        "S.SEQUENCIACOL = :SEQUENCIACOL AND S.CODEMP = :CODEMP AND (S.NUNOTA = :NUNOTA OR :NUNOTA IS NULL)";
    if (def.comCarga()) {
        pickI += " AND (I.ORDEMCARGA = :ORDEMCARGA OR :ORDEMCARGA IS NULL)";
        pickS += " AND (S.ORDEMCARGA = :ORDEMCARGA OR :ORDEMCARGA IS NULL)";
    }
    // The subquery adds up the journal for a group of requested rows, and IFNULL makes a product
    // not yet picked count as 0 instead of NULL. N is a one-row table of the new item's control
    // fields, so `RegraControle` can compare it as it compares a journal line.
    const std::string sql =
        "SELECT SUM(IFNULL(I.QTDNEG,0)) SOLICITADO, IFNULL((SELECT SUM(IFNULL(S.QTDNEG,0)) FROM " +
        std::string(def.tabelaSeparados) + " S WHERE " + pickS + " AND S.CODPROD = I.CODPROD AND " +
        RegraControle("S", "I") + "),0) SEPARADO FROM " + std::string(def.tabelaIte) +
        " I, (SELECT :CONTROLE AS CONTROLE, :TIPCONTEST AS TIPCONTEST) N WHERE " + pickI +
        " AND (IFNULL(I.LOCALIZACAOPRO,'') = :LOCALIZACAO OR :LOCALIZACAO IS NULL) AND I.CODPROD = :CODPROD AND " +
        RegraControle("N", "I") + " GROUP BY I.CODPROD, I.CONTROLE";
    SqlQuery q(db, sql);
    q.bind("SEQUENCIACOL", pick.Sequenciacol).bind("CODEMP", pick.Codemp);
    BindNumeroOuNulo(q, "NUNOTA", pick.Nunota);
    if (def.comCarga())
        BindNumeroOuNulo(q, "ORDEMCARGA", pick.OrdemCarga);
    // A blank location binds NULL and takes in the rows of every location; otherwise the trimmed
    // text must equal the row's.
    if (localizacao(pick).empty())
        q.bindNull("LOCALIZACAO");
    else
        q.bind("LOCALIZACAO", localizacao(pick));
    q.bind("CODPROD", codigoProduto(item.CODPROD)).bind("CONTROLE", item.CONTROLE).bind("TIPCONTEST", item.TIPCONTEST);
    bool solicitado = false;
    // Each group must have room for the new quantity: with 10 requested and 6 recorded, 4 passes
    // and 5 is refused (11 > 10). `solicitado` stays false when no group comes back, which tells
    // an unrequested product from an excessive quantity.
    while (q.next()) {
        solicitado = true;
        // A small tolerance keeps decimal quantities that add up exactly from failing.
        if (q.asFloat("SEPARADO") + item.QTDNEG > q.asFloat("SOLICITADO") + 1e-9)
            throw AppError("Quantidade Conferida maior que a solicitada");
    }
    if (!solicitado)
        throw AppError("Produto não solicitado para separação");
}

void GravaItemSeparado(const DefinicaoSeparacao& def, TDMConn& db, const TPedido& pick, const TItemSeparacao& item,
                       int codOperador)
{
    std::string colunas =
        "CODPROD, DESCRPROD, CONTROLE, CODBARRA, CODEND, EDRCODBARRAS, DESCRENDRESUMIDA, IDPALLET, NUNOTA,"
        " SEQUENCIACOL, CODEMP, IDMOBILE, QTDNEG, QTDNEGVOA, CODVOL, LOCALIZACAO, TIPCONTEST, OCORRENCIA";
    std::string valores =
        ":CODPROD, :DESCRPROD, :CONTROLE, :CODBARRA, 0, :EDRCODBARRAS, '', :IDPALLET, :NUNOTA, :SEQUENCIACOL,"
        " :CODEMP, :IDMOBILE, :QTDNEG, :QTDNEGVOA, :CODVOL, :LOCALIZACAO, :TIPCONTEST, :OCORRENCIA";
    // Names and placeholders are appended in the same order, and the two extra binds below hang on
    // the same condition; the three must change together.
    if (def.comCarga()) {
        colunas += ", ORDEMCARGA, CODOPERADOR";
        valores += ", :ORDEMCARGA, :CODOPERADOR";
    }
    // The duplicate check and the insert share a transaction, and the inner block ends the read
    // statement before the insert starts.
    db.transaction([&] {
        {
            // A line is recorded once: the same composed item confirmed again is refused.
            SqlQuery r(db, "SELECT 1 FROM " + std::string(def.tabelaSeparados) + " WHERE IDMOBILE = :IDMOBILE LIMIT 1");
            r.bind("IDMOBILE", item.IDMOBILE);
            if (r.next())
                throw AppError(kItemJaRegistrado);
        }
        SqlQuery q(db,
                   "INSERT INTO " + std::string(def.tabelaSeparados) + " (" + colunas + ") VALUES (" + valores + ")");
        q.bind("CODPROD", item.CODPROD).bind("DESCRPROD", item.DESCRPROD).bind("CONTROLE", item.CONTROLE);
        q.bind("CODBARRA", item.CODBARRA).bind("EDRCODBARRAS", item.EDRCODBARRAS).bind("IDPALLET", item.IDPALLET);
        q.bind("NUNOTA", pick.Nunota).bind("SEQUENCIACOL", pick.Sequenciacol).bind("CODEMP", pick.Codemp);
        q.bind("IDMOBILE", item.IDMOBILE).bind("QTDNEG", item.QTDNEG).bind("QTDNEGVOA", item.QTDNEGVOA);
        q.bind("CODVOL", item.CODVOL).bind("LOCALIZACAO", pick.Localizacao).bind("TIPCONTEST", item.TIPCONTEST);
        q.bind("OCORRENCIA", item.OCORRENCIA ? "S" : "N");
        if (def.comCarga())
            q.bind("ORDEMCARGA", pick.OrdemCarga).bind("CODOPERADOR", codOperador);
        q.exec();
    });
}

FalhaInicioSeparacao::FalhaInicioSeparacao(const std::string& motivo)
    : AppError("O item foi registrado; somente o aviso de início da separação ao servidor falhou (" + motivo +
               "). O aviso será enviado novamente antes do próximo envio.")
{
}

void ConfirmaItemSeparado(const DefinicaoSeparacao& def, TDMConn& db, TConnWS& client, const TPedido& pick,
                          const TItemSeparacao& item, ModoEnderecamento AModo, const std::string& ADoca,
                          int codOperador, bool* AFeito)
{
    // The local flag stands in when the caller passes none; the reset keeps a value left by an
    // earlier attempt from being taken for success.
    bool feito = false;
    bool& marca = AFeito ? *AFeito : feito;
    marca = false;
    // The grouped steps also need the picking definition, so on requisitions a grouped `AModo`
    // changes nothing. For a cut, `enderecar` is false and no address is required or assigned.
    const bool agrupado = def.separacao && AModo == ModoEnderecamento::Agrupado;
    const bool enderecar = agrupado && !item.OCORRENCIA;
    if (enderecar && TrimBlanks(item.EDRCODBARRAS).empty())
        throw AppError(kEnderecoNaoInformado);
    ValidaQuantidadeSolicitada(def, db, pick, item);
    if (agrupado && item.etiqueta()) {
        EnderecaEtiquetaDoca(client, codOperador, item.IDPALLET, ADoca, pick.Codemp, pick.Sequenciacol, pick.Nunota,
                             pick.OrdemCarga, item.OCORRENCIA);
        marca = true;
    } else {
        // Line and address go in together: if the address fails, the line must not stay behind, or
        // a new attempt would meet `kItemJaRegistrado`.
        db.transaction([&] {
            GravaItemSeparado(def, db, pick, item, codOperador);
            if (enderecar)
                AtribuiEnderecosNaFinalizacao(def, db, pick, item.EDRCODBARRAS,
                                              std::string(TrimBlanks(item.DESCRENDRESUMIDA)));
        });
        // Set before the start mark is tried, because the line now exists and confirming the same
        // item again would be refused.
        marca = true;
        // A failure here also skips the sending and the downloads below; its own exception type
        // lets the caller tell it from a confirmation that recorded nothing.
        try {
            AtualizaInicioSeparacao(def, db, client, pick, codOperador);
        } catch (const std::exception& e) {
            throw FalhaInicioSeparacao(e.what());
        }
        if (agrupado)
            EnviaItensSeparados(def, db, client, pick, codOperador);
    }
    if (agrupado) {
        BaixaEnderecosPallet(db, client, codOperador, 0, pick.TipoPedido, "", 0, 0, pick.OrdemCarga, pick.Nunota,
                             pick.Nunota);
        GetSeparaItensSeparados(db, client, codOperador, pick.Codemp, pick.Localizacao, pick.Nunota, pick.OrdemCarga,
                                pick.Sequenciacol);
    }
    GetSeparaITE(def, db, client, codOperador, pick.Codemp, pick.Nunota, pick.OrdemCarga, pick.Sequenciacol);
}

}  // namespace picking
