// The shared list of painted rows: the height a row's text takes, told without laying every text out,
// is the toolkit's own wrapped height for any text and width; and a long list whose vertical bar comes
// with its rows has every row as tall as its text needs at the width the rows are painted at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QScrollBar>

#include <random>
#include <string>
#include <vector>

#include "shell/ListaLinhas.h"
#include "toolkit/Widgets.h"

namespace {

// Serves as the reference answer: the toolkit lays the whole text out and reports its height. The
// rectangle is 100000 px tall, so only the width limits the wrapping, and a width of zero or less
// is raised to 1.
int alturaDoToolkit(const QString& texto, int largura, int pixelSize, bool bold)
{
    return QFontMetrics(toolkit::pixelFont(pixelSize, bold))
        .boundingRect(QRect(0, 0, std::max(1, largura), 100000), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, texto)
        .height();
}

}  // namespace

TEST(ListaLinhas, TheHeightOfATextIsTheToolkitsWrappedHeight)
{
    // Words of product descriptions, with accents, digits, signs that may end a line and long words.
    const std::vector<QString> palavras = {"PRODUTO",
                                           "DE",
                                           "TESTE",
                                           "NÚMERO",
                                           "CERVEJA",
                                           "PILSEN",
                                           "LATA",
                                           "350ML",
                                           "CX",
                                           "12",
                                           "UN",
                                           "AÇÚCAR",
                                           "REFINADO",
                                           "1,5KG",
                                           "PÃO",
                                           "FRANCÊS",
                                           "ÓLEO",
                                           "SOJA",
                                           "900ML",
                                           "MAIONESE",
                                           "W",
                                           "MMMMMMMMMMMMMMMMMMMM",
                                           "iiii",
                                           "ABC-DEF",
                                           "1/2",
                                           "(LOTE)",
                                           "A.B.C",
                                           "EMBALAGEM",
                                           "REFRIGERANTE",
                                           "2L",
                                           "«X»",
                                           "ÑANDÚ",
                                           "Ω"};
    // The fixed seed gives the same generator sequence on every run, so a failing case can be
    // reproduced.
    std::mt19937 aleatorio(20261216);
    std::uniform_int_distribution<std::size_t> palavra(0, palavras.size() - 1);
    std::uniform_int_distribution<int> quantas(1, 14);
    std::uniform_int_distribution<int> largura(20, 460);
    // Drawn for each gap and once more at the end of a text: a 0, one chance in 31, gives a double
    // space or a trailing space, both of which can affect where a line breaks.
    std::uniform_int_distribution<int> separador(0, 30);
    int diferentes = 0;
    std::string exemplo;
    for (int caso = 0; caso < 4000; ++caso) {
        QString texto;
        const int n = quantas(aleatorio);
        for (int w = 0; w < n; ++w) {
            if (w > 0)
                texto += separador(aleatorio) == 0 ? QStringLiteral("  ") : QStringLiteral(" ");
            texto += palavras[palavra(aleatorio)];
        }
        if (separador(aleatorio) == 0)
            texto += u' ';
        // Since 5 and 3 share no factor, each size meets both weights within 15 cases; case 6, for
        // instance, is 15 px and bold.
        const int px = std::vector<int>{13, 15, 16, 18, 21}[static_cast<std::size_t>(caso % 5)];
        const bool bold = caso % 3 == 0;
        const int l = largura(aleatorio);
        const int esperada = alturaDoToolkit(texto, l, px, bold);
        // The counter rises only on a mismatch, because of the short circuit, and the text is kept
        // just for the first one. The loop therefore runs to its end and the test reports a single
        // example.
        if (listas::TDesenhoLinha::AlturaDoTexto(texto, l, px, bold) != esperada && ++diferentes == 1)
            exemplo = texto.toStdString() + " at " + std::to_string(l) + " px, font " + std::to_string(px) +
                      (bold ? " bold" : "");
    }
    EXPECT_EQ(diferentes, 0) << "first: " << exemplo;
    EXPECT_EQ(listas::TDesenhoLinha::AlturaDoTexto(QString(), 100, 16, false), 0);
}

namespace {

// Rows of one wrapped text each, 16 px, 10 px of margin around it; counts its measures.
class DesenhoDeTexto : public listas::TDesenhoLinha {
public:
    explicit DesenhoDeTexto(QObject* parent) : TDesenhoLinha(parent, 30) {}
    bool AlturaVariavel() const override { return true; }
    int Altura(const QModelIndex& index, int largura) const override
    {
        // Counted here and not in Necessaria, so the test can ask for a needed height without
        // changing the count.
        ++medidas;
        return Necessaria(index, largura);
    }
    static int Necessaria(const QModelIndex& index, int largura)
    {
        // The text wraps in the row's width less 20 px, so a 480 px row leaves it 460, and the
        // wrapped height gains 10 px. Double quotes are removed first and take no part in the
        // measure.
        return AlturaDoTexto(index.data(listas::TagStringRole).toString().remove(u'"'), largura - 20, 16, false) + 10;
    }
    void paint(QPainter*, const QStyleOptionViewItem&, const QModelIndex&) const override {}
    mutable int medidas = 0;
};

}  // namespace

TEST(ListaLinhas, RowsFilledUnderTheBarAreMeasuredOnceAndFitTheWidthTheyArePaintedAt)
{
    QWidget janela;
    janela.resize(480, 800);
    auto* lista = new listas::TListaLinhas(&janela, QStringLiteral("lvTeste"), 30);
    lista->setGeometry(0, 0, 480, 800);
    auto* desenho = new DesenhoDeTexto(lista);
    lista->setDesenho(desenho);
    // Shown while still empty, so that the list has its full width before any row exists and the
    // bar arrives during the fill.
    janela.show();
    QApplication::processEvents();

    // Texts from one to six lines, whose wrapping changes within the width of a scroll bar.
    const char* palavras[] = {"CAIXA", "W", "PRODUTO", "DE", "LATA", "12", "REFRIGERANTE", "MM"};
    std::vector<listas::Linha> linhas;
    std::string texto;
    for (int i = 0; i < 2000; ++i) {
        // The text grows by a word per row and restarts every 37 rows: row 0 is "ITEM", row 1
        // "ITEM 12", row 2 "ITEM 12 PRODUTO". Adding i / 37 helps shift the words between groups,
        // so row 38 is "ITEM MM".
        texto = (i % 37 == 0) ? "ITEM" : texto + " " + palavras[(i * 5 + i / 37) % 8];
        linhas.push_back(texto);
    }
    // Drops whatever was measured during the first show, leaving only the fill and its painting in
    // the count.
    desenho->medidas = 0;
    lista->modelo().Preenche(linhas);
    lista->repaint();
    QApplication::processEvents();

    // Without a visible bar the viewport would not have narrowed, and the checks below would prove
    // nothing.
    ASSERT_TRUE(lista->verticalScrollBar()->isVisible());
    // One measure per row is 2000 and a second full pass would make 4000; the limit between them
    // tolerates some repeats but not a whole pass.
    EXPECT_LT(desenho->medidas, 3000) << "every row measured again when the bar came";
    // Read after the events have run, so it is the width left beside the bar.
    const int pintada = lista->viewport()->width();
    for (int row = 0; row < 200; ++row) {
        const QModelIndex index = lista->model()->index(row, 0);
        // A taller row is accepted, since only a shorter one would cut its text.
        ASSERT_GE(lista->visualRect(index).height(), DesenhoDeTexto::Necessaria(index, pintada)) << "row " << row;
    }
}
