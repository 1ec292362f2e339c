#include "picking/PaginaProduto.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "picking/TelaSeparacaoUi.h"

namespace picking {

using namespace telaseparacao;

TPaginaProduto::TPaginaProduto(const DefinicaoSeparacao& def)
{
    QVBoxLayout* v = corpoDaPagina(this, "TbProduto");
    BtVoltarProdutos = botao(nullptr, "BtVoltarProdutos", QStringLiteral("‹"));
    LbIdePEDIDOouOC = rotulo(nullptr, "LbIdePEDIDOouOC", 16, true);
    LbIdeParceiro = rotulo(nullptr, "LbIdeParceiro", 14, false);
    v->addWidget(banda(this, BtVoltarProdutos, {LbIdePEDIDOouOC, LbIdeParceiro}));

    auto* LayCodBarras = named(new QFrame(this), "LayCodBarras");
    LayCodBarras->setProperty("busca", true);
    LayCodBarras->setFixedHeight(telaui::kAlturaDaBarra);
    auto* row = new QHBoxLayout(LayCodBarras);
    row->setContentsMargins(10, 5, 5, 5);
    BtTecladoCodBarras = botao(LayCodBarras, "BtTecladoCodBarras", QStringLiteral("⌨"));
    BtTecladoCodBarras->setFixedSize(telaui::kAlvoDeToque, telaui::kAlvoDeToque);
    row->addWidget(BtTecladoCodBarras);
    EdCodBarras = named(new QLineEdit(LayCodBarras), "EdCodBarras");
    EdCodBarras->setPlaceholderText(QStringLiteral("Código de barras"));
    row->addWidget(EdCodBarras, 1);
    if (def.separacao) {
        BtCameraCodBarras = botao(LayCodBarras, "BtCameraCodBarras", QStringLiteral("CÂMERA"));
        BtCameraCodBarras->setFixedHeight(telaui::kAlvoDeToque);
        BtCameraCodBarras->hide();
        row->addWidget(BtCameraCodBarras);
    }
    BtEnviarCodBarras = botao(LayCodBarras, "BtEnviarCodBarras", QStringLiteral("ENVIAR"));
    BtPesquisaProdCodBarras = botao(LayCodBarras, "BtPesquisaProdCodBarras", QStringLiteral("PESQUISA"));
    for (QPushButton* b : {BtEnviarCodBarras, BtPesquisaProdCodBarras}) {
        b->setFixedHeight(telaui::kAlvoDeToque);
        row->addWidget(b);
    }
    v->addWidget(LayCodBarras);

    modeloProdutos = new TModeloProdutos;
    lvSeparaProdutos = lista(v, this, "lvSeparaProdutos", TDesenhoProduto::kAltura, modeloProdutos,
                             new TDesenhoProduto(nullptr), &LbCteIteSintNaoLocalizado, "LbCteIteSintNaoLocalizado",
                             QStringLiteral("Nenhuma Produto Contado"));
}

}  // namespace picking
