/*
 * Reads a scanned pallet label into TQrCodeBipado and checks whether the current count already
 * holds a line for that pallet. LeQrCode fills the fields from the label's keys, and
 * VerificaPalletBipado builds its query from whichever identifying fields are filled. FIDPALLET is
 * not read from a label; it stays empty after LeQrCode, so a caller checking a plain pallet id has
 * to set it.
 */
#include "inventory/InventarioEtiqueta.h"

#include <cstdint>

#include "core/data/Conversions.h"
#include "core/data/EtiquetaQr.h"
#include "core/db/TDMConn.h"
#include "platform/AppError.h"

namespace inventory {

namespace {

// A whole number of the label that fits 32 bits; any other value stops the reading.
int Inteiro(const TEtiquetaQr& etiqueta, const char* chave)
{
    // The value is checked in its wider type before the cast: 2147483647 is accepted, while
    // 2147483648 is refused and not wrapped to a negative number.
    const auto n = etiqueta.InteiroSeHouver(chave);
    if (!n || *n < INT32_MIN || *n > INT32_MAX)
        throw AppError("'" + etiqueta.Texto(chave) + "' não é um número inteiro válido");
    return static_cast<int>(*n);
}

// A quantity of the label: a text that is no number reads 0.
double Decimal(const TEtiquetaQr& etiqueta, const char* chave) { return etiqueta.DecimalSeHouver(chave).value_or(0); }

}  // namespace

bool EhEtiqueta(const std::string& texto) { return EhEtiquetaQr(texto); }

void LeQrCode(const std::string& texto, TQrCodeBipado& qr)
{
    // Clearing first keeps values of the previous scan from surviving when the new label lacks a
    // key.
    qr.LimpaObjeto();
    const TEtiquetaQr o = TEtiquetaQr::Le(texto);
    if (o.Tem("ORDEMCARGA")) {
        qr.FORDEMCARGA = Inteiro(o, "ORDEMCARGA");
        qr.temOrdemCarga = true;
    }
    if (o.Tem("NUNOTA"))
        qr.FNunota = Inteiro(o, "NUNOTA");
    if (o.Tem("PALLET")) {
        qr.FPALLET = Inteiro(o, "PALLET");
        qr.temPallet = true;
    }
    qr.FCODPROD = o.Texto("CODPROD");
    qr.FDESCRPROD = o.Texto("DESCPROD");
    qr.FCONTROLE = o.Texto("CONTROLE");
    qr.FLote = o.Texto("LOTE");
    qr.FCodprodForn = o.Texto("CODPRODFORN");
    // A missing key is refused, but a key whose text is no number passes and gives quantity 0.
    if (!o.Tem("QTDE"))
        throw AppError("Quantidade não determinada");
    qr.FQtde = Decimal(o, "QTDE");
    qr.FUnid = o.Texto("UNIDADE");
    if (!o.Tem("QTDEUNDCOMPRA"))
        throw AppError("Quantidade UN COMPRA não determinada");
    qr.FQtdeCompra = Decimal(o, "QTDEUNDCOMPRA");
    qr.FUnidCompra = o.Texto("UNIDADECOMPRA");
    qr.FCODBARRAS = o.Texto("CODBARRAS");
    qr.FDescrDanfe = o.Texto("DESCRDANFE");
    qr.FValidade = o.Texto("VALIDADE");
}

bool VerificaPalletBipado(TDMConn& db, const TCTE& cte, const TQrCodeBipado& qr)
{
    const bool produto = !qr.FCODPROD.empty();
    const bool controle = !qr.FCONTROLE.empty();
    const bool carga = qr.FORDEMCARGA != 0;
    const bool pallet = qr.FPALLET != 0;
    const bool idPallet = !qr.FIDPALLET.empty();
    // Nothing that names a pallet: nothing to compare, so no line is the same pallet.
    if (!produto && !controle && !carga && !pallet && !idPallet)
        return true;
    // Each filled field narrows the search, so a label with fewer keys matches more lines: product
    // 10 alone matches any line of product 10 in the count. A load or pallet of 0 counts as not
    // given.
    std::string sql = "SELECT 1 FROM TBINVENTITE WHERE " + CondicaoCTE();
    if (produto)
        sql += " AND CAST(CODPROD AS TEXT) = :CODPROD";
    if (controle)
        sql += " AND CONTROLE = :CONTROLE";
    if (carga)
        sql += " AND ORDEMCARGA = :ORDEMCARGA";
    if (pallet)
        sql += " AND PALLET = :PALLET";
    if (idPallet)
        sql += " AND IDPALLET = :IDPALLET";
    sql += " LIMIT 1";
    SqlQuery q(db, sql);
    BindCTE(q, cte);
    // Binding repeats the conditions used to build the SQL, so both lists must change together.
    // The product is compared as text: "0010" does not match a stored number 10.
    if (produto)
        q.bind(":CODPROD", std::string(TrimBlanks(qr.FCODPROD)));
    if (controle)
        q.bind(":CONTROLE", qr.FCONTROLE);
    if (carga)
        q.bind(":ORDEMCARGA", qr.FORDEMCARGA);
    if (pallet)
        q.bind(":PALLET", qr.FPALLET);
    if (idPallet)
        q.bind(":IDPALLET", qr.FIDPALLET);
    return !q.next();
}

}  // namespace inventory
