// The list page the screens build alike: its header band, bar and list in that order under the names the
// screen gives, the notice over the list only while the list is empty, and the back and row taps reported.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "shell/ListaLinhas.h"
#include "shell/PaginaLista.h"
#include "shell/TelaUi.h"
#include "support/Touch.h"

// Builds one page by hand inside a stacked widget and takes it through its states in order:
// nothing read yet, read and empty, three rows, then emptied again. The geometry checks need the
// window shown and its events processed, because the layouts settle only then.
TEST(PaginaLista, TheNoticeShowsOnlyOverAnEmptyListAndTheTapsReachTheScreen)
{
    QStackedWidget abas;
    abas.resize(480, 800);
    QWidget* pagina = TPaginaLista::NovaPagina(&abas, "TbTeste");
    auto* voltar = telaui::botao(nullptr, "BtVoltarTeste", QStringLiteral("‹"));
    auto* titulo = telaui::rotuloComTexto(nullptr, "LbTituloTeste", QStringLiteral("PEDIDOS"), 20, true);
    auto* lista = new listas::TListaLinhas(nullptr, QStringLiteral("lvTeste"), 80);
    auto* barra = telaui::named(new QWidget(pagina), "BarraTeste");
    barra->setFixedHeight(58);
    auto* p = new TPaginaLista(
        pagina, {"RecCabecalhoTeste", "LbTesteNaoLocalizado", QStringLiteral("Nenhum pedido disponível")},
        {voltar, titulo}, lista, {barra});
    auto* rodape = telaui::botao(pagina, "BtRodapeTeste", QStringLiteral("FINALIZAR"));
    // Added through the page's own layout after the constructor has placed band, bar and list, so
    // the button lands below them.
    p->Layout()->addWidget(rodape);
    abas.show();
    QApplication::processEvents();

    EXPECT_EQ(abas.currentWidget(), pagina);
    EXPECT_EQ(pagina->objectName(), QStringLiteral("TbTeste"));
    auto* banda = pagina->findChild<QWidget*>(QStringLiteral("RecCabecalhoTeste"));
    ASSERT_NE(banda, nullptr);
    EXPECT_TRUE(banda->isAncestorOf(voltar));
    EXPECT_TRUE(banda->isAncestorOf(titulo));
    auto* aviso = pagina->findChild<QLabel*>(QStringLiteral("LbTesteNaoLocalizado"));
    ASSERT_EQ(aviso, p->Aviso());
    EXPECT_EQ(aviso->text(), QStringLiteral("Nenhum pedido disponível"));
    EXPECT_FALSE(aviso->isVisible()) << "no notice before the list is read";
    EXPECT_LT(banda->geometry().bottom(), barra->y()) << "the bar under the band";
    // The list's position is mapped into the page because y() counts from a widget's direct
    // parent, which for the list need not be the page.
    EXPECT_LT(barra->geometry().bottom(), lista->mapTo(pagina, QPoint(0, 0)).y()) << "the list under the bar";
    // Mapping the list's height gives the first pixel line below it; less 1 it is the list's last
    // line, and the button must start after that.
    EXPECT_GT(rodape->y(), lista->mapTo(pagina, QPoint(0, lista->height())).y() - 1)
        << "what the page adds goes under the list";

    // Showing no rows still counts as a read, and that is what brings the notice up.
    p->Mostra({});
    QApplication::processEvents();
    EXPECT_TRUE(aviso->isVisible());
    EXPECT_EQ(lista->model()->rowCount(), 0);

    p->Mostra({{{"NUNOTA", 101}}, {{"NUNOTA", 102}}, {{"NUNOTA", 103}}});
    QApplication::processEvents();
    EXPECT_FALSE(aviso->isVisible());
    ASSERT_EQ(lista->model()->rowCount(), 3);
    EXPECT_EQ(p->Item(1).at("NUNOTA"), 102);

    QSignalSpy tocado(p, &TPaginaLista::tocado);
    QSignalSpy voltou(p, &TPaginaLista::voltar);
    const QRect linha = lista->visualRect(lista->model()->index(1, 0));
    testsupport::tapAt(&abas, lista->viewport()->mapTo(&abas, linha.center()));
    ASSERT_EQ(tocado.count(), 1);
    // The signal carries the row's index first and then the point touched, counted from the row's
    // own corner; hence the rectangle at (0, 0) below.
    EXPECT_EQ(tocado.at(0).at(0).toInt(), 1);
    EXPECT_TRUE(QRect(QPoint(0, 0), linha.size()).contains(tocado.at(0).at(1).toPoint())) << "the point of the row";
    ASSERT_TRUE(testsupport::tap(voltar));
    EXPECT_EQ(voltou.count(), 1);

    p->Limpa();
    EXPECT_EQ(lista->model()->rowCount(), 0);
}
