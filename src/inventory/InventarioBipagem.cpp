/*
 * Turns a scanned code into a line of an inventory count. GetInventarioCodBarras asks the server
 * about the code and stores the reply in the scratch table TBVOACOLETANDO; CompoeLote then reads
 * product, control and unit from it into a TBipagem (the values to record) and a TPainel (what the
 * screen shows). The Escolhe functions and DigitaQuantidade redo only the steps that depend on the
 * changed value, and GravaBipagem inserts the result into TBINVENTITE. Product, control and unit
 * must load in that order, since each query uses fields set by the one before.
 */
#include "inventory/InventarioBipagem.h"

#include "core/data/VolumesColetando.h"
#include "core/data/Carimbos.h"
#include "core/data/LinhaDados.h"
#include "core/data/RecordJson.h"
#include "core/data/RegraUnidade.h"
#include "core/data/Conversions.h"
#include "core/data/TableDownload.h"
#include "core/db/TDMConn.h"
#include "core/data/GetReply.h"
#include "core/server/TConnWS.h"
#include "platform/AppError.h"

#include <vector>

namespace inventory {

namespace {

using C = ColumnConversion;

// The columns of the scratch table the inventory's lookup fills, each as core describes it
// (ColunasVolumesColetando) except where its reply differs: the unit's factor under its own name, whole
// layers a pallet is stacked in, the tag's pallet and quantities under the tag's members, and the units a
// pallet holds.
constexpr ColunaColetando kColunasVolumes[] = {
    {"CODPROD"},
    {"DESCRPROD"},
    {"CODVOLPADRAO"},
    {"DESCRVOLPADRAO"},
    {"ATIVOPRO"},
    {"USALOCAL"},
    {"TIPCONTEST"},
    {"USALOTEDTVAL"},
    {"CODPRODMATRIZ"},
    {"CONTROLE"},
    {"CODVOL"},
    {"DESCRVOLVOA"},
    {"DIVIDEMULTIPLICA"},
    {"QUANTIDADE", {}, "QUANTIDADE"},
    {"CODBARRA"},
    {"ATIVOVOA"},
    {"FORADELINHA"},
    {"CODEMP"},
    {"ESTOQUE"},
    {"LASTRO", C::WholeStrict},
    {"CAMADAS", C::WholeStrict},
    {"IDPALLET", {}, "IDETQ"},
    {"QTDVOA", {}, "QTDEETQVOA"},
    {"QTD", {}, "QTDEETQ"},
    {"DTVAL"},
    {"QTDUNPALLET", C::Decimal},
};

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid.
const std::vector<DownloadColumn>& ColunasVolumes()
{
    static const std::vector<DownloadColumn> colunas = ColunasVolumesColetando(kColunasVolumes);
    return colunas;
}

const Separadores kSep;

std::string Fmt(double v) { return FormataQuantidade(v, kSep); }

// Turns "2025-03-07" into "07/03/2025". A text that does not parse, or a null date, gives an empty
// string, so the panel shows no date instead of a wrong one.
std::string DataBR(const std::string& iso)
{
    const auto d = ParseDateTime(iso);
    if (!d || d->isNull())
        return {};
    char b[16];
    std::snprintf(b, sizeof b, "%02d/%02d/%04d", d->day, d->month, d->year);
    return b;
}

// For kinds N and S the control takes part in the queries and goes to the panel's control field;
// for the other kinds it does not filter, and its text goes to the lot field.
bool ControlePorLinha(const std::string& tipcontest) { return tipcontest == "N" || tipcontest == "S"; }

// Rows of the product whose company is the highest of 0 and the count's present for that product.
const char* const kEmpresa =
    " CODEMP IN (0, :CODEMPCTE) AND CODEMP = (SELECT MAX(V2.CODEMP) FROM TBVOACOLETANDO V2 WHERE "
    "V2.CODPROD = TBVOACOLETANDO.CODPROD AND V2.CODEMP IN (0, :CODEMPCTE)) ";

// Picks one row even when the reply holds several products: with an empty codProd the ORDER BY
// decides, by the active flags, then the larger stock, then the description. Without a row a full
// count refuses the product, while a partial one gets an empty object and goes on.
Linha ConsultaProdutoColetando(TDMConn& db, const TCTE& cte, const std::string& codProd)
{
    std::string sql =
        "SELECT DISTINCT CODPROD, TRIM(DESCRPROD) AS DESCRPROD, CODBARRA, USALOCAL, TIPCONTEST, USALOTEDTVAL, "
        "CODVOLPADRAO, DESCRVOLPADRAO, LASTRO, CAMADAS, DECQTD, DECVLR, DTVAL, IDPALLET, QTDVOA, QTD, "
        "STRFTIME('%d/%m/%Y', DTVAL) AS DTVAL_DATETIME, ATIVOPRO, ATIVOVOA, ESTOQUE FROM TBVOACOLETANDO WHERE ";
    sql += kEmpresa;
    if (!codProd.empty())
        sql += " AND CODPROD = :CODPROD";
    sql += " ORDER BY ATIVOPRO DESC, ATIVOVOA DESC, ESTOQUE DESC, DESCRPROD, CODPROD LIMIT 1";
    SqlQuery q(db, sql);
    // The name occurs twice in kEmpresa, and one bind serves both places.
    q.bind(":CODEMPCTE", cte.Codemp);
    if (!codProd.empty())
        q.bind(":CODPROD", codProd);
    auto rows = LinhasDaConsulta(q);
    if (rows.empty()) {
        if (!cte.Parcial())
            throw AppError("Produto não Cadastrado");
        return Linha::object();
    }
    return rows.front();
}

// First step of the chain: CarregaControle and CarregaUnidade rely on the CODPROD and TIPCONTEST
// set here. The whole row is also kept as JSON in the panel's tag, beside the text shown.
void CarregaProdutoBipado(TDMConn& db, const TCTE& cte, TBipagem& e, const std::string& codProd, TPainel& p)
{
    const Linha row = ConsultaProdutoColetando(db, cte, codProd);
    e.CODPROD = TextoDaLinha(row, "CODPROD");
    e.CODBARRA = TextoDaLinha(row, "CODBARRA");
    e.IDPALLET = TextoDaLinha(row, "IDPALLET");
    e.QTDVOA = DecimalDaLinha(row, "QTDVOA");
    e.QTD = DecimalDaLinha(row, "QTD");
    e.DESCRPROD = TextoDaLinha(row, "DESCRPROD");
    e.USALOCAL = TextoDaLinha(row, "USALOCAL");
    e.TIPCONTEST = TextoDaLinha(row, "TIPCONTEST");
    e.USALOTEDTVAL = TextoDaLinha(row, "USALOTEDTVAL");
    e.CODVOLPADRAO = TextoDaLinha(row, "CODVOLPADRAO");
    e.DESCRVOLPADRAO = TextoDaLinha(row, "DESCRVOLPADRAO");
    e.LASTRO = TextoDaLinha(row, "LASTRO");
    e.CAMADAS = TextoDaLinha(row, "CAMADAS");
    e.DECQTD = InteiroDaLinha(row, "DECQTD");
    e.DECVLR = InteiroDaLinha(row, "DECVLR");
    // STRFTIME yields NULL for a text SQLite cannot read as a date, so DTVAL is taken over only
    // when it is a real one.
    e.DTVAL = TextoDaLinha(row, "DTVAL_DATETIME").empty() ? std::string() : TextoDaLinha(row, "DTVAL");
    // Quantities of the previous product must not survive; CarregaUnidade sets them again from the
    // new unit.
    e.qtdDigitada = 0;
    e.qtdTotal = 0;
    p.produtoTag = row.dump();
    p.produtoTexto = e.CODPROD + " - " + e.DESCRPROD;
    p.idPalletCodBarra = e.TemIdPallet() ? e.IDPALLET : e.CODBARRA;
}

// Loads the requested control, or the first in order when none is given. A request counts only for
// kinds N and S; for the others it is ignored and the product's first row is used.
void CarregaControle(TDMConn& db, TBipagem& e, const std::optional<std::string>& controle, TPainel& p)
{
    std::string sql = "SELECT CONTROLE, QUANTIDADE FROM TBVOACOLETANDO WHERE CODPROD = :CODPROD";
    const bool filtra = controle && ControlePorLinha(e.TIPCONTEST);
    if (filtra)
        sql += " AND CONTROLE = :CONTROLE";
    sql += " GROUP BY CONTROLE, QUANTIDADE ORDER BY CONTROLE";
    Linha row = Linha::object();
    {
        SqlQuery q(db, sql);
        q.bind(":CODPROD", e.CODPROD);
        if (filtra)
            q.bind(":CONTROLE", *controle);
        auto rows = LinhasDaConsulta(q);
        if (!rows.empty())
            row = rows.front();
    }
    e.CONTROLE = TextoDaLinha(row, "CONTROLE");
    // A control of blanks only becomes empty for the other kinds. For N and S it stays exactly as
    // stored, because CarregaUnidade compares it with CONTROLE without trimming.
    if (!ControlePorLinha(e.TIPCONTEST) && TrimBlanks(e.CONTROLE).empty())
        e.CONTROLE.clear();
    // The side not in use is cleared, so a change of product cannot leave the old control beside a
    // new lot.
    if (ControlePorLinha(e.TIPCONTEST)) {
        p.controleTag = row.dump();
        p.controleTexto = e.CONTROLE;
        p.loteTag.clear();
        p.loteTexto.clear();
    } else {
        p.controleTag.clear();
        p.controleTexto.clear();
        p.loteTag = row.dump();
        p.loteTexto = e.CONTROLE;
    }
}

// Takes the first row of the product, narrowed by control for kinds N and S and by codVol when one
// is given, then works out the quantities from qtde with that unit's factor. A product without a
// matching row ends with an empty unit row.
void CarregaUnidade(TDMConn& db, TBipagem& e, const std::optional<std::string>& codVol, const std::string& qtde,
                    TPainel& p)
{
    // A row with a blank CODVOL stands for the default unit, so it takes that unit's code and
    // description. The codVol filter below uses the same expression; a plain comparison with
    // CODVOL would miss such rows.
    std::string sql = "SELECT DISTINCT IFNULL(NULLIF(TRIM(CODVOL),''), CODVOLPADRAO) AS CODVOL, "
                      "IFNULL(NULLIF(TRIM(DESCRVOLVOA),''), DESCRVOLPADRAO) AS DESCRVOL, "
                      "QUANTIDADE, "
                      "IFNULL(QTDUNPALLET,0) AS QTDUNPALLET, CONTROLE FROM TBVOACOLETANDO WHERE CODPROD = :CODPROD";
    const bool filtra = ControlePorLinha(e.TIPCONTEST);
    if (filtra)
        sql += " AND CONTROLE = :CONTROLE";
    if (codVol)
        sql += " AND IFNULL(NULLIF(TRIM(CODVOL),''), CODVOLPADRAO) = :CODVOL";
    sql += " ORDER BY CONTROLE";
    Linha row = Linha::object();
    {
        SqlQuery q(db, sql);
        q.bind(":CODPROD", e.CODPROD);
        if (filtra)
            q.bind(":CONTROLE", e.CONTROLE);
        if (codVol)
            q.bind(":CODVOL", *codVol);
        auto rows = LinhasDaConsulta(q);
        if (!rows.empty()) {
            row = rows.front();
            // The unit's factor by the unit rule, in the row the unit's field keeps as well.
            const double gravado = DecimalDaLinha(row, "QUANTIDADE");
            // Replaced in the row before it is read and dumped, so that e.QUANTIDADE and the
            // panel's unit tag hold the same factor.
            if (FatorDoInventario(gravado) != gravado)
                row["QUANTIDADE"] = RealParaJSON(FatorDoInventario(gravado));
        }
    }
    e.CODVOL = TextoDaLinha(row, "CODVOL");
    e.DESCRVOL = TextoDaLinha(row, "DESCRVOL");
    e.QUANTIDADE = DecimalDaLinha(row, "QUANTIDADE");
    e.QTDUNPALLET = DecimalDaLinha(row, "QTDUNPALLET");
    e.qtdDigitada = QuantidadeDigitada(qtde, 1);
    e.qtdTotal = QuantidadeMultiplicada(e.qtdDigitada, e.QUANTIDADE);
    p.unidadeTag = row.dump();
    p.unidadeTexto = RotuloUnidadeMultiplicada(e.DESCRVOL, e.QUANTIDADE, e.DESCRVOLPADRAO, kSep);
}

}  // namespace

// The label test comes first, on the untrimmed text. Of the rest, whatever reads as a number other
// than zero is a barcode, such as "7891"; letters, an empty text and also "0" fall through to
// IdPallet.
TipoCodigo ClassificaCodigo(const std::string& texto)
{
    if (EhEtiqueta(texto))
        return TipoCodigo::Etiqueta;
    if (StrParaFloat(TrimBlanks(texto), 0) != 0)
        return TipoCodigo::CodigoBarras;
    return TipoCodigo::IdPallet;
}

void GetInventarioCodBarras(TConnWS& client, TDMConn& db, const TCTE& cte, int codOperador, const std::string& codigo)
{
    client.GetServer(TConnWS::kServerClass, "INVENTARIOCODBARRAS",
                     UrlPath{codOperador, RemoveCaracteresEspeciais(cte.DTContagem), cte.Codemp, cte.Codlocal,
                             cte.Sequencia, codigo, ""});
    const GetReply& reply = client.reply();
    simdjson::dom::element last;
    // The status is the last element of the reply, so the loop simply runs to the end.
    for (simdjson::dom::element el : reply.elements())
        last = el;
    simdjson::dom::object status;
    simdjson::dom::element codStatus;
    // The test short-circuits: CODSTATUS is looked up only once the last element has proved to be
    // an object. Either failure means the reply was cut short or malformed, and nothing is stored.
    if (last.get(status) || status["CODSTATUS"].get(codStatus))
        throw AppError(GetReply::kIncompleteReply);
    std::string buffer;
    // Only -2 stops here, with the server's own text; a code that cannot be read counts as 0 and
    // the rows are stored.
    if (StatusCodeValue(JsonValueText(codStatus, buffer)).value_or(0) == -2)
        throw AppError(StatusShown(JsonMemberText(last, "STATUS")));
    GravaVolumesColetando(db, reply, ColunasVolumes(), MembroAusente::Recusa);
}

// Product and unit fields stay, because CompoeLote overwrites them. ORDEMCARGA and PALLET are not
// filled by CompoeLote, which only reads them, so the caller has to set them between this reset
// and that call.
void TBipagem::LimpaBipagem()
{
    CODBARRA.clear();
    DTVAL.clear();
    CONTROLE.clear();
    qtdDigitada = 1;
    qtdTotal = 0;
    SEQUENCIABIPE = 0;
    IDMOBILE.clear();
    ORDEMCARGA = 0;
    PALLET = 0;
}

// Works the total out again from the typed quantity and the factor instead of reading qtdTotal, so
// it is right to call it after either of them changes.
std::string TextoQtdTotal(const TBipagem& e)
{
    return Fmt(QuantidadeMultiplicada(e.qtdDigitada, e.QUANTIDADE)) + " " + e.DESCRVOLPADRAO;
}

// Builds the whole entry for one scan. The scratch table must already hold the reply for the code,
// and a label counts as such only when its decoded content is given too. Nothing is written to the
// count here; refusals come as AppError or, where the screen has to show a toast, as RecusaToast.
TPainel CompoeLote(TDMConn& db, const TCTE& cte, int codOperador, TBipagem& e, const TQrCodeBipado* qr, bool etiqueta)
{
    const std::string hoje = Agora("%Y-%m-%d");
    TPainel p;
    if (db.rowCount("TBVOACOLETANDO") == 0)
        throw RecusaToast("Produto não Cadastrado!", RecusaToast::Sirene);
    const bool label = etiqueta && qr;
    CarregaProdutoBipado(db, cte, e, label ? qr->FCODPROD : std::string(), p);
    // Checked before control and unit are loaded, since one tag may enter a count only once.
    if (e.TemIdPallet() && EtiquetaJaConferida(db, cte, e.IDPALLET))
        throw AppError("Etiqueta já está Contada!");
    CarregaControle(db, e, label ? std::optional<std::string>(qr->FCONTROLE) : std::nullopt, p);
    CarregaUnidade(db, e, std::nullopt, {}, p);
    // Built from product and control, so it has to wait for CarregaControle.
    e.IDMOBILE = IdMobileDoItem(e.CODPROD, e.CONTROLE, codOperador);
    // Without a pallet tag the scan counts as one unit: with a factor of 12, qtdDigitada is 1 and
    // qtdTotal 12. A tag brings both quantities itself, replacing what CarregaUnidade worked out.
    if (!e.TemIdPallet()) {
        e.qtdDigitada = 1;
        e.qtdTotal = e.QUANTIDADE;
    } else {
        e.qtdTotal = e.QTD;
        e.qtdDigitada = e.QTDVOA;
        p.qtde = Fmt(e.qtdDigitada);
    }
    // Without a label the product's date is used, or today's if it has none. A label decides
    // alone: its date replaces the product's, and a label without one empties the field.
    if (!label) {
        if (e.DTVAL.empty())
            e.DTVAL = hoje;
    } else if (!qr->FValidade.empty()) {
        const std::string iso = FormataDataSQL(qr->FValidade);
        if (iso.empty())
            throw AppError("'" + qr->FValidade + "' não é uma data válida");
        // Keeps the date part only, the ten characters of "2025-03-07", should a time follow.
        e.DTVAL = iso.substr(0, 10);
    } else {
        e.DTVAL.clear();
    }
    p.validade = DataBR(e.DTVAL);
    e.SEQUENCIABIPE = ProximaSequenciaBipe(db, cte);

    const std::string& t = e.TIPCONTEST;
    // The kind chooses the line the panel shows; one in neither group, such as N, leaves both
    // flags as TPainel starts them.
    if (t == "P" || t == "S" || t == "V" || t == "I")
        p.linhaControle = true;
    if (t == "L" || t == "E")
        p.linhaLote = true;
    p.linhaValidade = e.USALOTEDTVAL == "S";
    // A pallet tag fixes its quantity, so the field is closed for typing.
    p.qtdeHabilitada = !e.TemIdPallet();
    p.travado = label || e.TemIdPallet();
    if (label) {
        if (e.ORDEMCARGA != 0)
            p.ordemCarga = std::to_string(e.ORDEMCARGA);
        if (e.PALLET != 0)
            p.pallet = std::to_string(e.PALLET);
        // The label's quantity is expressed in its purchase unit; multiplied by another unit's
        // factor it would give a wrong total.
        if (e.CODVOL != qr->FUnidCompra)
            throw AppError("Unidade diferente da Etiqueta");
        // The label's purchase-unit quantity is what the panel shows and what the line records.
        e.qtdDigitada = qr->FQtdeCompra;
        e.qtdTotal = QuantidadeMultiplicada(qr->FQtdeCompra, e.QUANTIDADE);
        p.qtde = Fmt(qr->FQtdeCompra);
        if (!e.TemIdPallet())
            p.idPallet = "Carga: " + std::to_string(e.ORDEMCARGA) + " • " + " Pallet: " + std::to_string(e.PALLET);
    }
    p.linhaIdPallet = e.PALLET != 0;
    p.qtdTotal = TextoQtdTotal(e);
    // Runs last because the check needs the final qtdTotal, IDPALLET and ORDEMCARGA. The refusal
    // keeps its text and only changes type, so that it is shown as a failure toast.
    try {
        VerificaRecontagem(db, cte, e);
    } catch (const AppError& err) {
        throw RecusaToast(err.what(), RecusaToast::Falha);
    }
    return p;
}

// A new product invalidates control and unit, so the full chain runs again. The quantity text
// already in the panel is applied to the new unit.
void EscolheProduto(TDMConn& db, const TCTE& cte, TBipagem& e, const std::string& codProd, TPainel& p)
{
    CarregaProdutoBipado(db, cte, e, codProd, p);
    CarregaControle(db, e, std::nullopt, p);
    CarregaUnidade(db, e, std::nullopt, p.qtde, p);
    p.qtdTotal = TextoQtdTotal(e);
}

// The unit is reloaded as well, since for kinds N and S its row depends on the control.
void EscolheControle(TDMConn& db, TBipagem& e, const std::string& controle, TPainel& p)
{
    CarregaControle(db, e, controle, p);
    CarregaUnidade(db, e, std::nullopt, p.qtde, p);
    p.qtdTotal = TextoQtdTotal(e);
}

void EscolheUnidade(TDMConn& db, TBipagem& e, const std::string& codVol, TPainel& p)
{
    CarregaUnidade(db, e, codVol, p.qtde, p);
    p.qtdTotal = TextoQtdTotal(e);
}

// The raw text is kept in p.qtde because a later change of product, control or unit parses it
// again.
void DigitaQuantidade(TBipagem& e, const std::string& texto, TPainel& p)
{
    p.qtde = texto;
    e.qtdDigitada = QuantidadeDigitada(texto, 1);
    e.qtdTotal = QuantidadeMultiplicada(e.qtdDigitada, e.QUANTIDADE);
    p.qtdTotal = TextoQtdTotal(e);
}

// Applies to partial counts only. A recount row matches when its product is in the scratch table
// with the same control; both sides are trimmed and NULL equals empty, and the product code is
// cast to an integer for the comparison.
void VerificaRecontagem(TDMConn& db, const TCTE& cte, const TBipagem& e)
{
    if (!cte.Parcial())
        return;
    SqlQuery q(db, "SELECT RECONTAR FROM TBINVENTREC R WHERE " + CondicaoCTE("R") +
                       " AND R.RECONTAR IN ('S','P') AND R.CODPROD IN (SELECT CAST(CODPROD AS INTEGER) FROM "
                       "TBVOACOLETANDO) AND TRIM(IFNULL(R.CONTROLE,'')) IN (SELECT TRIM(IFNULL(V.CONTROLE,'')) FROM "
                       "TBVOACOLETANDO V WHERE CAST(V.CODPROD AS INTEGER) = R.CODPROD)");
    BindCTE(q, cte);
    if (!q.next())
        throw AppError("Produto não Solicitado na Recontagem!");
    // Status P admits no pallet tag, no load and no more than one pallet's units: with QTDUNPALLET
    // 48, a total of 48 passes and 60 is refused. A QTDUNPALLET of 0 sets no limit.
    if (q.asString(0) == "P" &&
        (!e.IDPALLET.empty() || e.ORDEMCARGA != 0 || (e.QTDUNPALLET != 0 && e.qtdTotal > e.QTDUNPALLET)))
        throw AppError("Produto com recontagem somente no Picking!");
}

void GravaBipagem(TDMConn& db, const TCTE& cte, int codOperador, const TBipagem& e, const std::string& agora)
{
    try {
        if (e.USALOTEDTVAL == "S" && e.DTVAL.empty())
            throw AppError("Data de Validade não informado");
        if (e.qtdTotal > 1000000)
            throw AppError("Quantidade informada incorreta");
        // Repeated although CompoeLote has checked it, because the quantity or product may have
        // changed on the panel since.
        VerificaRecontagem(db, cte, e);
    } catch (const AppError& err) {
        throw RecusaToast(err.what(), RecusaToast::Falha);
    }
    db.transaction([&] {
        SqlQuery q(db,
                   "INSERT INTO TBINVENTITE (DTCONTAGEM, SEQUENCIA, CODEMP, CODLOCAL, CODPROD, DESCRPROD, CODVOL, "
                   "DESCRVOL, CODVOLPADRAO, DESCRVOLPADRAO, CONTROLE, DTVAL, QTD, QTDVOA, QUANTIDADEVOA, ENDERECO, "
                   "CODUSU, CODBARRAS, SEQUENCIABIPE, IDMOBILE, ENVIADO, ORDEMCARGA, PALLET, DHBIPAGEM, TIPCONTEST, "
                   "IDPALLET) VALUES (:DTCONTAGEM, :SEQUENCIA, :CODEMP, :CODLOCAL, :CODPROD, :DESCRPROD, :CODVOL, "
                   ":DESCRVOL, :CODVOLPADRAO, :DESCRVOLPADRAO, :CONTROLE, :DTVAL, :QTD, :QTDVOA, :QUANTIDADEVOA, 0, "
                   ":CODUSU, :CODBARRAS, :SEQUENCIABIPE, :IDMOBILE, 'N', :ORDEMCARGA, :PALLET, :DHBIPAGEM, "
                   ":TIPCONTEST, :IDPALLET)");
        // Binds the four key columns of the count: DTCONTAGEM, SEQUENCIA, CODEMP and CODLOCAL.
        BindCTE(q, cte);
        if (const auto n = WholeNumber(TrimBlanks(e.CODPROD)))
            q.bind(":CODPROD", *n);
        else
            q.bind(":CODPROD", e.CODPROD);
        q.bind(":DESCRPROD", e.DESCRPROD);
        q.bind(":CODVOL", e.CODVOL);
        q.bind(":DESCRVOL", e.DESCRVOL);
        q.bind(":CODVOLPADRAO", e.CODVOLPADRAO);
        q.bind(":DESCRVOLPADRAO", e.DESCRVOLPADRAO);
        q.bind(":CONTROLE", e.CONTROLE);
        // CompoeLote fills in today's date when the product has none, so for a product marked N
        // the date is dropped here instead of being recorded as an expiry.
        q.bind(":DTVAL", e.USALOTEDTVAL == "N" ? std::string() : e.DTVAL);
        // QTD is the total in the default unit, QTDVOA the amount in the chosen unit and
        // QUANTIDADEVOA its factor: 1 unit with factor 12 is stored as 12, 1 and 12.
        q.bind(":QTD", e.qtdTotal);
        q.bind(":QTDVOA", e.qtdDigitada);
        q.bind(":QUANTIDADEVOA", e.QUANTIDADE);
        q.bind(":CODUSU", codOperador);
        q.bind(":CODBARRAS", e.CODBARRA);
        q.bind(":SEQUENCIABIPE", e.SEQUENCIABIPE);
        q.bind(":IDMOBILE", e.IDMOBILE);
        q.bind(":ORDEMCARGA", e.ORDEMCARGA);
        q.bind(":PALLET", e.PALLET);
        q.bind(":DHBIPAGEM", agora);
        q.bind(":TIPCONTEST", e.TIPCONTEST);
        q.bind(":IDPALLET", e.IDPALLET);
        q.exec();
    });
}

void GravaBipagem(TDMConn& db, const TCTE& cte, int codOperador, const TBipagem& e)
{
    GravaBipagem(db, cte, codOperador, e, Agora("%Y-%m-%d %H:%M:%S"));
}

// The next number within this count, 1 when it has no lines. It is only read, not reserved, so it
// stays the same until a line is recorded.
int ProximaSequenciaBipe(TDMConn& db, const TCTE& cte)
{
    SqlQuery q(db, "SELECT IFNULL(MAX(SEQUENCIABIPE),0) + 1 FROM TBINVENTITE WHERE " + CondicaoCTE());
    BindCTE(q, cte);
    return q.next() ? static_cast<int>(q.asInt(0)) : 1;
}

// Looks in the given count only; the same tag in another count does not block it.
bool EtiquetaJaConferida(TDMConn& db, const TCTE& cte, const std::string& idPallet)
{
    SqlQuery q(db, "SELECT 1 FROM TBINVENTITE WHERE " + CondicaoCTE() + " AND IDPALLET = :IDPALLET LIMIT 1");
    BindCTE(q, cte);
    q.bind(":IDPALLET", idPallet);
    return q.next();
}

}  // namespace inventory
