#include "picking/PaginaArmazenados.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "picking/TelaSeparacaoUi.h"

namespace picking {

using namespace picking::ui;

TPaginaArmazenados::TPaginaArmazenados()
{
    QVBoxLayout* v = corpoDaPagina(this, "TbArmazenados");
    BtVoltarItensArmazenados = botao(nullptr, "BtVoltarItensArmazenados", QStringLiteral("‹"));
    auto* titulo = rotulo(nullptr, "LbArmazenadosTitulo", 20, true);
    titulo->setText(QStringLiteral("ENDEREÇOS"));
    v->addWidget(banda(this, BtVoltarItensArmazenados, {titulo}));
    modeloArmazenados = new TModeloArmazenados;
    LvInfoProdArmazenados = lista(v, this, "LvInfoProdArmazenados", TDesenhoArmazenado::kAltura, modeloArmazenados,
                                  new TDesenhoArmazenado(nullptr));
}

}  // namespace picking
