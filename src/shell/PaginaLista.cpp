/*
 * Lays out a list page and keeps its notice in step with its rows. Monta runs once, from the
 * constructor, and stores the page, the layout and the list that the other methods rely on.
 * Mostra, Limpa and Item need a list whose model is a TModeloJson; MostraAviso works with any
 * model.
 */
#include "shell/PaginaLista.h"
#include "toolkit/Tratador.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <stdexcept>

QWidget* TPaginaLista::NovaPagina(QStackedWidget* abas, const char* nome)
{
    QWidget* pagina = telaui::named(new QWidget, nome);
    abas->addWidget(pagina);
    return pagina;
}

void TPaginaLista::Monta(QWidget* pagina, const Forma& forma, const Cabecalho& cabecalho,
                         std::initializer_list<QWidget*> barras, listas::TListaToque* lista)
{
    pagina_ = pagina;
    lista_ = lista;
    layout_ = new QVBoxLayout(pagina);
    layout_->setContentsMargins(6, 6, 6, 6);
    if (forma.espaco >= 0)
        layout_->setSpacing(forma.espaco);
    layout_->addWidget(telaui::cabecalho(pagina, forma.cabecalho, cabecalho.voltar, cabecalho.textos, cabecalho.direita,
                                         cabecalho.banda));
    toolkit::LigaGuardado(cabecalho.voltar, &QPushButton::clicked, this, [this] { emit voltar(); });
    for (QWidget* barra : barras)
        layout_->addWidget(barra);
    layout_->addWidget(telaui::listaComAviso(pagina, lista, aviso_, forma.aviso, forma.textoAviso), 1);
}

void TPaginaLista::MostraAviso(bool vazia) { telaui::mostraAviso(aviso_, vazia); }

listas::TModeloJson& TPaginaLista::Modelo() const
{
    // Another kind of model, or none set yet, gives null here and ends in the logic_error.
    auto* modelo = qobject_cast<listas::TModeloJson*>(lista_->model());
    if (!modelo)
        throw std::logic_error("the page's list holds no query rows");
    return *modelo;
}

void TPaginaLista::Limpa() { Modelo().Limpa(); }

void TPaginaLista::Mostra(std::vector<listas::Linha> linhas)
{
    // Emptiness is read before the rows are moved away; afterwards linhas can no longer tell it.
    MostraAviso(linhas.empty());
    Modelo().Preenche(std::move(linhas));
}

const listas::Linha& TPaginaLista::Item(int row) const { return Modelo().linha(row); }
