/*
 * Adapts the shell's lot panel to the inventory screen and turns what happens in its fields into
 * signals. Mostra copies a prepared TPainel into the widgets with the field handlers silenced, so
 * that a signal stands for an act of the operator. A tap goes through eventFilter to TocouCampo,
 * which opens a lookup or the keypad. The lookup leaves its row as JSON text in the field's
 * TagString, and the text change that follows makes Escolha read the code out of it. The entry
 * belongs to the screen: here it is a const reference, read at the moment of each tap.
 */
#include "inventory/PainelCompoeLote.h"

#include <QDateEdit>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <tuple>

#include "shell/TelaOperacao.h"
#include "shell/TelaUi.h"
#include "shell/lookups/Buscas.h"
#include "toolkit/CampoData.h"
#include "toolkit/Funcoes.h"
#include "toolkit/Tratador.h"
#include "inventory/TelaInventarioUi.h"

namespace inventory {

using namespace ui;

// The rows are flags joined in one mask. The constructor and Mostra use the fields of these rows
// directly, so a flag taken out here has to be followed there.
TPainelLote::Opcoes OpcoesCompoeLote()
{
    TPainelLote::Opcoes o;
    o.linhas = painellote::Produto | painellote::Controle | painellote::Lote | painellote::BuscaLote |
               painellote::Quantidade | painellote::Validade | painellote::Total | painellote::Endereco;
    o.nomeVoltar = "BtCompoeLoteVoltar";
    o.nomeTitulo = "LbIdPalletCodBarra";
    o.nomeLinhaProduto = "ListBoxItemProduto1";
    o.nomeProduto = "EdDescrProd";
    o.textoBuscaLote = QStringLiteral("LOTE");
    o.validadeComCalendario = true;
    return o;
}

TPainelCompoeLote::TPainelCompoeLote(TTelaOperacao& tela, const TBipagem& entrada, QWidget* layBusca)
    : TVariantePainelLote(nullptr, OpcoesCompoeLote()), tela_(tela), entrada_(entrada), LayBusca(layBusca)
{
    // These pointers are second names for widgets the shell panel made, so a change through
    // EdDescrProd is a change to painel_->EdProduto.
    BtCompoeLoteVoltar = painel_->BtVoltar;
    LbIdPalletCodBarra = painel_->Titulo;
    EdDescrProd = painel_->EdProduto;
    ListBoxItemControle = painel_->LinhaControle;
    ListBoxItemLote = painel_->LinhaLote;
    tela.CampoDeQuantidade(painel_->EdQtde);
    LayCompoeLoteValidade = painel_->LinhaValidade;
    EdDtVcto = painel_->EdDtVctoData;
    tela.TecladoAoTocar(EdDtVcto, ttData, QStringLiteral("Validade"));
    // The minimum date stands for "no validity": a date edit at its minimum shows the special
    // text, here a blank. The text is one space because Qt takes an empty one as no special text
    // at all. As a result 01/01/2000 can't be entered as a real validity.
    EdDtVcto->setMinimumDate(QDate(2000, 1, 1));
    EdDtVcto->setSpecialValueText(QStringLiteral(" "));
    EdDtVcto->setButtonSymbols(QAbstractSpinBox::NoButtons);
    ListBoxItemEnderecamento = painel_->LinhaEndereco;
    painel_->EdEnderecamento->setPlaceholderText(QStringLiteral("INFORME O ENDEREÇO DA MERCADORIA"));
    // Addresses hold letters ("A01-R05-N01").
    tela.TecladoAoTocar(painel_->EdEnderecamento, ttTexto, QStringLiteral("Endereço de armazenagem"));
    painel_->EdEnderecamento->setInputMethodHints(Qt::ImhDigitsOnly);

    // The load and the pallet of the label, each under its caption.
    LbIdPallet = named(new QLabel, "LbIdPallet");
    EdOrdemCarga = named(new QLineEdit, "EdOrdemCarga");
    EdPallet = named(new QLineEdit, "EdPallet");
    auto* carga = telaui::linhaPainel(nullptr, "ListBoxItemOrdemCarga", QStringLiteral("Carga"), {EdOrdemCarga});
    auto* pallet = telaui::linhaPainel(nullptr, "ListBoxItemPallet", QStringLiteral("Pallet"), {EdPallet});
    // The caption is found by its type, so this counts on linhaPainel placing a QLabel inside the
    // row.
    for (auto [linha, campo, nome] :
         {std::tuple{carga, EdOrdemCarga, "LbOrdemCarga"}, std::tuple{pallet, EdPallet, "LbPallet"}}) {
        auto* legenda = named(linha->findChild<QLabel*>(), nome);
        legenda->setBuddy(campo);
    }
    // Load and pallet come from the label that was read; they are shown, not edited.
    for (QLineEdit* e : {EdOrdemCarga, EdPallet})
        e->setEnabled(false);
    EdOrdemCarga->setPlaceholderText(QStringLiteral("Carga"));
    EdPallet->setPlaceholderText(QStringLiteral("Pallet"));
    for (QWidget* w : {carga, pallet})
        w->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The cast below is unchecked: it holds while AdicionaLinha gives its rows a QVBoxLayout.
    ListBoxItemIDPALLET = painel_->AdicionaLinha("ListBoxItemIDPALLET", QString(), {LbIdPallet});
    auto* coluna = static_cast<QVBoxLayout*>(ListBoxItemIDPALLET->layout());
    auto* lado = new QHBoxLayout;
    lado->addWidget(carga);
    lado->addWidget(pallet);
    coluna->addLayout(lado);
    BtConfirmarLote = painel_->BtConfirmar;

    // What the operator does on the panel.
    toolkit::LigaGuardado(BtCompoeLoteVoltar, &QPushButton::clicked, this, [this] { emit voltar(); });
    // Line edits have no clicked signal, so taps on these four are caught by the event filter.
    for (QLineEdit* e : {EdDescrProd, painel_->EdControle, painel_->EdUnidade, painel_->EdQtde})
        e->installEventFilter(this);
    // textChanged also fires for setText, which is how a lookup's choice is noticed. For the same
    // reason the flag is needed: without it, each Mostra would be reported as a choice. The tag
    // has to be in place before the text changes, since Escolha reads it in this handler.
    toolkit::LigaGuardado(EdDescrProd, &QLineEdit::textChanged, this, &tela_, [this] {
        if (!atualizando_)
            emit produtoEscolhido(Escolha(EdDescrProd, "CODPROD"));
    });
    toolkit::LigaGuardado(painel_->EdControle, &QLineEdit::textChanged, this, &tela_, [this] {
        if (!atualizando_)
            emit controleEscolhido(Escolha(painel_->EdControle, "CONTROLE"));
    });
    toolkit::LigaGuardado(painel_->EdUnidade, &QLineEdit::textChanged, this, &tela_, [this] {
        if (!atualizando_)
            emit unidadeEscolhida(Escolha(painel_->EdUnidade, "CODVOL"));
    });
    // textEdited leaves out setText, so this signal needs no atualizando_ test.
    toolkit::LigaGuardado(painel_->EdQtde, &QLineEdit::textEdited, this,
                          [this](const QString& texto) { emit qtdeDigitada(texto); });
    // The minimum date goes out as an empty text; 31 March 2025 goes out as "2025-03-31".
    toolkit::LigaGuardado(EdDtVcto, &QDateEdit::dateChanged, this, &tela_, [this](const QDate& d) {
        emit validadeAlterada(d == EdDtVcto->minimumDate() ? QString() : d.toString(QStringLiteral("yyyy-MM-dd")));
    });
    toolkit::LigaGuardado(BtConfirmarLote, &QPushButton::clicked, this, [this] { emit confirmar(); });
}

std::optional<std::string> TPainelCompoeLote::Escolha(const QLineEdit* campo, const char* coluna) const
{
    // An empty tag means the field holds no row. It is tested before parsing because an empty text
    // is not valid JSON.
    const QString tag = campo->property("TagString").toString();
    if (tag.isEmpty())
        return std::nullopt;
    return TextoDaLinha(Linha::parse(s(tag)), coluna);
}

bool TPainelCompoeLote::eventFilter(QObject* watched, QEvent* event)
{
    // The release is only observed: it still goes on to the base class, so the field's own
    // handling is kept.
    if (event->type() == QEvent::MouseButtonRelease)
        TocouCampo(watched);
    return TVariantePainelLote::eventFilter(watched, event);
}

void TPainelCompoeLote::TocouCampo(QObject* watched)
{
    // The enabled test is repeated here because a filter may see events of a disabled field, and a
    // locked entry must not open a lookup. Taps are also ignored while the worker runs.
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || !w->isEnabled() || tela_.Worker().running())
        return;
    const TBuscaAmbiente ambiente(tela_);
    // This call comes from an event filter and not from a LigaGuardado connection, so it is
    // wrapped here. The control lookup is narrowed by the entry's product, the unit lookup by
    // product and control.
    toolkit::ExecutaTratador(&tela_, [&] {
        if (watched == EdDescrProd)
            TFBuscaProd::ShowListaProd(LayBusca, EdDescrProd, ambiente);
        else if (watched == painel_->EdControle)
            TFBuscaControle::ShowListaControle(LayBusca, painel_->EdControle, q(entrada_.CODPROD), ambiente);
        else if (watched == painel_->EdUnidade)
            TFBuscaUnid::ShowListaUnid(LayBusca, painel_->EdUnidade, q(entrada_.CODPROD), q(entrada_.CONTROLE),
                                       ambiente);
        else if (watched == painel_->EdQtde)
            AbrirTeclado(tela_.teclado, tela_.HostTeclado(), painel_->EdQtde, ttInteger, QStringLiteral("Qtde."), 0);
    });
}

