#include "receiving/PaginaCargaNota.h"

#include <QLineEdit>

#include "receiving/ListasEntrada.h"
#include "shell/BarraLeitura.h"
#include "receiving/TelaEntradaUi.h"

using namespace entradaui;

namespace receiving {

TPaginaCargaNota::TPaginaCargaNota(QStackedWidget* abas, QObject* filtro, QObject* parent) : QObject(parent)
{
    QWidget* page = nullptr;
    QVBoxLayout* v = novaPagina(abas, "TbCargaNota", page);
    TbCargaNota = page;

    auto* voltar = botao(nullptr, "BtVoltarContagensDisponiveis", QStringLiteral("‹"));
    auto* atualizar = botao(nullptr, "BtAtualizarInventDisponivel", QStringLiteral("↻"));
    auto* titulo = rotulo(nullptr, "LbTituloEntradas", 20, true);
    titulo->setText(QStringLiteral("ENTRADAS"));
    titulo->setAlignment(Qt::AlignCenter);
    v->addWidget(cabecalho(page, "RecCabecalhoCargaNota", voltar, titulo, atualizar));
    connect(voltar, &QPushButton::clicked, this, &TPaginaCargaNota::voltar);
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
    v->addWidget(busca);
    connect(teclado, &QPushButton::clicked, this, &TPaginaCargaNota::teclado);
    connect(buscar, &QPushButton::clicked, this, &TPaginaCargaNota::buscar);

    lvCargaNota = new TListaLinhas(nullptr, QStringLiteral("lvCargaNota"), TDesenhoCargaNota::kAltura);
    lvCargaNota->setItemDelegate(new TDesenhoCargaNota(lvCargaNota));
    lvCargaNota->modelo().setTextos(&TDesenhoCargaNota::Textos);
    v->addWidget(listaComAviso(page, lvCargaNota, LbCargaNotaNaoLocalizado, "LbCargaNotaNaoLocalizado",
                               QStringLiteral("Nenhuma contagem disponível")),
                 1);
    connect(lvCargaNota, &TListaLinhas::tocado, this, [this](int row, QPoint) { emit tocado(row); });
}

void TPaginaCargaNota::Limpa()
{
    lvCargaNota->modelo().Limpa();
}

void TPaginaCargaNota::Mostra(std::vector<Linha> linhas)
{
    mostraAviso(LbCargaNotaNaoLocalizado, linhas.empty());
    lvCargaNota->modelo().Preenche(std::move(linhas));
}

const Linha& TPaginaCargaNota::CargaNota(int row) const
{
    return lvCargaNota->modelo().linha(row);
}

}  // namespace receiving
