#pragma once

// The pallet QR label: a JSON object with the pallet's load, note, product, control, quantities, unit,
// barcode and expiry; and the check that refuses a label or pallet already counted.

#include <string>

#include "inventory/InventarioContagens.h"

namespace inventory {

struct TQrCodeBipado {
    int FORDEMCARGA = 0;
    int FNunota = 0;
    int FPALLET = 0;
    std::string FIDPALLET;
    std::string FCODPROD, FDESCRPROD, FCONTROLE, FLote, FCodprodForn, FUnid, FUnidCompra, FCODBARRAS, FDescrDanfe;
    double FQtde = 0;
    double FQtdeCompra = 0;
    std::string FValidade;
    // Which of the keys that identify a pallet the label carries.
    bool temOrdemCarga = false;
    bool temPallet = false;

    void LimpaObjeto() { *this = TQrCodeBipado{}; }
};

// A scanned text is a label when it holds "{".
bool EhEtiqueta(const std::string& texto);

// Reads a label (UTF-8 JSON). Refusals: "QrCode Inválido" (no JSON object), a whole-number key that
// holds no whole number, "Quantidade não determinada" (no QTDE), "Quantidade UN COMPRA não determinada"
// (no QTDEUNDCOMPRA). Decimal keys are read as JSON numbers (or a number's text) on every device. The
// keys read before a refusal stay in `qr`.
void LeQrCode(const std::string& texto, TQrCodeBipado& qr);

// True when the label or pallet may be counted: no line of the count (of any operator) is of the same
// pallet. A label is compared on the keys it carries (product, control, load, pallet); one that
// carries none of them matches no line. A plain pallet identifier is compared on IDPALLET.
bool VerificaPalletBipado(TDMConn& db, const TCTE& cte, const TQrCodeBipado& qr);

}  // namespace inventory
