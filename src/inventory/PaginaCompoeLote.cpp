/*
 * Adapts the shared lot panel TPainelLote to the inventory screen and fills it from a TPainel. The
 * constructor picks the panel's rows, gives the inherited widgets this screen's names, and adds a
 * row for the load and pallet. Mostra then writes a whole state at once: texts first, then which
 * rows are visible, then which fields accept input.
 */
#include "inventory/PaginaCompoeLote.h"

#include <QDateEdit>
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
#include "toolkit/CampoData.h"
#include "inventory/TelaInventarioUi.h"

namespace inventario {

using namespace ui;

// Called while the base class is being constructed, so it must not depend on any member of the
// page.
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

TPaginaCompoeLote::TPaginaCompoeLote(TTelaOperacao& tela)
    : TPainelLote(nullptr, OpcoesCompoeLote()), tela_(tela)
{
    // These are second pointers to widgets the base has already built, not new ones. Each must be
    // set before the code below or Mostra uses it.
    BtCompoeLoteVoltar = BtVoltar;
    LbIdPalletCodBarra = Titulo;
    EdDescrProd = EdProduto;
    ListBoxItemControle = LinhaControle;
    ListBoxItemLote = LinhaLote;
    tela.CampoDeQuantidade(EdQtde);
    LayCompoeLoteValidade = LinhaValidade;
    EdDtVcto = EdDtVctoData;
    tela.TecladoAoTocar(EdDtVcto, ttData, QStringLiteral("Validade"));
    // The minimum date stands for "no date": at its minimum the field shows the special text
    // instead of a date. That text is a space because Qt ignores an empty one. As a result,
    // 01/01/2000 itself also appears blank.
    EdDtVcto->setMinimumDate(QDate(2000, 1, 1));
    EdDtVcto->setSpecialValueText(QStringLiteral(" "));
    EdDtVcto->setButtonSymbols(QAbstractSpinBox::NoButtons);
    ListBoxItemEnderecamento = LinhaEndereco;
    EdEnderecamento->setPlaceholderText(QStringLiteral("INFORME O ENDEREÇO DA MERCADORIA"));
    // Addresses hold letters ("A01-R05-N01").
    tela.TecladoAoTocar(EdEnderecamento, ttTexto, QStringLiteral("Endereço de armazenagem"));
    EdEnderecamento->setInputMethodHints(Qt::ImhDigitsOnly);

    // The load and the pallet of the label, each under its caption.
    LbIdPallet = named(new QLabel, "LbIdPallet");
    EdOrdemCarga = named(new QLineEdit, "EdOrdemCarga");
    EdPallet = named(new QLineEdit, "EdPallet");
    auto* carga = telaui::linhaPainel(nullptr, "ListBoxItemOrdemCarga", QStringLiteral("Carga"), {EdOrdemCarga});
    auto* pallet = telaui::linhaPainel(nullptr, "ListBoxItemPallet", QStringLiteral("Pallet"), {EdPallet});
    for (auto [linha, campo, nome] : {std::tuple{carga, EdOrdemCarga, "LbOrdemCarga"}, std::tuple{pallet, EdPallet, "LbPallet"}}) {
        // The caption is the first QLabel inside the row, so linhaPainel must go on creating one;
        // a missing label would give a null pointer here.
        auto* legenda = named(linha->findChild<QLabel*>(), nome);
        legenda->setBuddy(campo);
    }
    // Load and pallet are for display only, filled by Mostra.
    for (QLineEdit* e : {EdOrdemCarga, EdPallet})
        e->setEnabled(false);
    EdOrdemCarga->setPlaceholderText(QStringLiteral("Carga"));
    EdPallet->setPlaceholderText(QStringLiteral("Pallet"));
    for (QWidget* w : {carga, pallet})
        w->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    ListBoxItemIDPALLET = AdicionaLinha("ListBoxItemIDPALLET", QString(), {LbIdPallet});
    // The cast is unchecked and holds only while AdicionaLinha gives the row a QVBoxLayout. Load
    // and pallet go side by side under the pallet id, in the same row, so hiding
    // ListBoxItemIDPALLET hides all three.
    auto* coluna = static_cast<QVBoxLayout*>(ListBoxItemIDPALLET->layout());
    auto* lado = new QHBoxLayout;
    lado->addWidget(carga);
    lado->addWidget(pallet);
    coluna->addLayout(lado);
    BtConfirmarLote = BtConfirmar;
}

// In the fields with a TagString, the property carries the tag value and the text carries what the
// operator reads; both are replaced together so they cannot disagree.
void TPaginaCompoeLote::Mostra(const TPainel& p, bool enderecamento, int casasDecimais)
{
    // Silences the date field until the function returns, so setDate raises no change signal. The
    // flag atualizando_ covers only the writing of the fields; a return added before it is cleared
    // would leave it set.
    const QSignalBlocker b1(EdDtVcto);
    atualizando_ = true;
    EdDescrProd->setProperty("TagString", q(p.produtoTag));
    EdDescrProd->setText(q(p.produtoTexto));
    EdControle->setProperty("TagString", q(p.controleTag));
    EdControle->setText(q(p.controleTexto));
    EdLote->setProperty("TagString", q(p.loteTag));
    EdLote->setText(q(p.loteTexto));
    EdUnidade->setProperty("TagString", q(p.unidadeTag));
    EdUnidade->setText(q(p.unidadeTexto));
    EdUnidade->setCursorPosition(0);  // a unit longer than the field shows its start
    EdQtde->setText(q(p.qtde));
    QtdTotal->setText(q(p.qtdTotal));
    LbIdPalletCodBarra->setText(q(p.idPalletCodBarra));
    LbIdPallet->setText(q(p.idPallet));
    LbIdPallet->setVisible(!p.idPallet.empty());
    EdOrdemCarga->setText(q(p.ordemCarga));
    EdPallet->setText(q(p.pallet));
    // The address does not come from the panel state: each call empties it, including one already
    // typed.
    EdEnderecamento->clear();
    // A missing or impossible date, such as "31/02/2024", falls back to the minimum and shows as
    // blank.
    const QDate d = QDate::fromString(q(p.validade), QStringLiteral("dd/MM/yyyy"));
    EdDtVcto->setDate(d.isValid() ? d : EdDtVcto->minimumDate());
    atualizando_ = false;

    ListBoxItemControle->setVisible(p.linhaControle);
    ListBoxItemLote->setVisible(p.linhaLote);
    LayCompoeLoteValidade->setVisible(p.linhaValidade);
    ListBoxItemIDPALLET->setVisible(p.linhaIdPallet);
    ListBoxItemEnderecamento->setVisible(enderecamento);
    EdEnderecamento->setEnabled(enderecamento);
    // A locked panel disables the product, control, lot, lot search and date; quantity and unit
    // also need qtdeHabilitada. The address follows enderecamento alone and stays editable on a
    // locked panel.
    const bool livre = !p.travado;
    for (QWidget* w : std::initializer_list<QWidget*>{EdDescrProd, EdControle, EdLote, BtBuscaLoteSerie, EdDtVcto})
        w->setEnabled(livre);
    EdQtde->setEnabled(livre && p.qtdeHabilitada);
    EdUnidade->setEnabled(livre && p.qtdeHabilitada);
    tela_.CampoDeQuantidade(EdQtde, casasDecimais);
}

}  // namespace inventario
