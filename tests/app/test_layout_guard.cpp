// A lasting guard over every page the program can show, at 480 x 800: no text a widget draws runs past
// the widget or the clip it draws in (a text too long is wrapped, or elided with "…"), no text painted in
// a list row runs out of its row, and every enabled button is at least 44 px each way and whole inside the
// bar it stands in.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTextItem>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <functional>
#include <ostream>
#include <vector>

#include "TelasDoPrograma.h"
#include "putaway/PaginaProdutos.h"
#include "dispatch/ListasTelaExpedicao.h"
#include "picking/ListasLeitura.h"
#include "picking/ListasSeparacao.h"
#include "shell/ListaLinhas.h"
#include "shell/ShellFixture.h"
#include "shell/TelaOperacao.h"
#include "transfers/TransfereListas.h"

using namespace testsupport;

namespace {

constexpr int kAlvoMinimo = 44;

void acusa(const QString& where, const QString& controle, const QString& falta, const QString& detalhe)
{
    ADD_FAILURE() << qPrintable(where) << ": " << qPrintable(controle) << " " << qPrintable(falta) << " "
                  << qPrintable(detalhe);
}
// A glyph's side bearing may stand a pixel past its advance.
constexpr qreal kFolga = 1.5;

struct TextoPintado {
    QString texto;
    QRectF area;   // where the text stands, in the device's coordinates
    QRectF corte;  // what the painter let through, in the same coordinates
};

// A paint engine that draws nothing and writes down every text item with the clip it was drawn in.
class MotorDeTextos : public QPaintEngine {
public:
    MotorDeTextos() : QPaintEngine(QPaintEngine::AllFeatures) {}

    std::vector<TextoPintado> textos;
    QRectF limite;

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    Type type() const override { return QPaintEngine::User; }

    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        const QString text = item.text();
        if (text.trimmed().isEmpty())
            return;
        const QTransform t = painter()->deviceTransform();
        const QRectF area = t.mapRect(QRectF(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent()));
        QRectF corte = limite;
        if (painter()->hasClipping())
            corte &= t.mapRect(painter()->clipBoundingRect()) ;
        textos.push_back({text, area, corte});
    }
};

// A device of the widget's size whose engine records the texts.
class RegistroDeTextos : public QPaintDevice {
public:
    explicit RegistroDeTextos(QSize size) : size_(size) { motor_.limite = QRectF(QPointF(0, 0), QSizeF(size)); }

    QPaintEngine* paintEngine() const override { return &motor_; }
    const std::vector<TextoPintado>& textos() const { return motor_.textos; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return size_.width();
        case PdmHeight:
            return size_.height();
        case PdmWidthMM:
            return size_.width() * 254 / 960;
        case PdmHeightMM:
            return size_.height() * 254 / 960;
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    QSize size_;
    mutable MotorDeTextos motor_;
};

QString nome(const QWidget* w)
{
    QString n = w->objectName();
    for (const QWidget* p = w->parentWidget(); n.isEmpty() && p; p = p->parentWidget())
        if (!p->objectName().isEmpty())
            n = QString::fromLatin1(w->metaObject()->className()) + " em " + p->objectName();
    return n.isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : n;
}

// A field the operator types in: what it holds may run past it, it scrolls.
bool campoDeDigitar(const QWidget* w)
{
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return !e->isReadOnly();
    return qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w);
}

// Across, the whole advance must fit; up and down, the font's line height holds some leading above and
// below the glyphs, so a fifth of it may stand outside.
bool cabe(const QRectF& dentro, const QRectF& area)
{
    const qreal folgaVertical = std::max(kFolga, area.height() / 5);
    return area.left() >= dentro.left() - kFolga && area.right() <= dentro.right() + kFolga &&
           area.top() >= dentro.top() - folgaVertical && area.bottom() <= dentro.bottom() + folgaVertical;
}

// The texts the widget draws itself (its children aside), each inside the widget and its clip.
void verificaTextos(QWidget* w, const QString& where)
{
    RegistroDeTextos registro(w->size());
    w->render(&registro, QPoint(), QRegion(), QWidget::RenderFlags());
    for (const TextoPintado& t : registro.textos())
        if (!cabe(t.corte, t.area))
            acusa(where, nome(w), "corta \"" + t.texto + "\"",
                  QStringLiteral("(texto %1 x %2 em %3 x %4)")
                      .arg(t.area.width()).arg(t.area.height()).arg(t.corte.width()).arg(t.corte.height()));
}

