// A lasting guard over every page the program can show, at 480 x 800: no text a widget draws runs past
// the widget or the clip it draws in (a text too long is wrapped, or elided with "…"), no text painted in
// a list row runs out of its row, OPÇÕES and FINALIZAR stand in one place with one look, every text reads at a contrast
// of at least 4.5:1 on the fill under it (3:1 for large text), and every enabled button is at least 44 px each way and
// whole inside the bar it stands in.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QGridLayout>
#include <QPointer>
#include <QRegularExpression>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScroller>
#include <QColor>
#include <QDate>
#include <QTest>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTextItem>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <ostream>
#include <vector>

#include "TelasDoPrograma.h"
#include "platform/AppError.h"
#include "putaway/PaginaProdutos.h"
#include "dispatch/ListasTelaExpedicao.h"
#include "picking/ListasLeitura.h"
#include "picking/ListasSeparacao.h"
#include "shell/ListaLinhas.h"
#include "shell/lookups/Buscas.h"
#include <cstdlib>
#include <map>

#include "toolkit/ActionSheet.h"
#include "toolkit/CampoData.h"
#include "toolkit/Funcoes.h"
#include "toolkit/Teclado.h"
#include "toolkit/KelmShowMessage.h"
#include "toolkit/Notificacao.h"
#include "toolkit/Toque.h"
#include "toolkit/Widgets.h"
#include "shell/BarraLeitura.h"
#include "shell/ContextoTela.h"
#include "shell/TelaUi.h"
#include "shell/Estilo.h"
#include "shell/FormWorker.h"
#include "shell/ShellFixture.h"
#include "shell/TelaOperacao.h"
#include "support/ScreenTexts.h"
#include "support/Touch.h"
#include "transfers/TransfereListas.h"
#include "inventory/InventarioListas.h"
#include "picking/ListaItensSeparados.h"
#include "receiving/ListasEntrada.h"
#include "receiving/PaginaComparativo.h"
#include "receiving/PaginaOcorrencia.h"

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
    QColor cor;    // the pen it was drawn with
    bool grande;   // large text: at least 24 px, or bold and at least 19 px
    QRectF area;   // where the text stands, in the device's coordinates
    QRectF corte;  // what the painter let through, in the same coordinates
    qreal px;      // the font's size in pixels
    bool virado;   // drawn turned: a status strip's text, along the strip
};

// The smallest type an operator reads at arm's length.
constexpr qreal kLetraMinima = 12;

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
    // The shapes drawn (fills, badges), in the device's coordinates.
    std::vector<QRectF> formas;

    void drawPath(const QPainterPath& path) override
    {
        formas.push_back(painter()->deviceTransform().mapRect(path.boundingRect()));
    }
    void drawPolygon(const QPointF* pontos, int n, PolygonDrawMode) override
    {
        formas.push_back(
            painter()->deviceTransform().mapRect(QPolygonF(QList<QPointF>(pontos, pontos + n)).boundingRect()));
    }
    void drawRects(const QRectF* rects, int n) override
    {
        for (int i = 0; i < n; ++i)
            formas.push_back(painter()->deviceTransform().mapRect(rects[i]));
    }
    void drawRects(const QRect* rects, int n) override
    {
        for (int i = 0; i < n; ++i)
            formas.push_back(painter()->deviceTransform().mapRect(QRectF(rects[i])));
    }
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    Type type() const override { return QPaintEngine::User; }

    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        const QString text = item.text();
        if (text.trimmed().isEmpty())
            return;
        const QTransform t = painter()->deviceTransform();
        const QRectF area =
            t.mapRect(QRectF(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent()));
        QRectF corte = limite;
        if (painter()->hasClipping())
            corte &= t.mapRect(painter()->clipBoundingRect());
        const QFont f = item.font();
        const qreal px = f.pixelSize() > 0 ? f.pixelSize() : f.pointSizeF() * 96 / 72;
        const bool grande = px >= 24 || (f.bold() && px >= 18.66);
        const bool virado = std::abs(t.m12()) > 1e-6 || std::abs(t.m21()) > 1e-6;
        textos.push_back(
            {text, painter()->pen().color(), grande, area, corte, px * std::hypot(t.m21(), t.m22()), virado});
    }
};

// A device of the widget's size whose engine records the texts.
class RegistroDeTextos : public QPaintDevice {
public:
    explicit RegistroDeTextos(QSize size) : size_(size) { motor_.limite = QRectF(QPointF(0, 0), QSizeF(size)); }

    QPaintEngine* paintEngine() const override { return &motor_; }
    const std::vector<TextoPintado>& textos() const { return motor_.textos; }
    const std::vector<QRectF>& formas() const { return motor_.formas; }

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

// The least contrast a text may have on the fill under it; a large text (a header's title, a big glyph)
// reads at 3:1, as the accessibility rules have it.
constexpr double kContrasteMinimo = 4.5;
constexpr double kContrasteMinimoGrande = 3.0;

// The window as the operator sees it, to read the fill under a text.
struct Tela {
    QImage imagem;
    QWidget* janela = nullptr;

    explicit Tela(QWidget* page) : janela(page->window())
    {
        // A toast passing over the page is not the fill of what it covers.
        std::vector<QWidget*> avisos;
        for (QWidget* t : janela->findChildren<QWidget*>(QStringLiteral("ToastLayout")))
            if (t->isVisible()) {
                t->hide();
                avisos.push_back(t);
            }
        imagem = janela->grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (QWidget* t : avisos)
            t->show();
    }

    // The fill under a text: the colour most of the text's box shows, the glyphs' own colour aside (on a
    // gradient no fill colour may outnumber them).
    QColor fundo(const QRect& area, const QColor& caneta) const
    {
        std::map<QRgb, int> contagem;
        std::map<QRgb, int> todas;
        const QRect r = area & imagem.rect();
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor c = QColor::fromRgb(imagem.pixel(x, y));
                ++todas[c.rgb()];
                if (std::abs(c.red() - caneta.red()) + std::abs(c.green() - caneta.green()) +
                        std::abs(c.blue() - caneta.blue()) >
                    24)
                    ++contagem[c.rgb()];
            }
        // A box showing nothing but the glyphs' colour: the text is drawn in its fill's colour.
        if (contagem.empty())
            contagem = todas;
        if (contagem.empty())
            return {};
        return QColor(std::max_element(contagem.begin(), contagem.end(), [](const auto& a, const auto& b) {
                          return a.second < b.second;
                      })->first);
    }
};

// A text of an enabled widget reads at a contrast of at least 4.5:1 (3:1 when large) on what is drawn
// under it.
void verificaContraste(const Tela& tela, QWidget* w, const TextoPintado& t, const QString& where)
{
    // A locked field, and the placeholder of an empty one, are read as every other text is.
    if (t.area.width() < 2 || t.area.height() < 2)
        return;
    const QRect area = t.area.toAlignedRect().translated(w->mapTo(tela.janela, QPoint(0, 0)));
    const QColor fundo = tela.fundo(area, t.cor);
    if (!fundo.isValid())
        return;
    // A translucent pen is seen blended with the fill.
    const double a = t.cor.alphaF();
    const QColor visto =
        QColor::fromRgbF(t.cor.redF() * a + fundo.redF() * (1 - a), t.cor.greenF() * a + fundo.greenF() * (1 - a),
                         t.cor.blueF() * a + fundo.blueF() * (1 - a));
    if (t.px + 0.01 < kLetraMinima)
        acusa(where, nome(w), "tem letra pequena em \"" + t.texto + "\"",
              QStringLiteral("(%1 px)").arg(t.px, 0, 'f', 1));
    const double contraste = estilo::Contraste(visto, fundo);
    // A legend's coloured dot is a sign, not a text: it stands out at 3:1 as well.
    const bool sinal = t.texto == QStringLiteral("●");
    if (contraste < (t.grande || sinal ? kContrasteMinimoGrande : kContrasteMinimo))
        acusa(where, nome(w), "tem pouco contraste em \"" + t.texto + "\"",
              QStringLiteral("(%1 sobre %2: %3:1)").arg(visto.name(), fundo.name()).arg(contraste, 0, 'f', 2));
}

// The texts the widget draws itself (its children aside), each inside the widget and its clip, and each
// readable on its fill.
void verificaTextos(const Tela& tela, QWidget* w, const QString& where, bool soContraste = false)
{
    RegistroDeTextos registro(w->size());
    w->render(&registro, QPoint(), QRegion(), QWidget::RenderFlags());
    for (const TextoPintado& t : registro.textos()) {
        verificaContraste(tela, w, t, where);
        if (!soContraste && !cabe(t.corte, t.area))
            acusa(where, nome(w), "corta \"" + t.texto + "\"",
                  QStringLiteral("(texto %1 x %2 em %3 x %4)")
                      .arg(t.area.width())
                      .arg(t.area.height())
                      .arg(t.corte.width())
                      .arg(t.corte.height()));
    }
}

// The texts of a list's visible rows, each inside the row it belongs to and apart from the row's other texts.
void verificaLinhas(const Tela& tela, QAbstractItemView* view, const QString& where)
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
        verificaContraste(tela, viewport, t, where);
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
                          .arg(t.area.width())
                          .arg(t.area.height())
                          .arg(linha.width())
                          .arg(linha.height()));
            // A status strip's word reads whole: made smaller, or the row grows, never cut with "…" (an
            // elided text fits its row, so the check above passes it).
            if (t.virado && t.texto.trimmed().endsWith(QChar(0x2026)))
                acusa(where, nome(view), "faixa corta \"" + t.texto + "\"",
                      QStringLiteral("(faixa de %1 px, linha %2 x %3)")
                          .arg(std::max(t.area.width(), t.area.height()))
                          .arg(linha.width())
                          .arg(linha.height()));
            break;
        }
    }
    const auto& textos = registro.textos();
    for (std::size_t i = 0; i < textos.size(); ++i)
        for (std::size_t j = i + 1; j < textos.size(); ++j) {
            const QRectF comum = textos[i].area & textos[j].area;
            if (comum.width() > 2 && comum.height() > 2)
                acusa(where, nome(view), "linha sobrepõe \"" + textos[i].texto + "\" e \"" + textos[j].texto + "\"",
                      QStringLiteral("(%1 x %2 px em comum)").arg(comum.width()).arg(comum.height()));
        }
}

// The recurring actions in one place and one look on every page: OPÇÕES a secondary button on the left,
// FINALIZAR a primary one on its right.
void verificaAcoes(QWidget* page, const QString& where)
{
    QAbstractButton* opcoes = nullptr;
    QAbstractButton* finalizar = nullptr;
    for (QAbstractButton* b : page->findChildren<QAbstractButton*>()) {
        if (!b->isVisible())
            continue;
        if (b->text() == QStringLiteral("OPÇÕES")) {
            opcoes = b;
            if (b->property("papel").toString() != QStringLiteral("secundario"))
                acusa(where, nome(b), "não é um botão secundário", "(OPÇÕES)");
        } else if (b->text() == QStringLiteral("FINALIZAR")) {
            finalizar = b;
            if (b->property("papel").toString() != QStringLiteral("primario"))
                acusa(where, nome(b), "não é um botão primário", "(FINALIZAR)");
        }
    }
    if (opcoes && finalizar && opcoes->mapTo(page, QPoint(0, 0)).x() > finalizar->mapTo(page, QPoint(0, 0)).x())
        acusa(where, nome(finalizar), "está à esquerda de OPÇÕES", QString());
}

