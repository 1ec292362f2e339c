/*
 * Builds a list page from a Forma: header band on top, list below it, back button and row taps
 * passed on as signals. Mostra fills the list's model and sets the notice, Limpa empties the model
 * only, and Item reads a row back.
 */
#include "dispatch/PaginaLista.h"

#include <QStackedWidget>

#include "dispatch/TelaExpedicaoUi.h"

using namespace expedicaoui;

namespace dispatch {

TPaginaLista::TPaginaLista(QStackedWidget* abas, const Forma& forma, QObject* parent) : QObject(parent)
{
    layout_ = novaPagina(abas, forma.pagina, pagina_);
    auto* voltarBt = botao(nullptr, forma.voltar, QStringLiteral("‹"));
    linha1_ = rotuloComTexto(nullptr, forma.linha1, forma.texto1, forma.tamanho1, true);
    // Without a second name linha2_ stays null, and so does what Linha2() gives a derived page.
    if (forma.linha2)
        linha2_ = rotuloComTexto(nullptr, forma.linha2, QString(), forma.tamanho2);
    QWidget* textos = linha2_ ? coluna({linha1_, linha2_}) : coluna({linha1_});
    layout_->addWidget(cabecalho(pagina_, forma.cabecalho, voltarBt, textos, nullptr));
    connect(voltarBt, &QPushButton::clicked, this, &TPaginaLista::voltar);
    lista_ = new TListaExpedicao(nullptr, QString::fromUtf8(forma.lista), forma.alturaLinha, forma.desenho);
    layout_->addWidget(listaComAviso(pagina_, lista_, aviso_, forma.aviso, forma.textoAviso), 1);
    connect(lista_, &TListaExpedicao::tocado, this, &TPaginaLista::tocado);
}

void TPaginaLista::Limpa()
{
    lista_->modelo().Limpa();
}

void TPaginaLista::Mostra(std::vector<Linha> linhas)
{
    // Tested before the move below, after which the content of linhas can no longer be relied on.
    mostraAviso(aviso_, linhas.empty());
    lista_->modelo().Preenche(std::move(linhas));
}

const Linha& TPaginaLista::Item(int row) const
{
    return lista_->modelo().linha(row);
}

}  // namespace dispatch
