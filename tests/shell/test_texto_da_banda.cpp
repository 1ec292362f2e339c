// How a band shows its texts in its one height: smaller down to the least title size, a lone title broken in
// two at a blank where the band has the height, and cut with "…" only when nothing else lets it fit.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/TelaUi.h"

namespace {

QFont negrito(int px)
{
    QFont f = QApplication::font();
    f.setPixelSize(px);
    f.setBold(true);
    return f;
}

const QString kReticencias(QChar(0x2026));

}  // namespace

TEST(TextoDaBanda, ShrinksThenBreaksALoneTitleThenCutsOnlyWhatCannotFit)
{
    const QString docas = QStringLiteral("INFORME O ENDEREÇO DE SEPARAÇÃO");
    const int larguraDocas = QFontMetrics(negrito(telaui::kLetraMinimaDoTitulo)).horizontalAdvance(docas) * 3 / 4;
    const struct {
        const char* caso;
        QString texto;
        QRect area;
        int px;
        QStringList linhas;  // empty: one line cut with "…"
    } casos[] = {
        {"fits at the title size",
         QStringLiteral("LOGIN"),
         QRect(0, 0, 300, 56),
         telaui::kLetraDoTitulo,
         {QStringLiteral("LOGIN")}},
        {"broken in two at the least size",
         docas,
         QRect(0, 0, larguraDocas, 56),
         telaui::kLetraMinimaDoTitulo,
         {QStringLiteral("INFORME O ENDEREÇO DE"), QStringLiteral("SEPARAÇÃO")}},
        {"one line of height: cut", docas, QRect(0, 0, larguraDocas, 24), telaui::kLetraMinimaDoTitulo, {}},
        {"no blank to break at: cut",
         QStringLiteral("ENDEREÇAMENTOSEMESPAÇOSNENHUMQUECAIBA"),
         QRect(0, 0, 200, 56),
         telaui::kLetraMinimaDoTitulo,
         {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const telaui::TextoNaBanda t = telaui::ajustaTextoDaBanda(c.texto, negrito(telaui::kLetraDoTitulo), c.area);
        EXPECT_EQ(t.fonte.pixelSize(), c.px);
        const QFontMetrics fm(t.fonte);
        for (const QString& l : t.linhas)
            EXPECT_LE(fm.horizontalAdvance(l), c.area.width()) << qPrintable(l);
        if (c.linhas.isEmpty()) {
            ASSERT_EQ(t.linhas.size(), 1);
            EXPECT_TRUE(t.linhas.front().endsWith(kReticencias)) << qPrintable(t.linhas.front());
        } else {
            EXPECT_EQ(t.linhas, c.linhas);
        }
    }
}

// The docks box's band, narrower than the window: its title reads whole.
TEST(TextoDaBanda, TheTitleOfABandInABoxReadsWhole)
{
    QFrame caixa;
    caixa.resize(432, 200);
    auto* v = new QVBoxLayout(&caixa);
    v->setContentsMargins(12, 12, 12, 12);
    auto* titulo = telaui::rotulo(nullptr, "LbTitulo", 16, true);
    titulo->setText(QStringLiteral("INFORME O ENDEREÇO DE SEPARAÇÃO"));
    titulo->setAlignment(Qt::AlignCenter);
    v->addWidget(telaui::cabecalho(&caixa, "RecCabecalho", telaui::botao(nullptr, "BtFechar", QStringLiteral("‹")),
                                   titulo, nullptr));
    v->addStretch(1);
    caixa.show();
    QApplication::processEvents();
    const telaui::TextoNaBanda t = telaui::ajustaTextoDaBanda(titulo->text(), titulo->font(), titulo->contentsRect());
    EXPECT_FALSE(t.linhas.join(QString()).contains(kReticencias)) << qPrintable(t.linhas.join(" / "));
    EXPECT_EQ(t.linhas.join(QLatin1Char(' ')), titulo->text());
}