// The texts of a list's visible rows, each inside the row it belongs to.
void verificaLinhas(QAbstractItemView* view, const QString& where)
{
    QWidget* viewport = view->viewport();
    RegistroDeTextos registro(viewport->size());
    viewport->render(&registro, QPoint(), QRegion(), QWidget::RenderFlags());
    auto* model = view->model();
    if (!model)
        return;
    std::vector<QRect> linhas;
    for (int r = 0; r < model->rowCount(view->rootIndex()); ++r) {
        const QRect rect = view->visualRect(model->index(r, 0, view->rootIndex()));
        if (rect.isValid() && rect.intersects(viewport->rect()))
            linhas.push_back(rect);
    }
    for (const TextoPintado& t : registro.textos()) {
        const QPointF centro = t.area.center();
        for (const QRect& linha : linhas) {
            if (!QRectF(linha).contains(centro))
                continue;
            // A row cut by the bottom of the list is not the row's fault.
            const QRectF visivel = QRectF(linha) & QRectF(viewport->rect());
            if (visivel.height() < linha.height())
                break;
            if (!cabe(QRectF(linha) & t.corte, t.area))
                acusa(where, nome(view), "linha corta \"" + t.texto + "\"",
                      QStringLiteral("(texto %1 x %2, linha %3 x %4)")
                          .arg(t.area.width()).arg(t.area.height()).arg(linha.width()).arg(linha.height()));
            break;
        }
    }
}

void verificaPagina(QWidget* page, const QString& where)
{
    settle();
    for (QWidget* w : page->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->width() < 4 || w->height() < 4 || qobject_cast<QScrollBar*>(w))
            continue;
        if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isEnabled()) {
            if (b->width() < kAlvoMinimo || b->height() < kAlvoMinimo)
                acusa(where, nome(b), "menor que 44 px",
                      QStringLiteral("(\"%1\", %2 x %3)").arg(b->text()).arg(b->width()).arg(b->height()));
            // A button cut by the bar it stands in is as small as what is left of it.
            if (QWidget* pai = b->parentWidget(); pai && !pai->rect().contains(b->geometry()))
                acusa(where, nome(b), "cortado por " + nome(pai),
                      QStringLiteral("(%1 x %2 em %3 x %4)").arg(b->width()).arg(b->height()).arg(pai->width()).arg(pai->height()));
        }
        if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
            verificaLinhas(view, where);
            continue;
        }
        // A list's viewport is checked row by row above.
        if (campoDeDigitar(w) || qobject_cast<QAbstractItemView*>(w->parentWidget()))
            continue;
        verificaTextos(w, where);
    }
}

}  // namespace

TEST(LayoutGuard, EveryPageOfTheMainFormShowsItsTextsWholeAndItsButtonsAFingerWide)
{
    Shell shell;
    shell.start();
    shell.form->resize(480, 800);
    settle();
    auto* pages = shell.child<QStackedWidget>("TbCPrincipal");
    for (const char* name : {"TbConfig", "TbLogin"}) {
        pages->setCurrentWidget(shell.child(name));
        VisitaPaginas(pages->currentWidget(), name, verificaPagina);
    }
    shell.enrol();
    pages->setCurrentWidget(shell.child("TbLogin"));
    shell.login("MARIA", "0042");
    ASSERT_EQ(shell.page(), "TbMenu");
    VisitaPaginas(shell.child("TbMenu"), "TbMenu", verificaPagina);
}

TEST(LayoutGuard, EveryRegisteredScreenShowsItsTextsWholeAndItsButtonsAFingerWide)
{
    RegistraTodasAsTelas();
    Shell shell;
    EntraNoMenu(shell);
    if (::testing::Test::HasFatalFailure())
        return;
    for (MenuEntry entry : kEntradasDeTela) {
        TTelaOperacao* tela = AbreTela(shell, entry);
        if (!tela)
            continue;
        VisitaPaginas(tela, tela->objectName(), verificaPagina);
        tela->Fechar();
        settle();
    }
}

