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
#include <QVBoxLayout>

#include <algorithm>

namespace telaui {

namespace {

// Keeps a band's column of texts in the band's middle: the column gets room above and below its texts, and
// a text left empty takes no room (its height held at nothing until it has a text again: a text set asks
// the column for a new layout, which this sees first). Each text has the room of its font's accented
// capitals: a font's line height may end below the accent over an "É" or above the cedilla under a "Ç",
// which a label as high as its lines would cut ("CAFÉ" read "CAFĖ").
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
    static void ajusta(QWidget* coluna)
    {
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

}  // namespace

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
    band->setMinimumHeight(banda.alturaMinima);
    // Never lower than its texts need: a squeezed title loses the accents over its capitals.
    band->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(band);
    row->setContentsMargins(6, 4, 6, 4);
    if (banda.espaco >= 0)
        row->setSpacing(banda.espaco);
    esquerda->setParent(band);
    esquerda->setFixedSize(48, 48);
    row->addWidget(esquerda);
    // A band with one title shows it in the band's one title font.
    if (auto* titulo = qobject_cast<QLabel*>(textos)) {
        QFont f = titulo->font();
        f.setPixelSize(20);
        f.setBold(true);
        titulo->setFont(f);
    } else {
        new TextosNoMeio(textos);
    }
    textos->setParent(band);
    row->addWidget(textos, 1);
    QWidget* d = direita ? direita : new QWidget(band);
    d->setParent(band);
    d->setFixedSize(48, 48);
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

QFrame* rodape(QWidget* parent, QPushButton* direita, QPushButton* esquerda)
{
    auto* bar = new QFrame(parent);
    bar->setProperty("footer", true);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 6, 8, 6);
    // The action the page leads to stands on the right; another one (OPÇÕES) on the left. A button that
    // already has a role keeps it.
    if (!direita->property("papel").isValid())
        papel(direita, Papel::Primario);
    if (esquerda) {
        if (!esquerda->property("papel").isValid())
            papel(esquerda, Papel::Secundario);
        esquerda->setParent(bar);
        esquerda->setMinimumSize(150, 52);
        row->addWidget(esquerda);
    }
    row->addStretch(1);
    direita->setParent(bar);
    direita->setMinimumSize(150, 52);
    row->addWidget(direita);
    return bar;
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
        for (const QString& linha : QString(texto).replace(QLatin1Char('\r'), QLatin1Char('\n')).split(QLatin1Char('\n')))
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

void pintaFaixaVertical(QPainter* p, const QRect& faixa, const QColor& fundo, const QString& t, int px,
                        const QColor& c, bool bold)
{
    p->save();
    p->fillRect(faixa, fundo);
    p->translate(QRectF(faixa).center());
    p->rotate(-90);
    const int comprimento = faixa.height() - 4;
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
