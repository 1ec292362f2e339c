/*
 * Builds the product page as three parts from top to bottom: a switchable header, the product list
 * and a footer. Codes from the scan bar, its send button and the cut's label field leave as lido
 * and lidoCorte, and the screen decides what they mean. MostraLeitura and MostraCorte pick the
 * header's sub-page and then call AjustaTopo to refit its height. Mostra fills the list, and Item
 * reads back the row a tap named.
 */
#include "dispatch/PaginaProdutos.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "dispatch/ListaExpedicao.h"
#include "dispatch/ListasTelaExpedicao.h"
#include "dispatch/TelaExpedicaoUi.h"
#include "shell/BarraLeitura.h"
#include "shell/TelaOperacao.h"
#include "toolkit/KelmUtils.h"
#include "toolkit/Tratador.h"

using namespace dispatch::ui;

namespace dispatch {

TPaginaProdutos::TPaginaProdutos(QStackedWidget* abas, TTelaOperacao& tela) : QObject(&tela)
{
    QVBoxLayout* v = novaPagina(abas, "TbProduto", TbProduto);
    QWidget* page = TbProduto;
    TabControlExpDisponivel = named(new QStackedWidget(page), "TabControlExpDisponivel");
    v->addWidget(TabControlExpDisponivel);

    // Scan sub-page: the conference's header and the scan row.
    TbiProduto = named(new QWidget, "TbiProduto");
    // The first widget added to a QStackedWidget becomes its current one, so the page opens on the
    // scan sub-page.
    TabControlExpDisponivel->addWidget(TbiProduto);
    auto* pv = new QVBoxLayout(TbiProduto);
    pv->setContentsMargins(0, 0, 0, 0);
    pv->setSpacing(6);
    auto* voltarBt = botao(nullptr, "BtVoltarProdutos", QStringLiteral("‹"));
    LbIdePEDIDOouOC = rotuloComTexto(nullptr, "LbIdePEDIDOouOC", QString(), 15, true);
    LbIdeParceiro = rotuloComTexto(nullptr, "LbIdeParceiro", QString(), 13);
    auto* volumes = botao(nullptr, "BtVolumeProdutos", QString());
    auto* vl = new QVBoxLayout(volumes);
    vl->setContentsMargins(0, 0, 0, 0);
    LbQtdItensVolume = rotuloComTexto(volumes, "LbQtdItensVolume", QStringLiteral("0"), 16, true);
    LbQtdItensVolume->setAlignment(Qt::AlignCenter);
    // The label lies over the button, so mouse presses on the number must pass through it to reach
    // the button.
    LbQtdItensVolume->setAttribute(Qt::WA_TransparentForMouseEvents);
    vl->addWidget(LbQtdItensVolume);
    pv->addWidget(
        cabecalho(TbiProduto, "RecCabecalhoProdutos", voltarBt, coluna({LbIdePEDIDOouOC, LbIdeParceiro}), volumes));
    toolkit::LigaGuardado(voltarBt, &QPushButton::clicked, this, [this] { emit voltar(); });

    TBarraLeitura::Opcoes opcoes;
    opcoes.nome = "LayCodBarras";
    opcoes.teclado = "BtTecladoCodBarras";
    opcoes.enviar = "BtEnviarCodBarras";
    opcoes.camera = "BtCameraCodBarras";
    opcoes.parametroCamera = "UTILIZAENDERECAMENTO";
    opcoes.pesquisa = "BtPesquisaProdCodBarras";
    // The send button looks the field's code up at once and leaves the field to the lookup's end.
    opcoes.aoEnviar = [this] {
        // Spaces at the ends are cut, so " 123 " leaves as "123". An empty field still emits, with
        // an empty code.
        emit lido(EdCodBarras->text().trimmed());
        return false;
    };
    LayCodBarras = new TBarraLeitura(tela, TbiProduto, TbiProduto, opcoes);
    EdCodBarras = LayCodBarras->Campo();
    // As an event filter the screen sees the edit's events before the edit does and can hold them
    // back.
    EdCodBarras->installEventFilter(&tela);
    pv->addWidget(LayCodBarras);
    toolkit::LigaGuardado(LayCodBarras, &TBarraLeitura::lido, this,
                          [this](const QString& codigo) { emit lido(codigo); });
    toolkit::LigaGuardado(LayCodBarras, &TBarraLeitura::pesquisar, this, [this] { emit pesquisar(); });

    // Cut sub-page: the pallet label of the goods that will not leave.
    TbiCorte = named(new QWidget, "TbiCorte");
    TabControlExpDisponivel->addWidget(TbiCorte);
    auto* cv = new QVBoxLayout(TbiCorte);
    cv->setContentsMargins(0, 0, 0, 0);
    cv->setSpacing(6);
    auto* voltarCorte = botao(nullptr, "BtVoltarCorte", QStringLiteral("‹"));
    auto* tituloCorte = rotuloComTexto(nullptr, "LbTituloCorte", QStringLiteral("CORTE DE PRODUTOS"), 18, true);
    cv->addWidget(cabecalho(TbiCorte, "RecCabecalhoCorte", voltarCorte, coluna({tituloCorte}), nullptr));
    toolkit::LigaGuardado(voltarCorte, &QPushButton::clicked, this,
                          [this] { TabControlExpDisponivel->setCurrentWidget(TbiProduto); });
    TBarraLeitura::Opcoes opcoesCorte;
    opcoesCorte.nome = "LayCodBarrasCorte";
    opcoesCorte.campo = "EdCodBarrasCorte";
    opcoesCorte.dica = QStringLiteral("Etiqueta Palete");
    opcoesCorte.teclado = "BtTecladoCodBarrasCorte";
    opcoesCorte.tituloTeclado = QStringLiteral("Etiqueta Palete");
    opcoesCorte.timer = "TimerCodBarrasCorte";
    // The label is read from the field as it is: the read empties it.
    opcoesCorte.limpaAoEntregar = false;
    LayCodBarrasCorte = new TBarraLeitura(tela, TbiCorte, TbiCorte, opcoesCorte);
    EdCodBarrasCorte = LayCodBarrasCorte->Campo();
    EdCodBarrasCorte->installEventFilter(&tela);
    cv->addWidget(LayCodBarrasCorte);
    toolkit::LigaGuardado(LayCodBarrasCorte, &TBarraLeitura::lido, this,
                          [this](const QString& codigo) { emit lidoCorte(codigo); });
    // Sets the first height from the scan sub-page, still the current one. Its bar has to be in
    // the layout already to be counted.
    AjustaTopo();

    lvSeparaProdutos = new TListaExpedicao(nullptr, QStringLiteral("lvSeparaProdutos"), 110, &DesenhoProduto);
    // Stretch 1 gives the list the height left over by the fixed header and the footer. The call
    // also sets LbProdutoNaoLocalizado, which Mostra needs.
    v->addWidget(listaComAviso(page, lvSeparaProdutos, LbProdutoNaoLocalizado, "LbProdutoNaoLocalizado",
                               QStringLiteral("Nenhuma Produto Conferido")),
                 1);
    toolkit::LigaGuardado(lvSeparaProdutos, &TListaExpedicao::tocado, this, [this](int row) { emit tocado(row); });
    auto* menuBt = botao(nullptr, "BtMenuProdutos", QStringLiteral("OPÇÕES"));
    BtFinalizar = botao(nullptr, "BtFinalizar", QStringLiteral("FINALIZAR"));
    QFrame* rodapeProdutos = telaui::rodape(page, BtFinalizar, menuBt);
    rodapeProdutos->setObjectName(QStringLiteral("RecFooterProdutos"));
    v->addWidget(rodapeProdutos);
    toolkit::LigaGuardado(BtFinalizar, &QPushButton::clicked, this, [this] { emit finalizar(); });
    toolkit::LigaGuardado(menuBt, &QPushButton::clicked, this, [this] { emit menu(); });
}

QString TPaginaProdutos::Titulo() const { return LbIdePEDIDOouOC->text(); }

void TPaginaProdutos::Cabecalho(const QString& titulo, const QString& parceiro)
{
    LbIdePEDIDOouOC->setText(titulo);
    LbIdeParceiro->setText(parceiro);
}

void TPaginaProdutos::Volumes(int quantidade) { LbQtdItensVolume->setText(QString::number(quantidade)); }

void TPaginaProdutos::MostraLeitura()
{
    TabControlExpDisponivel->setCurrentWidget(TbiProduto);
    AjustaTopo();
}

void TPaginaProdutos::MostraCorte()
{
    TabControlExpDisponivel->setCurrentWidget(TbiCorte);
    AjustaTopo();
    CustomSetFocus(EdCodBarrasCorte, false);
}

void TPaginaProdutos::Limpa() { lvSeparaProdutos->modelo().Limpa(); }

void TPaginaProdutos::Mostra(std::vector<Linha> linhas)
{
    mostraAviso(LbProdutoNaoLocalizado, linhas.empty());
    lvSeparaProdutos->modelo().Preenche(std::move(linhas));
}

const Linha& TPaginaProdutos::Item(int row) const { return lvSeparaProdutos->modelo().linha(row); }

void TPaginaProdutos::MostraBarraLeitura(bool visivel)
{
    LayCodBarras->setVisible(visivel);
    AjustaTopo();
}

// A QStackedWidget sizes itself for its largest page, which would leave spare room when the
// smaller one shows. The height is therefore fixed to the current sub-page's own hint: with hints
// of 120 and 90, the header is 90 high while the second shows. It reads currentWidget() as it is
// at the call, so it has to run after a switch or a change of visibility, not before.
void TPaginaProdutos::AjustaTopo()
{
    QLayout* topo = TabControlExpDisponivel->currentWidget()->layout();
    // Drops the layout's cached sizes, so a scan bar just shown or hidden is counted as it now is.
    topo->invalidate();
    TabControlExpDisponivel->setFixedHeight(topo->sizeHint().height());
}

void TPaginaProdutos::MostraFinalizar(bool visivel) { BtFinalizar->setVisible(visivel); }

void TPaginaProdutos::LimpaLeitura() { EdCodBarras->clear(); }

// isVisible() is true only when the ancestors are shown too, so this does nothing while another
// tab, the cut's sub-page or a hidden bar keeps the field out of sight.
void TPaginaProdutos::FocoNaLeitura()
{
    if (EdCodBarras->isVisible())
        CustomSetFocus(EdCodBarras, false);
}

// A pause still running would deliver its code later, so both timers are stopped, whichever
// sub-page is shown. Text already in the fields stays.
void TPaginaProdutos::Para()
{
    LayCodBarras->Timer()->stop();
    LayCodBarrasCorte->Timer()->stop();
}

}  // namespace dispatch
