#pragma once

// The counting of receiving: the item the compose-lot panel is composing (product, control, unit, pallet
// tag, typed quantities and validity), read from the scratch rows of the last lookup (TBVOACOLETANDO),
// checked, and stored as one counted item of the current pallet in TBENTRADASITENSCONFERIDOS, in one
// transaction with the choice of its sequence (SEQUENCIACOLTEL: the pallet's highest + 1).
//
// Quantities are typed in the chosen unit and stored besides in the standard unit (QTDNEG) by the unit
// rule of RegraUnidade.h. A validity never given is stored empty. Thread: any (the panel runs it on the
// main thread).

#include <optional>
#include <string>

#include "core/data/RegraUnidade.h"
#include "receiving/EntradaComum.h"

class TDMConn;

namespace receiving {

// The product of the item (a row of the scratch table).
struct TProduto {
    std::string TAGSTRING;
    std::string FCodprod, FDescrprod, FUsaLocal, FTipContEst, FUsaLoteDtval, FCodVolPadrao, FDescrVolPadrao, FCodbarra;
    double FLastro = 0;   // registered boxes per layer (0: none registered)
    double FCamadas = 0;  // registered layers per pallet
    int FDecqtd = 0, FDecvlr = 0;
    std::string FControle;  // the item's control (lot or serial)
};

// The unit the quantity is typed in.
struct TUnidade {
    std::string TAGSTRING;
    std::string Codvol, DescrVol;
    double Quantidade = 0;         // standard units per unit
    std::string DivideMultiplica;  // "M" or "D"
};

// The pallet tag of the scanned code: FIdPallet empty or "0" when the code was no pallet tag.
struct TIDPallet {
    std::string FIdPallet;
    double FQtdVoa = 0;
    bool etiqueta() const { return !FIdPallet.empty() && FIdPallet != "0"; }
};

// What the panel shows of the control and lot rows for a control type; nothing for a type it leaves
// as the previous item left it.
struct LinhasControle {
    bool controle = false;  // ListBoxItemControle / EdControle
    bool lote = false;      // ListBoxItemLote / EdLote
};
std::optional<LinhasControle> LinhasDoTipo(const std::string& tipcontest);

// "N" and "S": the control types whose control is chosen among the scratch rows' controls.
bool ControlePorLinha(const std::string& tipcontest);

// The item being composed.
class TProdutoContado {
public:
    std::optional<TProduto> Produto;
    std::optional<TUnidade> Unidade;
    TIDPallet Pallet;
    double FQtdContadaTela = 0;  // as typed, in the unit
    double FQtdContada = 0;      // in the standard unit
    double FLastroTela = 0;
    double FCamadasTela = 0;
    std::string FDtValidade;  // "yyyy-mm-dd"; empty while not given
    int FSequenciaColTel = 0;

    // A new item: validity, lastro and camadas not given.
    void NovoItem();
};

// The first product row of the scratch table for the product code and pallet tag (empty: any), of the
// preferred company (0: any) or CODEMP 0. Fails with "Produto/Etiqueta não localizado!" when none.
Linha ConsultaProdutoColetando(TDMConn& db, const std::string& ACodprod, const std::string& AIdPallet,
                               int ACodEmpPreferencial);
// Loads that row into the item's product and pallet tag; returns the row.
Linha CarregaProdutoBipado(TDMConn& db, TProdutoContado& item, const std::string& ACodprod,
                           const std::string& AIdPallet, int ACodEmpPreferencial);

// The item's control among the scratch rows of the product (a given control counts only for "N" and
// "S"); sets Produto.FControle and returns the row (all members empty when none).
Linha CarregaControle(TDMConn& db, TProduto& produto, const std::string& AControle);

// The greatest lot already counted for the product on the load and note (and the control, when given);
// when there is one it becomes Produto.FControle. Returns the row (empty object when none).
Linha CarregaLotesConferidos(TDMConn& db, TProduto& produto, int AOrdemCarga, int ANunota,
                             const std::string& AControle = {});

// The unit of the product (the given unit code, or the first by the scratch rows' order); fills the
// item's unit and returns the row; its display text is UnidadeTexto.
Linha CarregaUnidade(TDMConn& db, TProdutoContado& item, const std::string& AControle, const std::string& ACodvol);
std::string UnidadeTexto(const TProdutoContado& item, const Separadores& separadores = {});

// A counted item of the load or note already carries this pallet tag.
bool EtiquetaJaConferida(TDMConn& db, const ChaveDocumento& carga, const std::string& AIdPallet);

// The typed quantity (empty or no number: 1) and its value in the standard unit; returns the total's
// text (quantity in the standard unit, a blank and its description), empty without a product or with a
// unit whose factor is refused.
std::string AtualizaQtdTotal(TProdutoContado& item, std::string_view ATextoQtde, const Separadores& separadores = {});
// lastro x camadas, both read with default 0, as a whole number.
std::string CalculaQtdLastroCamada(std::string_view ALastro, std::string_view ACamadas);

// The checks before storing, in order; the first failure raises its text. A question, when one must be
// asked, comes back in pergunta (empty: none).
struct Verificacao {
    std::string pergunta;
};
Verificacao VerificaCampos(const TProdutoContado& item, bool porPallet);

// The next SEQUENCIACOLTEL of the pallet: its highest + 1 (1 for the first).
int GetSequenciaColtel(TDMConn& db, int ACODEMP, int ANUNOTA, int AORDEMCARGA, int ASEQUENCIACOL, int APALLET);

// Stores the item on the pallet of the load or note, in one transaction with the choice of its sequence;
// returns that sequence.
int Gravar(TDMConn& db, const TProdutoContado& item, const ChaveDocumento& carga, int APallet);

// A validity never given, as a counted item stores it ("yyyy-mm-dd") and the finish sends it
// ("dd/mm/yyyy"): the server reads this date as "no date". It is never shown as a date.
inline constexpr const char* kValidadeAusente = "1899-12-30";
inline constexpr const char* kValidadeAusenteTexto = "30/12/1899";

}  // namespace receiving
