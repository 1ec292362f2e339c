#include "putaway/PaginaProdutos.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "putaway/ArmazenagemUi.h"
#include "shell/TelaUi.h"

namespace armazenagem {

using namespace armazenagemui;
using telaui::named;

TPaginaProdutos::TPaginaProdutos(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tbProdutos"));
    grid_ = new QGridLayout(this);
    grid_->setContentsMargins(0, 0, 0, 0);
    auto* main = named(new QWidget(this), "LayProdutos");
    grid_->addWidget(main, 0, 0);
    auto* v = new QVBoxLayout(main);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(6);

    BtVoltarTarefas = botao(main, QStringLiteral("‹"), "BtVoltarTarefas");
    BtCargaParcial = botao(main, QStringLiteral("↻"), "BtCargaParcial");
    v->addWidget(cabecalho(main, QStringLiteral("ENDEREÇAMENTO"), BtVoltarTarefas, BtCargaParcial));

    auto* bar = new QWidget(main);
    auto* b = new QHBoxLayout(bar);
    b->setContentsMargins(8, 4, 8, 4);
    BtTecladoCodBarras = botao(bar, QStringLiteral("⌨"), "BtTecladoCodBarras");
    EdCodBarras = campo(bar, QStringLiteral(" Código de barras"), "EdCodBarras", false);
    BtEnviarCodBarras = botao(bar, QStringLiteral("➜"), "BtEnviarCodBarras");
    b->addWidget(BtTecladoCodBarras);
    b->addWidget(EdCodBarras, 1);
    b->addWidget(BtEnviarCodBarras);
    v->addWidget(bar);

    Rectarefas = painel(main, "Rectarefas");
    Rectarefas->setStyleSheet(QStringLiteral("#Rectarefas { background: #14483B; border-radius: 8px; }"));
    auto* t = new QVBoxLayout(Rectarefas);
    t->setContentsMargins(10, 6, 10, 8);
    auto* tituloTarefas = rotulo(Rectarefas, QStringLiteral("TAREFAS PENDENTES"), 14, true, 0xFFFFD966);
    tituloTarefas->setAlignment(Qt::AlignCenter);
    t->addWidget(tituloTarefas);
    auto* linha = new QHBoxLayout;
    LbIdeProduto = rotulo(Rectarefas, QStringLiteral("IDE PRODUTO"), 18, true, 0xFFFFFFFF, "LbIdeProduto");
    LbQtdPallet = rotulo(Rectarefas, QStringLiteral("0"), 21, true, 0xFFFFFFFF, "LbQtdPallet");
    LbQtdPallet->setWordWrap(false);
    linha->addWidget(LbIdeProduto, 1);
    linha->addWidget(LbQtdPallet);
    t->addLayout(linha);
    LbLocalizacaoProdutoPallet =
        rotulo(Rectarefas, QStringLiteral("LOCALIZAÇAO ATUAL DO PALETE"), 16, false, 0xFFFFFFFF, "LbLocalizacaoProdutoPallet");
    t->addWidget(LbLocalizacaoProdutoPallet);
    auto* tarefasMargem = new QHBoxLayout;
    tarefasMargem->setContentsMargins(8, 0, 8, 0);
    tarefasMargem->addWidget(Rectarefas);
    v->addLayout(tarefasMargem);
    Rectarefas->hide();

    v->addWidget(faixa(main, QStringLiteral("TAREFAS EXECUTADAS")));
    LvProdutDia = named(new QListWidget(main), "LvProdutDia");
    LvProdutDia->setSelectionMode(QAbstractItemView::NoSelection);
    LvProdutDia->setFocusPolicy(Qt::NoFocus);
    LvProdutDia->setAlternatingRowColors(true);
    LvProdutDia->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    LvProdutDia->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LvProdutDia->setMinimumHeight(80);
    v->addWidget(LvProdutDia, 1);
}

void TPaginaProdutos::Sobrepoe(QWidget* painel)
{
    grid_->addWidget(painel, 0, 0);
}

void TPaginaProdutos::LimpaResumoTarefas()
{
    Rectarefas->hide();
    LbQtdPallet->setText(QStringLiteral("0 PALETE"));
    LbIdeProduto->clear();
    LbLocalizacaoProdutoPallet->clear();
}

void TPaginaProdutos::MostraResumoTarefas(const std::optional<TResumoTarefas>& resumo)
{
    if (!resumo)
        return;
    Rectarefas->show();
    LbQtdPallet->setText(q(resumo->TextoQtd()));
    LbIdeProduto->setText(q(resumo->DescrProd));
    LbLocalizacaoProdutoPallet->setText(q(resumo->DescrEnd));
}

void TPaginaProdutos::ListaPRODUT(const std::vector<Linha>& rows, const Separadores& sep)
{
    LvProdutDia->setUpdatesEnabled(false);
    LvProdutDia->clear();
    for (const Linha& row : rows) {
        const TCartaoProdutividade c = CartaoProdutividade(row, sep);
        auto* item = new QListWidgetItem(LvProdutDia);
        item->setData(Qt::UserRole, q(row.dump()));
        item->setSizeHint(QSize(0, 190));
        auto* card = named(new QWidget, "emb");
        card->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* g = new QGridLayout(card);
        g->setContentsMargins(10, 5, 10, 5);
        g->setVerticalSpacing(2);
        g->addWidget(rotulo(card, q(c.Pallet), 20, true, 0xFF3C3C3C, "LviProdutDiaIDPALLET"), 0, 0);
        auto* qtd = new QLabel(q(c.Quantidade), card);
        qtd->setObjectName(QStringLiteral("LviProdutDiaQTD"));
        qtd->setAlignment(Qt::AlignCenter);
        qtd->setFixedSize(75, 40);
        qtd->setStyleSheet(QStringLiteral("background: #14483B; color: white; border-radius: 7px; font-size: 14px;"));
        g->addWidget(qtd, 0, 1, 2, 1, Qt::AlignTop | Qt::AlignRight);
        g->addWidget(rotulo(card, q(c.Produto), 18, true, 0xFF000000, "LviProdutDiaDESCRPROD"), 1, 0);
        g->addWidget(rotulo(card, q(c.Parceiro), 18, false, 0xFF000000, "LviProdutDiaRAZAOSOCIAL"), 2, 0, 1, 2);
        g->addWidget(rotulo(card, q(c.PedidoItem), 18, false, 0xFF000000, "LviProdutDiaPEDIDOXITEM"), 3, 0, 1, 2);
        auto* enderecos = new QHBoxLayout;
        auto* entrada = rotulo(card, c.Entrou ? QStringLiteral("▲ ") + q(c.EnderecoEntrada) : QString(), 14, false,
                               0xFF0000FF, "LviProdutDiaENTRADA");
        auto* saida = rotulo(card, c.Saiu ? q(c.EnderecoSaida) + QStringLiteral(" ▼") : QString(), 14, false, 0xFFD00000,
                             "LviProdutDiaSAIDA");
        saida->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        enderecos->addWidget(entrada, 1);
        enderecos->addWidget(saida, 1);
        g->addLayout(enderecos, 4, 0, 1, 2);
        g->setRowStretch(5, 1);
        LvProdutDia->setItemWidget(item, card);
    }
    LvProdutDia->setUpdatesEnabled(true);
}

}  // namespace armazenagem
