/*
 * Carries a barcode scan of the dispatch check from the server's answer to the stored row. A
 * lookup stores the rows for the code; RecusaDoScan can refuse them, CompoeItem builds an item
 * from TBVOACOLETANDO, ValidaQuantidadeSolicitada compares it with the request in TBEXPEDEITE, and
 * GravaItemExpedido adds it to TBEXPEDEITENSEXPEDIDOS. The steps pass their data through these
 * tables, so each relies on the rows left by the ones before it. Other functions report the start
 * of the work and search products.
 */
#include "dispatch/ConferenciaExpedicao.h"

#include <array>

#include "core/data/LinhaDados.h"
#include "core/data/Carimbos.h"
#include "core/data/Conversions.h"
#include "core/data/Parametros.h"
#include "core/data/RecordJson.h"
#include "core/data/TableDownload.h"
#include "core/data/VolumesColetando.h"
#include "core/db/TDMConn.h"
#include "core/data/GetReply.h"
#include "core/server/TConnWS.h"
#include "platform/AppError.h"

namespace dispatch {

namespace {

// The smallest factor among the scanned rows. No rows give 0, which RecusaDoScan treats like a
// single unit.
double menorFator(TDMConn& db)
{
    SqlQuery q(db, "SELECT QUANTIDADE FROM TBVOACOLETANDO ORDER BY QUANTIDADE LIMIT 1");
    return q.next() ? q.asFloat(0) : 0;
}

// One match is enough: a code that brought products 10 and 20 passes when the work requests only
// 20.
bool produtoSolicitado(TDMConn& db, const ChaveDocumento& pedido)
{
    SqlQuery q(db, "SELECT 1 FROM TBVOACOLETANDO V WHERE EXISTS (SELECT 1 FROM TBEXPEDEITE I "
                   "WHERE I.CODPROD = CAST(V.CODPROD AS INTEGER) AND " +
                       DoTrabalho("I.") + ") LIMIT 1");
    BindTrabalho(q, pedido);
    return q.next();
}

// The lot-proposal query; an empty CONTROLE leaves the control free.
std::optional<Linha> loteDoPedido(TDMConn& db, const ChaveDocumento& lista, const std::string& CODPROD,
                                  const std::string& CONTROLE)
{
    // The "= :X OR :X IS NULL" pairs make a filter optional, since binding null switches it off.
    // The location filter is off for both callers. Among several controls the descending order
    // picks the last one, "L2" before "L1".
    SqlQuery q(db, "SELECT DISTINCT CONTROLE FROM TBEXPEDEITE WHERE CODEMP = :CODEMP AND ORDEMCARGA = :ORDEMCARGA "
                   "AND NUNOTA = :NUNOTA AND (LOCALIZACAOPRO = :LOCALIZACAO OR :LOCALIZACAO IS NULL) "
                   "AND CODPROD = :CODPROD AND (CONTROLE = :CONTROLE OR :CONTROLE IS NULL) ORDER BY CONTROLE DESC");
    q.bind("CODEMP", lista.CODEMP).bind("ORDEMCARGA", lista.ORDEMCARGA).bind("NUNOTA", lista.NUNOTA);
    q.bindNull("LOCALIZACAO");
    q.bind("CODPROD", CODPROD);
    // An empty text has to be bound as null; bound as text it would look for rows whose control is
    // empty instead of accepting all controls.
    if (CONTROLE.empty())
        q.bindNull("CONTROLE");
    else
        q.bind("CONTROLE", CONTROLE);
    if (!q.next())
        return std::nullopt;
    Linha row = Linha::object();
    RegistroParaJSON(q, row);
    return row;
}

}  // namespace

// A switch that can't be read counts as off, so a failure here doesn't interrupt the scan.
bool ChaveAtiva(TDMConn& db, const std::string& OBJETO, const std::string& OBJETIVO)
{
    try {
        return CfgTelAtiva(db, kTelaConferencia, OBJETO, OBJETIVO);
    } catch (const std::exception&) {
        return false;
    }
}

UrlPath CaminhoCodBarras(int codOperador, const std::string& ACodBarras, int ACodprod, int ANunota, int AOrdemCarga)
{
    // ANunota wins over the load: 500 with load 7 sends 0 and 500, while 0 with load 7 sends 7 and
    // 0. The segments are positional, so the blank and zero placeholders must keep their places.
    const int carga = ANunota == 0 ? AOrdemCarga : 0;
    return {codOperador, ACodBarras, carga, ANunota, " ", " ", 0, ACodprod, ""};
}

void GravarVolumesColetando(TDMConn& db, const GetReply& reply)
{
    // The columns and the handling of absent members are fixed here, so both lookups store their
    // replies alike.
    GravaVolumesColetando(db, reply, ColunasVolumesColetando(), MembroAusente::LeVazio);
}

void GetExpedeCodBarras(TConnWS& client, TDMConn& db, int codOperador, const std::string& ACodBarras, int ACodprod,
                        int ANunota, int AOrdemCarga)
{
    client.GetServer(
        TConnWS::kServerClass, "EXPEDICAOCODBARRAS",
        CaminhoCodBarras(codOperador, std::string(TrimBlanks(ACodBarras)), ACodprod, ANunota, AOrdemCarga));
    GravarVolumesColetando(db, client.reply());
}

UrlPath CaminhoCodBarrasCorte(int codOperador, const std::string& ACodBarras, int ACodemp, int ANunota, int AOrdemCarga)
{
    // The same precedence as in CaminhoCodBarras, but here the company comes before the load and
    // the two last segments are empty.
    const int carga = ANunota == 0 ? AOrdemCarga : 0;
    return {codOperador, ACodBarras, ACodemp, carga, ANunota, "", ""};
}

void GetCodBarrasCorte(TConnWS& client, TDMConn& db, int codOperador, const std::string& ACodBarras,
                       const ChaveDocumento& lista)
{
    client.GetServer(TConnWS::kServerClass, "SEPARACAOCODBARRASITENSSEPARADOS",
                     CaminhoCodBarrasCorte(codOperador, std::string(TrimBlanks(ACodBarras)), lista.CODEMP, lista.NUNOTA,
                                           lista.ORDEMCARGA));
    GravarVolumesColetando(db, client.reply());
}

// Gives the text of the first rule that refuses the scan, or nothing when it may go on. It judges
// the rows in TBVOACOLETANDO, so the lookup must have run. Each switch is tested before its query,
// so a rule that is off costs no search of the items.
std::optional<std::string> RecusaDoScan(TDMConn& db, const ChaveDocumento& pedido, const std::string& origem)
{
    if (ChaveAtiva(db, "BIPE", "BLOQUEIA PRODUTO NÃO SOLICITADO") && !produtoSolicitado(db, pedido))
        return std::string("PRODUTO NÃO SOLICITADO NA CONTAGEM");
    // A smallest factor of 1 is refused here and 12 passes. The rule for volumes below is the
    // reverse: 12 is refused and 1 passes.
    if (origem == kOrigemProduto && ChaveAtiva(db, "EDCODBARRAS", "SOMENTE VOLUME") && menorFator(db) <= 1)
        return std::string("Não é possível BIPAR Unidade");
    if (origem == kOrigemVolume && ChaveAtiva(db, "EDCODBARRASVOLUME", "SOMENTE UNIDADE") && menorFator(db) > 1)
        return std::string("É possível BIPAR somente Unidade");
    return std::nullopt;
}

std::string ItemExpedicao::TextoUnidade() const
{
    std::string texto = DESCRVOL;
    // A factor above 1 is spelled out, as in "CX x 12 UN"; otherwise the unit's description stands
    // alone.
    if (QUANTIDADE > 1)
        texto += " x " + Quantidade(QUANTIDADE) + " " + DESCRVOLPADRAO;
    return texto;
}

// No letter is in both this list and that of usaLote, and "N" is in neither.
bool ItemExpedicao::usaControle() const
{
    return TIPCONTEST == "P" || TIPCONTEST == "S" || TIPCONTEST == "V" || TIPCONTEST == "I";
}

bool ItemExpedicao::usaLote() const { return TIPCONTEST == "L" || TIPCONTEST == "E"; }

// Typing 3 with a factor of 12 gives QTDNEGVOA 3 and QTDNEG 36, so QUANTIDADE has to be filled
// before this is called.
void ItemExpedicao::DefineQuantidade(const std::string& texto)
{
    const double valor = QuantidadeDigitada(texto, 0);
    QTDNEGVOA = valor;
    QTDNEG = valor * QUANTIDADE;
}

// Builds the item from the scanned rows without writing anything. The order matters: the product
// decides which control is read, the control can narrow the unit, the unit's factor sets the
// quantities, and a lot is proposed last.
ItemExpedicao CompoeItem(TDMConn& db, const ChaveDocumento& lista, bool corte, const std::string& origem,
                         int codOperador, const std::string& etiquetaRepetida)
{
    ItemExpedicao item;
    {
        // One code can bring several products. The highest ATIVOPRO comes first, then description
        // and code, so the same rows lead to the same choice.
        SqlQuery q(
            db,
            "SELECT DISTINCT CODPROD, TRIM(DESCRPROD) AS DESCRPROD, CODPARC, RAZAOSOCIAL, TRIM(CODBARRA) AS CODBARRA, "
            "USALOCAL, TIPCONTEST, USALOTEDTVAL, CODVOLPADRAO, DESCRVOLPADRAO, LASTRO, CAMADAS, IDPALLET, DECQTD, "
            "DECVLR, QTDVOA, QTD, NUNOTA, NUNOTAORIG, SEQUENCIAORIG, ATIVOPRO "
            "FROM TBVOACOLETANDO ORDER BY ATIVOPRO DESC, DESCRPROD, CODPROD");
        if (q.next())
            RegistroParaJSON(q, item.linha);
    }
    const Linha& l = item.linha;
    item.CODPROD = TextoDaLinha(l, "CODPROD");
    item.DESCRPROD = TextoDaLinha(l, "DESCRPROD");
    item.TIPCONTEST = std::string(TrimBlanks(TextoDaLinha(l, "TIPCONTEST")));
    item.USALOTEDTVAL = TextoDaLinha(l, "USALOTEDTVAL");
    item.CODVOLPADRAO = TextoDaLinha(l, "CODVOLPADRAO");
    item.DESCRVOLPADRAO = TextoDaLinha(l, "DESCRVOLPADRAO");
    item.NUNOTA = InteiroDaLinha(l, "NUNOTA");
    item.NUNOTAORIG = InteiroDaLinha(l, "NUNOTAORIG");
    item.SEQUENCIAORIG = InteiroDaLinha(l, "SEQUENCIAORIG");
    item.CODPARC = TextoDaLinha(l, "CODPARC");
    item.RAZAOSOCIAL = TextoDaLinha(l, "RAZAOSOCIAL");
    item.IDPALLET = std::string(TrimBlanks(TextoDaLinha(l, "IDPALLET")));
    item.CODBARRA = TextoDaLinha(l, "CODBARRA");
    item.QTD = DecimalDaLinha(l, "QTD");
    item.QTDVOA = DecimalDaLinha(l, "QTDVOA");
    item.corte = corte;
    item.origem = origem;

    if (item.etiqueta()) {
        // A label counts once: the search covers the whole table of checked items, whatever work
        // they belong to, and etiquetaRepetida is the caller's text for the refusal.
        SqlQuery q(db, "SELECT 1 FROM TBEXPEDEITENSEXPEDIDOS WHERE IDPALLET = :IDPALLET LIMIT 1");
        q.bind("IDPALLET", item.IDPALLET);
        if (q.next())
            throw AppError(etiquetaRepetida);
    }

    // For these two types the control is kept exactly as stored and also narrows the unit query
    // below.
    const bool controlePorLinha = item.TIPCONTEST == "N" || item.TIPCONTEST == "S";
    {
        SqlQuery q(db, "SELECT DISTINCT CONTROLE, QUANTIDADE FROM TBVOACOLETANDO WHERE CODPROD = :CODPROD "
                       "AND (CONTROLE = :CONTROLE OR :CONTROLE IS NULL) ORDER BY CONTROLE");
        // The null switches the control filter off, so the first control in order is taken.
        q.bind("CODPROD", item.CODPROD).bindNull("CONTROLE");
        if (q.next()) {
            const std::string controle = q.asString("CONTROLE");
            // For the other types a control of blanks becomes empty, so that the lot proposal
            // below sees it as missing.
            item.CONTROLE = controlePorLinha || !TrimBlanks(controle).empty() ? controle : std::string();
        }
    }
    {
        // A row without its own unit falls back to the standard one, and a null factor counts as
        // 1: an empty CODVOL with CODVOLPADRAO "UN" gives "UN".
        SqlQuery q(
            db, "SELECT DISTINCT IFNULL(NULLIF(TRIM(CODVOL),''), CODVOLPADRAO) AS CODVOL, "
                "IFNULL(NULLIF(TRIM(DESCRVOLVOA),''), DESCRVOLPADRAO) AS DESCRVOL, IFNULL(QUANTIDADE,1) AS QUANTIDADE "
                "FROM TBVOACOLETANDO WHERE CODPROD = :CODPROD AND (CONTROLE = :CONTROLE OR :CONTROLE IS NULL) "
                "AND (IFNULL(NULLIF(TRIM(CODVOL),''), CODVOLPADRAO) = :CODVOL OR :CODVOL IS NULL) ORDER BY CONTROLE");
        q.bind("CODPROD", item.CODPROD).bindNull("CODVOL");
        if (controlePorLinha)
            q.bind("CONTROLE", item.CONTROLE);
        else
            q.bindNull("CONTROLE");
        if (q.next()) {
            RegistroParaJSON(q, item.linhaUnidade);
            item.CODVOL = q.asString("CODVOL");
            item.DESCRVOL = q.asString("DESCRVOL");
            item.QUANTIDADE = q.asFloat("QUANTIDADE");
        }
    }
    // Made before the lot proposal, so it is built from the scanned control and not from a
    // proposed lot.
    item.IDMOBILE = IdMobileDoItem(item.CODPROD, item.CONTROLE, codOperador);
    // Needs the factor read by the unit query above.
    const QuantidadesDaLeitura lidas = QuantidadesLidas(item.etiqueta(), item.QTD, item.QTDVOA, item.QUANTIDADE);
    item.QTDNEGVOA = lidas.QTDNEGVOA;
    item.QTDNEG = lidas.QTDNEG;
    if (item.usaLote() && item.CONTROLE.empty()) {
        // Set even when the work has no lot to offer. CONTROLE then stays empty, and
        // ValidaQuantidadeSolicitada rejects the item until one is given.
        item.loteProposto = true;
        if (auto lote = loteDoPedido(db, lista, item.CODPROD, {})) {
            item.linhaLote = *lote;
            item.CONTROLE = TextoDaLinha(*lote, "CONTROLE");
        }
    }
    return item;
}

std::string LoteRequisitado(TDMConn& db, const ChaveDocumento& lista, const std::string& CODPROD,
                            const std::string& CONTROLE)
{
    // loteDoPedido takes an empty control as "any", so without this return an empty entry would
    // come back as some lot of the work. A control that isn't requested gives an empty text.
    if (CONTROLE.empty())
        return {};
    const auto lote = loteDoPedido(db, lista, CODPROD, CONTROLE);
    return lote ? TextoDaLinha(*lote, "CONTROLE") : std::string();
}

bool ConfirmaAutomatico(TDMConn& db, const std::string& origem, double QUANTIDADE)
{
    if (origem == kOrigemProduto) {
        // With this switch on, the automatic confirmation switch isn't looked at: a factor of 12
        // confirms by itself and a factor of 1 doesn't. Factor 1 is also the case in which
        // GravaItemExpedido creates a volume.
        if (ChaveAtiva(db, "EDCODBARRAS", "CRIA VOLUME DE UNIDADE"))
            return QUANTIDADE != 1;
        return ChaveAtiva(db, "EDCODBARRAS", "CONFIRMA AUTOMATICO");
    }
    if (origem == kOrigemVolume)
        return ChaveAtiva(db, "EDCODBARRASVOLUME", "CONFIRMA AUTOMATICO");
    return false;
}

// An incomplete item throws, while a complete one that departs from the request comes back as a
// Divergencia, leaving the decision to the caller. An empty result means that it fits.
Divergencia ValidaQuantidadeSolicitada(TDMConn& db, const ChaveDocumento& pedido, const ItemExpedicao& item)
{
    const std::string controle(TrimBlanks(item.CONTROLE));
    if (item.TIPCONTEST == "E" && controle.empty())
        throw AppError("Série deve ser informada!");
    if (item.TIPCONTEST == "L" && controle.empty())
        throw AppError("Lote deve ser informado!");
    // Both are tested because a factor of 0 turns a typed 3 into QTDNEG 0.
    if (item.QTDNEGVOA == 0 || item.QTDNEG == 0)
        throw AppError("Quantidade deve ser informada!");

    // The row count tells a product that isn't requested from one whose requested sum is 0. An
    // aggregate without grouping gives one row even when nothing matches, so the result of next()
    // isn't needed.
    SqlQuery s(db, "SELECT COUNT(1) AS LINHAS, IFNULL(SUM(QTDNEG),0) AS QTDSOLICITADA FROM TBEXPEDEITE "
                   "WHERE " +
                       DoTrabalho() + " AND CODPROD = :CODPROD AND IFNULL(CONTROLE,'') = :CONTROLE");
    BindTrabalho(s, pedido);
    s.bind("CODPROD", item.CODPROD).bind("CONTROLE", controle);
    s.next();
    if (s.asInt("LINHAS") == 0)
        return {true, " Produto não solicitado na conferência"};
    const double solicitada = s.asFloat("QTDSOLICITADA");

    // Sums what was already checked in this SEQUENCIACOL. Stored rows of types S, N and L count
    // only when their control is the same; rows of the other types count whatever their control.
    SqlQuery c(db, "SELECT IFNULL(SUM(QTDNEG),0) AS QTDCONFERIDA FROM TBEXPEDEITENSEXPEDIDOS "
                   "WHERE " +
                       DoTrabalho() +
                       " AND SEQUENCIACOL = :SEQUENCIACOL "
                       "AND CODPROD = :CODPROD AND ((IFNULL(CONTROLE,'') = :CONTROLE AND TIPCONTEST IN ('S','N','L')) "
                       "OR IFNULL(TIPCONTEST,'') NOT IN ('S','N','L'))");
    BindTrabalho(c, pedido);
    c.bind("SEQUENCIACOL", pedido.SEQUENCIACOL).bind("CODPROD", item.CODPROD);
    c.bind("CONTROLE", controle);
    c.next();
    // With 10 requested and 8 checked, an item of 2 fits exactly and an item of 3 is reported.
    if (c.asFloat("QTDCONFERIDA") + item.QTDNEG > solicitada)
        return {true, "Quantidade Conferida maior que a solicitada"};
    return {};
}

int GetUltimoPallet(TDMConn& db, const ChaveDocumento& pedido)
{
    // MAX over no rows is null and becomes 0, so the first volume gets number 1.
    SqlQuery q(db,
               "SELECT IFNULL(MAX(PALLET),0) FROM TBEXPEDEPALLET WHERE CODEMP = :CODEMP AND ORDEMCARGA = :ORDEMCARGA "
               "AND NUNOTA = :NUNOTA AND SEQUENCIACOL = :SEQUENCIACOL");
    q.bind("CODEMP", pedido.CODEMP).bind("ORDEMCARGA", pedido.ORDEMCARGA).bind("NUNOTA", pedido.NUNOTA);
    q.bind("SEQUENCIACOL", pedido.SEQUENCIACOL);
    return q.next() ? static_cast<int>(q.asInt(0)) : 0;
}

// Stores the item and, for a single unit that gets its own volume, that volume too. One
// transaction covers both, so a failed item insert leaves no empty volume behind. Returns the
// volume used, which the caller needs when a new one was made.
int GravaItemExpedido(TDMConn& db, const ChaveDocumento& pedido, const ItemExpedicao& item, int idVolume)
{
    db.transaction([&] {
        if (item.origem == kOrigemProduto && item.QUANTIDADE == 1 &&
            ChaveAtiva(db, "EDCODBARRAS", "CRIA VOLUME DE UNIDADE")) {
            // Replaces the volume the caller gave: after a last number of 4 the item goes into 5.
            // The lambda captures by reference, so the insert below and the return value both see
            // the new number.
            idVolume = GetUltimoPallet(db, pedido) + 1;
            SqlQuery v(db,
                       "INSERT INTO TBEXPEDEPALLET (CODEMP, NUNOTA, ORDEMCARGA, SEQUENCIACOL, PALLET, STATUS, DHALTER) "
                       "VALUES (:CODEMP, :NUNOTA, :ORDEMCARGA, :SEQUENCIACOL, :PALLET, 'F', :DHALTER)");
            v.bind("CODEMP", pedido.CODEMP).bind("NUNOTA", pedido.NUNOTA).bind("ORDEMCARGA", pedido.ORDEMCARGA);
            v.bind("SEQUENCIACOL", pedido.SEQUENCIACOL).bind("PALLET", idVolume).bind("DHALTER", AgoraSQL());
            v.exec();
        }
        SqlQuery q(
            db, "INSERT INTO TBEXPEDEITENSEXPEDIDOS (CODPROD, DESCRPROD, CONTROLE, CODBARRA, IDPALLET, TIPCONTEST, "
                "CODEND, EDRCODBARRAS, DESCRENDRESUMIDA, CODEMP, NUNOTA, ORDEMCARGA, SEQUENCIACOL, IDMOBILE, QTDNEG, "
                "QTDNEGVOA, CODVOL, DESCRVOL, CODVOLPADRAO, DESCRVOLPADRAO, OCORRENCIA, IDVOLUMECX, CODPARC, NOMEPARC, "
                "NUNOTAETQ, NUNOTAORIGETQ, SEQPEDETQ, DHBIPAGEM) VALUES (:CODPROD, :DESCRPROD, :CONTROLE, :CODBARRA, "
                ":IDPALLET, :TIPCONTEST, 0, :EDRCODBARRAS, :DESCRENDRESUMIDA, :CODEMP, :NUNOTA, :ORDEMCARGA, "
                ":SEQUENCIACOL, :IDMOBILE, :QTDNEG, :QTDNEGVOA, :CODVOL, :DESCRVOL, :CODVOL, :DESCRVOL, :OCORRENCIA, "
                ":IDVOLUMECX, :CODPARC, :NOMEPARC, :NUNOTAETQ, :NUNOTAORIGETQ, :SEQPEDETQ, :DHBIPAGEM)");
        q.bind("CODPROD", item.CODPROD).bind("DESCRPROD", item.DESCRPROD).bind("CONTROLE", item.CONTROLE);
        q.bind("CODBARRA", item.CODBARRA).bind("IDPALLET", item.IDPALLET).bind("TIPCONTEST", item.TIPCONTEST);
        q.bind("EDRCODBARRAS", item.EDRCODBARRAS).bind("DESCRENDRESUMIDA", item.DESCRENDRESUMIDA);
        q.bind("CODEMP", pedido.CODEMP).bind("NUNOTA", pedido.NUNOTA).bind("ORDEMCARGA", pedido.ORDEMCARGA);
        q.bind("SEQUENCIACOL", pedido.SEQUENCIACOL).bind("IDMOBILE", item.IDMOBILE);
        q.bind("QTDNEG", item.QTDNEG).bind("QTDNEGVOA", item.QTDNEGVOA).bind("CODVOL", item.CODVOL);
        q.bind("DESCRVOL", item.DESCRVOL).bind("OCORRENCIA", item.corte ? "S" : "N").bind("IDVOLUMECX", idVolume);
        // The NUNOTA column already holds the number of the work, so the numbers that came with
        // the scanned row go into the ETQ columns.
        q.bind("CODPARC", item.CODPARC).bind("NOMEPARC", item.RAZAOSOCIAL).bind("NUNOTAETQ", item.NUNOTA);
        q.bind("NUNOTAORIGETQ", item.NUNOTAORIG).bind("SEQPEDETQ", item.SEQUENCIAORIG).bind("DHBIPAGEM", AgoraSQL());
        q.exec();
    });
    return idVolume;
}

nlohmann::ordered_json CorpoInicioExpedicao(const ChaveDocumento& lista, int codOperador,
                                            const std::string& APossuiProduto)
{
    // The body is an array with one object, and its numbers travel as text: CODEMP 1 goes out as
    // "1".
    return nlohmann::ordered_json::array({{{"CODEMP", std::to_string(lista.CODEMP)},
                                           {"NUNOTA", std::to_string(lista.NUNOTA)},
                                           {"ORDEMCARGA", std::to_string(lista.ORDEMCARGA)},
                                           {"CODOPERADOR", std::to_string(codOperador)},
                                           {"POSSUIPRODUTO", APossuiProduto}}});
}

void PostExpedicaoSetDhInicio(TConnWS& client, const nlohmann::ordered_json& body)
{
    const nlohmann::ordered_json reply = client.PostServer(TConnWS::kServerClass, "EXPEDICAOSETDHINICIO", body);
    // Without a STATUS there is no server text to show, so a fixed one is used. Otherwise 100 is
    // the one code accepted, and another code shows the server's text.
    if (!reply.is_object() || !reply.contains("STATUS"))
        throw AppError("Não foi possível Alterar o Inicio da Separação");
    if (StatusCodeOf(reply) != 100)
        throw AppError(StatusShown(TextoStatus(reply)));
}

// Tells the server that the work has started, as long as at most one item is stored. No items send
// POSSUIPRODUTO "N", one item sends "S", and from two on it returns before a client is even
// created.
void AtualizaInicioExpedicao(TDMConn& db, const std::function<std::unique_ptr<TConnWS>()>& novoCliente,
                             const ChaveDocumento& lista, int codOperador)
{
    std::int64_t linhas = 0;
    {
        // A null ORDEMCARGA is read as 0, so it matches a list without a load.
        SqlQuery q(db, "SELECT COUNT(1) FROM TBEXPEDEITENSEXPEDIDOS WHERE CODEMP = :CODEMP "
                       "AND IFNULL(ORDEMCARGA,0) = :ORDEMCARGA AND NUNOTA = :NUNOTA");
        q.bind("CODEMP", lista.CODEMP).bind("ORDEMCARGA", lista.ORDEMCARGA).bind("NUNOTA", lista.NUNOTA);
        q.next();
        linhas = q.asInt(0);
    }
    if (linhas > 1)
        return;
    std::unique_ptr<TConnWS> client = novoCliente();
    ConectaServidor(*client, db);
    PostExpedicaoSetDhInicio(*client, CorpoInicioExpedicao(lista, codOperador, linhas == 0 ? "N" : "S"));
}

std::vector<Linha> GetBuscaProdutos(TConnWS& client, const std::string& texto, int AOrdemCarga, int ANunota)
{
    client.GetServer(TConnWS::kServerClass, "SEPARAPESQUISAPROD",
                     {std::string(TrimBlanks(texto)), AOrdemCarga, ANunota, ""});
    std::vector<Linha> rows;
    std::size_t i = 0;
    for (auto element : client.reply().elements()) {
        // Elements beyond rowCount are not taken as products.
        if (i++ >= client.reply().rowCount())
            break;
        Linha row = Linha::object();
        for (auto [key, value] : element.get_object()) {
            std::string buffer;
            // Each value becomes text whatever its JSON type, and it is copied into the row while
            // the buffer still exists.
            row[std::string(key)] = std::string(JsonValueText(value, buffer));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace dispatch