namespace {

// Descriptions as long as the server sends them.
const std::string kLonga = "ARROZ PARBOILIZADO TIPO 1 LONGO FINO PACOTE PLASTICO 5 KG FARDO COM 6 UNIDADES MARCA "
                           "PREFERIDA DO CLIENTE";
const std::string kMuitoLonga = kLonga + " EMBALAGEM ESPECIAL PARA EXPORTACAO COM REFORCO\r123456/7";

// A list of the operation screens, filled with rows of long descriptions, in a window of 480 x 800.
struct ListaLonga {
    const char* nome;
    // The list in `janela`; `tela` is the screen a page with a scan bar belongs to.
    std::function<QAbstractItemView*(QWidget* janela, TTelaOperacao& tela)> monta;
};

void PrintTo(const ListaLonga& l, std::ostream* os) { *os << l.nome; }

template <class Modelo, class Desenho>
QAbstractItemView* listaDe(QWidget* janela, int altura, std::vector<typename Modelo::Item> itens, Desenho* desenho)
{
    auto* lista = new listas::TListaLinhas(janela, QStringLiteral("lista"), altura);
    auto* modelo = new Modelo(lista);
    lista->setModel(modelo);
    lista->setDesenho(desenho);
    modelo->Preenche(std::move(itens));
    return lista;
}

picking::TextosProduto produto(const std::string& descricao, bool longa, bool comEndereco)
{
    picking::TextosProduto t;
    t.descricao = descricao;
    t.descricaoLonga = longa;
    t.separados = "10 CX";
    t.pendentes = "5 CX";
    t.mostraCorte = true;
    t.corte = "0";
    if (comEndereco)
        t.endereco = "RUA 01 | A-01-02";
    return t;
}

const ListaLonga kListasLongas[] = {
    {"Separacao_Produtos",
     [](QWidget* j, TTelaOperacao&) {
         using picking::TModeloProdutos;
         return listaDe<TModeloProdutos>(j, picking::TDesenhoProduto::kAltura,
                                         {{{}, produto("ARROZ 5KG", false, true)},
                                          {{}, produto(kLonga, false, true)},
                                          {{}, produto(kMuitoLonga, true, false)},
                                          {{}, produto(kMuitoLonga + " " + kLonga, true, true)}},
                                         new picking::TDesenhoProduto(nullptr));
     }},
    {"Separacao_Docas",
     [](QWidget* j, TTelaOperacao&) {
         using picking::TModeloEnderecos;
         return listaDe<TModeloEnderecos>(j, picking::TDesenhoEndereco::kAltura,
                                          {{{}, {kLonga + "\rDOCA 01", ""}}}, new picking::TDesenhoEndereco(nullptr, true));
     }},
    {"Requisicao_Enderecos",
     [](QWidget* j, TTelaOperacao&) {
         using picking::TModeloEnderecos;
         return listaDe<TModeloEnderecos>(j, picking::TDesenhoEndereco::kAltura,
                                          {{{}, {kLonga + "\rA-01-02", "1.250,5\rCX"}}},
                                          new picking::TDesenhoEndereco(nullptr, false));
     }},

    {"Transfere_Documentos",
     [](QWidget* j, TTelaOperacao&) {
         auto* l = new transfers::TListaTransfere(j, QStringLiteral("lvCargaNota"), transfers::TListaTransfere::Tipo::Documentos);
         l->modelo().Preenche({Linha{{"DTINIC", "16/12/2026"}, {"HRINIC", "10:00"}, {"DESCRTIPOPER", kMuitoLonga},
                                     {"NUNOTAERP", "123456"}, {"ENVIADO", "N"}}});
         return l;
     }},
    {"Transfere_Itens",
     [](QWidget* j, TTelaOperacao&) {
         auto* l = new transfers::TListaTransfere(j, QStringLiteral("lvProdutosAnalitico"), transfers::TListaTransfere::Tipo::Itens);
         l->modelo().Preenche({Linha{{"CODPROD", "1234"}, {"DESCRPROD", kMuitoLonga}, {"CONTROLE", "L-2026-12"},
                                     {"QTDVOA", "12"}, {"DESCRVOL", "CAIXA"}, {"IDPALLET", "998877"}}});
         return l;
     }},
    {"Expedicao_Pedidos",
     [](QWidget* j, TTelaOperacao&) {
         auto* l = new dispatch::TListaExpedicao(j, QStringLiteral("lvSeparaPed"), 75, &dispatch::DesenhoPedido);
         l->modelo().Preenche({Linha{{"SEQCARGA", "1"}, {"NUNOTA", "123456"}, {"CODPARC", "88"}, {"NOMEPARC", kMuitoLonga}}});
         return l;
     }},
    {"Armazenagem_TarefasExecutadas",
     [](QWidget* j, TTelaOperacao& tela) {
         auto* pagina = new armazenagem::TPaginaProdutos(tela, j);
         pagina->ListaPRODUT({Linha{{"IDPALLET", "123456789"}, {"DESCRPROD", kMuitoLonga}, {"CONTROLE", "L-2026"},
                                    {"RAZAOSOCIAL", kLonga}, {"NUNOTA", "5501"}, {"SEQPED", "3"},
                                    {"ESEATUALESTENT", "1"}, {"EDRDESCRENDRESUMIDAPAIENT", kLonga},
                                    {"EDRDESCRENDRESUMIDAENT", "A-01-02"}, {"ESEATUALESTSAI", "1"},
                                    {"EDRDESCRENDRESUMIDAPAISAI", "RECEBIMENTO DOCA 02"},
                                    {"EDRDESCRENDRESUMIDASAI", "DOCA 02"}, {"ETQQTDVOA", "1250.5"}, {"ETQCODVOL", "CX"}}},
                             Separadores{});
         return pagina->LvProdutDia;
     }},
};

class ListasLongas : public ::testing::TestWithParam<ListaLonga> {};

// The address browser of a screen, its rows with long descriptions.
void verificaNavegador(MenuEntry entrada, const char* onde)
{
    RegistraTodasAsTelas();
    Shell shell;
    EntraNoMenu(shell);
    if (::testing::Test::HasFatalFailure())
        return;
    TTelaOperacao* tela = AbreTela(shell, entrada);
    ASSERT_NE(tela, nullptr);
    auto* navegador = tela->findChild<QWidget*>("TbEnderecamentoXProduto");
    auto* lista = tela->findChild<listas::TListaLinhas*>("lvEnderecos");
    ASSERT_TRUE(navegador && lista);
    const auto endereco = [](const char* tipo, const std::string& pai, const std::string& descr) {
        return Linha{{"CODEND", "1"},          {"DESCRENDRESUMIDA", descr}, {"EDRCODBARRAS", "E1"},
                     {"EDRTIPO", tipo},       {"DESCRENDRESUMIDAPAI", pai}, {"QTDPALLETPEDIDO", "2"},
                     {"QTDPALLETCODPARC", "1"}};
    };
    lista->modelo().Preenche({endereco("P", "", kLonga), endereco("E", kLonga, "A-01-02"),
                              endereco("E", "RUA 01", "A-01-03")});
    auto* pilha = qobject_cast<QStackedWidget*>(navegador->parentWidget());
    ASSERT_NE(pilha, nullptr);
    pilha->setCurrentWidget(navegador);
    verificaPagina(navegador, QString::fromLatin1(onde));
    tela->Fechar();
    settle();
}

}  // namespace

