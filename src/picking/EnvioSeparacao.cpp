/*
 * Writes addresses and send states into a pick's journal lines, looks up docks and storage
 * addresses, and posts pending lines one by one. EnviaItensSeparados first settles a kept start
 * mark, then uses AtualizaEnvioItens to make unsent lines pending again; corpoPendente picks the
 * next line and AtualizaEnvioItens records the answer to it. ENVIADO and MOTIVONAOENVIO in the
 * journal table carry the progress between these steps, so a later send continues from what the
 * table says.
 */
#include "picking/EnvioSeparacao.h"

#include "core/addressing/Enderecos.h"

#include "core/addressing/PalletEnderecos.h"
#include "core/data/Conversions.h"
#include "core/server/MasterData.h"
#include "core/data/RecordJson.h"
#include "core/db/TDMConn.h"
#include "core/server/EnvioPendentes.h"
#include "core/server/TConnWS.h"
#include "picking/InicioSeparacao.h"
#include "platform/AppError.h"
#include "core/server/BuscaProdutos.h"

namespace picking {


namespace {

std::string aparado(const std::string& t) { return std::string(TrimBlanks(t)); }

// Binds NULL for an empty text, which switches off a condition written as "column = :X OR :X IS
// NULL". Blanks count as text here, so callers trim first, and the placeholder has to exist in the
// statement.
void bindTextoOuNulo(SqlQuery& q, const char* name, const std::string& value)
{
    if (value.empty())
        q.bindNull(q.parameterIndex(name));
    else
        q.bind(name, value);
}

// IDPALLET and IDMOBILE of one line in the send-state update: empty or "0" match any.
std::string chaveLinha(const std::string& value)
{
    // corpoPendente reads a blank pallet as '0' on screens with a load, so "0" has to become empty
    // again here or the update would look for a pallet literally named 0.
    const std::string t = aparado(value);
    return t == "0" ? std::string() : t;
}

// The body columns of a pending line, in the order the server reads them.
std::string corpoPendente(const DefinicaoSeparacao& def)
{
    // The journal keeps the dock code in EDRCODBARRAS, but it goes out under the key the screen's
    // definition names.
    std::string sql = "SELECT CODPROD, DESCRPROD, CONTROLE, CODBARRA, EDRCODBARRAS AS " + std::string(def.chaveDoca) +
                      ", CODEND, DESCRENDRESUMIDA, ";
    sql += def.comCarga() ? "CASE WHEN TRIM(IFNULL(IDPALLET,'')) = '' THEN '0' ELSE IDPALLET END AS IDPALLET, "
                            "CODEMP, NUNOTA, ORDEMCARGA, "
                          : "IDPALLET, CODEMP, NUNOTA, ";
    sql += "LOCALIZACAO, SEQUENCIACOL, QTDNEG, QTDNEGVOA, CODVOL, CODOPERADOR, OPERADOR, TIPCONTEST, IDMOBILE, "
           "OCORRENCIA FROM " +
           std::string(def.tabelaSeparados) +
           " WHERE IFNULL(ENVIADO,'') <> 'S' AND IFNULL(MOTIVONAOENVIO,'') = '' AND SEQUENCIACOL = :SEQUENCIACOL"
           " AND CODEMP = :CODEMP AND NUNOTA = :NUNOTA";
    // The load and location placeholders exist only with a load, so whoever runs this statement
    // must bind them under the same comCarga() test.
    if (def.comCarga())
        sql += " AND ORDEMCARGA = :ORDEMCARGA AND IFNULL(LOCALIZACAO,'') = :LOCALIZACAO";
    return sql + " LIMIT 1";
}

}  // namespace

void AtribuiEnderecosNaFinalizacao(const DefinicaoSeparacao& def, TDMConn& db, const TPedido& pick,
                                   const std::string& ACodigo, const std::string& ADescricao)
{
    const std::string codigo = aparado(ACodigo);
    // Checked before the transaction opens, so a blank code cannot wipe addresses already written
    // to the lines.
    if (codigo.empty())
        throw AppError(kEnderecoNaoInformado);
    std::string sql =
        "UPDATE " + std::string(def.tabelaSeparados) +
        " SET CODEND = 0, EDRCODBARRAS = :EDRCODBARRAS, DESCRENDRESUMIDA = :DESCRENDRESUMIDA"
        " WHERE NUNOTA = :NUNOTA AND IFNULL(LOCALIZACAO,'') = :LOCALIZACAO AND SEQUENCIACOL = :SEQUENCIACOL";
    if (def.comCarga())
        sql += " AND ORDEMCARGA = :ORDEMCARGA";
    db.transaction([&] {
        SqlQuery q(db, sql);
        q.bind("EDRCODBARRAS", codigo).bind("DESCRENDRESUMIDA", ADescricao).bind("NUNOTA", pick.Nunota);
        // The statement turns a NULL location into '', so a pick with a blank location finds lines
        // stored either way.
        q.bind("LOCALIZACAO", aparado(pick.Localizacao)).bind("SEQUENCIACOL", pick.Sequenciacol);
        if (def.comCarga())
            q.bind("ORDEMCARGA", pick.OrdemCarga);
        q.exec();
    });
}

Linha TBuscaDocas::GetBuscaDocas(TConnWS& client, const std::string& AFiltroDocas)
{
    // ArrayDaBusca takes the reply out of the client, so it must directly follow this call, before
    // the same client sends anything else.
    client.GetServer(TConnWS::kServerClass, "SEPARAPESQUISADOCAS", {aparado(AFiltroDocas), ""});
    return ArrayDaBusca(client);
}

std::vector<Linha> TBuscaDocas::ListaBuscaDocas(const Linha& AReply) { return ListaBuscaProdutos(AReply); }

Linha BuscaEndereco(TDMConn& db, TConnWS& client, int codOperador, const std::string& ACodigo)
{
    const std::string codigo = aparado(ACodigo);
    // The download has to come first, because the row is then read from the local database and not
    // from the reply.
    TEnderecoArmazem::GetArmazem(db, client, codOperador, codigo);
    // A default json value would be null; starting from an object lets callers look up keys even
    // when no row was found.
    nlohmann::ordered_json endereco = nlohmann::ordered_json::object();
    LerEnderecoJSON(db, endereco, codigo);
    return endereco;
}

std::vector<Linha> ListaEnderecos(TDMConn& db, TConnWS& client, int codOperador, int ACodemp, int ANunota, int ACodparc,
                                  const std::string& AControle, const std::string& ACodprod,
                                  const std::string& AIdPallet)
{
    // Refreshes the local suggestions before the query reads them; swapping the two would list
    // those of an earlier download. The empty argument in the next call leaves codRua unset.
    BaixaSugestaoEnderecos(db, client, codOperador, AIdPallet, 0, "N");
    return AbreConsultaEND(db, ACodemp, ANunota, AControle, ACodprod, {}, ACodparc);
}

// Fills the filter by field name. ACodparc comes last here but before AControle in ListaEnderecos,
// so take care with the order when calling either.
std::vector<Linha> AbreConsultaEND(TDMConn& db, int ACodemp, int ANunota, const std::string& AControle,
                                   const std::string& ACodprod, const std::string& ACodRua, int ACodparc)
{
    FiltroEnderecos f;
    f.codEmp = ACodemp;
    f.nunota = ANunota;
    f.codParc = ACodparc;
    f.codRua = ACodRua;
    f.codProd = ACodprod;
    f.controle = AControle;
    return EnderecosSugeridosPorVolume(db, f);
}

// Builds one update whose optional keys drop out when bound as NULL. With pallet "0" and IDMOBILE
// "7", only IDMOBILE narrows the lines; with both left empty, every unsent line of the pick takes
// the new state. The closing ENVIADO condition keeps an accepted line from going back to pending.
void AtualizaEnvioItens(const DefinicaoSeparacao& def, TDMConn& db, const TPedido& pick, const std::string& AEnviado,
                        const std::string& AMotivo, const std::string& AIdMobile, const std::string& AIdPallet)
{
    std::string sql = "UPDATE " + std::string(def.tabelaSeparados) +
                      " SET MOTIVONAOENVIO = :MOTIVONAOENVIO, ENVIADO = :ENVIADO WHERE SEQUENCIACOL = :SEQUENCIACOL"
                      " AND CODEMP = :CODEMP AND NUNOTA = :NUNOTA";
    if (def.comCarga())
        sql += " AND ORDEMCARGA = :ORDEMCARGA AND (LOCALIZACAO = :LOCALIZACAO OR :LOCALIZACAO IS NULL)";
    sql += " AND (TRIM(IFNULL(IDPALLET,'')) = :IDPALLET OR :IDPALLET IS NULL) AND (IDMOBILE = :IDMOBILE OR :IDMOBILE "
           "IS NULL)"
           " AND IFNULL(ENVIADO,'') <> 'S'";
    db.transaction([&] {
        SqlQuery q(db, sql);
        q.bind("MOTIVONAOENVIO", AMotivo).bind("ENVIADO", AEnviado).bind("SEQUENCIACOL", pick.Sequenciacol);
        q.bind("CODEMP", pick.Codemp).bind("NUNOTA", pick.Nunota);
        if (def.comCarga()) {
            q.bind("ORDEMCARGA", pick.OrdemCarga);
            bindTextoOuNulo(q, "LOCALIZACAO", aparado(pick.Localizacao));
        }
        bindTextoOuNulo(q, "IDPALLET", chaveLinha(AIdPallet));
        bindTextoOuNulo(q, "IDMOBILE", chaveLinha(AIdMobile));
        q.exec();
    });
}

void EnviaItensSeparados(const DefinicaoSeparacao& def, TDMConn& db, TConnWS& client, const TPedido& pick,
                         int codOperador)
{
    // Runs before the reset below, so if the server does not take the start mark the exception
    // leaves the lines with their states and reasons as they were.
    ReenviaInicioPendente(def, db, client, pick);
    // Clears the reasons of earlier refusals; corpoPendente skips lines that have one, so without
    // this a refused line would not be posted again.
    AtualizaEnvioItens(def, db, pick, "N", "");
    envio::RegraEnvio regra;
    regra.metodo = std::string(def.metodoEnvio);
    // A refusal, and a reply that does not say, mark the line with the reason and stop the send.
    regra.recusa = {.marca = true, .para = true, .textoPadrao = envio::kNaoEnviado};
    regra.semStatus = regra.recusa;
    envio::PassosEnvio passos;
    // Queries afresh for each line and relies on marca to move on: an accepted line leaves the
    // result through ENVIADO 'S', a refused one through its reason. If the second of three lines
    // is refused, the first stays 'S', the third stays pending, and the next send posts only the
    // last two.
    passos.proximo = [&]() -> std::optional<envio::Pendente> {
        SqlQuery q(db, corpoPendente(def));
        q.bind("SEQUENCIACOL", pick.Sequenciacol).bind("CODEMP", pick.Codemp).bind("NUNOTA", pick.Nunota);
        if (def.comCarga())
            q.bind("ORDEMCARGA", pick.OrdemCarga).bind("LOCALIZACAO", aparado(pick.Localizacao));
        if (!q.next())
            return std::nullopt;
        envio::Pendente p;
        p.linha = nlohmann::ordered_json::object();
        RegistroParaJSON(q, p.linha);
        p.chave = p.linha.dump();
        // The operator goes into a copy, so p.linha stays the row as read, from which marca takes
        // IDMOBILE and IDPALLET.
        nlohmann::ordered_json item = p.linha;
        item["CODUSU"] = codOperador;
        p.corpo = nlohmann::ordered_json::array({std::move(item)});
        return p;
    };
    passos.marca = [&](const envio::Pendente& p, bool aceito, const std::string& motivo) {
        AtualizaEnvioItens(def, db, pick, aceito ? "S" : "N", motivo, TextoDaLinha(p.linha, "IDMOBILE"),
                           TextoDaLinha(p.linha, "IDPALLET"));
        return true;
    };
    envio::EnviaPendentes(client, regra, passos);
}

}  // namespace picking
