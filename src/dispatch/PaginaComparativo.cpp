#include "dispatch/PaginaComparativo.h"

#include <QStackedWidget>

#include "dispatch/TelaExpedicaoUi.h"

using namespace expedicaoui;

namespace dispatch {

TPaginaComparativo::TPaginaComparativo(QStackedWidget* abas, QObject* parent)
    : TPaginaLista(abas,
                   {"TbComparativo", "BtVoltarComparativo", "RecCabecalhoComparativo", "LbComparativoIdePEDIDOouOC",
                    QString(), 15, "LbComparativoIdeParceiro", 13, "LvComparativo", 70, &DesenhoComparativo,
                    "LbComparativoNaoEncontrado", QStringLiteral("Não Possui Contagem desse Produto")},
                   parent)
{
    Lista()->AlturasVariaveis();
    BtFinalizarComparativo = botao(nullptr, "BtFinalizarComparativo", QStringLiteral("FINALIZAR"));
    Layout()->addWidget(telaui::rodape(Pagina(), BtFinalizarComparativo));
    connect(BtFinalizarComparativo, &QPushButton::clicked, this, &TPaginaComparativo::finalizar);
}

void TPaginaComparativo::Limpa()
{
    BtFinalizarComparativo->hide();
    TPaginaLista::Limpa();
}

void TPaginaComparativo::Mostra(const QString& titulo, const Comparativo& comparativo)
{
    Linha1()->setText(titulo);
    Linha2()->clear();
    Linha2()->hide();
    std::vector<Linha> linhas;
    if (!comparativo.solicitados.empty()) {
        linhas.push_back({{"SOLICITADOS", "SIM"}});
        linhas.insert(linhas.end(), comparativo.solicitados.begin(), comparativo.solicitados.end());
    }
    if (!comparativo.naoSolicitados.empty()) {
        linhas.push_back({{"NAOSOLICITADOS", "NÃO"}});
        linhas.insert(linhas.end(), comparativo.naoSolicitados.begin(), comparativo.naoSolicitados.end());
    }
    Lista()->modelo().Preenche(std::move(linhas));
}

void TPaginaComparativo::Conclui(bool finalizar)
{
    mostraAviso(Aviso(), Lista()->modelo().rowCount() == 0);
    BtFinalizarComparativo->setVisible(finalizar);
}

}  // namespace dispatch
