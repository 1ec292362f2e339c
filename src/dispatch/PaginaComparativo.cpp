#include "dispatch/PaginaComparativo.h"

#include <QStackedWidget>

#include "dispatch/ListasTelaExpedicao.h"
#include "dispatch/TelaExpedicaoUi.h"

using namespace expedicaoui;

namespace dispatch {

TPaginaComparativo::TPaginaComparativo(QStackedWidget* abas, QObject* parent)
    : QObject(parent)
{
    QVBoxLayout* v = novaPagina(abas, "TbComparativo", TbComparativo);
    auto* voltar = botao(nullptr, "BtVoltarComparativo", QStringLiteral("‹"));
    LbComparativoIdePEDIDOouOC = rotuloComTexto(nullptr, "LbComparativoIdePEDIDOouOC", QString(), 15, true);
    LbComparativoIdeParceiro = rotuloComTexto(nullptr, "LbComparativoIdeParceiro", QString(), 13);
    v->addWidget(cabecalho(TbComparativo, "RecCabecalhoComparativo", voltar,
                           coluna({LbComparativoIdePEDIDOouOC, LbComparativoIdeParceiro}), nullptr));
    connect(voltar, &QPushButton::clicked, this, &TPaginaComparativo::voltar);
    LvComparativo = new TListaExpedicao(nullptr, QStringLiteral("LvComparativo"), 70, &DesenhoComparativo);
    LvComparativo->AlturasVariaveis();
    v->addWidget(listaComAviso(TbComparativo, LvComparativo, LbComparativoNaoEncontrado, "LbComparativoNaoEncontrado",
                               QStringLiteral("Não Possui Contagem desse Produto")),
                 1);
    BtFinalizarComparativo = BotaoDeRodape(botao(TbComparativo, "BtFinalizarComparativo", QStringLiteral("FINALIZAR")));
    v->addWidget(BtFinalizarComparativo);
    connect(BtFinalizarComparativo, &QPushButton::clicked, this, &TPaginaComparativo::finalizar);
}

void TPaginaComparativo::Limpa()
{
    BtFinalizarComparativo->hide();
    LvComparativo->modelo().Limpa();
}

void TPaginaComparativo::Mostra(const QString& titulo, const Comparativo& comparativo)
{
    LbComparativoIdePEDIDOouOC->setText(titulo);
    LbComparativoIdeParceiro->clear();
    LbComparativoIdeParceiro->hide();
    std::vector<Linha> linhas;
    if (!comparativo.solicitados.empty()) {
        linhas.push_back({{"SOLICITADOS", "SIM"}});
        linhas.insert(linhas.end(), comparativo.solicitados.begin(), comparativo.solicitados.end());
    }
    if (!comparativo.naoSolicitados.empty()) {
        linhas.push_back({{"NAOSOLICITADOS", "NÃO"}});
        linhas.insert(linhas.end(), comparativo.naoSolicitados.begin(), comparativo.naoSolicitados.end());
    }
    LvComparativo->modelo().Preenche(std::move(linhas));
}

void TPaginaComparativo::Conclui(bool finalizar)
{
    mostraAviso(LbComparativoNaoEncontrado, LvComparativo->modelo().rowCount() == 0);
    BtFinalizarComparativo->setVisible(finalizar);
}

}  // namespace dispatch
