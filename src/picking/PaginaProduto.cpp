/*
 * Builds the product page of a pick, with header, scan bar, product list and menu footer, and lets
 * the screen lay panels over it. Products enter through Mostra, and taps leave with both row and
 * point, because parts of one row can mean different actions. Panels given to Sobrepoe become
 * children of the page and are kept at its size by an event filter.
 */
#include "picking/PaginaProduto.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "picking/TelaSeparacaoUi.h"
#include "shell/PaginaLista.h"
#include "shell/BarraLeitura.h"
#include "toolkit/Tratador.h"

namespace picking {

using namespace picking::ui;

namespace {

// An overlay of the product page follows the page's size.
struct SegueTamanho : QObject {
    QWidget* overlay;
    // The filter is a child of the overlay, so it goes away with it, and Qt then drops it from the
    // page's filters.
    SegueTamanho(QWidget* pagina, QWidget* o) : QObject(o), overlay(o) { pagina->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // For a page of 480 by 800, rect() is (0, 0, 480, 800), which covers the page exactly
        // because the overlay is its child. Show is handled as well, so a panel added after the
        // last resize still gets its size.
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            overlay->setGeometry(static_cast<QWidget*>(watched)->rect());
        // Returning false lets the page go on to handle the event itself.
        return false;
    }
};

}  // namespace

TPaginaProduto::TPaginaProduto(QStackedWidget* abas, TTelaOperacao& tela, const DefinicaoSeparacao& def)
{
    pagina_ = new QWidget;
    setParent(pagina_);
    pagina_->setObjectName(QStringLiteral("TbProduto"));
    BtVoltarProdutos = botao(nullptr, "BtVoltarProdutos", QStringLiteral("‹"));
    LbIdePEDIDOouOC = rotulo(nullptr, "LbIdePEDIDOouOC", 16, true);
    LbIdeParceiro = rotulo(nullptr, "LbIdeParceiro", 14, false);

    TBarraLeitura::Opcoes barra;
    barra.nome = "LayCodBarras";
    barra.dica = QStringLiteral("Código de barras");
    barra.teclado = "BtTecladoCodBarras";
    barra.enviar = "BtEnviarCodBarras";
    barra.pesquisa = "BtPesquisaProdCodBarras";
    // The camera is set up for the picking screen alone; otherwise both options keep their
    // defaults.
    if (def.separacao) {
        barra.camera = "BtCameraCodBarras";
        barra.parametroCamera = "UTILIZAENDERECAMENTO";
    }
    LayCodBarras = new TBarraLeitura(tela, pagina_, pagina_, barra);
    EdCodBarras = LayCodBarras->Campo();

    modeloProdutos = new TModeloProdutos;
    lvSeparaProdutos =
        novaLista(nullptr, "lvSeparaProdutos", TDesenhoProduto::kAltura, modeloProdutos, new TDesenhoProduto(nullptr));
    auto* pagina =
        new TPaginaLista(pagina_, {"", "LbCteIteSintNaoLocalizado", QStringLiteral("Nenhuma Produto Contado")},
                         {BtVoltarProdutos, textosDaBanda({LbIdePEDIDOouOC, LbIdeParceiro}), nullptr, kBanda},
                         lvSeparaProdutos, {LayCodBarras});
    LbCteIteSintNaoLocalizado = pagina->Aviso();

    // The menu of the product list, at its foot.
    BtMenu = botao(pagina_, "BtMenu", QStringLiteral("OPÇÕES"));
    // The cast is unchecked and relies on TPaginaLista having already given the page a
    // QVBoxLayout, so the footer must be added after it is constructed.
    static_cast<QVBoxLayout*>(pagina_->layout())->addWidget(telaui::rodape(pagina_, {BtMenu}, {}));
    abas->addWidget(pagina_);

    toolkit::LigaGuardado(BtVoltarProdutos, &QPushButton::clicked, this, [this] { emit voltar(); });
    toolkit::LigaGuardado(BtMenu, &QPushButton::clicked, this, [this] { emit menu(); });
    toolkit::LigaGuardado(lvSeparaProdutos, &TListaLinhas::tocado, this,
                          [this](int row, QPoint ponto) { emit tocado(row, ponto); });
}

void TPaginaProduto::Identifica(const QString& pedido, const QString& parceiro)
{
    LbIdePEDIDOouOC->setText(pedido);
    LbIdeParceiro->setText(parceiro);
}

// The header label is the storage for this text: the result is whatever Identifica last set.
QString TPaginaProduto::Pedido() const { return LbIdePEDIDOouOC->text(); }

void TPaginaProduto::Limpa() { modeloProdutos->Limpa(); }

void TPaginaProduto::Mostra(std::vector<TModeloProdutos::Item> itens)
{
    mostraAviso(LbCteIteSintNaoLocalizado, itens.empty());
    modeloProdutos->Preenche(std::move(itens));
}

const TModeloProdutos::Item& TPaginaProduto::Item(int row) const { return modeloProdutos->item(row); }

int TPaginaProduto::LarguraDaLista() const { return lvSeparaProdutos->viewport()->width(); }

void TPaginaProduto::Sobrepoe(QWidget* panel)
{
    panel->setParent(pagina_);
    new SegueTamanho(pagina_, panel);
    // An explicit hide keeps the panel hidden when the page is shown; otherwise Qt would show it
    // together with its parent.
    panel->hide();
}

}  // namespace picking