// Each text of a band has the room of its font's accented capitals: from the accent over an "É" to the
// cedilla under a "Ç", every line of it inside the label's rectangle (a label squeezed to its font's line height shows
// "CAFÉ" as "CAFĖ").
void verificaAcentos(QWidget* banda, const QString& where)
{
    for (QLabel* l : banda->findChildren<QLabel*>()) {
        if (!l->isVisible() || l->text().isEmpty() || l->height() <= 1)
            continue;
        bool doBotao = false;
        for (QWidget* p = l->parentWidget(); p && p != banda; p = p->parentWidget())
            doBotao = doBotao || qobject_cast<QAbstractButton*>(p) || qobject_cast<toolkit::RoundRect*>(p);
        if (doBotao)
            continue;
        const QFontMetrics fm(l->font());
        const QRect acentos = fm.boundingRect(QStringLiteral("ÉÂÇ"));
        const QRect c = l->contentsRect();
        const QRect bloco =
            fm.boundingRect(c, static_cast<int>(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0), l->text());
        const int topo = bloco.top() + fm.ascent() + acentos.top();
        const int base = bloco.bottom() + 1 - fm.descent() + acentos.bottom();
        // The lines stand in the contents, their accents may stand in the margins: a label paints in the
        // whole of its rectangle, and nothing past it.
        if (topo < 0 || base > l->height())
            acusa(where, nome(l), "corta os acentos",
                  QStringLiteral("(\"%1\": de %2 a %3 em 0 a %4)").arg(l->text()).arg(topo).arg(base).arg(l->height()));
    }
}

// The texts of a band stand in its middle, top to bottom, as the operator sees them: a title alone as much
// as a title over a line (a text a button holds aside).
void verificaMeioDaBanda(QWidget* banda, const QString& where)
{
    int topo = INT_MAX;
    int base = INT_MIN;
    for (QLabel* l : banda->findChildren<QLabel*>()) {
        if (!l->isVisible() || l->text().isEmpty())
            continue;
        bool doBotao = false;
        for (QWidget* p = l->parentWidget(); p && p != banda; p = p->parentWidget())
            doBotao = doBotao || qobject_cast<QAbstractButton*>(p) || qobject_cast<toolkit::RoundRect*>(p);
        if (doBotao)
            continue;
        const QRect texto = QFontMetrics(l->font()).boundingRect(
            l->contentsRect(), static_cast<int>(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0), l->text());
        const QRect r = (texto & l->contentsRect()).translated(l->mapTo(banda, QPoint(0, 0)));
        topo = std::min(topo, r.top());
        base = std::max(base, r.bottom() + 1);
    }
    if (topo > base)
        return;
    const double meio = (topo + base) / 2.0;
    const double centro = banda->height() / 2.0;
    if (std::abs(meio - centro) > 2.0)
        acusa(where, nome(banda), "tem seus textos fora do meio",
              QStringLiteral("(textos de %1 a %2 numa faixa de %3 px)").arg(topo).arg(base).arg(banda->height()));
}

// One header band on every screen: inset from the window's edges as on the operation screens, of the
// band's height at least, its left button a finger wide, and each of its texts given the height its lines
// take (a title squeezed below it loses the accents above its capitals: "CAFÉ" reads "CAFĖ").
void verificaBandas(QWidget* page, const QString& where)
{
    QWidget* janela = page->window();
    for (QWidget* banda : page->findChildren<QWidget*>()) {
        if (!banda->isVisible() || !banda->property("header").toBool())
            continue;
        const QRect r(banda->mapTo(janela, QPoint(0, 0)), banda->size());
        if (r.left() < telaui::kRecuoDaBanda || janela->width() - 1 - r.right() < telaui::kRecuoDaBanda)
            acusa(where, nome(banda), "não tem o recuo das faixas",
                  QStringLiteral("(x %1, largura %2 em %3)").arg(r.left()).arg(r.width()).arg(janela->width()));
        if (r.height() < telaui::kAlturaDaBanda)
            acusa(where, nome(banda), "mais baixa que as faixas", QStringLiteral("(%1 px)").arg(r.height()));
        if (QLayout* linha = banda->layout(); linha && linha->count() > 0) {
            if (auto* b = qobject_cast<QAbstractButton*>(linha->itemAt(0)->widget());
                b && b->isVisible() && (b->width() != telaui::kAlvoDeToque || b->height() != telaui::kAlvoDeToque))
                acusa(where, nome(b), "não é o botão das faixas",
                      QStringLiteral("(\"%1\", %2 x %3)").arg(b->text()).arg(b->width()).arg(b->height()));
        }
        verificaMeioDaBanda(banda, where);
        // A text the screen fills later (a product's name) stands in for it, with accents over capitals.
        std::vector<QLabel*> vazios;
        std::vector<QLabel*> titulos;
        if (QLayout* linha = banda->layout(); linha && linha->count() > 1 && linha->itemAt(1)->widget()) {
            QWidget* meio = linha->itemAt(1)->widget();
            if (auto* l = qobject_cast<QLabel*>(meio))
                titulos.push_back(l);
            for (QLabel* l : meio->findChildren<QLabel*>())
                titulos.push_back(l);
        }
        for (QLabel* l : titulos)
            if (l->isVisible() && l->text().isEmpty() && l->pixmap().isNull()) {
                l->setText(QStringLiteral("[10]CAFÉ TORRADO E MOÍDO EXTRA FORTE 500G"));
                vazios.push_back(l);
            }
        settle();
        verificaAcentos(banda, where);
        for (QLabel* l : titulos) {
            if (!l->isVisible() || l->text().isEmpty())
                continue;
            const int precisa = l->wordWrap() ? l->heightForWidth(l->width()) : l->sizeHint().height();
            if (l->height() < precisa)
                acusa(where, nome(l), "mais baixo que suas linhas",
                      QStringLiteral("(\"%1\", %2 de %3 px)").arg(l->text()).arg(l->height()).arg(precisa));
        }
        // What the screen fills in later reads on the band as its title does.
        if (!vazios.empty()) {
            const Tela tela(banda);
            for (QLabel* l : vazios)
                if (l->isVisible())
                    verificaTextos(tela, l, where);
        }
        for (QLabel* l : vazios)
            l->clear();
        settle();
    }
}

QRect naJanelaDe(const QWidget* w) { return {w->mapTo(w->window(), QPoint(0, 0)), w->size()}; }

// The rank of a bar's control in the one order of every bar: the keyboard, the field, clear, send (a search
// too), camera, the search by name.
int ordemNaBarra(const QWidget* w)
{
    if (qobject_cast<const QLineEdit*>(w))
        return 1;
    const QString n = w->accessibleName();
    if (n == QStringLiteral("Teclado"))
        return 0;
    if (n == QStringLiteral("Limpar"))
        return 2;
    if (n == QStringLiteral("Enviar") || n == QStringLiteral("Buscar") || n == QStringLiteral("Pesquisar"))
        return 3;
    if (n == QStringLiteral("Câmera"))
        return 4;
    if (n == QStringLiteral("Pesquisar produto"))
        return 5;
    return -1;
}

