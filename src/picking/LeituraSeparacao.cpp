/*
 * Turns a scanned code into an item ready to be recorded. GetSeparaCodBarras asks the server and
 * puts the reply into the scratch table TBVOACOLETANDO, which is the only link to the next step:
 * CompoeItem reads that table, not the reply. It picks the product, then its control or lot, then
 * the unit, then the quantities, each step using fields set by the one before. The lots requested
 * by the pick come from the definition's items table, and the journal table is read to refuse a
 * pallet label twice. The item's methods later redo single steps when the unit, lot or quantity
 * changes.
 */
#include "picking/LeituraSeparacao.h"

#include "core/data/LinhaDados.h"
#include "core/server/BuscaProdutos.h"
#include "core/data/Carimbos.h"
#include "core/data/Conversions.h"
#include "core/data/RecordJson.h"
#include "core/data/TableDownload.h"
#include "core/data/VolumesColetando.h"
#include "core/db/TDMConn.h"
#include "core/data/GetReply.h"
#include "core/server/TConnWS.h"
#include "platform/AppError.h"

namespace picking {

using ::InteiroDaLinha;
using ::TextoDaLinha;

namespace {

// Decides whether CONTROLE takes part in the scratch table filters. For other types null is bound
// and rows of any control match. CompoeItem uses the same test to choose between control row and
// lot row, so both uses change together.
bool tipoPorLinha(const std::string& tipcontest) { return tipcontest == "N" || tipcontest == "S"; }

std::string aparado(const std::string& t) { return std::string(TrimBlanks(t)); }

double numero(const Linha& row, std::string_view key) { return DecimalDaLinha(row, key); }


// The pick's items of the product: its load (picking) and order, each only when not 0.
std::string itensDoPedido(const DefinicaoSeparacao& def)
{
    // The text starts with a blank and leaves its parameters open: callers put it right after
    // their column list and bind CODPROD, NUNOTA and, only with a load, ORDEMCARGA.
    std::string sql = " FROM " + std::string(def.tabelaIte) + " WHERE CODPROD = :CODPROD";
    if (def.comCarga())
        sql += " AND (ORDEMCARGA = :ORDEMCARGA OR :ORDEMCARGA IS NULL)";
    sql += " AND (NUNOTA = :NUNOTA OR :NUNOTA IS NULL)";
    return sql;
}

}  // namespace

UrlPath CaminhoCodBarras(const DefinicaoSeparacao& def, int codOperador, const std::string& ACodBarras, int ACodprod,
                         const TPedido& pick)
{
    int chave1 = 0, chave2 = 0;
    // At most one key is non-zero, and the order wins: load 50 with order 1200 sends 0 and 1200,
    // load 50 with order 0 sends 50 and 0.
    if (pick.Nunota != 0)
        chave2 = pick.Nunota;
    else if (def.comCarga())
        chave1 = pick.OrdemCarga;
    return {codOperador,     aparado(ACodBarras), chave1,   chave2, pick.Localizacao,
            pick.TipoPedido, pick.Codparc,        ACodprod, ""};
}

void GravarVolumesColetando(TDMConn& db, const GetReply& reply)
{
    // Recusa makes a row with a missing key fail the whole call. Stored with a gap, it could pass
    // for a blank unit or a missing factor, which ConsultaUnidadesProduto fills with defaults.
    GravaVolumesColetando(db, reply, ColunasVolumesColetando(), MembroAusente::Recusa);
}

void GetSeparaCodBarras(const DefinicaoSeparacao& def, TConnWS& client, TDMConn& db, int codOperador,
                        const std::string& ACodBarras, int ACodprod, const TPedido& pick)
{
    client.GetServer(TConnWS::kServerClass, "SEPARACAOCODBARRAS",
                     CaminhoCodBarras(def, codOperador, ACodBarras, ACodprod, pick));
    // The reply is read from the client that made the request, so no other request may come
    // between the two calls.
    GravarVolumesColetando(db, client.reply());
}

std::optional<Linha> ConsultaProdutoColetando(TDMConn& db, const std::optional<std::string>& ACodprod,
                                              const std::optional<std::string>& AIdPallet)
{
    // CONTROLE, CODVOL and QUANTIDADE are not selected, so rows that differ only in them collapse
    // into one product. When a code matched several products, the ordering decides which one is
    // returned.
    SqlQuery q(
        db, "SELECT DISTINCT CODPROD, TRIM(DESCRPROD) AS DESCRPROD, CODPARC, RAZAOSOCIAL, TRIM(CODBARRA) AS CODBARRA,"
            " TRIM(USALOCAL) AS USALOCAL, TRIM(TIPCONTEST) AS TIPCONTEST, TRIM(USALOTEDTVAL) AS USALOTEDTVAL,"
            " TRIM(CODVOLPADRAO) AS CODVOLPADRAO, DESCRVOLPADRAO, LASTRO, CAMADAS, IDPALLET, DECQTD, DECVLR, QTDVOA,"
            " QTD, NUNOTA, NUNOTAORIG, SEQUENCIAORIG, ATIVOPRO FROM TBVOACOLETANDO"
            " WHERE (CODPROD = :CODPROD OR :CODPROD IS NULL) AND (IDPALLET = :IDPALLET OR :IDPALLET IS NULL)"
            " ORDER BY ATIVOPRO DESC, DESCRPROD, CODPROD");
    BindOuNulo(q, "CODPROD", ACodprod);
    BindOuNulo(q, "IDPALLET", AIdPallet);
    return PrimeiraLinhaDaConsulta(q);
}

std::optional<Linha> ConsultaControlesVolume(TDMConn& db, const std::string& ACodprod,
                                             const std::optional<std::string>& AControle,
                                             const std::string& ATipContest)
{
    // The ascending order makes the lowest control the result when several match, the opposite of
    // ConsultaControlesPedido.
    SqlQuery q(db, "SELECT DISTINCT CONTROLE, QUANTIDADE FROM TBVOACOLETANDO WHERE CODPROD = :CODPROD"
                   " AND (CONTROLE = :CONTROLE OR :CONTROLE IS NULL) ORDER BY CONTROLE");
    q.bind("CODPROD", ACodprod);
    BindOuNulo(q, "CONTROLE", tipoPorLinha(ATipContest) ? AControle : std::nullopt);
    return PrimeiraLinhaDaConsulta(q);
}

std::optional<Linha> ConsultaUnidadesProduto(TDMConn& db, const std::string& ACodprod, const std::string& AControle,
                                             const std::string& ATipContest, const std::optional<std::string>& ACodvol)
{
    // NULLIF turns a blank unit into null, so that IFNULL can put the standard unit in its place:
    // CODVOL "  " with CODVOLPADRAO "UN" gives "UN". The filter repeats the same expression,
    // otherwise asking for "UN" would miss that row.
    SqlQuery q(db,
               "SELECT DISTINCT IFNULL(NULLIF(TRIM(CODVOL),''), CODVOLPADRAO) AS CODVOL,"
               " IFNULL(NULLIF(TRIM(DESCRVOLVOA),''), DESCRVOLPADRAO) AS DESCRVOL, IFNULL(QUANTIDADE,1) AS QUANTIDADE,"
               " IFNULL(DIVIDEMULTIPLICA,'M') AS DIVIDEMULTIPLICA, DESCRVOLPADRAO, CONTROLE FROM TBVOACOLETANDO"
               " WHERE CODPROD = :CODPROD AND (CONTROLE = :CONTROLE OR :CONTROLE IS NULL)"
               " AND (IFNULL(NULLIF(TRIM(CODVOL),''), CODVOLPADRAO) = :CODVOL OR :CODVOL IS NULL) ORDER BY CONTROLE");
    q.bind("CODPROD", ACodprod);
    BindOuNulo(q, "CONTROLE", tipoPorLinha(ATipContest) ? std::optional<std::string>(AControle) : std::nullopt);
    BindOuNulo(q, "CODVOL", ACodvol);
    return PrimeiraLinhaDaConsulta(q);
}

std::optional<Linha> ConsultaControlesPedido(const DefinicaoSeparacao& def, TDMConn& db, const TPedido& pick,
                                             const std::string& ACodprod, const std::string& AControle)
{
    // Descending order puts the highest control first, and just that row is returned. When a
    // location is given, item rows without one drop out, since their '' cannot equal it.
    SqlQuery q(db, "SELECT DISTINCT CONTROLE" + itensDoPedido(def) +
                       " AND SEQUENCIACOL = :SEQUENCIACOL AND CODEMP = :CODEMP"
                       " AND (IFNULL(LOCALIZACAOPRO,'') = :LOCALIZACAO OR :LOCALIZACAO IS NULL)"
                       " AND (CONTROLE = :CONTROLE OR :CONTROLE IS NULL) ORDER BY CONTROLE DESC");
    q.bind("CODPROD", ACodprod);
    if (def.comCarga())
        BindNumeroOuNulo(q, "ORDEMCARGA", pick.OrdemCarga);
    BindNumeroOuNulo(q, "NUNOTA", pick.Nunota);
    q.bind("SEQUENCIACOL", pick.Sequenciacol).bind("CODEMP", pick.Codemp);
    BindOuNulo(q, "LOCALIZACAO",
               aparado(pick.Localizacao).empty() ? std::nullopt
                                                 : std::optional<std::string>(aparado(pick.Localizacao)));
    // An empty control means any control, so it becomes null; bound as '' it would match only
    // items whose control is empty.
    BindOuNulo(q, "CONTROLE", AControle.empty() ? std::nullopt : std::optional<std::string>(AControle));
    return PrimeiraLinhaDaConsulta(q);
}

bool EtiquetaJaConferida(const DefinicaoSeparacao& def, TDMConn& db, const std::string& AIdPallet)
{
    // The search is not limited to the current order or load: one journal row with the label, from
    // whatever pick, is enough.
    SqlQuery q(db, "SELECT 1 FROM " + std::string(def.tabelaSeparados) + " WHERE IDPALLET = :IDPALLET LIMIT 1");
    q.bind("IDPALLET", AIdPallet);
    return q.next();
}

bool EhEtiqueta(const std::string& AIdPallet)
{
    const std::string t = aparado(AIdPallet);
    // " 0 " is no label after trimming, but "00" is one, because the comparison is by text and not
    // by number.
    return !t.empty() && t != "0";
}

bool TItemSeparacao::usaControle() const
{
    // Not the same set as tipoPorLinha: only "S" is in both. In CompoeItem the types "P", "V" and
    // "I" therefore take the lot path.
    return TIPCONTEST == "P" || TIPCONTEST == "S" || TIPCONTEST == "V" || TIPCONTEST == "I";
}

bool TItemSeparacao::usaLote() const { return TIPCONTEST == "L" || TIPCONTEST == "E"; }

void TItemSeparacao::CarregaUnidade(TDMConn& db, const std::optional<std::string>& ACodvol)
{
    // CODPROD, CONTROLE and TIPCONTEST must be set before this call, since they filter the unit.
    const std::optional<Linha> row = ConsultaUnidadesProduto(db, CODPROD, CONTROLE, TIPCONTEST, ACodvol);
    linhaUnidade = row.value_or(Linha::object());
    CODVOL = TextoDaLinha(linhaUnidade, "CODVOL");
    DESCRVOL = TextoDaLinha(linhaUnidade, "DESCRVOL");
    // The quantities are not recalculated here. After a change of unit, QTDNEG still rests on the
    // old factor until DefineQuantidade runs.
    fator = numero(linhaUnidade, "QUANTIDADE");
}

void TItemSeparacao::CarregaLotePedido(const DefinicaoSeparacao& def, TDMConn& db, const TPedido& pick,
                                       const std::string& AControle)
{
    std::optional<Linha> row = ConsultaControlesPedido(def, db, pick, CODPROD, aparado(AControle));
    // The second query runs only when a given lot was not found; with an empty lot the first one
    // already accepted any. With "L1" and "L3" requested, typing "L9" gives "L3".
    if (!row && !aparado(AControle).empty())
        row = ConsultaControlesPedido(def, db, pick, CODPROD, {});
    linhaLote = row.value_or(Linha::object());
    CONTROLE = TextoDaLinha(linhaLote, "CONTROLE");
}

void TItemSeparacao::DefineQuantidade(const std::string& texto)
{
    // fator must be loaded first, as it starts at 0. With a factor of 12, "3" gives QTDNEGVOA 3
    // and QTDNEG 36, and an empty text gives 1 and 12.
    QTDNEGVOA = QuantidadeDigitada(texto, 1);
    QTDNEG = QuantidadeMultiplicada(QTDNEGVOA, fator);
}

std::string TItemSeparacao::TextoUnidade(const Separadores& sep) const
{
    return RotuloUnidadeMultiplicada(DESCRVOL, fator, DESCRVOLPADRAO, sep);
}

// Works from the text passed in and not from QTDNEGVOA, so it does not depend on DefineQuantidade
// having run. With a factor of 12, "3" shows 36, while a label with QTD 40 and QTDVOA 480 shows
// 480.
std::string TItemSeparacao::TextoTotal(const std::string& textoQtde, const Separadores& sep) const
{
    // A pallet label's quantity is never read back from the field: its QTDVOA is already in base units
    // (what is recorded as QTDNEG), so the unit's factor is not applied to it again.
    const double total = etiqueta() ? QTDVOA : QuantidadeMultiplicada(QuantidadeDigitada(textoQtde, 1), fator);
    return FormataQuantidade(total, sep) + " " + DESCRVOLPADRAO;
}

// The field stands beside the unit (CODVOL): it shows the label's QTD in that unit, what is recorded as
// QTDNEGVOA; the total beside it shows the QTDVOA base units.
std::string TItemSeparacao::TextoQtdeEtiqueta(const Separadores& sep) const { return FormataQuantidade(QTD, sep); }

std::string TItemSeparacao::TextoCabecalho() const
{
    // EhEtiqueta serves here as a plain test for "neither blank nor 0"; the bar code need not be a
    // pallet label.
    if (EhEtiqueta(CODBARRA))
        return CODBARRA;
    return etiqueta() ? IDPALLET : std::string();
}

std::string TItemSeparacao::TextoPedidoItem() const
{
    return NUNOTA != 0 ? std::to_string(NUNOTA) + " / " + std::to_string(SEQUENCIAORIG) : std::string();
}

// Works on whatever the last lookup left in TBVOACOLETANDO, so GetSeparaCodBarras must have
// succeeded for this scan before. The item is built locally and returned at the end: when an
// exception leaves the function, the caller gets no half-filled item.
TItemSeparacao CompoeItem(const DefinicaoSeparacao& def, TDMConn& db, const TPedido& pick, bool AOcorrencia,
                          int codOperador)
{
    TItemSeparacao item;
    const std::optional<Linha> produto = ConsultaProdutoColetando(db, std::nullopt, std::nullopt);
    if (!produto)
        throw AppError("Nenhum dado encontrado.");
    item.linhaProduto = *produto;
    const Linha& l = item.linhaProduto;
    item.CODPROD = TextoDaLinha(l, "CODPROD");
    item.CODBARRA = TextoDaLinha(l, "CODBARRA");
    item.IDPALLET = TextoDaLinha(l, "IDPALLET");
    item.RAZAOSOCIAL = TextoDaLinha(l, "RAZAOSOCIAL");
    item.QTDVOA = numero(l, "QTDVOA");
    item.QTD = numero(l, "QTD");
    item.DESCRPROD = TextoDaLinha(l, "DESCRPROD");
    item.TIPCONTEST = TextoDaLinha(l, "TIPCONTEST");
    item.USALOTEDTVAL = TextoDaLinha(l, "USALOTEDTVAL");
    item.DESCRVOLPADRAO = TextoDaLinha(l, "DESCRVOLPADRAO");
    item.NUNOTA = InteiroDaLinha(l, "NUNOTA");
    item.SEQUENCIAORIG = InteiroDaLinha(l, "SEQUENCIAORIG");
    item.OCORRENCIA = AOcorrencia;

    // Needs IDPALLET from the product row and comes before the control and unit queries, which a
    // refused label does not need.
    if (item.etiqueta() && EtiquetaJaConferida(def, db, item.IDPALLET))
        throw AppError(kEtiquetaJaConferida);

    // The control of the scanned row: kept as it is for the types compared by control; for the others a
    // lot the pick does not request gives way to a requested one.
    const std::optional<Linha> controle = ConsultaControlesVolume(db, item.CODPROD, std::nullopt, item.TIPCONTEST);
    const Linha linhaControle = controle.value_or(Linha::object());
    const std::string lido = TextoDaLinha(linhaControle, "CONTROLE");
    if (tipoPorLinha(item.TIPCONTEST)) {
        item.CONTROLE = lido;
        item.linhaControle = linhaControle;
    } else if (!aparado(lido).empty()) {
        item.CarregaLotePedido(def, db, pick, lido);
    } else {
        // A control made of blanks counts as none: the row is kept in linhaLote, but CONTROLE is
        // emptied so that the lot test further down sees it.
        item.linhaLote = linhaControle;
        item.CONTROLE.clear();
    }
    // Must follow the control, which filters the units of types "N" and "S", and precede the
    // quantities, which need fator.
    item.CarregaUnidade(db, std::nullopt);
    item.IDMOBILE = IdMobileDoItem(item.CODPROD, item.CONTROLE, codOperador);
    // A label brings both quantities itself. Any other code starts with one unit, so a factor of
    // 12 gives QTDNEGVOA 1 and QTDNEG 12.
    const QuantidadesDaLeitura lidas = QuantidadesLidas(item.etiqueta(), item.QTD, item.QTDVOA, item.fator);
    item.QTDNEGVOA = lidas.QTDNEGVOA;
    item.QTDNEG = lidas.QTDNEG;
    // Also reached when a lot was read but the pick requests none for the product, because
    // CarregaLotePedido then left CONTROLE empty. loteLivre is set before the second call, which
    // may fill CONTROLE with the highest requested lot and so hide that none was accepted from the
    // scan.
    if (item.usaLote() && item.CONTROLE.empty()) {
        item.loteLivre = true;
        item.CarregaLotePedido(def, db, pick, {});
    }
    return item;
}

BuscaDef BuscaLotePedido(const DefinicaoSeparacao& def, const TPedido& pick, const std::string& ACodprod)
{
    // Starts from the sale's lot search and replaces its refusal, SQL and parameters; the
    // remaining members stay as that definition set them. The parameter list must name exactly the
    // placeholders that itensDoPedido writes.
    BuscaDef busca = BuscaLoteDefVenda(pick.OrdemCarga, pick.Nunota, ACodprod, "SEPARACAO");
    busca.recusa.clear();
    busca.sql = "SELECT DISTINCT CONTROLE" + itensDoPedido(def) + " ORDER BY CONTROLE";
    busca.parametros = {{"CODPROD", ACodprod}};
    auto numeroOuNulo = [](const char* nome, std::int64_t valor) {
        // monostate stands for null: order 0 then switches its filter off instead of looking for
        // NUNOTA 0.
        return valor == 0 ? ParametroBusca{nome, std::monostate{}} : ParametroBusca{nome, valor};
    };
    if (def.comCarga())
        busca.parametros.push_back(numeroOuNulo("ORDEMCARGA", pick.OrdemCarga));
    busca.parametros.push_back(numeroOuNulo("NUNOTA", pick.Nunota));
    return busca;
}

Linha GetBuscaProdutos(const DefinicaoSeparacao& def, TConnWS& client, const std::string& texto, const TPedido& pick)
{
    // The segments are positional: without a load the ORDEMCARGA segment is left out altogether,
    // not sent as 0. Both paths end in an empty segment.
    if (def.comCarga())
        client.GetServer(TConnWS::kServerClass, "SEPARAPESQUISAPROD",
                         {aparado(texto), pick.OrdemCarga, pick.Nunota, ""});
    else
        client.GetServer(TConnWS::kServerClass, "SEPARAPESQUISAPROD", {aparado(texto), pick.Nunota, ""});
    return ArrayDaBusca(client);
}

}  // namespace picking
