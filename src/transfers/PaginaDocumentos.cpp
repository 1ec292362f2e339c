#include "transfers/PaginaDocumentos.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/TelaUi.h"
#include "transfers/TelaTransfereUi.h"
#include "transfers/TransfereListas.h"
#include "transfers/TransfereVariante.h"

namespace transfers {

using telaui::botao;
using telaui::named;

TPaginaDocumentos::TPaginaDocumentos(QWidget* parent, const TransfereVariante& variante) : QWidget(parent)
{
    setObjectName(QStringLiteral("TbCargaNota"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(6, 6, 6, 6);
    v->setSpacing(6);
    auto* voltarBt = botao(nullptr, "BtVoltarListaLocais", QStringLiteral("‹"));
    auto* atualizarBt = botao(nullptr, "BtAtualizaListaTransfLocais", QStringLiteral("↻"));
    auto* titulo = telaui::rotulo(nullptr, "Label9", 18, true);
    titulo->setText(QString::fromUtf8(variante.titulo));
    v->addWidget(ui::cabecalho(this, "RecCabecalhoCargaNota", voltarBt, titulo, atualizarBt));
    connect(voltarBt, &QPushButton::clicked, this, &TPaginaDocumentos::voltar);
    connect(atualizarBt, &QPushButton::clicked, this, &TPaginaDocumentos::atualizar);

    lvCargaNota = new TListaTransfere(nullptr, QStringLiteral("lvCargaNota"), TListaTransfere::Tipo::Documentos);
    v->addWidget(telaui::listaComAviso(this, lvCargaNota, LbCargaNotaNaoLocalizado, "LbCargaNotaNaoLocalizado",
                                       QStringLiteral("Nenhum dado disponível")),
                 1);
    connect(lvCargaNota, &TListaTransfere::tocado, this, [this](int row, QPoint) { emit documentoTocado(row); });

    auto* novoBt = botao(nullptr, "BtNovoPedido", QStringLiteral("Adicionar"));
    LayNovoPedido = telaui::rodape(this, novoBt);
    LayNovoPedido->setObjectName(QStringLiteral("LayNovoPedido"));
    v->addWidget(LayNovoPedido);
    connect(novoBt, &QPushButton::clicked, this, &TPaginaDocumentos::novo);
}

void TPaginaDocumentos::Limpa()
{
    lvCargaNota->modelo().Limpa();
}

void TPaginaDocumentos::Mostra(std::vector<Linha> linhas)
{
    telaui::mostraAviso(LbCargaNotaNaoLocalizado, linhas.empty());
    lvCargaNota->modelo().Preenche(std::move(linhas));
}

}  // namespace transfers
