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
#include "toolkit/CampoData.h"
#include "inventory/TelaInventarioUi.h"

namespace inventario {

using namespace ui;

TPaginaCompoeLote::TPaginaCompoeLote(TTelaOperacao& tela) : tela_(tela)
{
    setObjectName(QStringLiteral("LayCompoeLote"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(6, 6, 6, 6);
    BtCompoeLoteVoltar = botao(nullptr, "BtCompoeLoteVoltar", QStringLiteral("‹"));
    auto* textos = new QWidget;
    auto* tv = new QVBoxLayout(textos);
    tv->setContentsMargins(0, 0, 0, 0);
    auto* titulo = rotuloComTexto(textos, "LbInformacoes", QStringLiteral("INFORMAÇÕES"), 16, true);
    LbIdPalletCodBarra = rotuloComTexto(textos, "LbIdPalletCodBarra", {}, 14);
    for (QLabel* l : {titulo, LbIdPalletCodBarra}) {
        l->setAlignment(Qt::AlignCenter);
        tv->addWidget(l);
    }
    v->addWidget(cabecalho(this, "RecCabecalhoCompoeLote", BtCompoeLoteVoltar, textos, nullptr));

    auto* area = named(new QScrollArea(this), "ListBoxCompoeLote");
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* painel = named(new QWidget, "PainelCompoeLote");
    painel->setAttribute(Qt::WA_StyledBackground);
    auto* pv = new QVBoxLayout(painel);
    pv->setContentsMargins(10, 10, 10, 10);
    pv->setSpacing(6);
    auto linha = [&](const char* name) {
        auto* w = named(new QWidget(painel), name);
        auto* l = new QVBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(2);
        pv->addWidget(w);
        return l;
    };
    auto edit = [&](QWidget* parent, const char* name, const QString& prompt) {
        auto* e = named(new QLineEdit(parent), name);
        e->setPlaceholderText(prompt);
        return e;
    };
    {
        auto* l = linha("ListBoxItemProduto1");
        l->addWidget(new QLabel(QStringLiteral("Produto"), painel));
        EdDescrProd = edit(painel, "EdDescrProd", QStringLiteral("Descrição do produto"));
        EdDescrProd->setReadOnly(true);
        l->addWidget(EdDescrProd);
    }
    {
        auto* l = linha("ListBoxItemControle");
        ListBoxItemControle = l->parentWidget();
        l->addWidget(new QLabel(QStringLiteral("Controle"), painel));
        EdControle = edit(painel, "EdControle", QStringLiteral("Controle"));
        EdControle->setReadOnly(true);
        l->addWidget(EdControle);
    }
    {
        auto* l = linha("ListBoxItemLote");
        ListBoxItemLote = l->parentWidget();
        l->addWidget(new QLabel(QStringLiteral("Lote"), painel));
        auto* row = new QHBoxLayout;
        EdLote = edit(painel, "EdLote", QStringLiteral("Informe o lote"));
        EdLote->setReadOnly(true);
        row->addWidget(EdLote, 1);
        BtBuscaLoteSerie = botao(painel, "BtBuscaLoteSerie", QStringLiteral("LOTE"));
        BtBuscaLoteSerie->setProperty("acao", true);
        BtBuscaLoteSerie->setFixedHeight(telaui::kAlvoDeToque);
        row->addWidget(BtBuscaLoteSerie);
        l->addLayout(row);
    }
    {
        auto* l = linha("ListBoxItemQtde");
        auto* grid = new QGridLayout;
        grid->addWidget(new QLabel(QStringLiteral("Qtde."), painel), 0, 0);
        grid->addWidget(new QLabel(QStringLiteral("Unidade"), painel), 0, 1);
        EdQtde = edit(painel, "EdQtde", QString());
        tela.CampoDeQuantidade(EdQtde);
        EdUnidade = edit(painel, "EdUnidade", QString());
        EdUnidade->setReadOnly(true);
        grid->addWidget(EdQtde, 1, 0);
        grid->addWidget(EdUnidade, 1, 1);
        grid->setColumnStretch(0, 1);
        grid->setColumnStretch(1, 2);
        l->addLayout(grid);
    }
    {
        auto* l = linha("ListBoxItem5");
        auto* row = new QHBoxLayout;
        LayCompoeLoteValidade = named(new QWidget(painel), "LayCompoeLoteValidade");
        auto* vl = new QVBoxLayout(LayCompoeLoteValidade);
        vl->setContentsMargins(0, 0, 0, 0);
        vl->addWidget(new QLabel(QStringLiteral("Validade"), LayCompoeLoteValidade));
        EdDtVcto = named(new toolkit::TCampoData(LayCompoeLoteValidade), "EdDtVcto");
        tela.TecladoAoTocar(EdDtVcto, ttData, QStringLiteral("Validade"));
        EdDtVcto->setMinimumDate(QDate(2000, 1, 1));
        EdDtVcto->setSpecialValueText(QStringLiteral(" "));
        EdDtVcto->setButtonSymbols(QAbstractSpinBox::NoButtons);
        vl->addWidget(EdDtVcto);
        row->addWidget(LayCompoeLoteValidade, 1);
        QtdTotal = named(new QLabel(painel), "QtdTotal");
        QtdTotal->setAlignment(Qt::AlignRight | Qt::AlignBottom);
        row->addWidget(QtdTotal, 1);
        l->addLayout(row);
    }
    {
        auto* l = linha("ListBoxItemEnderecamento");
        ListBoxItemEnderecamento = l->parentWidget();
        EdEnderecamento = edit(painel, "EdEnderecamento", QStringLiteral("INFORME O ENDEREÇO DA MERCADORIA"));
        // Addresses hold letters ("A01-R05-N01").
        tela.TecladoAoTocar(EdEnderecamento, ttTexto, QStringLiteral("Endereço de armazenagem"));
        EdEnderecamento->setInputMethodHints(Qt::ImhDigitsOnly);
        l->addWidget(EdEnderecamento);
    }
    {
        auto* l = linha("ListBoxItemIDPALLET");
        ListBoxItemIDPALLET = l->parentWidget();
        LbIdPallet = named(new QLabel(painel), "LbIdPallet");
        l->addWidget(LbIdPallet);
        // The load and the pallet of the label, each under its caption.
        auto* grid = new QGridLayout;
        EdOrdemCarga = edit(painel, "EdOrdemCarga", QStringLiteral("Carga"));
        EdPallet = edit(painel, "EdPallet", QStringLiteral("Pallet"));
        int coluna = 0;
        for (auto [campo, nome, legenda] : {std::tuple{EdOrdemCarga, "LbOrdemCarga", "Carga"},
                                            std::tuple{EdPallet, "LbPallet", "Pallet"}}) {
            auto* rotulo = named(new QLabel(QString::fromUtf8(legenda), painel), nome);
            rotulo->setBuddy(campo);
            campo->setEnabled(false);
            grid->addWidget(rotulo, 0, coluna);
            grid->addWidget(campo, 1, coluna);
            grid->setColumnStretch(coluna++, 1);
        }
        l->addLayout(grid);
    }
    {
        auto* l = linha("ListBoxItem2");
        BtConfirmarLote = botao(painel, "BtConfirmarLote", QStringLiteral("CONFIRMAR"));
        BtConfirmarLote->setFixedHeight(52);
        l->addWidget(BtConfirmarLote);
    }
    pv->addStretch(1);
    area->setWidget(painel);
    v->addWidget(area, 1);
}

void TPaginaCompoeLote::Mostra(const TPainel& p, bool enderecamento, int casasDecimais)
{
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
    EdEnderecamento->clear();
    const QDate d = QDate::fromString(q(p.validade), QStringLiteral("dd/MM/yyyy"));
    EdDtVcto->setDate(d.isValid() ? d : EdDtVcto->minimumDate());
    atualizando_ = false;

    ListBoxItemControle->setVisible(p.linhaControle);
    ListBoxItemLote->setVisible(p.linhaLote);
    LayCompoeLoteValidade->setVisible(p.linhaValidade);
    ListBoxItemIDPALLET->setVisible(p.linhaIdPallet);
    ListBoxItemEnderecamento->setVisible(enderecamento);
    EdEnderecamento->setEnabled(enderecamento);
    const bool livre = !p.travado;
    for (QWidget* w : std::initializer_list<QWidget*>{EdDescrProd, EdControle, EdLote, BtBuscaLoteSerie, EdDtVcto})
        w->setEnabled(livre);
    EdQtde->setEnabled(livre && p.qtdeHabilitada);
    EdUnidade->setEnabled(livre && p.qtdeHabilitada);
    tela_.CampoDeQuantidade(EdQtde, casasDecimais);
}

}  // namespace inventario
