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
    pagina_ = new TPaginaLista(
        this, {"RecCabecalhoCargaNota", "LbCargaNotaNaoLocalizado", QStringLiteral("Nenhum dado disponível")},
        {voltarBt, titulo, atualizarBt}, lvCargaNota);
    LbCargaNotaNaoLocalizado = pagina_->Aviso();
    connect(pagina_, &TPaginaLista::voltar, this, &TPaginaDocumentos::voltar);
    connect(atualizarBt, &QPushButton::clicked, this, &TPaginaDocumentos::atualizar);
    connect(pagina_, &TPaginaLista::tocado, this, &TPaginaDocumentos::documentoTocado);

    QVBoxLayout* v = pagina_->Layout();
    auto* novoBt = botao(nullptr, "BtNovoPedido", QStringLiteral("Adicionar"));
    LayNovoPedido = telaui::rodape(this, novoBt);
    LayNovoPedido->setObjectName(QStringLiteral("LayNovoPedido"));
    v->addWidget(LayNovoPedido);
    connect(novoBt, &QPushButton::clicked, this, &TPaginaDocumentos::novo);
}

void TPaginaDocumentos::Limpa() { pagina_->Limpa(); }

void TPaginaDocumentos::Mostra(std::vector<Linha> linhas) { pagina_->Mostra(std::move(linhas)); }

}  // namespace transfers