// One design of each component on every page, measured where the operator sees it: every band, bar and
// footer inset kRecuoDaBanda from the window's sides; a band kAlturaDaBanda high with its title in the
// band's one title size; a bar (scan or search) kAlturaDaBarra high, its field and its buttons a finger
// high kMargemDaBarra inside it, its buttons square and in the bars' one order; a footer's buttons of one
// size, kMargemVerticalDoRodape inside it, the footer standing at the window's foot.
void verificaComponentes(QWidget* page, const QString& where)
{
    QWidget* janela = page->window();
    const int largura = janela->width() - 2 * telaui::kRecuoDaBanda;
    // The whole window: a page's footer may stand outside the stack of its pages.
    for (QWidget* w : janela->findChildren<QWidget*>()) {
        if (!w->isVisible())
            continue;
        const QRect r = naJanelaDe(w);
        const bool banda = w->property("header").toBool();
        const bool barra = w->property("barra").toBool() || w->property("busca").toBool();
        const bool rodape = w->property("footer").toBool();
        if ((banda || barra || rodape) && (r.left() != telaui::kRecuoDaBanda || r.width() != largura))
            acusa(where, nome(w), "não tem o recuo nem a largura das faixas",
                  QStringLiteral("(x %1, largura %2; esperado x %3, largura %4)")
                      .arg(r.left())
                      .arg(r.width())
                      .arg(telaui::kRecuoDaBanda)
                      .arg(largura));
        if (banda) {
            if (r.height() != telaui::kAlturaDaBanda)
                acusa(where, nome(w), "não tem a altura das faixas", QStringLiteral("(%1 px)").arg(r.height()));
            bool titulo = true;
            QLayout* linha = w->layout();
            QWidget* meio = linha && linha->count() > 1 ? linha->itemAt(1)->widget() : nullptr;
            std::vector<QLabel*> textos;
            if (auto* l = qobject_cast<QLabel*>(meio))
                textos.push_back(l);
            else if (meio)
                for (QLabel* l : meio->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
                    textos.push_back(l);
            // The band's sizes: its title's and its lines' (a column of more lines than the band holds shows
            // them smaller, never under the least type).
            for (QLabel* l : textos) {
                const int px = titulo ? telaui::kLetraDoTitulo : telaui::kLetraDaLinha;
                const int dado = l->property("letraDaBanda").toInt();
                if (dado != px || l->font().bold() != titulo || l->font().pixelSize() > px ||
                    l->font().pixelSize() < telaui::kLetraMinima)
                    acusa(where, nome(l),
                          titulo ? "não tem a letra dos títulos" : "não tem a letra das linhas da faixa",
                          QStringLiteral("(%1 de %2 px%3, esperado %4 px%5)")
                              .arg(l->font().pixelSize())
                              .arg(dado)
                              .arg(l->font().bold() ? " negrito" : "")
                              .arg(px)
                              .arg(titulo ? " negrito" : ""));
                // Shown whole: shrunk or broken in two, never cut with "…".
                const telaui::TextoNaBanda t = telaui::ajustaTextoDaBanda(l->text(), l->font(), l->contentsRect());
                if (l->isVisible() && !l->text().contains(QChar(0x2026)) &&
                    t.linhas.join(QString()).contains(QChar(0x2026)))
                    acusa(where, nome(l), "tem o texto cortado na faixa",
                          "(\"" + l->text() + "\" mostrado \"" + t.linhas.join(QStringLiteral(" / ")) + "\")");
                titulo = false;
            }
        }
        if (barra) {
            if (r.height() != telaui::kAlturaDaBarra)
                acusa(where, nome(w), "não tem a altura das barras", QStringLiteral("(%1 px)").arg(r.height()));
            std::vector<QWidget*> controles;
            for (QWidget* c : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (c->isVisible() && (qobject_cast<QAbstractButton*>(c) || qobject_cast<QLineEdit*>(c)))
                    controles.push_back(c);
            std::sort(controles.begin(), controles.end(), [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
            int antes = -1;
            for (std::size_t i = 0; i < controles.size(); ++i) {
                QWidget* c = controles[i];
                const QRect g = c->geometry();
                const bool botao = qobject_cast<QAbstractButton*>(c) != nullptr;
                if (g.height() != telaui::kAlvoDeToque || g.top() != TBarraLeitura::kMargemDaBarra ||
                    (botao && g.width() != telaui::kAlvoDeToque))
                    acusa(where, nome(c), "não tem a medida dos controles das barras",
                          QStringLiteral("(%1 x %2 em y %3)").arg(g.width()).arg(g.height()).arg(g.top()));
                const int ordem = ordemNaBarra(c);
                if (ordem < 0)
                    acusa(where, nome(c), "não é um controle das barras", "(\"" + c->accessibleName() + "\")");
                else if (ordem <= antes)
                    acusa(where, nome(c), "fora da ordem das barras", "(\"" + c->accessibleName() + "\")");
                antes = std::max(antes, ordem);
                const int esperado = i == 0 ? TBarraLeitura::kMargemDaBarra
                                            : controles[i - 1]->geometry().right() + 1 + TBarraLeitura::kMargemDaBarra;
                if (g.left() != esperado)
                    acusa(where, nome(c), "fora do espaçamento das barras",
                          QStringLiteral("(x %1, esperado %2)").arg(g.left()).arg(esperado));
            }
            if (!controles.empty() &&
                controles.back()->geometry().right() != w->width() - 1 - TBarraLeitura::kMargemDaBarra)
                acusa(where, nome(controles.back()), "fora da margem direita das barras",
                      QStringLiteral("(até x %1 em %2)").arg(controles.back()->geometry().right()).arg(w->width()));
        }
        if (rodape) {
            std::vector<QAbstractButton*> botoes;
            for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
                if (b->isVisible())
                    botoes.push_back(b);
            if (botoes.empty())
                continue;
            if (r.height() != telaui::kAlturaDoBotaoDeRodape + 2 * telaui::kMargemVerticalDoRodape ||
                r.bottom() != janela->height() - 1 - telaui::kRecuoDaBanda)
                acusa(
                    where, nome(w), "não é o rodapé das telas",
                    QStringLiteral("(y %1 a %2 numa janela de %3)").arg(r.top()).arg(r.bottom()).arg(janela->height()));
            for (QAbstractButton* b : botoes)
                if (b->width() != telaui::kLarguraDoBotaoDeRodape || b->height() != telaui::kAlturaDoBotaoDeRodape ||
                    b->y() != telaui::kMargemVerticalDoRodape)
                    acusa(where, nome(b), "não tem a medida dos botões do rodapé",
                          QStringLiteral("(\"%1\", %2 x %3 em y %4)")
                              .arg(b->text())
                              .arg(b->width())
                              .arg(b->height())
                              .arg(b->y()));
        }
    }
    // OPÇÕES and FINALIZAR stand only in a footer.
    for (QAbstractButton* b : janela->findChildren<QAbstractButton*>()) {
        if (!b->isVisible() || (b->text() != QStringLiteral("OPÇÕES") && b->text() != QStringLiteral("FINALIZAR")))
            continue;
        if (!b->parentWidget() || !b->parentWidget()->property("footer").toBool())
            acusa(where, nome(b), "fora do rodapé", "(\"" + b->text() + "\")");
    }
}

void verificaPagina(QWidget* page, const QString& where)
{
    settle();
    verificaAcoes(page, where);
    verificaBandas(page, where);
    verificaComponentes(page, where);
    const Tela tela(page);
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
                      QStringLiteral("(%1 x %2 em %3 x %4)")
                          .arg(b->width())
                          .arg(b->height())
                          .arg(pai->width())
                          .arg(pai->height()));
        }
        // A field is tapped too (to type, to open its keyboard or calendar): a finger high.
        const bool campo = (campoDeDigitar(w) && !qobject_cast<QAbstractSpinBox*>(w->parentWidget())) ||
                           qobject_cast<QAbstractSpinBox*>(w);
        if (campo && w->isEnabled() && w->height() < kAlvoMinimo)
            acusa(where, nome(w), "campo mais baixo que 44 px",
                  QStringLiteral("(%1 x %2)").arg(w->width()).arg(w->height()));
        if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
            verificaLinhas(tela, view, where);
            continue;
        }
        // A list's viewport is checked row by row above.
        if (qobject_cast<QAbstractItemView*>(w->parentWidget()))
            continue;
        // What a field being typed in holds scrolls in it; it reads on its fill, its placeholder as well.
        verificaTextos(tela, w, where, campoDeDigitar(w));
    }
}

// The panels a screen lays over its pages: hidden widgets sharing a grid cell with another widget.
std::vector<QWidget*> paineisSobrepostos(QWidget* tela)
{
    std::vector<QWidget*> paineis;
    for (QGridLayout* grid : tela->findChildren<QGridLayout*>()) {
        for (int i = 0; i < grid->count(); ++i) {
            QWidget* w = grid->itemAt(i)->widget();
            if (!w || !w->isHidden() || w->objectName().isEmpty())
                continue;
            int linha = 0, coluna = 0, linhas = 0, colunas = 0;
            grid->getItemPosition(i, &linha, &coluna, &linhas, &colunas);
            for (int j = 0; j < grid->count(); ++j) {
                int l = 0, c = 0, ls = 0, cs = 0;
                grid->getItemPosition(j, &l, &c, &ls, &cs);
                if (j != i && l == linha && c == coluna && grid->itemAt(j)->widget()) {
                    paineis.push_back(w);
                    break;
                }
            }
        }
    }
    return paineis;
}

// Every panel of the screen shown over the page it belongs to, one at a time, and checked as a page.
void VisitaPaineisCom(QWidget* tela, const QString& where,
                      const std::function<void(QWidget* page, const QString& where)>& check);

void VisitaPaineis(QWidget* tela, const QString& where) { VisitaPaineisCom(tela, where, verificaPagina); }

void VisitaPaineisCom(QWidget* tela, const QString& where,
                      const std::function<void(QWidget* page, const QString& where)>& check)
{
    for (QWidget* painel : paineisSobrepostos(tela)) {
        // A panel of a page the stack does not show is shown with its page.
        QStackedWidget* pilha = nullptr;
        int antes = -1;
        for (QWidget* p = painel->parentWidget(); p && p != tela; p = p->parentWidget()) {
            if (auto* s = qobject_cast<QStackedWidget*>(p->parentWidget())) {
                pilha = s;
                antes = s->currentIndex();
                s->setCurrentWidget(p);
                break;
            }
        }
        painel->show();
        painel->raise();
        VisitaPaginas(painel, where + "/" + painel->objectName(), check);
        painel->hide();
        if (pilha)
            pilha->setCurrentIndex(antes);
        settle();
    }
}

// The program's dialogs over the screen: the message box with one and with two buttons, the plain
// message, the action sheet; each with a text that fills its lines.
void VisitaDialogos(TTelaOperacao* tela, const QString& where)
{
    const QString longo = QStringLiteral("Produto não localizado no pedido de compra selecionado: confira o código "
                                         "de barras lido e a unidade de medida informada");
    TKelmShowMessage& caixa = tela->Contexto().NovaMensagem();
    caixa.KelmShowmsg(tela, QStringLiteral("ATENÇÃO"), longo, {mbNo, mbYes},
                      {QStringLiteral("NÃO"), QStringLiteral("SIM")}, {});
    settle();
    verificaPagina(caixa.layer(), where + "/mensagem");
    caixa.KelmShowmsg(tela, QStringLiteral("ATENÇÃO"), longo, {mbOk}, {QStringLiteral("OK")}, {});
    settle();
    verificaPagina(caixa.layer(), where + "/mensagem de um botão");
    tela->Contexto().FechaMensagem();
    settle();

    MostraMensagemSimples(tela, longo);
    settle();
    for (TKelmShowMessage* box : plainMessages(tela)) {
        verificaPagina(box->layer(), where + "/PlainMessage");
        delete box;
    }
    settle();

    {
        TActionSheet menu(tela);
        menu.AddItem(QStringLiteral("DEVOLVER AO FORNECEDOR E ESTORNAR A NOTA"), nullptr, 0xFF14483B, 17);
        menu.AddItem(QStringLiteral("Alterar quantidade"), nullptr, 0xFF14483B, 17);
        menu.ShowMenu();
        settle();
        // The sheet's own layer: what it dims is not read while it shows.
        QWidget* cartao = tela->window()->findChild<QWidget*>(QStringLiteral("rectMenu"));
        EXPECT_TRUE(cartao) << qPrintable(where);
        if (cartao) {
            EXPECT_TRUE(waitFor("the sheet slid in", [&] { return noAnimationRuns(cartao->parentWidget()); }));
            verificaPagina(cartao->parentWidget(), where + "/menu de opções");
        }
    }
    settle();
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

    // The update offer, once it has slid over the menu, heads itself with the pages' one band.
    shell.form->MostrarAtualizacao(10121);
    QWidget* oferta = shell.child("rect_update");
    ASSERT_TRUE(waitFor("the offer slid in", [&] { return oferta->isVisible() && oferta->pos() == QPoint(0, 0); }));
    verificaComponentes(oferta, QStringLiteral("rect_update"));
    // Every page of the main form has the band, the login page and the offer as well.
    for (const char* name : {"TbConfig", "TbLogin", "TbMenu", "rect_update"}) {
        bool temBanda = false;
        for (QWidget* w : shell.child(name)->findChildren<QWidget*>())
            temBanda = temBanda || w->property("header").toBool();
        EXPECT_TRUE(temBanda) << name << ": sem a faixa das páginas";
    }
}

namespace {

// Every page of every stack under the root, as VisitaPaginas shows them, and within each page the pages of
// the stacks it holds (a layer of a page the screen shows later), each shown in turn.
void VisitaPaginasAninhadas(QWidget* root, const QString& where,
                            const std::function<void(QWidget* page, const QString& where)>& check)
{
    std::vector<QStackedWidget*> pilhas;
    for (QStackedWidget* s : root->findChildren<QStackedWidget*>()) {
        bool dentroDeOutra = false;
        for (QWidget* p = s->parentWidget(); p && p != root; p = p->parentWidget())
            dentroDeOutra = dentroDeOutra || qobject_cast<QStackedWidget*>(p);
        if (!dentroDeOutra)
            pilhas.push_back(s);
    }
    if (pilhas.empty()) {
        check(root, where);
        return;
    }
    for (QStackedWidget* pilha : pilhas) {
        if (!pilha->isVisible())
            continue;
        const int antes = pilha->currentIndex();
        for (int i = 0; i < pilha->count(); ++i) {
            QWidget* page = pilha->widget(i);
            if (qobject_cast<TTelaOperacao*>(page))
                continue;
            pilha->setCurrentIndex(i);
            settle();
            VisitaPaginasAninhadas(page, where + "/" + page->objectName(), check);
        }
        pilha->setCurrentIndex(antes);
        settle();
    }
}

}  // namespace

