/*
 * Builds a tab page with a back button and a list of stored pallets, and forwards rows from the
 * screen to the list's model. Mostra hands the rows over by move, and the back click leaves as the
 * voltar signal.
 */
#include "picking/PaginaArmazenados.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "picking/TelaSeparacaoUi.h"
#include "toolkit/Tratador.h"

namespace picking {

using namespace picking::ui;

TPaginaArmazenados::TPaginaArmazenados(QStackedWidget* abas)
{
    pagina_ = new QWidget;
    // This object becomes a child of the widget it builds, and addWidget later gives that widget
    // to the stack, so destroying the stack destroys both.
    setParent(pagina_);
    QVBoxLayout* v = corpoDaPagina(pagina_, "TbArmazenados");
    BtVoltarItensArmazenados = botao(nullptr, "BtVoltarItensArmazenados", QStringLiteral("‹"));
    auto* titulo = rotulo(nullptr, "LbArmazenadosTitulo", 20, true);
    titulo->setText(QStringLiteral("ENDEREÇOS"));
    v->addWidget(banda(pagina_, BtVoltarItensArmazenados, {titulo}));
    modeloArmazenados = new TModeloArmazenados;
    LvInfoProdArmazenados = lista(v, pagina_, "LvInfoProdArmazenados", TDesenhoArmazenado::kAltura, modeloArmazenados,
                                  new TDesenhoArmazenado(nullptr));
    abas->addWidget(pagina_);

    toolkit::LigaGuardado(BtVoltarItensArmazenados, &QPushButton::clicked, this, [this] { emit voltar(); });
}

void TPaginaArmazenados::Limpa() { modeloArmazenados->Limpa(); }

void TPaginaArmazenados::Mostra(std::vector<TModeloArmazenados::Item> itens)
{
    modeloArmazenados->Preenche(std::move(itens));
}

}  // namespace picking
