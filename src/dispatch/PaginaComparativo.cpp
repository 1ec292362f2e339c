/*
 * Builds the comparison page and shows requested and unrequested rows as one flat list. The screen
 * calls Limpa before its read, Mostra with the result and Conclui last, because Conclui judges
 * emptiness by the rows Mostra put in the model. Taps on back and FINALIZAR only become signals.
 */
#include "dispatch/PaginaComparativo.h"

#include <QLabel>
#include <QVBoxLayout>

#include "dispatch/ListasTelaExpedicao.h"
#include "dispatch/TelaExpedicaoUi.h"
#include "shell/PaginaLista.h"
#include "toolkit/Tratador.h"

using namespace dispatch::ui;

namespace dispatch {

TPaginaComparativo::TPaginaComparativo(QStackedWidget* abas, QObject* parent) : QObject(parent)
{
    auto* voltarBt = botao(nullptr, "BtVoltarComparativo", QStringLiteral("‹"));
    LbComparativoIdePEDIDOouOC = rotuloComTexto(nullptr, "LbComparativoIdePEDIDOouOC", QString(), 15, true);
    LbComparativoIdeParceiro = rotuloComTexto(nullptr, "LbComparativoIdeParceiro", QString(), 13);
    LvComparativo = new TListaExpedicao(nullptr, QStringLiteral("LvComparativo"), 70, &DesenhoComparativo);
    pagina_ = new TPaginaLista(
        TPaginaLista::NovaPagina(abas, "TbComparativo"),
        {"RecCabecalhoComparativo", "LbComparativoNaoEncontrado", QStringLiteral("Não Possui Contagem desse Produto")},
        {voltarBt, coluna({LbComparativoIdePEDIDOouOC, LbComparativoIdeParceiro})}, LvComparativo);
    toolkit::LigaGuardado(pagina_, &TPaginaLista::voltar, this, [this] { emit voltar(); });
    LvComparativo->AlturasVariaveis();
    BtFinalizarComparativo = botao(nullptr, "BtFinalizarComparativo", QStringLiteral("FINALIZAR"));
    pagina_->Layout()->addWidget(telaui::rodape(Pagina(), BtFinalizarComparativo));
    toolkit::LigaGuardado(BtFinalizarComparativo, &QPushButton::clicked, this, [this] { emit finalizar(); });
}

QWidget* TPaginaComparativo::Pagina() const { return pagina_->Pagina(); }

void TPaginaComparativo::Limpa()
{
    // Hidden during the read so that the work cannot be finished on a comparison not yet shown.
    BtFinalizarComparativo->hide();
    pagina_->Limpa();
}

void TPaginaComparativo::Mostra(const QString& titulo, const Comparativo& comparativo)
{
    LbComparativoIdePEDIDOouOC->setText(titulo);
    LbComparativoIdeParceiro->clear();
    LbComparativoIdeParceiro->hide();
    // Each non-empty group is preceded by a marker row holding a single key. Two requested rows
    // and one unrequested give five model rows: marker, two rows, marker, one row. Row numbers are
    // therefore not indexes into the groups.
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
    // Marker rows count too, but they exist only with rows below them, so a count of 0 does mean
    // that nothing was compared.
    pagina_->MostraAviso(LvComparativo->modelo().rowCount() == 0);
    BtFinalizarComparativo->setVisible(finalizar);
}

}  // namespace dispatch
