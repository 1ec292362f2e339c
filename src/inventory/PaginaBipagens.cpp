/*
 * Builds the scans layer: a header with the back button and two stacked titles, over a list of
 * Bipagem rows. The controls are created first and then handed to TPaginaLista, which also
 * provides the notice for a product without scans.
 */
#include "inventory/PaginaBipagens.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "inventory/InventarioListas.h"
#include "inventory/TelaInventarioUi.h"
#include "shell/PaginaLista.h"

namespace inventory {

using namespace ui;

TPaginaBipagens::TPaginaBipagens()
{
    setObjectName(QStringLiteral("LayBipagens"));
    BtVoltarBipagens = botao(nullptr, "BtVoltarBipagens", QStringLiteral("‹"));
    auto* textos = new QWidget;
    auto* tv = new QVBoxLayout(textos);
    tv->setContentsMargins(0, 0, 0, 0);
    // Both titles start empty; they belong to the layer's user to fill.
    LbIDECteCab = rotuloComTexto(textos, "LbIDECteCab", {}, 13);
    LbIDECteIte = rotuloComTexto(textos, "LbIDECteIte", {}, 15, true);
    for (QLabel* l : {LbIDECteCab, LbIDECteIte}) {
        l->setAlignment(Qt::AlignCenter);
        tv->addWidget(l);
    }
    lvCteIteAnalitic = new TListaInventario(nullptr, QStringLiteral("lvCteIteAnalitic"), TipoLinha::Bipagem);
    auto* pagina = new TPaginaLista(this,
                                    {"RecCabecalhoBipagens", "LbCteIteAnaliticNaoLocalizado",
                                     QStringLiteral("Não Possui Contagem desse Produto"), -1},
                                    {BtVoltarBipagens, textos}, lvCteIteAnalitic);
    // The notice comes from the list page, so its pointer can be taken only once that page exists.
    LbCteIteAnaliticNaoLocalizado = pagina->Aviso();
}

}  // namespace inventory
