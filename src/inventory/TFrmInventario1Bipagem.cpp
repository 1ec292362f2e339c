// The inventory screen's scan, entry and recording: a read of the barcode field is classified and looked
// up on the screen's worker, the entry panel shows what the lookup prepared, the operator's choices there
// change the entry, and CONFIRMAR records the line as pending.
#include "inventory/TFrmInventario1.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>

#include "core/data/Parametros.h"
#include "core/db/TDMConn.h"
#include "core/server/TConnWS.h"
#include "platform/AppError.h"
#include "toolkit/Funcoes.h"
#include "toolkit/KelmUtils.h"
#include "toolkit/Tratador.h"
#include "inventory/PainelCompoeLote.h"
#include "inventory/PaginaProdutos.h"
#include "inventory/TelaInventarioUi.h"

using namespace inventory;
using namespace inventory::ui;

// Turns a scan into a recorded count line. ProcessaCodigoBarras classifies the code and keeps any
// label data in FQrCodeBipado, EnviarCodBarras runs the lookup on the worker, and CompoeLote then
// builds painel_ and opens the entry panel. The signals connected here pass the operator's choices
// into entrada_, which ConfirmarLote records. entrada_ and painel_ live across these steps, so a
// scan has to clear the entry before anything fills it, and a count must be chosen before a scan
// is accepted.
void TFrmInventario1::LigaCompoeLote()
{
    TPainelCompoeLote* p = LayCompoeLote;
    toolkit::LigaGuardado(p, &TPainelCompoeLote::voltar, this, [this] { FechaComposicaoLote(); });
    toolkit::LigaGuardado(p, &TPainelCompoeLote::produtoEscolhido, this,
                          [this](const std::optional<std::string>& codigo) { EdDescrProdValidate(codigo); });
    toolkit::LigaGuardado(p, &TPainelCompoeLote::controleEscolhido, this,
                          [this](const std::optional<std::string>& codigo) { EdControleValidate(codigo); });
    toolkit::LigaGuardado(p, &TPainelCompoeLote::unidadeEscolhida, this,
                          [this](const std::optional<std::string>& codigo) { EdUnidadeValidate(codigo); });
    // Typing updates both the entry and painel_, but only the total is redrawn; a full
    // MostraPainel would refresh the whole panel at each keystroke.
    toolkit::LigaGuardado(p, &TPainelCompoeLote::qtdeDigitada, this, [this](const QString& t) {
        DigitaQuantidade(entrada_, s(t), painel_);
        LayCompoeLote->MostraTotal(painel_);
    });
    toolkit::LigaGuardado(p, &TPainelCompoeLote::validadeAlterada, this,
                          [this](const QString& data) { entrada_.DTVAL = s(data); });
    toolkit::LigaGuardado(p, &TPainelCompoeLote::confirmar, this, [this] { ConfirmarLote(); });
}

// Each kind of code leaves a different pair for CompoeLote: a label gives filled label data with
// etiqueta true, a plain barcode gives no label data with false, and a pallet id gives label data
// holding just FIDPALLET with false. Both pallet-bearing kinds go through VerificaPalletBipado
// first, and a refusal ends in a toast without any lookup.
void TFrmInventario1::ProcessaCodigoBarras(const std::string& texto)
{
    // A scan that arrives while the screen's worker runs is dropped.
    if (Worker().running() || !FCTE)
        return;
    LayProdutosGERAL->EdCodBarras->clear();
    // Cleared before the code is classified, so a scan that is refused or unreadable leaves no
    // values of the previous one in the entry.
    entrada_.LimpaBipagem();
    TDMConn& db = DMConn();
    switch (ClassificaCodigo(texto)) {
    case TipoCodigo::Etiqueta: {
        FQrCodeBipado.emplace();
        try {
            LeQrCode(texto, *FQrCodeBipado);
        } catch (const std::exception& e) {
            MostraMensagemSimples(this, ExceptionText(std::current_exception()));
            return;
        }
        // The tem flags tell whether the label carried the value; without them the entry keeps
        // what LimpaBipagem left.
        if (FQrCodeBipado->temOrdemCarga)
            entrada_.ORDEMCARGA = FQrCodeBipado->FORDEMCARGA;
        if (FQrCodeBipado->temPallet)
            entrada_.PALLET = FQrCodeBipado->FPALLET;
        if (VerificaPalletBipado(db, *FCTE, *FQrCodeBipado))
            EnviarCodBarras(FQrCodeBipado->FCODBARRAS, true);
        else
            Toast(QStringLiteral("Pallet já Bipado"), qSirene);
        return;
    }
    case TipoCodigo::CodigoBarras:
        if (texto.empty())
            return;
        // Drops the label of an earlier scan; otherwise CompoeLote would pass it on together with
        // this barcode.
        FQrCodeBipado.reset();
        EnviarCodBarras(texto, false);
        return;
    case TipoCodigo::IdPallet:
        if (texto.empty())
            return;
        FQrCodeBipado.emplace();
        FQrCodeBipado->FIDPALLET = texto;
        if (VerificaPalletBipado(db, *FCTE, *FQrCodeBipado))
            EnviarCodBarras(texto, false);
        else
            Toast(QStringLiteral("Pallet já Bipado"), qSirene);
        return;
    }
}

