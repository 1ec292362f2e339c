#include "inventory/PaginaBipagens.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "inventory/InventarioListas.h"
#include "inventory/TelaInventarioUi.h"

namespace inventario {

using namespace ui;

TPaginaBipagens::TPaginaBipagens()
{
    setObjectName(QStringLiteral("LayBipagens"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(6, 6, 6, 6);
    BtVoltarBipagens = botao(nullptr, "BtVoltarBipagens", QStringLiteral("‹"));
    auto* textos = new QWidget;
    auto* tv = new QVBoxLayout(textos);
    tv->setContentsMargins(0, 0, 0, 0);
    LbIDECteCab = rotuloComTexto(textos, "LbIDECteCab", {}, 13);
    LbIDECteIte = rotuloComTexto(textos, "LbIDECteIte", {}, 15, true);
    for (QLabel* l : {LbIDECteCab, LbIDECteIte}) {
        l->setAlignment(Qt::AlignCenter);
        tv->addWidget(l);
    }
    v->addWidget(cabecalho(this, "RecCabecalhoBipagens", BtVoltarBipagens, textos, nullptr));
    lvCteIteAnalitic = new TListaInventario(nullptr, QStringLiteral("lvCteIteAnalitic"), TipoLinha::Bipagem);
    v->addWidget(listaComAviso(this, lvCteIteAnalitic, LbCteIteAnaliticNaoLocalizado, "LbCteIteAnaliticNaoLocalizado",
                               QStringLiteral("Não Possui Contagem desse Produto")),
                 1);
}

}  // namespace inventario