TEST_P(ListasLongas, EveryLineOfALongDescriptionStaysInsideItsRow)
{
    Shell shell;
    shell.start();
    TTelaOperacao tela(*shell.form, TTelaOperacao::Vida::Libera, QStringLiteral("ListasLongas"),
                       FalhaWorker::MensagemSimples);
    QWidget janela;
    janela.resize(480, 800);
    auto* v = new QVBoxLayout(&janela);
    v->setContentsMargins(0, 0, 0, 0);
    QAbstractItemView* lista = GetParam().monta(&janela, tela);
    QWidget* filho = lista;  // the list, or the page that holds it
    while (filho->parentWidget() != &janela)
        filho = filho->parentWidget();
    v->addWidget(filho);
    janela.show();
    settle();
    ASSERT_GT(lista->model()->rowCount(), 0);
    verificaLinhas(lista, QString::fromLatin1(GetParam().nome));
}

INSTANTIATE_TEST_SUITE_P(Operacoes, ListasLongas, ::testing::ValuesIn(kListasLongas),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST(LayoutGuard, TheAddressBrowsersShowLongAddressesWhole)
{
    verificaNavegador(MenuEntry::Armazenagem, "Armazenagem/TbEnderecamentoXProduto");
    verificaNavegador(MenuEntry::TransfereEmpresas, "TransfereEmpresas/TbEnderecamentoXProduto");
}