void TFrmInventario1::EnviarCodBarras(const std::string& codigo, bool etiqueta)
{
    // The count, code and operator are captured by value, so the work on the worker reads no
    // member of the screen. It hands nothing back through a captured variable: CompoeLote gets its
    // data through the screen's own connection afterwards.
    Executa(
        [cte = *FCTE, codigo, operador = Contexto().Operador().CodOperador](TTrabalho& t) {
            TDMConn& db = t.DMConn();
            TConnWS* client = &t.Cliente();
            GetInventarioCodBarras(*client, db, cte, operador, codigo);
        },
        [this, etiqueta] { CompoeLote(etiqueta); },
        [this] {
            // The entry panel is not the current layer when, for example, CompoeLote refused the
            // scan from the products page; focus then returns to the barcode field, ready for the
            // next read.
            if (camadas_->currentWidget() != &LayCompoeLote->Painel()) {
                FocaCodBarras();
                return;
            }
            if (LayCompoeLote->Painel().EdQtde->isEnabled()) {
                CustomSetFocus(LayCompoeLote->Painel().EdQtde, false);
                return;
            }
            // With the quantity disabled, the address field is the next candidate, but only if the
            // parameter is on. An AppError while reading it counts as off.
            bool enderecamento = false;
            try {
                enderecamento = LerParametro(DMConn(), "UTILIZAENDERECAMENTO").ResultLogico;
            } catch (const AppError&) {
            }
            if (enderecamento)
                CustomSetFocus(LayCompoeLote->Painel().EdEnderecamento, false);
        });
}

void TFrmInventario1::CompoeLote(bool etiqueta)
{
    if (!FCTE)
        return;
    // Points into the member rather than copying it; null tells the service that the scan had no
    // label.
    const TQrCodeBipado* qr = FQrCodeBipado ? &*FQrCodeBipado : nullptr;
    try {
        // A refusal is thrown before the assignment takes place, so painel_ keeps its former
        // content and the layer does not change. The exception also chooses the sound of the
        // toast.
        painel_ = inventory::CompoeLote(DMConn(), *FCTE, Contexto().Operador().CodOperador, entrada_, qr, etiqueta);
    } catch (const RecusaToast& r) {
        Toast(q(r.texto), r.som == RecusaToast::Sirene ? qSirene : qUnsuccess);
        return;
    }
    MostraPainel();
    MostraLayout(&LayCompoeLote->Painel());
}

void TFrmInventario1::MostraPainel()
{
    bool enderecamento = false;
    try {
        enderecamento = LerParametro(DMConn(), "UTILIZAENDERECAMENTO").ResultLista ==
                        "UTILIZA AGRUPADO POR CLIENTE x PRODUTO";
    } catch (const AppError&) {
    }
    // A count is a decimal number in its unit, so a weighed product is counted as "12,5": with the
    // product's decimals, or three when the lookup names none.
    LayCompoeLote->Mostra(painel_, enderecamento, entrada_.DECQTD > 0 ? entrada_.DECQTD : 3);
}

// Leaving the field without a row clears just the product code and redraws nothing. A chosen
// product is resolved against the count, which may change both the entry and the panel, hence the
// redraw.
void TFrmInventario1::EdDescrProdValidate(const std::optional<std::string>& codProd)
{
    if (!FCTE)
        return;
    if (!codProd) {
        entrada_.CODPROD.clear();
        return;
    }
    // The quantity on screen is copied into painel_ first, because the redraw below takes its
    // values from there.
    painel_.qtde = LayCompoeLote->Qtde();
    EscolheProduto(DMConn(), *FCTE, entrada_, *codProd, painel_);
    MostraPainel();
}

// Works like the product choice but needs no count, since EscolheControle works from the entry
// alone.
void TFrmInventario1::EdControleValidate(const std::optional<std::string>& controle)
{
    if (!controle) {
        entrada_.CONTROLE.clear();
        return;
    }
    painel_.qtde = LayCompoeLote->Qtde();
    EscolheControle(DMConn(), entrada_, *controle, painel_);
    MostraPainel();
}

void TFrmInventario1::EdUnidadeValidate(const std::optional<std::string>& codVol)
{
    if (!codVol) {
        entrada_.CODVOL.clear();
        return;
    }
    painel_.qtde = LayCompoeLote->Qtde();
    EscolheUnidade(DMConn(), entrada_, *codVol, painel_);
    MostraPainel();
}

// Records on the screen's connection, not on the worker. If recording throws, the operator gets
// the error text and the panel stays open with the entry intact for another attempt; on success
// the products list is rebuilt with an empty search.
void TFrmInventario1::ConfirmarLote()
{
    if (Worker().running() || !FCTE)
        return;
    try {
        GravaBipagem(DMConn(), *FCTE, Contexto().Operador().CodOperador, entrada_);
    } catch (const std::exception& e) {
        Toast(ExceptionText(std::current_exception()), qUnsuccess);
        return;
    }
    FecharTeclado(teclado);
    CriaListaCteIteSint({});
}
