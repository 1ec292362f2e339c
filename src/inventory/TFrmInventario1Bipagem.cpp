// The inventory screen's scan, entry and recording: a read of the barcode field is classified and looked
// up on the screen's worker, the entry panel shows what the lookup prepared, its fields follow the
// operator's choices, and CONFIRMAR records the line as pending.
#include "inventory/TFrmInventario1.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>

#include "core/data/Parametros.h"
#include "core/db/TDMConn.h"
#include "core/server/TConnWS.h"
#include "platform/AppError.h"
#include "shell/lookups/Buscas.h"
#include "toolkit/Funcoes.h"
#include "toolkit/KelmUtils.h"
#include "toolkit/Tratador.h"
#include "inventory/PainelCompoeLote.h"
#include "inventory/PaginaProdutos.h"
#include "inventory/TelaInventarioUi.h"

using namespace inventory;
using namespace inventory::ui;

void TFrmInventario1::LigaCompoeLote()
{
    TPainelCompoeLote* p = LayCompoeLote;
    toolkit::LigaGuardado(p->BtCompoeLoteVoltar, &QPushButton::clicked, this, [this] { FechaComposicaoLote(); });
    for (QLineEdit* e : {p->EdDescrProd, p->Painel().EdControle, p->Painel().EdUnidade, p->Painel().EdQtde})
        e->installEventFilter(this);
    toolkit::LigaGuardado(p->EdDescrProd, &QLineEdit::textChanged, this, [this] { EdDescrProdValidate(); });
    toolkit::LigaGuardado(p->Painel().EdControle, &QLineEdit::textChanged, this, [this] { EdControleValidate(); });
    toolkit::LigaGuardado(p->Painel().EdUnidade, &QLineEdit::textChanged, this, [this] { EdUnidadeValidate(); });
    toolkit::LigaGuardado(p->Painel().EdQtde, &QLineEdit::textEdited, this, [this](QString t) {
        DigitaQuantidade(entrada_, s(t), painel_);
        LayCompoeLote->Painel().QtdTotal->setText(q(painel_.qtdTotal));
    });
    connect(p->EdDtVcto, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        entrada_.DTVAL =
            d == LayCompoeLote->EdDtVcto->minimumDate() ? std::string() : s(d.toString(QStringLiteral("yyyy-MM-dd")));
    });
    toolkit::LigaGuardado(p->BtConfirmarLote, &QPushButton::clicked, this, [this] { ConfirmarLote(); });
}

// A tap on a field of the entry panel opens its lookup (product, control, unit) or the keypad (quantity).
void TFrmInventario1::TocouCampoDoPainel(QObject* watched)
{
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || !w->isEnabled() || Worker().running())
        return;
    const TBuscaAmbiente ambiente(*this);
    TPainelCompoeLote* p = LayCompoeLote;
    toolkit::ExecutaTratador(this, [&] {
        if (watched == p->EdDescrProd)
            TFBuscaProd::ShowListaProd(LayBusca, p->EdDescrProd, ambiente);
        else if (watched == p->Painel().EdControle)
            TFBuscaControle::ShowListaControle(LayBusca, p->Painel().EdControle, q(entrada_.CODPROD), ambiente);
        else if (watched == p->Painel().EdUnidade)
            TFBuscaUnid::ShowListaUnid(LayBusca, p->Painel().EdUnidade, q(entrada_.CONTROLE), q(entrada_.CODPROD), ambiente);
        else if (watched == p->Painel().EdQtde)
            AbrirTeclado(teclado, HostTeclado(), p->Painel().EdQtde, ttInteger, QStringLiteral("Qtde."), 0);
    });
}

void TFrmInventario1::ProcessaCodigoBarras(const std::string& texto)
{
    // A scan that arrives while the screen's worker runs is dropped.
    if (Worker().running() || !FCTE)
        return;
    LayProdutosGERAL->EdCodBarras->clear();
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
    Executa(
        [cte = *FCTE, codigo, operador = Contexto().Operador().CodOperador](TTrabalho& t) {
            TDMConn& db = t.DMConn();
            TConnWS* client = &t.Cliente();
            GetInventarioCodBarras(*client, db, cte, operador, codigo);
        },
        [this, etiqueta] { CompoeLote(etiqueta); },
        [this] {
            if (camadas_->currentWidget() != &LayCompoeLote->Painel()) {
                FocaCodBarras();
                return;
            }
            if (LayCompoeLote->Painel().EdQtde->isEnabled()) {
                CustomSetFocus(LayCompoeLote->Painel().EdQtde, false);
                return;
            }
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
    const TQrCodeBipado* qr = FQrCodeBipado ? &*FQrCodeBipado : nullptr;
    try {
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

void TFrmInventario1::EdDescrProdValidate()
{
    if (LayCompoeLote->Atualizando() || !FCTE)
        return;
    const QString tag = LayCompoeLote->EdDescrProd->property("TagString").toString();
    if (tag.isEmpty()) {
        entrada_.CODPROD.clear();
        return;
    }
    painel_.qtde = s(LayCompoeLote->Painel().EdQtde->text());
    EscolheProduto(DMConn(), *FCTE, entrada_, TextoDaLinha(Linha::parse(s(tag)), "CODPROD"), painel_);
    MostraPainel();
}

void TFrmInventario1::EdControleValidate()
{
    if (LayCompoeLote->Atualizando())
        return;
    const QString tag = LayCompoeLote->Painel().EdControle->property("TagString").toString();
    if (tag.isEmpty()) {
        entrada_.CONTROLE.clear();
        return;
    }
    painel_.qtde = s(LayCompoeLote->Painel().EdQtde->text());
    EscolheControle(DMConn(), entrada_, TextoDaLinha(Linha::parse(s(tag)), "CONTROLE"), painel_);
    MostraPainel();
}

void TFrmInventario1::EdUnidadeValidate()
{
    if (LayCompoeLote->Atualizando())
        return;
    const QString tag = LayCompoeLote->Painel().EdUnidade->property("TagString").toString();
    if (tag.isEmpty()) {
        entrada_.CODVOL.clear();
        return;
    }
    painel_.qtde = s(LayCompoeLote->Painel().EdQtde->text());
    EscolheUnidade(DMConn(), entrada_, TextoDaLinha(Linha::parse(s(tag)), "CODVOL"), painel_);
    MostraPainel();
}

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
