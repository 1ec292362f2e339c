#include "inventory/PaginaProdutos.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QIcon>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "inventory/InventarioListas.h"
#include "inventory/TelaInventarioUi.h"
#include "shell/BarraLeitura.h"
#include "shell/TelaOperacao.h"
#include "toolkit/Funcoes.h"

namespace inventory {

using namespace ui;

namespace {

// The sign of the list's order: three bars, each shorter than the one above.
QIcon IconeOrdem()
{
    const int lado = TBarraLeitura::kIcone;
    QPixmap pm(lado * 2, lado * 2);
    pm.setDevicePixelRatio(2.0);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(5, 8 + i * 7), QPointF(lado - 5 - i * 6, 8 + i * 7));
    return QIcon(pm);
}

}  // namespace

TPaginaProdutos::TPaginaProdutos(TTelaOperacao& tela)
{
    setObjectName(QStringLiteral("LayProdutosGERAL"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(6, 6, 6, 6);
    v->setSpacing(6);

    TabControlHeaderProdutos = named(new QStackedWidget(this), "TabControlHeaderProdutos");
    BuildCodBarras(tela);
    BuildPesquisa();
    // As high as the page it shows needs: the band with its titles whole and the bar under it.
    TabControlHeaderProdutos->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    v->addWidget(TabControlHeaderProdutos);

    auto* filtros = new QWidget(this);
    BuildFiltros(filtros);
    v->addWidget(filtros);

    lvCTEIteSint = new TListaInventario(nullptr, QStringLiteral("lvCTEIteSint"), TipoLinha::Produto);
    v->addWidget(listaComAviso(this, lvCTEIteSint, LbCteIteSintNaoLocalizado, "LbCteIteSintNaoLocalizado",
                               QStringLiteral("Nenhuma Produto Contado")),
                 1);

    // The menu of the count (send, finish), at the page's foot as on every screen.
    BtMenu = botao(nullptr, "BtMenu", QStringLiteral("OPÇÕES"));
    layout_menu = telaui::rodape(this, {BtMenu}, {});
    layout_menu->setObjectName(QStringLiteral("layout_menu"));
    v->addWidget(layout_menu);
}

// The scan header: the count's title over the barcode field with its keyboard and send buttons.
void TPaginaProdutos::BuildCodBarras(TTelaOperacao& tela)
{
    TabItemCodBarras = named(new QWidget, "TabItemCodBarras");
    auto* hv = new QVBoxLayout(TabItemCodBarras);
    hv->setContentsMargins(0, 0, 0, 0);
    BtVoltarProdutos = botao(nullptr, "BtVoltarProdutos", QStringLiteral("‹"));
    // The band's right control is a finger-sized drawing: a caption would not fit its 48 px.
    SpeedButton2 = botao(nullptr, "SpeedButton2", QString());
    TBarraLeitura::Desenha(SpeedButton2, TBarraLeitura::Desenho::Pesquisa);
    LbIDECte = rotuloComTexto(nullptr, "LbIDECte", {}, 14, true);
    LbIDECte->setAlignment(Qt::AlignCenter);
    hv->addWidget(cabecalho(TabItemCodBarras, "RecCabecalhoProdutos", BtVoltarProdutos, LbIDECte, SpeedButton2));
    TBarraLeitura::Opcoes barra;
    barra.teclado = "BtTecladoCodBarras";
    barra.enviar = "BtEnviarCodBarras";
    // The code goes to the screen with the field as it is: the screen empties it when it takes the code.
    barra.limpaAoEntregar = false;
    // The send button closes the screen's keyboard before the code goes.
    barra.aoEnviar = [&tela] {
        FecharTeclado(tela.teclado);
        return true;
    };
    RecCodBarras = new TBarraLeitura(tela, TabItemCodBarras, TabItemCodBarras, barra);
    EdCodBarras = RecCodBarras->Campo();
    hv->addWidget(RecCodBarras);
    TabControlHeaderProdutos->addWidget(TabItemCodBarras);
}

// The search header: its title and order button over the search field with its clear button.
void TPaginaProdutos::BuildPesquisa()
{
    TabItemPesquisaCodBarras = named(new QWidget, "TabItemPesquisaCodBarras");
    auto* hv = new QVBoxLayout(TabItemPesquisaCodBarras);
    hv->setContentsMargins(0, 0, 0, 0);
    BtPesquisarVoltar = botao(nullptr, "BtPesquisarVoltar", QStringLiteral("‹"));
    BtOrdenar = botao(nullptr, "BtOrdenar", QString());
    BtOrdenar->setIcon(IconeOrdem());
    BtOrdenar->setIconSize(QSize(TBarraLeitura::kIcone, TBarraLeitura::kIcone));
    BtOrdenar->setAccessibleName(QStringLiteral("Ordem"));
    BtOrdenar->setToolTip(QStringLiteral("Ordem"));
    auto* titulo = rotuloComTexto(nullptr, "LbTituloPesquisa", QStringLiteral("PESQUISA DE PRODUTOS"), 16, true);
    titulo->setAlignment(Qt::AlignCenter);
    hv->addWidget(cabecalho(TabItemPesquisaCodBarras, "RecCabecalhoPesquisa", BtPesquisarVoltar, titulo, BtOrdenar));
    EdPesquisaProdutos = named(new QLineEdit, "EdPesquisaProdutos");
    EdPesquisaProdutos->setPlaceholderText(QStringLiteral("Pesquisar"));
    ClearEdPesquisaProdutos = botao(nullptr, "ClearEdPesquisaProdutos", QString());
    hv->addWidget(TBarraLeitura::Nova(TabItemPesquisaCodBarras, "RecPesquisa", EdPesquisaProdutos,
                                      {nullptr, ClearEdPesquisaProdutos}));
    TabControlHeaderProdutos->addWidget(TabItemPesquisaCodBarras);
}

void TPaginaProdutos::BuildFiltros(QWidget* filtros)
{
    auto* fr = new QHBoxLayout(filtros);
    fr->setContentsMargins(0, 0, 0, 0);
    auto filtro = [&](const char* name, const char* labelName, QLabel*& label, const QString& titulo) {
        auto* b = botao(filtros, name, QString());
        b->setProperty("filtro", true);
        b->setFixedHeight(telaui::kAlvoDeToque);
        auto* bl = new QHBoxLayout(b);
        bl->setContentsMargins(8, 0, 8, 0);
        auto* t = new QLabel(titulo, b);
        t->setAttribute(Qt::WA_TransparentForMouseEvents);
        bl->addWidget(t);
        label = named(new QLabel(b), labelName);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        bl->addWidget(label, 1);
        fr->addWidget(b, 1);
        return b;
    };
    BtFiltrarLOCALIZACAO = filtro("BtFiltrarLOCALIZACAO", "LbFiltrarBtFiltrarLOCALIZACAO",
                                  LbFiltrarBtFiltrarLOCALIZACAO, QStringLiteral("Local:"));
    BtFiltrarRECONTAR = filtro("BtFiltrarRECONTAR", "LbFiltrarBtFiltrarRECONTAR", LbFiltrarBtFiltrarRECONTAR,
                               QStringLiteral("Recontar:"));
}

}  // namespace inventory
