#pragma once

// Scanning a count line: classifying the scanned text, the barcode lookup into TBVOACOLETANDO, the
// entry values the panel shows and edits, the recount rules and recording the line.

#include <optional>
#include <string>

#include "inventory/InventarioContagens.h"
#include "inventory/InventarioEtiqueta.h"

namespace inventory {

enum class TipoCodigo { Etiqueta, CodigoBarras, IdPallet };
// "{" anywhere: a label; a number other than 0: a barcode; anything else (0, letters): a pallet id.
TipoCodigo ClassificaCodigo(const std::string& texto);

// GET "INVENTARIOCODBARRAS"/operator/date digits/company/location/sequence/code/ and the rows into
// TBVOACOLETANDO (one transaction). "Nenhum dado encontrado.", GetReply::kIncompleteReply (no CODSTATUS
// in the last element), or the STATUS of a CODSTATUS -2.
void GetInventarioCodBarras(TConnWS& client, TDMConn& db, const TCTE& cte, int codOperador, const std::string& codigo);

// The entry values of the scan being recorded.
struct TBipagem {
    std::string CODPROD, DESCRPROD, USALOCAL, TIPCONTEST, USALOTEDTVAL, CODVOLPADRAO, DESCRVOLPADRAO, LASTRO, CAMADAS;
    int DECQTD = 0, DECVLR = 0;
    std::string CODBARRA, IDPALLET;
    double QTDVOA = 0, QTD = 0;
    std::string DTVAL;  // "yyyy-mm-dd"; empty: none
    std::string CONTROLE, CODVOL, DESCRVOL;
    double QUANTIDADE = 1, QTDUNPALLET = 0;
    double qtdDigitada = 1, qtdTotal = 0;
    int SEQUENCIABIPE = 0;
    std::string IDMOBILE;
    int ORDEMCARGA = 0, PALLET = 0;

    // The values every scan starts again.
    void LimpaBipagem();
    bool TemIdPallet() const { return !IDPALLET.empty() && IDPALLET != "0"; }
};

// Thrown where the screen answers with a toast and a sound instead of a plain message.
struct RecusaToast : std::exception {
    enum Som { Sirene, Falha };
    RecusaToast(std::string t, Som s) : texto(std::move(t)), som(s) {}
    const char* what() const noexcept override { return texto.c_str(); }
    std::string texto;
    Som som;
};

// What the entry panel shows after a lookup or a change.
struct TPainel {
    std::string produtoTag, produtoTexto;    // EdDescrProd
    std::string controleTag, controleTexto;  // EdControle (controls counted apart: "N", "S")
    std::string loteTag, loteTexto;          // EdLote (other kinds)
    std::string unidadeTag, unidadeTexto;    // EdUnidade
    std::string qtde;                        // EdQtde
    std::string qtdTotal;                    // QtdTotal
    std::string idPalletCodBarra;            // LbIdPalletCodBarra
    std::string idPallet;                    // LbIdPallet
    std::string ordemCarga, pallet;          // EdOrdemCarga, EdPallet
    std::string validade;                    // EdDtVcto, dd/mm/yyyy; empty: none
    bool linhaControle = false, linhaLote = false, linhaValidade = false, linhaIdPallet = false;
    bool travado = false;  // a label or a pallet: product, control, quantity, unit, date locked
    bool qtdeHabilitada = true;
};

// Prepares the entry for the lookup's rows. `qr` is the label (etiqueta) or the pallet id read, or null
// for a barcode. The scan is stamped with IdMobileDoItem and a missing expiry is today (Carimbos). Refusals:
// RecusaToast "Produto não Cadastrado!" (no row, alarm) and the recount texts (failure sound); AppError "Produto não
// Cadastrado", "Etiqueta já está Contada!", "Unidade diferente da Etiqueta", a label expiry that is no date.
TPainel CompoeLote(TDMConn& db, const TCTE& cte, int codOperador, TBipagem& e, const TQrCodeBipado* qr, bool etiqueta);

// The panel after the operator chose a product, a control or a unit, or typed a quantity.
void EscolheProduto(TDMConn& db, const TCTE& cte, TBipagem& e, const std::string& codProd, TPainel& p);
void EscolheControle(TDMConn& db, TBipagem& e, const std::string& controle, TPainel& p);
void EscolheUnidade(TDMConn& db, TBipagem& e, const std::string& codVol, TPainel& p);
void DigitaQuantidade(TBipagem& e, const std::string& texto, TPainel& p);
std::string TextoQtdTotal(const TBipagem& e);

// The recount rules of a partial count (nothing for a full count): "Produto não Solicitado na
// Recontagem!", "Produto com recontagem somente no Picking!".
void VerificaRecontagem(TDMConn& db, const TCTE& cte, const TBipagem& e);

// Validation, recount rules, then the line as pending, in one transaction. `agora` is the scan time
// "yyyy-mm-dd hh:nn:ss". Refusals are RecusaToast (failure sound).
void GravaBipagem(TDMConn& db, const TCTE& cte, int codOperador, const TBipagem& e, const std::string& agora);
// The same, stamped now (Agora "%Y-%m-%d %H:%M:%S").
void GravaBipagem(TDMConn& db, const TCTE& cte, int codOperador, const TBipagem& e);

int ProximaSequenciaBipe(TDMConn& db, const TCTE& cte);
bool EtiquetaJaConferida(TDMConn& db, const TCTE& cte, const std::string& idPallet);

}  // namespace inventory
