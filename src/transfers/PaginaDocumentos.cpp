/*
 * Builds the page that lists the transfer documents, from a band of buttons and title, the list
 * and a footer. It keeps no state beyond its widgets: each tap is passed on as a signal, and the
 * rows to show are handed in through Mostra.
 */
#include "transfers/PaginaDocumentos.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/PaginaLista.h"
#include "shell/TelaUi.h"
#include "transfers/TelaTransfereUi.h"
#include "transfers/TransfereListas.h"
#include "transfers/TransfereVariante.h"
#include "toolkit/Tratador.h"

namespace transfers {

using telaui::botao;
using telaui::named;

TPaginaDocumentos::TPaginaDocumentos(QWidget* parent, const TransfereVariante& variante) : QWidget(parent)
{
    setObjectName(QStringLiteral("TbCargaNota"));
    auto* voltarBt = botao(nullptr, "BtVoltarListaLocais", QStringLiteral("‹"));
    auto* atualizarBt = botao(nullptr, "BtAtualizaListaTransfLocais", QStringLiteral("↻"));
    auto* titulo = telaui::rotulo(nullptr, "Label9", 18, true);
    titulo->setText(QString::fromUtf8(variante.titulo));
    titulo->setAlignment(Qt::AlignCenter);
    titulo->setWordWrap(true);
    lvCargaNota = new TListaTransfere(nullptr, QStringLiteral("lvCargaNota"), TListaTransfere::Tipo::Documentos);
    // Takes the list and the widgets of the band, which were built without a parent for this
    // purpose.
    pagina_ = new TPaginaLista(
        this, {"RecCabecalhoCargaNota", "LbCargaNotaNaoLocalizado", QStringLiteral("Nenhum dado disponível")},
        {voltarBt, titulo, atualizarBt}, lvCargaNota);
    LbCargaNotaNaoLocalizado = pagina_->Aviso();
    toolkit::LigaGuardado(pagina_, &TPaginaLista::voltar, this, [this] { emit voltar(); });
    // The refresh button is connected directly, while back and row taps come through signals of
    // pagina_.
    toolkit::LigaGuardado(atualizarBt, &QPushButton::clicked, this, [this] { emit atualizar(); });
    // The signal also carries the point within the row; a document is opened by its row alone, so
    // the lambda drops it.
    toolkit::LigaGuardado(pagina_, &TPaginaLista::tocado, this, [this](int row) { emit documentoTocado(row); });

    QVBoxLayout* v = pagina_->Layout();
    auto* novoBt = botao(nullptr, "BtNovoPedido", QStringLiteral("Adicionar"));
    LayNovoPedido = telaui::rodape(this, novoBt);
    LayNovoPedido->setObjectName(QStringLiteral("LayNovoPedido"));
    // Goes into the layout of pagina_ after the list, so the button stays below it.
    v->addWidget(LayNovoPedido);
    toolkit::LigaGuardado(novoBt, &QPushButton::clicked, this, [this] { emit novo(); });
}

void TPaginaDocumentos::Limpa() { pagina_->Limpa(); }

void TPaginaDocumentos::Mostra(std::vector<Linha> linhas) { pagina_->Mostra(std::move(linhas)); }

}  // namespace transfers