TEST(LayoutGuard, EveryRegisteredScreenShowsItsTextsWholeAndItsButtonsAFingerWide)
{
    RegistraTodasAsTelas();
    Shell shell;
    EntraNoMenu(shell);
    if (::testing::Test::HasFatalFailure())
        return;
    CadaTela(shell, [&](TTelaOperacao* tela) {
        VisitaPaginasAninhadas(tela, tela->objectName(), verificaPagina);
        VisitaPaineis(tela, tela->objectName());
        VisitaDialogos(tela, tela->objectName());
    });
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
    {"Separacao_Pedidos",
     [](QWidget* j, TTelaOperacao&) {
         using picking::TModeloPedidos;
         return listaDe<TModeloPedidos>(j, picking::TDesenhoPedido::kAltura,
                                        {{{}, {"PEDIDO DE VENDA", "Pedido\r123456", "88 - MARIA", "Sequência: 1"}},
                                         {{}, {"PEDIDO DE VENDA", "Pedido\r123457", "88 - " + kLonga, "Sequência: 3"}}},
                                        new picking::TDesenhoPedido(nullptr, {}));
     }},
    {"Separacao_Docas",
     [](QWidget* j, TTelaOperacao&) {
         using picking::TModeloEnderecos;
         return listaDe<TModeloEnderecos>(j, picking::TDesenhoEndereco::kAltura, {{{}, {kLonga + "\rDOCA 01", ""}}},
                                          new picking::TDesenhoEndereco(nullptr, true));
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
         auto* l = new transfers::TListaTransfere(j, QStringLiteral("lvCargaNota"),
                                                  transfers::TListaTransfere::Tipo::Documentos);
         l->modelo().Preenche({Linha{{"DTINIC", "16/12/2026"},
                                     {"HRINIC", "10:00"},
                                     {"DESCRTIPOPER", kMuitoLonga},
                                     {"NUNOTAERP", "123456"},
                                     {"ENVIADO", "N"}}});
         return l;
     }},
    {"Transfere_Itens",
     [](QWidget* j, TTelaOperacao&) {
         auto* l = new transfers::TListaTransfere(j, QStringLiteral("lvProdutosAnalitico"),
                                                  transfers::TListaTransfere::Tipo::Itens);
         l->modelo().Preenche({Linha{{"CODPROD", "1234"},
                                     {"DESCRPROD", kMuitoLonga},
                                     {"CONTROLE", "L-2026-12"},
                                     {"QTDVOA", "12"},
                                     {"DESCRVOL", "CAIXA"},
                                     {"IDPALLET", "998877"}}});
         return l;
     }},
    {"Expedicao_Pedidos",
     [](QWidget* j, TTelaOperacao&) {
         auto* l = new dispatch::TListaExpedicao(j, QStringLiteral("lvSeparaPed"), 75, &dispatch::DesenhoPedido);
         l->modelo().Preenche(
             {Linha{{"SEQCARGA", "1"}, {"NUNOTA", "123456"}, {"CODPARC", "88"}, {"NOMEPARC", kMuitoLonga}}});
         return l;
     }},
    {"Armazenagem_TarefasExecutadas",
     [](QWidget* j, TTelaOperacao& tela) {
         auto* pagina = new putaway::TPaginaProdutos(tela, j);
         pagina->ListaPRODUT({Linha{{"IDPALLET", "123456789"},
                                    {"DESCRPROD", kMuitoLonga},
                                    {"CONTROLE", "L-2026"},
                                    {"RAZAOSOCIAL", kLonga},
                                    {"NUNOTA", "5501"},
                                    {"SEQPED", "3"},
                                    {"ESEATUALESTENT", "1"},
                                    {"EDRDESCRENDRESUMIDAPAIENT", kLonga},
                                    {"EDRDESCRENDRESUMIDAENT", "A-01-02"},
                                    {"ESEATUALESTSAI", "1"},
                                    {"EDRDESCRENDRESUMIDAPAISAI", "RECEBIMENTO DOCA 02"},
                                    {"EDRDESCRENDRESUMIDASAI", "DOCA 02"},
                                    {"ETQQTDVOA", "1250.5"},
                                    {"ETQCODVOL", "CX"}}},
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
        return Linha{{"CODEND", "1"},          {"DESCRENDRESUMIDA", descr},  {"EDRCODBARRAS", "E1"},
                     {"EDRTIPO", tipo},        {"DESCRENDRESUMIDAPAI", pai}, {"QTDPALLETPEDIDO", "2"},
                     {"QTDPALLETCODPARC", "1"}};
    };
    lista->modelo().Preenche(
        {endereco("P", "", kLonga), endereco("E", kLonga, "A-01-02"), endereco("E", "RUA 01", "A-01-03")});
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
    TTelaOperacao tela(shell.form->Contexto(), TTelaOperacao::Vida::Libera, QStringLiteral("ListasLongas"),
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
    verificaLinhas(Tela(&janela), lista, QString::fromLatin1(GetParam().nome));
}

INSTANTIATE_TEST_SUITE_P(Operacoes, ListasLongas, ::testing::ValuesIn(kListasLongas),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST(LayoutGuard, TheAddressBrowsersShowLongAddressesWhole)
{
    verificaNavegador(MenuEntry::Armazenagem, "Armazenagem/TbEnderecamentoXProduto");
    verificaNavegador(MenuEntry::TransfereEmpresas, "TransfereEmpresas/TbEnderecamentoXProduto");
}

TEST(LayoutGuard, EveryTextColourOfTheProgramsStyleSheetReadsOnItsFill)
{
    for (const estilo::ParDeCores& par : estilo::ParesDeCores())
        EXPECT_GE(estilo::Contraste(par.texto, par.fundo), kContrasteMinimo)
            << par.onde << ": " << qPrintable(par.texto.name()) << " sobre " << qPrintable(par.fundo.name());
}

TEST(LayoutGuard, TheContrastRatioIsTheOneOfTheAccessibilityRules)
{
    struct Caso {
        QColor a, b;
        double esperado;
    };
    const Caso casos[] = {
        {Qt::black, Qt::white, 21.0},
        {Qt::white, Qt::white, 1.0},
        {QColor(0x70, 0x80, 0x90), Qt::white, 4.05},  // slate grey on white: too light for small text
        {QColor(0x76, 0x76, 0x76), Qt::white, 4.54},  // the lightest grey that reads on white
    };
    for (const Caso& c : casos) {
        EXPECT_NEAR(estilo::Contraste(c.a, c.b), c.esperado, 0.01) << qPrintable(c.a.name());
        EXPECT_NEAR(estilo::Contraste(c.b, c.a), c.esperado, 0.01) << "in either order";
    }
}

namespace {

// The boxes of the program, each opened over the window with the text given; the box shown.
struct Caixa {
    const char* nome;
    std::function<TKelmShowMessage*(Shell& shell, const QString& texto)> abre;
};

void PrintTo(const Caixa& c, std::ostream* os) { *os << c.nome; }

const Caixa kCaixas[] = {
    {"MensagemSimples",
     [](Shell& shell, const QString& texto) {
         MostraMensagemSimples(shell.form.get(), texto);
         return plainMessages(shell.form.get()).value(0);
     }},
    {"PerguntaDaTela",
     [](Shell& shell, const QString& texto) {
         TKelmShowMessage& caixa = shell.form->Contexto().NovaMensagem();
         caixa.KelmShowmsg(shell.form.get(), QStringLiteral("ATENÇÃO"), texto, {mbCancel, mbYes},
                           {QStringLiteral("Cancelar"), QStringLiteral("Sim")}, {nullptr, nullptr});
         return &caixa;
     }},
    {"ValidacaoDoWorker",
     [](Shell& shell, const QString& texto) -> TKelmShowMessage* {
         FormWorker& worker = shell.form->Worker();
         worker.setFailureDisplay(FalhaWorker::Validacao);
         const std::string falha = texto.toStdString();
         worker.start(QStringLiteral("Aguarde..."), [falha] { throw AppError(falha); });
         waitUntil([&] { return !worker.running() && worker.caixaValidacao(); }, 20000);
         return worker.caixaValidacao();
     }},
};

// A long text: sentences that fill some screens.
QString textoLongo()
{
    QStringList frases;
    for (int i = 1; i <= 30; ++i)
        frases << QStringLiteral("Frase %1 de um texto longo do servidor que ocupa mais de uma linha da caixa.").arg(i);
    return frases.join(QLatin1Char(' '));
}

// A list of 40 lines, as the refused lines of a count come.
QString listaDe40Linhas()
{
    QStringList linhas{QStringLiteral("Itens não enviados (continuam pendentes):")};
    for (int i = 1; i <= 40; ++i)
        linhas << QStringLiteral("Produto %1 lote L-%2: contagem bloqueada").arg(7891000 + i).arg(i);
    return linhas.join(QLatin1Char('\n'));
}

// A finger dragged up the widget from near its bottom to near its top, as the touch screen gives it: a
// press, a move every 16 ms of the finger's own clock, a release.
void arrasta(QWidget* w)
{
    static quint64 relogio = 10000000;
    relogio += 10000;  // well after any earlier tap
    auto envia = [w](QEvent::Type tipo, QPoint p) {
        const Qt::MouseButtons botoes = tipo == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(tipo, p, w->mapToGlobal(p), Qt::LeftButton, botoes, Qt::NoModifier);
        e.setTimestamp(relogio);
        QApplication::sendEvent(w, &e);
    };
    const QPoint inicio(w->width() / 2, w->height() - 10);
    const int passo = qMax(1, (w->height() - 20) / 20);
    envia(QEvent::MouseButtonPress, inicio);
    for (int i = 1; i <= 20; ++i) {
        QTest::qWait(16);
        relogio += 16;
        envia(QEvent::MouseMove, inicio - QPoint(0, i * passo));
    }
    relogio += 16;
    envia(QEvent::MouseButtonRelease, inicio - QPoint(0, 20 * passo));
}

class CaixasLongas : public ::testing::TestWithParam<Caixa> {};

}  // namespace

TEST_P(CaixasLongas, ABoxNeverGrowsPastTheWindowItsTextScrollsByADragAndATapAnswersIt)
{
    Shell shell;
    EntraNoMenu(shell);
    if (::testing::Test::HasFatalFailure())
        return;
    QWidget* janela = shell.form.get();
    ASSERT_EQ(janela->size(), QSize(480, 800));
    for (const QString& texto : {textoLongo(), listaDe40Linhas()}) {
        const QString onde =
            QString::fromLatin1(GetParam().nome) + (texto.contains('\n') ? " com 40 linhas" : " com texto longo");
        TKelmShowMessage* caixa = GetParam().abre(shell, texto);
        ASSERT_NE(caixa, nullptr) << qPrintable(onde);
        QPointer<QWidget> camada = caixa->layer();
        ASSERT_TRUE(camada);
        settle();

        // The box and each of its buttons stand inside the window, where a finger reaches them.
        QWidget* quadro = camada->findChild<QWidget*>(QStringLiteral("KELMSHOWPCXMSG"));
        ASSERT_NE(quadro, nullptr);
        const QRect noQuadro(quadro->mapTo(janela, QPoint(0, 0)), quadro->size());
        EXPECT_TRUE(janela->rect().contains(noQuadro)) << qPrintable(onde) << ": the box runs out of the window";
        const auto botoes =
            camada->findChildren<toolkit::RoundRect*>(QRegularExpression(QStringLiteral("^KELMSHOWBTN")));
        ASSERT_FALSE(botoes.isEmpty());
        for (QWidget* b : botoes) {
            EXPECT_TRUE(janela->rect().contains(QRect(b->mapTo(janela, QPoint(0, 0)), b->size())))
                << qPrintable(onde) << ": " << qPrintable(b->objectName()) << " out of the window";
            EXPECT_TRUE(reachable(b)) << qPrintable(onde) << ": " << qPrintable(b->objectName());
            EXPECT_GE(b->height(), 48) << qPrintable(onde);
            EXPECT_GE(b->width(), 48) << qPrintable(onde);
        }

        // The text does not fit: it scrolls under a finger dragged up the box.
        auto* rolagem = camada->findChild<QScrollArea*>(QStringLiteral("KELMSHOWROLAGEM"));
        ASSERT_NE(rolagem, nullptr);
        QScrollBar* barra = rolagem->verticalScrollBar();
        ASSERT_GT(barra->maximum(), 0) << qPrintable(onde) << ": the text is cut instead of scrolling";
        EXPECT_EQ(barra->value(), 0);
        QWidget* vp = rolagem->viewport();
        arrasta(vp);
        const bool rolou = waitUntil([&] { return barra->value() > 0; }, 15000);
        EXPECT_TRUE(rolou) << qPrintable(onde) << ": a drag does not scroll (scroller state "
                           << QScroller::scroller(vp)->state() << ", max " << barra->maximum() << ")";
        // The box keeps the keys while it scrolls.
        QWidget* foco = QApplication::focusWidget();
        EXPECT_TRUE(foco && foco->objectName() == QStringLiteral("PMSG_Setfocus")) << qPrintable(onde);

        // A tap on OK (the default button) answers the box.
        QWidget* ok = camada->findChild<QWidget*>(QStringLiteral("KELMSHOWBTN%1").arg(caixa->BotaoPadrao()));
        ASSERT_NE(ok, nullptr);
        ASSERT_TRUE(waitUntil([&] { return reachable(ok); }, 15000)) << qPrintable(onde);
        QTest::mouseClick(ok, Qt::LeftButton, {}, ok->rect().center(), toolkit::kToqueFantasmaMs + 100);
        EXPECT_TRUE(waitUntil([&] { return !camada || !camada->isVisible(); }, 15000))
            << qPrintable(onde) << ": OK did not answer";
        settle();
    }
}

INSTANTIATE_TEST_SUITE_P(Programa, CaixasLongas, ::testing::ValuesIn(kCaixas),
                         [](const auto& info) { return std::string(info.param.nome); });

// ---------------------------------------------------------------------------------------------------
// Texts painted on colour: the chips, strips and section bars of the row painters, in every state they
// show, each read on the fill under it.

namespace {

Linha comparado(const char* status, const char* esperado, const char* contado, const char* semOcorrencia)
{
    return Linha{{"CODPROD", "1234"},  {"DESCRPROD", "ARROZ TIPO 1 5 KG"},
                 {"CONTROLE", ""},     {"CODBARRASPRO", "789123"},
                 {"STATUS", status},   {"QTDNEG", esperado},
                 {"QTDCONF", contado}, {"QTDCONSEMOCO", semOcorrencia},
                 {"CODVOL", "CX"}};
}

const ListaLonga kListasColoridas[] = {
    {"Entrada_Comparativo",
     [](QWidget* j, TTelaOperacao&) {
         auto* l =
             new listas::TListaLinhas(j, QStringLiteral("LvComparativo"), receiving::TDesenhoComparativo::kAltura);
         l->setUniformItemSizes(false);
         l->setItemDelegate(new receiving::TDesenhoComparativo(l));
         l->modelo().Preenche({Linha{{"SOLICITADOS", "1"}}, comparado("SOLICITADO", "240", "120", "100"),
                               comparado("SOLICITADO", "12", "12", "12"), Linha{{"NAOSOLICITADOS", "1"}},
                               comparado("NAO SOLICITADO", "0", "10", "10")});
         return l;
     }},
    {"Expedicao_Comparativo",
     [](QWidget* j, TTelaOperacao&) {
         auto* l = new dispatch::TListaExpedicao(j, QStringLiteral("lvComparativo"), 75, &dispatch::DesenhoComparativo);
         l->AlturasVariaveis();
         l->modelo().Preenche({Linha{{"SOLICITADOS", "1"}}, comparado("SOLICITADO", "240", "120", "120"),
                               Linha{{"NAOSOLICITADOS", "1"}}, comparado("NAO SOLICITADO", "0", "10", "10")});
         return l;
     }},
    {"Entrada_Notas",
     [](QWidget* j, TTelaOperacao&) {
         auto* l = new listas::TListaLinhas(j, QStringLiteral("lvCargaNota"), 170);
         l->setDesenho(new receiving::TDesenhoCargaNota(nullptr));
         std::vector<Linha> linhas;
         for (const char* status : {"1", "2", "3", "5", "6", "8"})
             linhas.push_back(Linha{{"CODEMP", "1"},
                                    {"ORDEMCARGA", "0"},
                                    {"NUNOTA", "5501"},
                                    {"FORNECEDOR", "FORNECEDOR"},
                                    {"CODSTATUSCOL", status},
                                    {"DESCRENDRESUMIDA", "DOCA 01"},
                                    {"PLACA", "ABC1234"}});
         l->modelo().Preenche(std::move(linhas));
         return l;
     }},
    {"Separacao_ItensSeparados",
     [](QWidget* j, TTelaOperacao&) {
         using picking::TModeloItensSeparados;
         return listaDe<TModeloItensSeparados>(
             j, 100,
             {{{}, {"998877", "10\rCX", "A-01-02", false, true}}, {{}, {"998878", "4\rCX", "A-01-03", true, false}}},
             new picking::TDesenhoItemSeparado(nullptr));
     }},
    {"Transfere_Enviados",
     [](QWidget* j, TTelaOperacao&) {
         auto* l = new transfers::TListaTransfere(j, QStringLiteral("lvCargaNota"),
                                                  transfers::TListaTransfere::Tipo::Documentos);
         l->modelo().Preenche({Linha{{"DTINIC", "16/12/2026"},
                                     {"HRINIC", "10:00"},
                                     {"DESCRTIPOPER", "TRANSFERENCIA"},
                                     {"NUNOTAERP", "1"},
                                     {"ENVIADO", "N"}},
                               Linha{{"DTINIC", "16/12/2026"},
                                     {"HRINIC", "11:00"},
                                     {"DESCRTIPOPER", "TRANSFERENCIA"},
                                     {"NUNOTAERP", "2"},
                                     {"ENVIADO", "S"}}});
         return l;
     }},
};

class ListasColoridas : public ::testing::TestWithParam<ListaLonga> {};

}  // namespace

TEST_P(ListasColoridas, EveryPaintedTextReadsOnItsChipStripOrBar)
{
    Shell shell;
    shell.start();
    TTelaOperacao tela(shell.form->Contexto(), TTelaOperacao::Vida::Libera, QStringLiteral("ListasColoridas"),
                       FalhaWorker::MensagemSimples);
    QWidget janela;
    janela.resize(480, 800);
    auto* v = new QVBoxLayout(&janela);
    v->setContentsMargins(0, 0, 0, 0);
    QAbstractItemView* lista = GetParam().monta(&janela, tela);
    v->addWidget(lista);
    janela.show();
    settle();
    ASSERT_GT(lista->model()->rowCount(), 0);
    verificaLinhas(Tela(&janela), lista, QString::fromLatin1(GetParam().nome));
}

INSTANTIATE_TEST_SUITE_P(Operacoes, ListasColoridas, ::testing::ValuesIn(kListasColoridas),
                         [](const auto& info) { return std::string(info.param.nome); });

// ---------------------------------------------------------------------------------------------------
// With the on-screen keyboard open on a field, the page lays out above it: the field and the page's
// footer whole above the keys, no control half under them, no scroll bar.

namespace {

// The part of the widget its ancestors let show, in the window's coordinates.
QRect visivelNaJanela(const QWidget* w)
{
    const QWidget* janela = w->window();
    QRect r(w->mapTo(janela, QPoint(0, 0)), w->size());
    for (const QWidget* p = w->parentWidget(); p && p != janela; p = p->parentWidget())
        r &= QRect(p->mapTo(janela, QPoint(0, 0)), p->size());
    return r;
}

QRect naJanela(const QWidget* w) { return {w->mapTo(w->window(), QPoint(0, 0)), w->size()}; }

// Whether the widget lies in what a scroll area or a list of the page scrolls.
bool dentroDeRolagem(const QWidget* w, const QWidget* page)
{
    for (const QWidget* p = w->parentWidget(); p && p != page; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(p))
            return true;
    return false;
}

// Whether the field and the button below it in one scroll area fit together in its sight.
bool cabemJuntos(const QWidget* campo, const QWidget* botao)
{
    for (const QWidget* p = botao->parentWidget(); p; p = p->parentWidget())
        if (auto* area = qobject_cast<const QScrollArea*>(p))
            return area->widget() && area->widget()->isAncestorOf(campo) &&
                   naJanela(botao).bottom() - naJanela(campo).top() + 16 <= area->viewport()->height();
    return false;
}

void verificaSobreOTeclado(QWidget* page, const QString& where, std::unique_ptr<TTeclado>& teclado, QWidget* host)
{
    std::vector<QLineEdit*> campos;
    for (QLineEdit* e : page->findChildren<QLineEdit*>())
        if (e->isVisible() && e->isEnabled() && !e->isReadOnly() && !qobject_cast<QAbstractSpinBox*>(e->parentWidget()))
            campos.push_back(e);
    for (QLineEdit* campo : campos) {
        const QString onde = where + "/" + nome(campo);
        // The operator taps the field; a field whose keys come from a bar's keyboard button gets them
        // the way that button gives them.
        QTest::mouseClick(campo, Qt::LeftButton, {}, campo->rect().center());
        settle();
        if (!(teclado && teclado->Visivel())) {
            const QVariant formato = campo->property("formatoTeclado");
            AbrirTeclado(teclado, host, campo,
                         formato.isValid() ? static_cast<TTecTypeFormat>(formato.toInt()) : ttTexto, QString(), 0);
            settle();
        }
        QWidget* teclas = teclado ? teclado->LayoutKeyBoard()->strip() : nullptr;
        if (!teclas || !waitUntil([&] { return teclas->isVisible(); }, 15000)) {
            acusa(onde, nome(campo), "não abre o teclado", QString());
            FecharTeclado(teclado);
            continue;
        }
        // The page re-flows and the field is brought into sight once the keys show.
        settle();
        const int topo = naJanela(teclas).top();
        const auto inteiroAcima = [&](QWidget* w) {
            const QRect r = naJanela(w);
            return visivelNaJanela(w) == r && r.bottom() < topo;
        };
        if (!inteiroAcima(campo))
            acusa(onde, nome(campo), "não fica inteiro acima do teclado",
                  QStringLiteral("(%1 a %2, teclado em %3)")
                      .arg(naJanela(campo).top())
                      .arg(naJanela(campo).bottom())
                      .arg(topo));
        for (QWidget* w : page->findChildren<QWidget*>()) {
            if (!w->isVisible())
                continue;
            if (w->property("footer").toBool() && !inteiroAcima(w))
                acusa(onde, nome(w), "(rodapé) não fica inteiro acima do teclado",
                      QStringLiteral("(%1 a %2, teclado em %3)")
                          .arg(naJanela(w).top())
                          .arg(naJanela(w).bottom())
                          .arg(topo));
            if (auto* b = qobject_cast<QAbstractButton*>(w)) {
                const QRect r = visivelNaJanela(b);
                if (!r.isEmpty() && r.top() < topo && r.bottom() >= topo)
                    acusa(onde, nome(b), "fica meio coberto pelo teclado", "(\"" + b->text() + "\")");
                // Cut by a page squeezed above the keys reads as covered all the same; only what scrolls
                // may stand partly out of sight.
                else if (!r.isEmpty() && r != naJanela(b) && !dentroDeRolagem(b, page))
                    acusa(onde, nome(b), "fica cortado acima do teclado", "(\"" + b->text() + "\")");
                // A form's confirm that scrolls with its fields shows whole beside the field typed in,
                // wherever the two fit in the room above the keys.
                else if (!r.isEmpty() && r != naJanela(b) && b->property("papel").toString() == "primario" &&
                         cabemJuntos(campo, b))
                    acusa(onde, nome(b), "fica cortado junto ao campo em foco, embora caibam juntos",
                          "(\"" + b->text() + "\")");
            }
        }
        // A page shows no scroll bar; a long list shows only the program's thin one.
        for (QScrollBar* barra : page->window()->findChildren<QScrollBar*>()) {
            if (!barra->isVisible() || visivelNaJanela(barra).isEmpty())
                continue;
            QWidget* area = barra->parentWidget() ? barra->parentWidget()->parentWidget() : nullptr;
            if (qobject_cast<QAbstractItemView*>(area) && barra->width() <= 8)
                continue;
            acusa(onde, nome(barra), "mostra uma barra de rolagem", QStringLiteral("(%1 px)").arg(barra->width()));
        }
        FecharTeclado(teclado);
        settle();
    }
}

}  // namespace

TEST(LayoutGuard, TheMainFormsPagesLayOutAboveTheKeyboard)
{
    Shell shell;
    shell.start();
    shell.form->resize(480, 800);
    settle();
    auto* pages = shell.child<QStackedWidget>("TbCPrincipal");
    for (const char* name : {"TbConfig", "TbLogin"}) {
        pages->setCurrentWidget(shell.child(name));
        VisitaPaginas(pages->currentWidget(), name, [&](QWidget* page, const QString& where) {
            verificaSobreOTeclado(page, where, shell.form->teclado, shell.form.get());
        });
    }
}

TEST(LayoutGuard, EveryRegisteredScreenLaysOutAboveTheKeyboard)
{
    RegistraTodasAsTelas();
    Shell shell;
    EntraNoMenu(shell);
    if (::testing::Test::HasFatalFailure())
        return;
    CadaTela(shell, [&](TTelaOperacao* tela) {
        const auto check = [&](QWidget* page, const QString& where) {
            verificaSobreOTeclado(page, where, tela->teclado, tela->HostTeclado());
        };
        VisitaPaginasAninhadas(tela, tela->objectName(), check);
        VisitaPaineisCom(tela, tela->objectName(), check);
    });
}

// The date field's calendar: its day cells (the weekend's red ones too) read on their fill, its month
// arrows and buttons a finger wide; the field's arrow, a finger wide, opens it.
TEST(LayoutGuard, TheCalendarReadsAndItsArrowsAreAFingerWide)
{
    Shell shell;
    shell.start();
    QWidget janela;
    janela.setObjectName(QStringLiteral("JanelaCalendario"));
    janela.resize(480, 800);
    auto* v = new QVBoxLayout(&janela);
    auto* campo = new toolkit::TCampoData(&janela);
    campo->setObjectName(QStringLiteral("EdValidade"));
    campo->setDate(QDate(2026, 12, 16));
    v->addWidget(campo);
    auto* calendario = new toolkit::TCalendario(&janela);
    calendario->setSelectedDate(QDate(2026, 12, 16));
    v->addWidget(calendario);
    v->addStretch(1);
    janela.show();
    settle();
    verificaPagina(&janela, QStringLiteral("Calendario"));

    // A tap on the field's arrow, well inside its 44 px, opens the calendar.
    QTest::mouseClick(campo, Qt::LeftButton, {}, QPoint(campo->width() - 38, campo->height() / 2));
    EXPECT_TRUE(waitUntil([&] { return campo->calendarWidget()->isVisible(); }, 15000));
    if (QWidget* popup = campo->calendarWidget()->window(); popup && popup != &janela) {
        // The pop-up covers the whole window, the page dimmed under it as under a box: no strip of the page
        // beside, above or below it reads as if it were still there; the calendar stands whole in its middle.
        const QRect janelaNaTela(janela.mapToGlobal(QPoint(0, 0)), janela.size());
        EXPECT_TRUE(waitUntil([&] { return popup->geometry() == janelaNaTela; }, 15000))
            << "calendário em " << popup->geometry().x() << "," << popup->geometry().y() << " "
            << popup->geometry().width() << "x" << popup->geometry().height() << ", janela em " << janelaNaTela.x()
            << "," << janelaNaTela.y() << " " << janelaNaTela.width() << "x" << janelaNaTela.height();
        QWidget* cal = campo->calendarWidget();
        EXPECT_TRUE(popup->rect().contains(cal->geometry())) << "calendário cortado";
        EXPECT_LE(std::abs(cal->geometry().center().y() - popup->rect().center().y()), 1) << "calendário fora do meio";
        const QImage visto = popup->grab().toImage();
        const QColor canto = visto.pixelColor(2, 2);
        const QColor pagina = janela.grab().toImage().pixelColor(2, 2);
        EXPECT_LT(canto.lightness(), pagina.lightness()) << "a página sob o calendário não está escurecida";
        // A tap on the dimmed page closes it, the date unchanged.
        QTest::mouseClick(popup, Qt::LeftButton, {}, QPoint(popup->width() / 2, 4));
        EXPECT_TRUE(waitUntil([&] { return !popup->isVisible(); }, 15000));
        EXPECT_EQ(campo->date(), QDate(2026, 12, 16));
        popup->close();
    }
    settle();
}

// One scan bar everywhere: its keyboard button stands left of its field; one prompt for the search of the
// work lists.
TEST(LayoutGuard, EveryBarHasItsKeyboardButtonOnTheLeftAndOneSearchPrompt)
{
    RegistraTodasAsTelas();
    Shell shell;
    EntraNoMenu(shell);
    if (::testing::Test::HasFatalFailure())
        return;
    CadaTela(shell, [&](TTelaOperacao* tela) {
        for (QLineEdit* e : tela->findChildren<QLineEdit*>(QStringLiteral("EdBuscaOCPedidoDisponivel")))
            EXPECT_EQ(e->placeholderText(), QStringLiteral("Busca de cargas/pedidos"))
                << qPrintable(tela->objectName());
        // Every scan bar opens the keyboard for a code typed by hand.
        for (TBarraLeitura* leitura : tela->findChildren<TBarraLeitura*>()) {
            bool temTeclado = false;
            for (QAbstractButton* b : leitura->findChildren<QAbstractButton*>())
                temTeclado = temTeclado || b->accessibleName() == QStringLiteral("Teclado");
            EXPECT_TRUE(temTeclado) << qPrintable(tela->objectName() + "/" + leitura->objectName())
                                    << ": a barra de leitura não tem o botão do teclado";
        }
        for (QFrame* barra : tela->findChildren<QFrame*>()) {
            if (!barra->property("barra").toBool() && !barra->property("busca").toBool())
                continue;
            QLineEdit* campo = barra->findChild<QLineEdit*>();
            if (!campo)
                continue;
            QLayout* linha = barra->layout();
            if (!linha || linha->indexOf(campo) < 0)
                continue;
            for (QAbstractButton* b : barra->findChildren<QAbstractButton*>()) {
                if (b->accessibleName() == QStringLiteral("Teclado") && linha->indexOf(b) >= 0) {
                    EXPECT_LT(linha->indexOf(b), linha->indexOf(campo))
                        << qPrintable(tela->objectName() + "/" + barra->objectName())
                        << ": o teclado fica à direita do campo";
                }
            }
        }
    });
}

// The part of a row a tap on its options glyph (the three dots) answers to, whatever the glyph's own size:
// a finger's, 44 x 44 px at least, inside its row.
TEST(LayoutGuard, ARowsOptionsGlyphAnswersOnAFingersArea)
{
    constexpr int kLargura = 468;
    picking::TextosProduto produto;
    produto.descricao = "ARROZ 5KG";
    struct Area {
        const char* nome;
        QRect area;
        int alturaDaLinha;
    };
    const Area areas[] = {
        {"Entrada/Produtos", receiving::TDesenhoProduto::RetanguloOpcoes(kLargura),
         receiving::TDesenhoProduto::kAltura},
        {"Entrada/Pallets", receiving::TDesenhoPallet::RetanguloOpcoes(kLargura), receiving::TDesenhoPallet::kAltura},
        {"Entrada/Ocorrencias", receiving::TDesenhoOcorrencia::RetanguloOpcoes(kLargura),
         receiving::TDesenhoOcorrencia::kAltura},
        {"Entrada/Comparativo", receiving::TDesenhoComparativo::RetanguloOpcoes(kLargura),
         receiving::TDesenhoComparativo::kAltura},
        {"Separacao/Produtos", picking::RegioesProduto::De(kLargura, produto).opcoes,
         picking::RegioesProduto::De(kLargura, produto).altura},
        {"Transferencia/Itens", transfers::TListaTransfere::RetanguloOpcoes(kLargura, 100), 100},
    };
    for (const Area& a : areas) {
        EXPECT_GE(a.area.width(), telaui::kAlvoDeToque) << a.nome;
        EXPECT_GE(a.area.height(), telaui::kAlvoDeToque) << a.nome;
        EXPECT_TRUE(QRect(0, 0, kLargura, a.alturaDaLinha).contains(a.area)) << a.nome;
    }
}

// A caption on a bar's button keeps a margin from both of the button's edges: "BUSCAR" never touches them.
TEST(LayoutGuard, ABarsButtonCaptionStandsClearOfItsEdges)
{
    constexpr int kMargemDaLegenda = 8;
    RegistraTodasAsTelas();
    Shell shell;
    EntraNoMenu(shell);
    if (::testing::Test::HasFatalFailure())
        return;
    CadaTela(shell, [&](TTelaOperacao* tela) {
        VisitaPaginasAninhadas(tela, tela->objectName(), [&](QWidget*, const QString& where) {
            for (QFrame* barra : tela->findChildren<QFrame*>()) {
                if (!barra->isVisible() || (!barra->property("barra").toBool() && !barra->property("busca").toBool()))
                    continue;
                for (QPushButton* b : barra->findChildren<QPushButton*>()) {
                    if (!b->isVisible() || b->text().trimmed().isEmpty())
                        continue;
                    const int texto = QFontMetrics(b->font()).horizontalAdvance(b->text());
                    if (texto + 2 * kMargemDaLegenda > b->width())
                        acusa(where, nome(b), "encosta a legenda nas bordas",
                              QStringLiteral("(\"%1\" %2 px num botão de %3 px)")
                                  .arg(b->text())
                                  .arg(texto)
                                  .arg(b->width()));
                }
            }
        });
    });
}

namespace {

// A list whose row shows a quantity with its unit (and multiplier) longer than the row's usual badge or
// column, and the line the operator must read whole.
struct Selo {
    const char* nome;
    std::function<QAbstractItemView*(QWidget* janela)> monta;
    const char* linha;
};

void PrintTo(const Selo& s, std::ostream* os) { *os << s.nome; }

const Selo kSelos[] = {
    {"Expedicao_Produtos",
     [](QWidget* j) -> QAbstractItemView* {
         auto* l = new dispatch::TListaExpedicao(j, QStringLiteral("LvProdutos"), 110, &dispatch::DesenhoProduto);
         l->modelo().Preenche({Linha{{"DESCRPROD", "ARROZ 5KG"},
                                     {"CODPROD", "10"},
                                     {"PALLETS", "12"},
                                     {"QTDNEG", "480"},
                                     {"QTDNEGPALLETQUE", "60"}}});
         return l;
     },
     "12 x 420 + 60"},
    {"Entrada_Itens",
     [](QWidget* j) -> QAbstractItemView* {
         auto* l =
             new listas::TListaLinhas(j, QStringLiteral("lvProdutosAnalitico"), receiving::TDesenhoProduto::kAltura);
         l->setDesenho(new receiving::TDesenhoProduto(nullptr));
         l->modelo().Preenche({Linha{{"CODPROD", "1234"},
                                     {"DESCRPROD", "ARROZ TIPO 1 5 KG"},
                                     {"CONTROLE", ""},
                                     {"QTDCOLTEL", "4"},
                                     {"CODVOL", "UN"},
                                     {"CODVOLPADRAO", "UN"},
                                     {"DESCRVOL", "CAIXA"},
                                     {"QTDMULTIPLICAVOA", "12"},
                                     {"DTVAL", "16/12/2027"},
                                     {"SEQUENCIACOLTEL", "1"}}});
         return l;
     },
     "4 CAIXA x 12 UN"},
    {"Requisicao_Enderecos",
     [](QWidget* j) -> QAbstractItemView* {
         using picking::TModeloEnderecos;
         return listaDe<TModeloEnderecos>(j, picking::TDesenhoEndereco::kAltura,
                                          {{{}, {"RUA 01\rA-01-02", "123.456.789,125\rKG"}}},
                                          new picking::TDesenhoEndereco(nullptr, false));
     },
     "123.456.789,125"},
    {"Separacao_Armazenados",
     [](QWidget* j) -> QAbstractItemView* {
         using picking::TModeloArmazenados;
         return listaDe<TModeloArmazenados>(
             j, picking::TDesenhoArmazenado::kAltura,
             {{{}, {"RUA 01\rA-01-02", "P000123", "12.345.678,5\r Unidades ", "12\rPallets"}}},
             new picking::TDesenhoArmazenado(nullptr));
     },
     "12.345.678,5"},
    {"Separacao_ItensSeparados",
     [](QWidget* j) -> QAbstractItemView* {
         using picking::TModeloItensSeparados;
         return listaDe<TModeloItensSeparados>(j, 100,
                                               {{{}, {"7891234567895", "12.345.678,125\rKG", "A-01-02", false, false}}},
                                               new picking::TDesenhoItemSeparado(nullptr));
     },
     "12.345.678,125"},
    {"Inventario_Produtos",
     [](QWidget* j) -> QAbstractItemView* {
         auto* l = new inventory::TListaInventario(j, QStringLiteral("lvProdutos"), inventory::TipoLinha::Produto);
         l->modelo().Preenche({Linha{{"CODPROD", "1234"},
                                     {"DESCRPROD", "ARROZ PARBOILIZADO TIPO 1 5 KG"},
                                     {"QTD", "1250.5"},
                                     {"DESCRVOLPADRAO", "QUILOGRAMA"},
                                     {"ENVIADO", "N"}}});
         return l;
     },
     "QUILOGRAMA"},
    {"Inventario_Bipagens",
     [](QWidget* j) -> QAbstractItemView* {
         auto* l = new inventory::TListaInventario(j, QStringLiteral("lvBipagens"), inventory::TipoLinha::Bipagem);
         l->modelo().Preenche({Linha{{"SEQUENCIABIPE", "1"},
                                     {"CODBARRAS", "7891234567895"},
                                     {"QTDVOA", "4"},
                                     {"DESCRVOL", "CAIXA"},
                                     {"QUANTIDADEVOA", "12"},
                                     {"DESCRVOLPADRAO", "UNIDADES"}}});
         return l;
     },
     "12 UNIDADES"},
    {"Inventario_BipagemContada",
     [](QWidget* j) -> QAbstractItemView* {
         auto* l = new inventory::TListaInventario(j, QStringLiteral("lvBipagens"), inventory::TipoLinha::Bipagem);
         l->modelo().Preenche({Linha{{"SEQUENCIABIPE", "2"},
                                     {"CODBARRAS", "789"},
                                     {"QTDVOA", "2"},
                                     {"DESCRVOL", "CAIXA"},
                                     {"QUANTIDADEVOA", "12"},
                                     {"DESCRVOLPADRAO", "UNIDADE"}}});
         return l;
     },
     "2 CAIXA x"},
    {"Transfere_Itens",
     [](QWidget* j) -> QAbstractItemView* {
         auto* l = new transfers::TListaTransfere(j, QStringLiteral("lvProdutosAnalitico"),
                                                  transfers::TListaTransfere::Tipo::Itens);
         l->modelo().Preenche({Linha{{"CODPROD", "1234"},
                                     {"DESCRPROD", kLonga},
                                     {"CONTROLE", ""},
                                     {"QTDVOA", "4"},
                                     {"DESCRVOL", "QUILOGRAMA"},
                                     {"IDPALLET", ""}}});
         return l;
     },
     "4 QUILOGRAMA"},
};

class SelosDeQuantidade : public ::testing::TestWithParam<Selo> {};

}  // namespace

// A row's quantity badge (or quantity column) widens for the quantity with its unit and multiplier where the
// row has room, rather than breaking a line of it, running out of its badge or over the row's other texts.
TEST_P(SelosDeQuantidade, AQuantityShowsItsLinesWholeInItsBadgeWhereTheRowHasRoom)
{
    Shell shell;
    shell.start();
    QWidget janela;
    janela.resize(480, 800);
    auto* v = new QVBoxLayout(&janela);
    v->setContentsMargins(0, 0, 0, 0);
    QAbstractItemView* lista = GetParam().monta(&janela);
    v->addWidget(lista);
    janela.show();
    settle();
    ASSERT_GT(lista->model()->rowCount(), 0);
    RegistroDeTextos registro(lista->viewport()->size());
    lista->viewport()->render(&registro, QPoint(), QRegion(), QWidget::RenderFlags());
    const QString linha = QString::fromUtf8(GetParam().linha);
    QStringList textos;
    const TextoPintado* achado = nullptr;
    for (const TextoPintado& t : registro.textos()) {
        textos << t.texto;
        if (t.texto.trimmed() == linha)
            achado = &t;
    }
    ASSERT_NE(achado, nullptr) << "\"" << qPrintable(linha) << "\" is not one line: " << qPrintable(textos.join(" | "));
    // The smallest shape under the line (its badge, or the row) holds it.
    QRectF forma;
    for (const QRectF& f : registro.formas())
        if (f.contains(achado->area.center()) &&
            (forma.isNull() || f.width() * f.height() < forma.width() * forma.height()))
            forma = f;
    ASSERT_FALSE(forma.isNull());
    EXPECT_TRUE(forma.adjusted(-kFolga, -kFolga, kFolga, kFolga).contains(achado->area))
        << qPrintable(linha) << " runs out of its badge: " << achado->area.left() << ".." << achado->area.right()
        << " in " << forma.left() << ".." << forma.right();
    // No other text of the row stands under it.
    for (const TextoPintado& t : registro.textos()) {
        if (&t == achado)
            continue;
        const QRectF comum = t.area & achado->area;
        EXPECT_FALSE(comum.width() > 2 && comum.height() > 2)
            << qPrintable(linha) << " stands over \"" << qPrintable(t.texto) << "\"";
    }
    verificaLinhas(Tela(&janela), lista, QString::fromLatin1(GetParam().nome));
}

INSTANTIATE_TEST_SUITE_P(Operacoes, SelosDeQuantidade, ::testing::ValuesIn(kSelos),
                         [](const auto& info) { return std::string(info.param.nome); });

namespace {

// Every kind of lookup frame, opened in a screen's lookup area on a target edit.
struct Busca {
    const char* nome;
    std::function<TFBusca*(QWidget* area, QWidget* alvo, const TBuscaAmbiente& amb)> abre;
};

void PrintTo(const Busca& b, std::ostream* os) { *os << b.nome; }

const Busca kBuscas[] = {
    {"Produto",
     [](QWidget* a, QWidget* alvo, const TBuscaAmbiente& amb) { return TFBuscaProd::ShowListaProd(a, alvo, amb); }},
    {"Controle", [](QWidget* a, QWidget* alvo,
                    const TBuscaAmbiente& amb) { return TFBuscaControle::ShowListaControle(a, alvo, "10", amb); }},
    {"Unidade", [](QWidget* a, QWidget* alvo,
                   const TBuscaAmbiente& amb) { return TFBuscaUnid::ShowListaUnid(a, alvo, "10", "", amb); }},
    {"LoteDefVenda",
     [](QWidget* a, QWidget* alvo, const TBuscaAmbiente& amb) {
         return TFBuscaLoteDefVenda::ShowListaLoteDefVenda(a, alvo, 1, 1, "10", "SEPARACAO", amb);
     }},
    {"Empresa", [](QWidget* a, QWidget* alvo,
                   const TBuscaAmbiente& amb) { return TFBuscaEmpresa1::ShowListaEmpresa(a, alvo, 0, 0, amb); }},
    {"Local",
     [](QWidget* a, QWidget* alvo, const TBuscaAmbiente& amb) { return TFBuscaLocal::ShowListaMaster(a, alvo, amb); }},
    {"MotivoOcorrencia",
     [](QWidget* a, QWidget* alvo, const TBuscaAmbiente& amb) {
         return TFBuscaMotivoOcorrencia::ShowListaMaster(a, alvo, "C", "F", amb);
     }},
    {"AcaoOcorrencia",
     [](QWidget* a, QWidget* alvo, const TBuscaAmbiente& amb) {
         return TFBuscaAcaoOcorrencia::ShowListaMaster(a, alvo, "C", "F", amb);
     }},
    {"Parceiros",
     [](QWidget* a, QWidget* alvo, const TBuscaAmbiente& amb) {
         return TFBuscaParceiros::ShowListaParceiros(a, alvo, "C", false, amb);
     }},
    {"ParceirosNoServidor",
     [](QWidget* a, QWidget* alvo, const TBuscaAmbiente& amb) {
         return TFBuscaParceiros::ShowListaParceiros(a, alvo, "C", true, amb);
     }},
    {"TopTransfLocal", [](QWidget* a, QWidget* alvo,
                          const TBuscaAmbiente& amb) { return TFBuscaTopTransfLocal::ShowListaMaster(a, alvo, amb); }},
    {"TopTransfEmpresas",
     [](QWidget* a, QWidget* alvo, const TBuscaAmbiente& amb) {
         return TFBuscaTopTransfEmpresas::ShowListaMaster(a, alvo, amb);
     }},
};

class BandasDasBuscas : public ::testing::TestWithParam<Busca> {};

}  // namespace

// A lookup heads its list with the screens' one band (inset, 64 px, its back arrow a finger wide, its
// title in the band's font) and shows its texts whole and readable, as a page does.
TEST_P(BandasDasBuscas, ALookupHasTheScreensBandAndReadsAsAPage)
{
    Shell shell;
    EntraNoMenu(shell);
    if (::testing::Test::HasFatalFailure())
        return;
    QWidget janela;
    janela.setObjectName(QStringLiteral("JanelaBusca"));
    janela.resize(480, 800);
    auto* alvo = new QLineEdit(&janela);
    auto* area = new QWidget(&janela);
    area->setObjectName(QStringLiteral("LayBusca"));
    area->setGeometry(janela.rect());
    area->hide();
    janela.show();
    settle();
    QPointer<TFBusca> frame =
        GetParam().abre(area, alvo, TBuscaAmbiente(shell.form->Contexto(), &shell.form->FAguarde));
    ASSERT_TRUE(frame);
    ASSERT_TRUE(waitUntil([&] { return !frame || !frame->Worker().running(); }, 20000));
    ASSERT_TRUE(frame);
    settle();
    const QString onde = QStringLiteral("Busca/") + QString::fromLatin1(GetParam().nome);
    bool temBanda = false;
    for (QWidget* w : frame->findChildren<QWidget*>())
        temBanda = temBanda || (w->isVisible() && w->property("header").toBool());
    EXPECT_TRUE(temBanda) << qPrintable(onde) << ": no header band";
    verificaPagina(frame, onde);
    auto* titulo = frame->findChild<QLabel*>(QStringLiteral("LbTitulo"));
    ASSERT_NE(titulo, nullptr);
    EXPECT_TRUE(titulo->font().bold()) << qPrintable(onde);
    EXPECT_EQ(titulo->font().pixelSize(), 20) << qPrintable(onde);
}

INSTANTIATE_TEST_SUITE_P(Programa, BandasDasBuscas, ::testing::ValuesIn(kBuscas),
                         [](const auto& info) { return std::string(info.param.nome); });

// The message box's title (large and bold, so 3:1 is its least contrast) and its buttons' captions read
// on what is under them, each of them painted and measured.
TEST(LayoutGuard, TheMessageBoxTitleAndButtonsReadOnTheirFill)
{
    Shell shell;
    EntraNoMenu(shell);
    if (::testing::Test::HasFatalFailure())
        return;
    TKelmShowMessage& caixa = shell.form->Contexto().NovaMensagem();
    caixa.KelmShowmsg(shell.form.get(), QStringLiteral("ATENÇÃO"), QStringLiteral("Confirma o envio?"), {mbNo, mbYes},
                      {QStringLiteral("NÃO"), QStringLiteral("SIM")}, {});
    settle();
    QWidget* camada = caixa.layer();
    ASSERT_NE(camada, nullptr);
    const Tela tela(camada);
    struct Esperado {
        QWidget* w;
        QString texto;
        bool grande;
    };
    std::vector<Esperado> esperados{
        {camada->findChild<QWidget*>(QStringLiteral("KELMSHOWHEADER")), QStringLiteral("ATENÇÃO"), true}};
    for (const char* botao : {"KELMSHOWBTN0", "KELMSHOWBTN1"}) {
        auto* b = camada->findChild<QWidget*>(QString::fromLatin1(botao));
        ASSERT_NE(b, nullptr) << botao;
        QLabel* legenda = b->findChild<QLabel*>();
        ASSERT_NE(legenda, nullptr) << botao;
        esperados.push_back({legenda, legenda->text(), false});
    }
    for (const Esperado& e : esperados) {
        ASSERT_NE(e.w, nullptr) << qPrintable(e.texto);
        RegistroDeTextos registro(e.w->size());
        e.w->render(&registro, QPoint(), QRegion(), QWidget::RenderFlags());
        bool pintado = false;
        for (const TextoPintado& t : registro.textos()) {
            if (t.texto != e.texto)
                continue;
            pintado = true;
            EXPECT_EQ(t.grande, e.grande) << qPrintable(e.texto);
            const QRect area = t.area.toAlignedRect().translated(e.w->mapTo(tela.janela, QPoint(0, 0)));
            const QColor fundo = tela.fundo(area, t.cor);
            ASSERT_TRUE(fundo.isValid()) << qPrintable(e.texto);
            EXPECT_GE(estilo::Contraste(t.cor, fundo), t.grande ? kContrasteMinimoGrande : kContrasteMinimo)
                << qPrintable(e.texto) << ": " << qPrintable(t.cor.name()) << " sobre " << qPrintable(fundo.name());
        }
        EXPECT_TRUE(pintado) << "\"" << qPrintable(e.texto) << "\" is not painted by " << qPrintable(e.w->objectName());
    }
    verificaPagina(camada, QStringLiteral("mensagem"));
    shell.form->Contexto().FechaMensagem();
    settle();
}

namespace {

// What a toast must leave in sight and in reach on the page now shown: the bands, the scan and search
// bars, the footers and the action buttons, a box and its logo.
std::vector<std::pair<QString, QRect>> oQueOAvisoNaoCobre(QWidget* janela)
{
    std::vector<std::pair<QString, QRect>> areas;
    for (QWidget* w : janela->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->width() < 2 || w->height() < 2)
            continue;
        const bool marcado =
            w->property("header").toBool() || w->property("barra").toBool() || w->property("busca").toBool() ||
            w->property("footer").toBool() || (qobject_cast<QAbstractButton*>(w) && w->property("papel").isValid()) ||
            w->objectName() == QStringLiteral("KELMSHOWPCXMSG") || w->objectName() == QStringLiteral("KELMSHOWCIRCLE");
        if (marcado)
            areas.emplace_back(nome(w), QRect(w->mapTo(janela, QPoint(0, 0)), w->size()));
    }
    return areas;
}

void verificaAviso(QWidget* janela, const QString& where)
{
    QWidget* camada = TLoading::current();
    ASSERT_NE(camada, nullptr) << qPrintable(where);
    settle();
    QWidget* faixa = camada->findChild<QWidget*>(QStringLiteral("ToastBand"));
    ASSERT_NE(faixa, nullptr) << qPrintable(where);
    const QRect aviso(faixa->mapTo(janela, QPoint(0, 0)), faixa->size());
    EXPECT_TRUE(janela->rect().contains(aviso)) << qPrintable(where);
    for (const auto& [quem, area] : oQueOAvisoNaoCobre(janela))
        if (area.intersects(aviso))
            acusa(where, quem, "fica sob o aviso",
                  QStringLiteral("(aviso em y %1..%2, controle em y %3..%4)")
                      .arg(aviso.top())
                      .arg(aviso.bottom())
                      .arg(area.top())
                      .arg(area.bottom()));
}

}  // namespace

// A toast, green or red, short or long, never lies over the scan bar, the band's title, the footer's
// buttons or a box that shows with it, on any page of any screen.
TEST(LayoutGuard, AToastCoversNoBarBandFooterOrBox)
{
    RegistraTodasAsTelas();
    Shell shell;
    EntraNoMenu(shell);
    if (::testing::Test::HasFatalFailure())
        return;
    QWidget* janela = shell.form.get();
    const QString longo =
        QStringLiteral("Não foi possível registrar o pallet 120045: o endereço de destino informado não "
                       "pertence ao depósito da ordem de carga em conferência.");
    CadaTela(shell, [&](TTelaOperacao* tela) {
        VisitaPaginasAninhadas(tela, tela->objectName(), [&](QWidget*, const QString& where) {
            tela->Contexto().ToastSucesso(QStringLiteral("Registrado com sucesso"));
            verificaAviso(janela, where + "/aviso verde");
            tela->Contexto().ToastFalha(longo);
            verificaAviso(janela, where + "/aviso vermelho longo");
        });
        // A box that opens with the toast (a finish confirmed, a refusal explained).
        TKelmShowMessage& caixa = tela->Contexto().NovaMensagem();
        caixa.KelmShowmsg(tela, QStringLiteral("ATENÇÃO"), longo, {mbOk}, {QStringLiteral("OK")}, {});
        tela->Contexto().ToastSucesso(QStringLiteral("Etiquetas confirmadas"));
        verificaAviso(janela, tela->objectName() + "/aviso com caixa");
        tela->Contexto().FechaMensagem();
        settle();
    });
}
