#include "receiving/PaginaCargaNota.h"

#include <QLineEdit>

#include "receiving/ListasEntrada.h"
#include "shell/BarraLeitura.h"
#include "receiving/TelaEntradaUi.h"
#include "shell/PaginaLista.h"

using namespace entradaui;

namespace receiving {

TPaginaCargaNota::TPaginaCargaNota(QStackedWidget* abas, QObject* filtro, QObject* parent) : QObject(parent)
{
    QWidget* page = TPaginaLista::NovaPagina(abas, "TbCargaNota");
    TbCargaNota = page;

    auto* voltar = botao(nullptr, "BtVoltarContagensDisponiveis", QStringLiteral("‹"));
    auto* atualizar = botao(nullptr, "BtAtualizarInventDisponivel", QStringLiteral("↻"));
    auto* titulo = rotulo(nullptr, "LbTituloEntradas", 20, true);
    titulo->setText(QStringLiteral("ENTRADAS"));
    titulo->setAlignment(Qt::AlignCenter);
    connect(atualizar, &QPushButton::clicked, this, &TPaginaCargaNota::atualizar);

    auto* busca = named(new QFrame(page), "RecBuscaOC");
    busca->setFixedHeight(telaui::kAlturaDaBarra);
    auto* row = new QHBoxLayout(busca);
    row->setContentsMargins(5, 5, 5, 5);
    row->setSpacing(6);
    auto* teclado = botao(busca, "BtTecladoPedidosOC", QString());
    TBarraLeitura::Desenha(teclado, TBarraLeitura::Desenho::Teclado);
    teclado->setFixedSize(telaui::kAlvoDeToque, telaui::kAlvoDeToque);
    row->addWidget(teclado);
    EdBuscaOCPedidoDisponivel = named(new QLineEdit(busca), "EdBuscaOCPedidoDisponivel");
    EdBuscaOCPedidoDisponivel->setPlaceholderText(QStringLiteral("Busca de cargas/pedidos"));
    EdBuscaOCPedidoDisponivel->setAlignment(Qt::AlignCenter);
    EdBuscaOCPedidoDisponivel->setInputMethodHints(Qt::ImhDigitsOnly);
    EdBuscaOCPedidoDisponivel->installEventFilter(filtro);
    row->addWidget(EdBuscaOCPedidoDisponivel, 1);
    auto* buscar = botao(busca, "BtBuscarPedidosOC", QStringLiteral("BUSCAR"));
    buscar->setFixedHeight(telaui::kAlvoDeToque);
    row->addWidget(buscar);
    auto* enviar = botao(busca, "BtEnviarPedidosOC", QString());
    enviar->hide();
    connect(teclado, &QPushButton::clicked, this, &TPaginaCargaNota::teclado);
    connect(buscar, &QPushButton::clicked, this, &TPaginaCargaNota::buscar);

    lvCargaNota = new TListaLinhas(nullptr, QStringLiteral("lvCargaNota"), TDesenhoCargaNota::kAltura);
    lvCargaNota->setItemDelegate(new TDesenhoCargaNota(lvCargaNota));
    lvCargaNota->modelo().setTextos(&TDesenhoCargaNota::Textos);
    pagina_ = new TPaginaLista(page,
                               {"RecCabecalhoCargaNota", "LbCargaNotaNaoLocalizado",
                                QStringLiteral("Nenhuma contagem disponível")},
                               {voltar, titulo, atualizar}, lvCargaNota, {busca});
    connect(pagina_, &TPaginaLista::voltar, this, &TPaginaCargaNota::voltar);
    connect(pagina_, &TPaginaLista::tocado, this, [this](int row) { emit tocado(row); });
}

void TPaginaCargaNota::Limpa()
{
    pagina_->Limpa();
}

void TPaginaCargaNota::Mostra(std::vector<Linha> linhas)
{
    pagina_->Mostra(std::move(linhas));
}

const Linha& TPaginaCargaNota::CargaNota(int row) const
{
    return lvCargaNota->modelo().linha(row);
}

}  // namespace receiving