void TPainelCompoeLote::Mostra(const TPainel& p, bool enderecamento, int casasDecimais)
{
    // The date handler doesn't test atualizando_, so its signals are blocked instead; the three
    // lookup fields rely on the flag set next.
    const QSignalBlocker b1(EdDtVcto);
    atualizando_ = true;
    EdDescrProd->setProperty("TagString", q(p.produtoTag));
    EdDescrProd->setText(q(p.produtoTexto));
    painel_->EdControle->setProperty("TagString", q(p.controleTag));
    painel_->EdControle->setText(q(p.controleTexto));
    painel_->EdLote->setProperty("TagString", q(p.loteTag));
    painel_->EdLote->setText(q(p.loteTexto));
    painel_->EdUnidade->setProperty("TagString", q(p.unidadeTag));
    painel_->EdUnidade->setText(q(p.unidadeTexto));
    painel_->EdUnidade->setCursorPosition(0);  // a unit longer than the field shows its start
    painel_->EdQtde->setText(q(p.qtde));
    painel_->QtdTotal->setText(q(p.qtdTotal));
    LbIdPalletCodBarra->setText(q(p.idPalletCodBarra));
    LbIdPallet->setText(q(p.idPallet));
    LbIdPallet->setVisible(!p.idPallet.empty());
    EdOrdemCarga->setText(q(p.ordemCarga));
    EdPallet->setText(q(p.pallet));
    painel_->EdEnderecamento->clear();
    // "31/12/2025" becomes that date. An empty or unreadable text gives an invalid QDate and falls
    // back to the minimum, which shows as blank.
    const QDate d = QDate::fromString(q(p.validade), QStringLiteral("dd/MM/yyyy"));
    EdDtVcto->setDate(d.isValid() ? d : EdDtVcto->minimumDate());
    atualizando_ = false;

    ListBoxItemControle->setVisible(p.linhaControle);
    ListBoxItemLote->setVisible(p.linhaLote);
    LayCompoeLoteValidade->setVisible(p.linhaValidade);
    ListBoxItemIDPALLET->setVisible(p.linhaIdPallet);
    ListBoxItemEnderecamento->setVisible(enderecamento);
    painel_->EdEnderecamento->setEnabled(enderecamento);
    // A locked entry disables product, control, lot and validity. Quantity and unit need both
    // conditions: unlocked and qtdeHabilitada. The address depends on its own parameter alone, so
    // it stays editable in a locked entry.
    const bool livre = !p.travado;
    for (QWidget* w : std::initializer_list<QWidget*>{EdDescrProd, painel_->EdControle, painel_->EdLote,
                                                      painel_->BtBuscaLoteSerie, EdDtVcto})
        w->setEnabled(livre);
    painel_->EdQtde->setEnabled(livre && p.qtdeHabilitada);
    painel_->EdUnidade->setEnabled(livre && p.qtdeHabilitada);
    // Set again on each showing, as another product may count with other decimals.
    tela_.CampoDeQuantidade(painel_->EdQtde, casasDecimais);
}

// Passes on the total alone, so the quantity being typed is not rewritten under the cursor.
void TPainelCompoeLote::MostraTotal(const TPainel& p) { painel_->MostraTotal(q(p.qtdTotal)); }

std::string TPainelCompoeLote::Qtde() const { return s(painel_->EdQtde->text()); }

}  // namespace inventory
