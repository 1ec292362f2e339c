#include "shell/TelaUi.h"

#include <QStringList>

#include "shell/Estilo.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <vector>

namespace telaui {

namespace {

// Keeps a band's column of texts in the band's middle: the column gets room above and below its texts, and
// a text left empty takes no room (its height held at nothing until it has a text again: a text set asks
// the column for a new layout, which this sees first). Each text has the room of its font's accented
// capitals: a font's line height may end below the accent over an "É" or above the cedilla under a "Ç",
// which a label as high as its lines would cut ("CAFÉ" read "CAFĖ"). Texts of more lines than the band
// holds in their sizes are made smaller, the largest first, down to kLetraMinima: the band keeps its height.
class TextosNoMeio : public QObject {
public:
    explicit TextosNoMeio(QWidget* coluna) : QObject(coluna)
    {
        if (auto* caixa = qobject_cast<QBoxLayout*>(coluna->layout())) {
            caixa->insertStretch(0, 1);
            caixa->addStretch(1);
        }
        coluna->installEventFilter(this);
        ajusta(coluna);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show ||
            event->type() == QEvent::StyleChange)
            ajusta(static_cast<QWidget*>(watched));
        return QObject::eventFilter(watched, event);
    }

private:
    static int linhas(const QLabel* l)
    {
        return static_cast<int>(
                   QString(l->text()).replace(QLatin1Char('\r'), QLatin1Char('\n')).count(QLatin1Char('\n'))) +
               1;
    }

    // The height the texts take in these sizes, their accents' room included.
    static int alturaDosTextos(const std::vector<std::pair<QLabel*, int>>& textos)
    {
        int total = 0;
        for (const auto& [l, px] : textos) {
            QFont f = l->font();
            f.setPixelSize(px);
            const QFontMetrics fm(f);
            const QRect acentos = fm.boundingRect(QStringLiteral("ÉÂÇ"));
            total += linhas(l) * fm.height() + std::max(0, -acentos.top() - fm.ascent()) +
                     std::max(0, acentos.bottom() - fm.descent());
        }
        return total;
    }

