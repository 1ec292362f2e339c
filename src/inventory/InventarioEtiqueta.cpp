#include "inventory/InventarioEtiqueta.h"

#include "core/data/Conversions.h"
#include "core/db/TDMConn.h"
#include "platform/AppError.h"

namespace inventario {

namespace {

using json = nlohmann::json;

std::string Texto(const json& v)
{
    if (v.is_string())
        return v.get<std::string>();
    if (v.is_null())
        return {};
    return v.dump();
}

int Inteiro(const json& v)
{
    if (v.is_number_integer())
        return v.get<int>();
    const std::string t = Texto(v);
    const auto n = WholeNumber(TrimBlanks(t));
    if (!n || *n < INT32_MIN || *n > INT32_MAX)
        throw AppError("'" + t + "' não é um número inteiro válido");
    return static_cast<int>(*n);
}

double Decimal(const json& v)
{
    if (v.is_number())
        return v.get<double>();
    return StrParaFloat(Texto(v), 0);
}

}  // namespace

bool EhEtiqueta(const std::string& texto)
{
    return texto.find('{') != std::string::npos;
}

void LeQrCode(const std::string& texto, TQrCodeBipado& qr)
{
    qr.LimpaObjeto();
    const json o = json::parse(texto, nullptr, false);
    if (o.is_discarded() || !o.is_object())
        throw AppError("QrCode Inválido");
    auto tem = [&](const char* k) { return o.contains(k); };
    if (tem("ORDEMCARGA")) {
        qr.FORDEMCARGA = Inteiro(o["ORDEMCARGA"]);
        qr.temOrdemCarga = true;
    }
    if (tem("NUNOTA"))
        qr.FNunota = Inteiro(o["NUNOTA"]);
    if (tem("PALLET")) {
        qr.FPALLET = Inteiro(o["PALLET"]);
        qr.temPallet = true;
    }
    auto texto_ = [&](const char* k, std::string& out) {
        if (tem(k))
            out = Texto(o[k]);
    };
    texto_("CODPROD", qr.FCODPROD);
    texto_("DESCPROD", qr.FDESCRPROD);
    texto_("CONTROLE", qr.FCONTROLE);
    texto_("LOTE", qr.FLote);
    texto_("CODPRODFORN", qr.FCodprodForn);
    if (!tem("QTDE"))
        throw AppError("Quantidade não determinada");
    qr.FQtde = Decimal(o["QTDE"]);
    texto_("UNIDADE", qr.FUnid);
    if (!tem("QTDEUNDCOMPRA"))
        throw AppError("Quantidade UN COMPRA não determinada");
    qr.FQtdeCompra = Decimal(o["QTDEUNDCOMPRA"]);
    texto_("UNIDADECOMPRA", qr.FUnidCompra);
    texto_("CODBARRAS", qr.FCODBARRAS);
    texto_("DESCRDANFE", qr.FDescrDanfe);
    texto_("VALIDADE", qr.FValidade);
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

}  // namespace inventario
