/*
 * Builds two pages of the loading screen: the shipments on offer with a number search, and the
 * scanned labels of the one opened. Both turn taps into signals and leave reading and recording to
 * the screen, which fills the lists and then calls MostraAviso. On the second page a code stays in
 * the field after lido is emitted, so the screen has to call ProntaParaLer before the next scan.
 */
#include "dispatch/PaginaEmbarques.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "dispatch/ListaExpedicao.h"
#include "dispatch/ListasTelaExpedicao.h"
#include "shell/BarraLeitura.h"
#include "shell/PaginaLista.h"
#include "shell/TelaOperacao.h"
#include "shell/TelaUi.h"
#include "toolkit/Funcoes.h"
#include "toolkit/KelmUtils.h"
#include "toolkit/Tratador.h"

namespace dispatch {

using telaui::botao;

TPaginaEmbarques::TPaginaEmbarques(QStackedWidget* abas, TTelaOperacao& tela) : QObject(&tela)
{
    QWidget* page = TPaginaLista::NovaPagina(abas, "TbEmbarqueDisponivel");
    TbEmbarqueDisponivel = page;
    auto* voltarBt = botao(nullptr, "BtVoltarExpedicaoDisponivel", QStringLiteral("‹"));
    auto* atualizarBt = botao(nullptr, "BtAtualizarInventDisponivel", QStringLiteral("↻"));
    auto* titulo = telaui::rotuloComTexto(nullptr, "LbTituloEmbarque", QStringLiteral("EMBARQUE"), 20, true);
    titulo->setAlignment(Qt::AlignCenter);
    toolkit::LigaGuardado(atualizarBt, &QPushButton::clicked, this, [this] { emit atualizar(); });

    TBarraLeitura::OpcoesBusca opcoes;
    opcoes.nome = "RecBuscaEmbarque";
    opcoes.teclado = "BtTecladoBuscaEmbarque";
    opcoes.maoNosBotoes = true;
    const TBarraLeitura::Busca barra = TBarraLeitura::NovaBusca(page, opcoes);
    EdBuscaOCPedidoDisponivel = barra.campo;
    // Capturing tela by reference holds because the screen is this object's parent and the
    // connection is bound to this object.
    toolkit::LigaGuardado(barra.teclado, &QPushButton::clicked, this, [this, &tela] {
        AbrirTeclado(tela.teclado, tela.HostTeclado(), EdBuscaOCPedidoDisponivel, ttInteger,
                     QStringLiteral("Busca de cargas/pedidos"), 0);
    });
    tela.TecladoAoTocar(EdBuscaOCPedidoDisponivel, ttInteger, QStringLiteral("Busca de cargas ou pedidos"));

    lvOCPedidoDisponivel = new TListaExpedicao(nullptr, QStringLiteral("lvOCPedidoDisponivel"), 90, &DesenhoEmbarque);
    auto* pagina = new TPaginaLista(
        page,
        {"RecCabecalhoEmbarque", "LbOCSeparaDisponivelNaoLocalizado", QStringLiteral("Nenhuma contagem disponível")},
        {voltarBt, titulo, atualizarBt}, lvOCPedidoDisponivel, {barra.barra});
    // The list page itself is not kept as a member; its notice label is, because MostraAviso needs
    // it later.
    LbOCSeparaDisponivelNaoLocalizado = pagina->Aviso();
    toolkit::LigaGuardado(pagina, &TPaginaLista::voltar, this, [this] { emit voltar(); });
    toolkit::LigaGuardado(pagina, &TPaginaLista::tocado, this, [this](int row) { emit tocado(row); });
}

// Gives 0 for whatever is not a whole int: " 123 " becomes 123, while an empty field, "12a" and
// "3000000000", which overflows, give 0. A typed 0 looks the same as no number, and a minus sign
// is accepted.
int TPaginaEmbarques::NumeroBusca() const
{
    bool ok = false;
    const int n = EdBuscaOCPedidoDisponivel->text().trimmed().toInt(&ok);
    return ok ? n : 0;
}

// Has to be called after each fill of the list, as the notice does not follow the model by itself.
void TPaginaEmbarques::MostraAviso()
{
    telaui::mostraAviso(LbOCSeparaDisponivelNaoLocalizado, lvOCPedidoDisponivel->modelo().rowCount() == 0);
}

TPaginaEmbarcados::TPaginaEmbarcados(QStackedWidget* abas, TTelaOperacao& tela) : QObject(&tela)
{
    QWidget* page = TPaginaLista::NovaPagina(abas, "TbProduto");
    TbProduto = page;
    // A way back to the list without finishing, for a load or order opened by mistake: nothing scanned
    // is lost, the rows stay recorded for the next visit.
    auto* voltarBt = botao(nullptr, "BtVoltarProduto", QStringLiteral("‹"));
    LbIdeProduto = telaui::rotuloComTexto(nullptr, "LbIdeProduto", QString(), 16, true);
    LbIdeProduto->setAlignment(Qt::AlignCenter);
    // The scanner's Enter, a short pause after it; the keyboard button for a code typed by hand.
    TBarraLeitura::Opcoes opcoes;
    opcoes.nome = "LayCodBarras";
    opcoes.teclado = "BtTecladoCodBarras";
    opcoes.enviar = "BtEnviarCodBarras";
    opcoes.atraso = 50;
    // The field keeps the code until the lookup has ended.
    opcoes.limpaAoEntregar = false;
    // The bar takes the screen as well as the page and delivers the code through lido, so the page
    // does not handle the scanner's keys itself.
    LayCodBarras = new TBarraLeitura(tela, page, page, opcoes);
    EdCodBarras = LayCodBarras->Campo();
    toolkit::LigaGuardado(LayCodBarras, &TBarraLeitura::lido, this,
                          [this](const QString& codigo) { emit lido(codigo); });
    LvProduto = new TListaExpedicao(nullptr, QStringLiteral("LvProduto"), 110, &DesenhoItemEmbarcado);
    auto* pagina = new TPaginaLista(
        page, {"RecCabecalhoProduto", "LbProdutoNaoLocalizado", QStringLiteral("Nenhuma etiqueta bipada")},
        {voltarBt, LbIdeProduto}, LvProduto, {LayCodBarras});
    LbProdutoNaoLocalizado = pagina->Aviso();
    toolkit::LigaGuardado(pagina, &TPaginaLista::voltar, this, [this] { emit voltar(); });
    auto* finalizarBt = botao(nullptr, "BtFinalizarComparativo", QStringLiteral("FINALIZAR"));
    // Added after the list page has laid out its parts, which places the footer below the list.
    pagina->Layout()->addWidget(telaui::rodape(page, finalizarBt));
    toolkit::LigaGuardado(finalizarBt, &QPushButton::clicked, this, [this] { emit finalizar(); });
}

void TPaginaEmbarcados::Titulo(const QString& titulo) { LbIdeProduto->setText(titulo); }

void TPaginaEmbarcados::MostraAviso()
{
    telaui::mostraAviso(LbProdutoNaoLocalizado, LvProduto->modelo().rowCount() == 0);
}

// Moves the focus only and keeps the text, unlike ProntaParaLer, so a code whose lookup is still
// running stays visible.
void TPaginaEmbarcados::FocoNaLeitura() { CustomSetFocus(EdCodBarras, false); }

// Clearing is done here because the bar was told not to clear on delivery; without it the next
// scan would be appended to the old code.
void TPaginaEmbarcados::ProntaParaLer()
{
    EdCodBarras->clear();
    CustomSetFocus(EdCodBarras, false);
}

// Stops the pause that follows the scanner's Enter, so a code still waiting in it is not delivered
// after the page has been left.
void TPaginaEmbarcados::Para() { LayCodBarras->Timer()->stop(); }

}  // namespace dispatch