    static void cabeNaBanda(QWidget* coluna)
    {
        std::vector<std::pair<QLabel*, int>> textos;
        for (QLabel* l : coluna->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            if (l->property("letraDaBanda").isValid() && !l->text().isEmpty() && !l->isHidden())
                textos.emplace_back(l, l->property("letraDaBanda").toInt());
        const int altura = kAlturaDaBanda - 8;
        while (alturaDosTextos(textos) > altura) {
            auto maior = std::max_element(textos.begin(), textos.end(),
                                          [](const auto& a, const auto& b) { return a.second < b.second; });
            if (maior == textos.end() || maior->second <= kLetraMinima)
                break;
            --maior->second;
        }
        for (const auto& [l, px] : textos)
            if (l->font().pixelSize() != px) {
                QFont f = l->font();
                f.setPixelSize(px);
                l->setFont(f);
            }
    }

    static void ajusta(QWidget* coluna)
    {
        cabeNaBanda(coluna);
        for (QLabel* l : coluna->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
            const QFontMetrics fm(l->font());
            const QRect acentos = fm.boundingRect(QStringLiteral("ÉÂÇ"));
            QMargins margens = l->contentsMargins();
            margens.setTop(std::max(0, -acentos.top() - fm.ascent()));
            margens.setBottom(std::max(0, acentos.bottom() - fm.descent()));
            l->setContentsMargins(margens);
            const bool vazio = l->text().isEmpty() && l->pixmap().isNull();
            if (vazio && l->maximumHeight() == QWIDGETSIZE_MAX) {
                l->setMaximumHeight(0);
                l->setProperty("vazioNaBanda", true);
            } else if (!vazio && l->property("vazioNaBanda").toBool()) {
                l->setMaximumHeight(QWIDGETSIZE_MAX);
                l->setProperty("vazioNaBanda", false);
            }
        }
    }
};

// A band's text on one line for each of its lines, in the band's title size (a second text of a column in the
// band's line size), fitted to the band by ajustaTextoDaBanda; the label keeps its whole text. The band so keeps its
// one height whatever it shows.
class TextoDaBanda : public QObject {
public:
    explicit TextoDaBanda(QLabel* l, int px, bool bold) : QObject(l)
    {
        QFont f = l->font();
        f.setPixelSize(px);
        f.setBold(bold);
        l->setFont(f);
        l->setWordWrap(false);
        // The band gives its texts the room it has: a long text never widens it.
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        l->setProperty("textoDaBanda", true);
        // The size the band gives it; a column of more lines than the band holds makes it smaller.
        l->setProperty("letraDaBanda", px);
        l->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* l = static_cast<QLabel*>(watched);
        if (event->type() != QEvent::Paint || !l->pixmap().isNull() || l->textFormat() == Qt::RichText)
            return QObject::eventFilter(watched, event);
        QPainter p(l);
        const QRect area = l->contentsRect();
        const TextoNaBanda t = ajustaTextoDaBanda(l->text(), l->font(), area);
        p.setFont(t.fonte);
        l->style()->drawItemText(&p, area, static_cast<int>(l->alignment()), l->palette(), l->isEnabled(),
                                 t.linhas.join(QLatin1Char('\n')), l->foregroundRole());
        return true;
    }
};

}  // namespace

TextoNaBanda ajustaTextoDaBanda(const QString& texto, QFont f, const QRect& area)
{
    QStringList linhas = QString(texto).replace(QLatin1Char('\r'), QLatin1Char('\n')).split(QLatin1Char('\n'));
    const auto larga = [&](const QFont& fonte) {
        const QFontMetrics fm(fonte);
        int w = 0;
        for (const QString& linha : linhas)
            w = std::max(w, fm.horizontalAdvance(linha));
        return w;
    };
    while (f.pixelSize() > kLetraMinimaDoTitulo && larga(f) > area.width())
        f.setPixelSize(f.pixelSize() - 1);
    // A lone line still too long, where the area has the height of two, breaks at its last blank that leaves
    // a first line that fits, rather than lose its end.
    if (linhas.size() == 1 && larga(f) > area.width() && 2 * QFontMetrics(f).height() <= area.height()) {
        const QFontMetrics fm(f);
        const QString uma = linhas.front();
        for (qsizetype i = uma.lastIndexOf(QLatin1Char(' ')); i > 0; i = uma.lastIndexOf(QLatin1Char(' '), i - 1)) {
            if (fm.horizontalAdvance(uma.left(i)) <= area.width()) {
                linhas = QStringList{uma.left(i), uma.mid(i + 1)};
                break;
            }
        }
    }
    const QFontMetrics fm(f);
    QStringList cortadas;
    for (const QString& linha : linhas)
        cortadas << fm.elidedText(linha, Qt::ElideRight, area.width());
    return {f, cortadas};
}

QLabel* rotulo(QWidget* parent, const char* name, int pixelSize, bool bold)
{
    auto* l = named(new QLabel(parent), name);
    QFont f = l->font();
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    l->setFont(f);
    return l;
}

QLabel* rotuloComTexto(QWidget* parent, const char* name, const QString& text, int pixelSize, bool bold)
{
    auto* l = rotulo(parent, name, pixelSize, bold);
    l->setText(text);
    l->setWordWrap(true);
    return l;
}

QPushButton* botao(QWidget* parent, const char* name, const QString& text, Cursor cursor)
{
    auto* b = named(new QPushButton(text, parent), name);
    b->setFocusPolicy(Qt::NoFocus);
    if (cursor == Cursor::Mao)
        b->setCursor(Qt::PointingHandCursor);
    return b;
}

QFrame* cabecalho(QWidget* parent, const char* name, QPushButton* esquerda, QWidget* textos, QWidget* direita,
                  Banda banda)
{
    auto* band = named(new QFrame(parent), name);
    band->setProperty("header", true);
    // One height for every band, whatever its texts: they take one line each in it.
    band->setFixedHeight(banda.alturaMinima);
    auto* row = new QHBoxLayout(band);
    row->setContentsMargins(6, 4, 6, 4);
    if (banda.espaco >= 0)
        row->setSpacing(banda.espaco);
    // A band without a back button keeps its place blank, so that its texts stay centred.
    QWidget* e = esquerda ? static_cast<QWidget*>(esquerda) : new QWidget(band);
    e->setParent(band);
    e->setFixedSize(kAlvoDeToque, kAlvoDeToque);
    row->addWidget(e);
    // A band with one title shows it in the band's one title font; a column shows its first text so and
    // the others in the band's line font.
    if (auto* titulo = qobject_cast<QLabel*>(textos)) {
        new TextoDaBanda(titulo, kLetraDoTitulo, true);
    } else {
        bool primeiro = true;
        for (QLabel* l : textos->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
            if (l->property("textoDaBanda").toBool())
                continue;
            new TextoDaBanda(l, primeiro ? kLetraDoTitulo : kLetraDaLinha, primeiro);
            primeiro = false;
        }
        textos->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        new TextosNoMeio(textos);
    }
    textos->setParent(band);
    row->addWidget(textos, 1);
    QWidget* d = direita ? direita : new QWidget(band);
    d->setParent(band);
    d->setFixedSize(kAlvoDeToque, kAlvoDeToque);
    row->addWidget(d);
    return band;
}

QWidget* bandaRecuada(QWidget* parent, QWidget* banda)
{
    auto* margem = new QWidget(parent);
    auto* v = new QVBoxLayout(margem);
    v->setContentsMargins(kRecuoDaBanda, kRecuoDaBanda, kRecuoDaBanda, 0);
    banda->setParent(margem);
    v->addWidget(banda);
    return margem;
}

QWidget* listaComAviso(QWidget* parent, QWidget* lista, QLabel*& aviso, const char* nomeAviso,
                       const QString& textoAviso)
{
    auto* box = new QWidget(parent);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    lista->setParent(box);
    grid->addWidget(lista, 0, 0);
    aviso = named(new QLabel(textoAviso, box), nomeAviso);
    aviso->setProperty("naolocalizado", true);
    aviso->setAlignment(Qt::AlignCenter);
    aviso->setAttribute(Qt::WA_TransparentForMouseEvents);
    aviso->hide();
    grid->addWidget(aviso, 0, 0, Qt::AlignCenter);
    return box;
}

void mostraAviso(QLabel* aviso, bool vazia)
{
    aviso->setVisible(vazia);
    if (vazia)
        aviso->raise();
}

QFrame* rodape(QWidget* parent, std::initializer_list<QPushButton*> esquerda,
               std::initializer_list<QPushButton*> direita)
{
    auto* bar = new QFrame(parent);
    bar->setProperty("footer", true);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(kMargemDoRodape, kMargemVerticalDoRodape, kMargemDoRodape, kMargemVerticalDoRodape);
    row->setSpacing(kMargemVerticalDoRodape);
    const auto poe = [&](QPushButton* b, Papel papelDoLado) {
        // A button that already has a role keeps it.
        if (!b->property("papel").isValid())
            papel(b, papelDoLado);
        b->setParent(bar);
        b->setFixedSize(kLarguraDoBotaoDeRodape, kAlturaDoBotaoDeRodape);
        row->addWidget(b);
    };
    for (QPushButton* b : esquerda)
        poe(b, Papel::Secundario);
    row->addStretch(1);
    for (QPushButton* b : direita)
        poe(b, Papel::Primario);
    return bar;
}

QFrame* rodape(QWidget* parent, QPushButton* direita, QPushButton* esquerda)
{
    if (esquerda)
        return rodape(parent, {esquerda}, {direita});
    return rodape(parent, {}, {direita});
}

QGridLayout* abasDaTela(QWidget* tela, const char* name, QStackedWidget*& abas)
{
    auto* grid = new QGridLayout(tela);
    grid->setContentsMargins(0, 0, 0, 0);
    abas = named(new QStackedWidget(tela), name);
    grid->addWidget(abas, 0, 0);
    return grid;
}

QVBoxLayout* novaPagina(QStackedWidget* paginas, const char* name, QWidget*& page)
{
    page = named(new QWidget, name);
    paginas->addWidget(page);
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(6, 6, 6, 6);
    v->setSpacing(6);
    return v;
}

QWidget* linhaPainel(QWidget* parent, const char* name, const QString& titulo, std::initializer_list<QWidget*> campos)
{
    auto* row = named(new QWidget(parent), name);
    auto* v = new QVBoxLayout(row);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    if (!titulo.isEmpty())
        v->addWidget(new QLabel(titulo, row));
    auto* h = new QHBoxLayout;
    h->setSpacing(6);
    for (QWidget* c : campos) {
        c->setParent(row);
        h->addWidget(c, qobject_cast<QLineEdit*>(c) ? 1 : 0);
    }
    v->addLayout(h);
    return row;
}

int larguraDoSelo(const QFont& fonte, std::initializer_list<QString> textos, int margem, int minima, int maxima)
{
    const QFontMetrics fm(fonte);
    int largura = 0;
    for (const QString& texto : textos)
        for (const QString& linha :
             QString(texto).replace(QLatin1Char('\r'), QLatin1Char('\n')).split(QLatin1Char('\n')))
            largura = std::max(largura, fm.horizontalAdvance(linha.trimmed()) + margem);
    return std::clamp(largura, minima, std::max(minima, maxima));
}

QString juntaLinhas(const QFont& fonte, const QString& texto, int largura)
{
    const QFontMetrics fm(fonte);
    QStringList juntas;
    for (const QString& linha : QString(texto).replace(QLatin1Char('\r'), QLatin1Char('\n')).split(QLatin1Char('\n'))) {
        const QString l = linha.trimmed();
        if (!juntas.isEmpty() && !l.isEmpty() && !juntas.last().isEmpty() &&
            fm.horizontalAdvance(juntas.last() + QLatin1Char(' ') + l) <= largura)
            juntas.last() += QLatin1Char(' ') + l;
        else
            juntas << l;
    }
    return juntas.join(QLatin1Char('\n'));
}

void pintaTexto(QPainter* p, const QRect& r, const QString& t, int px, const QColor& c, bool bold, int flags)
{
    QFont f = p->font();
    f.setPixelSize(px);
    f.setBold(bold);
    p->setFont(f);
    p->setPen(c);
    p->drawText(r, flags | Qt::TextWordWrap, t);
}

namespace {
// What a strip leaves free at its two ends.
constexpr int kMargemDaFaixa = 4;
}  // namespace

int comprimentoDaFaixaVertical(const QString& t, bool bold)
{
    QFont f;
    f.setBold(bold);
    f.setPixelSize(kLetraMinima);
    // The whole advance, its fraction too: the strip elides what is wider than its length by any part of a pixel.
    return static_cast<int>(std::ceil(QFontMetricsF(f).horizontalAdvance(t))) + kMargemDaFaixa;
}

void pintaFaixaVertical(QPainter* p, const QRect& faixa, const QColor& fundo, const QString& t, int px, const QColor& c,
                        bool bold)
{
    p->save();
    p->fillRect(faixa, fundo);
    p->translate(QRectF(faixa).center());
    p->rotate(-90);
    const int comprimento = faixa.height() - kMargemDaFaixa;
    QFont f = p->font();
    f.setBold(bold);
    int tamanho = px;
    for (;; --tamanho) {
        f.setPixelSize(tamanho);
        if (tamanho <= kLetraMinima || QFontMetrics(f).horizontalAdvance(t) <= comprimento)
            break;
    }
    p->setFont(f);
    p->setPen(c);
    const QRect r(-faixa.height() / 2, -faixa.width() / 2, faixa.height(), faixa.width());
    p->drawText(r, Qt::AlignCenter, QFontMetrics(f).elidedText(t, Qt::ElideRight, comprimento));
    p->restore();
}

}  // namespace telaui
