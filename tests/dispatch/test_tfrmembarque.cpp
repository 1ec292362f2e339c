// The loading screen through the main form: the shipment list, label scans, the finish and the red
// failure toasts, on the real widgets against the scripted server.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QStackedWidget>
#include <QTimer>

#include "DispatchFixture.h"
#include "core/db/TDMConn.h"
#include "dispatch/ListasTelaExpedicao.h"
#include "dispatch/TFrmEmbarque.h"
#include "shell/MenuScreens.h"
#include "shell/ShellFixture.h"
#include "support/ScreenTexts.h"
#include "support/Touch.h"
#include "support/Wait.h"
#include "toolkit/Notificacao.h"
#include "toolkit/Widgets.h"

using namespace dispatchtest;
using testsupport::ScriptedReply;
using testsupport::firstColumn;

namespace {

json embarque(int ordemcarga, int nunota)
{
    return {{"CODEMP", 1}, {"EMP_RAZAOABREV", "MATRIZ"}, {"ORDEMCARGA", ordemcarga}, {"NUNOTA", nunota}};
}

json item(const std::string& etiqueta, const std::string& descr, const std::string& volume,
          const std::string& ordemcarga = "88", const std::string& nunota = "0")
{
    return {{"CODEMP", "1"},    {"NUNOTA", nunota},  {"ORDEMCARGA", ordemcarga}, {"CODPROD", "10"},  {"DESCRPROD", descr},
            {"CONTROLE", ""},   {"CODVOL", "CX"},    {"IDPALLET", "0"},    {"QTDNEG", "24"},   {"QTDNEGTELA", "2"},
            {"NUVOLUME", volume}, {"ETQVOLUME", etiqueta}};
}

struct TelaEmbarque : testsupport::Shell {
    TelaEmbarque()
    {
        server.onGet("EMBARQUECAB", ScriptedReply::rows(json::array({embarque(88, 0), embarque(0, 345)})));
        server.onGet("EMBARQUECODBARRAS", ScriptedReply::rows(json::array({item("2000088", "ARROZ", "1"), item("2000088", "FEIJÃO", "2")})));
        server.onPost("EMBARQUEFINALIZA", ScriptedReply::json({{"STATUS", "OK"}}));
        enrol();
        start();
        form->resize(480, 800);
        login("MARIA", "0042");
        RegistraTelasEmbarque();
        server.clearRequests();
    }
    ~TelaEmbarque()
    {
        form.reset();
        TMenuScreens::Clear();
    }
    template <class W = QWidget>
    W* w(const char* name)
    {
        return form->findChild<W*>(QString::fromLatin1(name));
    }
    TFrmEmbarque* tela() { return w<TFrmEmbarque>("FrmEmbarque"); }
    bool ocioso()
    {
        TFrmEmbarque* t = tela();
        if (!t)
            return true;
        if (t->Worker().running())
            return false;
        for (QTimer* timer : t->findChildren<QTimer*>())
            if (timer->isActive())
                return false;
        return true;
    }
    bool espera() { return testsupport::waitUntil([this] { return ocioso(); }); }
    bool abre()
    {
        form->AbrirEntrada(MenuEntry::Embarque);
        return testsupport::waitUntil([this] { return tela() != nullptr; }) && espera();
    }
    QString pagina() { return w<QStackedWidget>("TbcEmbarque")->currentWidget()->objectName(); }
    std::vector<QString> linhas(const char* name)
    {
        std::vector<QString> out;
        auto* l = w<dispatch::TListaExpedicao>(name);
        for (int r = 0; r < l->model()->rowCount(); ++r)
            out.push_back(l->model()->index(r, 0).data(Qt::AccessibleTextRole).toString());
        return out;
    }
    bool tocaLinha(const char* name, int row)
    {
        auto* l = w<dispatch::TListaExpedicao>(name);
        const QModelIndex index = l->model()->index(row, 0);
        const QPoint p = l->viewport()->mapTo(form.get(), l->visualRect(index).center());
        if (!testsupport::waitUntil([&] { return form->childAt(p) == l->viewport(); }, 3000))
            return false;
        QWidget* hit = form->childAt(p);
        QTest::mouseClick(hit, Qt::LeftButton, Qt::NoModifier, hit->mapFrom(form.get(), p));
        return espera();
    }
    bool escaneia(const QString& codigo)
    {
        auto* e = w<QLineEdit>("EdCodBarras");
        e->setText(codigo);
        QMetaObject::invokeMethod(e, "returnPressed");
        return espera();
    }
    bool toca(const char* name)
    {
        QWidget* x = w(name);
        return x && testsupport::waitUntil([x] { return testsupport::reachable(x); }, 3000) && testsupport::tap(x) &&
               espera();
    }
    // The toast on screen: its text, and whether it is the red failure toast.
    bool toastVermelho()
    {
        QWidget* t = TLoading::current();
        auto* band = t ? t->findChild<toolkit::RoundRect*>("ToastBand") : nullptr;
        return band && band->fill() == 0xFFFF0000;
    }
};

}  // namespace

TEST(TFrmEmbarque, ALabelScannedOnALoadListsItsItemsAndTheFinishSendsThem)
{
    TelaEmbarque t;
    ASSERT_TRUE(t.abre());
    EXPECT_EQ(t.pagina(), "TbEmbarqueDisponivel");
    EXPECT_EQ(t.linhas("lvOCPedidoDisponivel"), (std::vector<QString>{"CARGA 88\nMATRIZ\nEMP 1", "PEDIDO 345\nMATRIZ\nEMP 1"}));
    ASSERT_TRUE(t.tocaLinha("lvOCPedidoDisponivel", 0));
    EXPECT_EQ(t.pagina(), "TbProduto");
    EXPECT_EQ(t.w<QLabel>("LbIdeProduto")->text(), "   EMPRESA 1   CARGA 88");
    EXPECT_TRUE(t.w("LbProdutoNaoLocalizado")->isVisible());

    ASSERT_TRUE(t.escaneia(" 2000088 "));
    ASSERT_EQ(t.server.requests("EMBARQUECODBARRAS").size(), 1u);
    EXPECT_EQ(t.server.requests("EMBARQUECODBARRAS")[0].target,
              "/Kelm/rest/TSMCOLETORKELM/EMBARQUECODBARRAS/12/1/88/0/2000088/");
    EXPECT_EQ(t.linhas("LvProduto"), (std::vector<QString>{"ARROZ\n10\n2 CX\nVOLUME 1", "FEIJÃO\n10\n2 CX\nVOLUME 2"}));
    EXPECT_EQ(t.w<QLineEdit>("EdCodBarras")->text(), "");

    // The same label again: a red toast, no request, nothing added.
    ASSERT_TRUE(t.escaneia("2000088"));
    EXPECT_EQ(testsupport::toastText(), "Etiqueta já bipada!");
    EXPECT_TRUE(t.toastVermelho());
    EXPECT_EQ(t.server.requests("EMBARQUECODBARRAS").size(), 1u);
    EXPECT_EQ(t.db().rowCount("TBEMBARCAITENSEMBARCADO"), 2);

    ASSERT_TRUE(t.toca("BtFinalizarComparativo"));
    ASSERT_EQ(t.server.requests("EMBARQUEFINALIZA").size(), 1u);
    const json body = json::parse(t.server.requests("EMBARQUEFINALIZA")[0].body);
    ASSERT_EQ(body.size(), 3u);
    EXPECT_EQ(body[0]["CODOPERADOR"], 12);
    EXPECT_EQ(body[0]["ETQVOLUME"], "2000088");
    EXPECT_EQ(body[2], json::parse(R"({"STATUS":"OK"})"));
    EXPECT_EQ(t.pagina(), "TbEmbarqueDisponivel");
    EXPECT_EQ(t.takeMessage(), "");
}

TEST(TFrmEmbarque, FailuresAreRedToastsAndTheEditIsReadyForTheNextScan)
{
    TelaEmbarque t;
    t.server.onGet("EMBARQUECODBARRAS", ScriptedReply::rows(json::array()));
    t.server.onPost("EMBARQUEFINALIZA", ScriptedReply::json({{"STATUS", "Veículo já saiu"}, {"CODSTATUS", "300"}}));
    ASSERT_TRUE(t.abre());
    ASSERT_TRUE(t.tocaLinha("lvOCPedidoDisponivel", 1));
    ASSERT_EQ(t.pagina(), "TbProduto");

    ASSERT_TRUE(t.toca("BtFinalizarComparativo"));
    EXPECT_EQ(testsupport::toastText(), "Não consta Etiqueta bipada!");
    EXPECT_TRUE(t.toastVermelho());
    EXPECT_TRUE(t.server.requests("EMBARQUEFINALIZA").empty());

    t.server.onGet("EMBARQUECODBARRAS", ScriptedReply::rows(json::array({item("345", "ARROZ", "0", "0", "345")})));
    ASSERT_TRUE(t.escaneia("345"));
    EXPECT_EQ(t.linhas("LvProduto"), (std::vector<QString>{"ARROZ\n10\n2 CX"}));
    ASSERT_TRUE(t.toca("BtFinalizarComparativo"));
    EXPECT_EQ(testsupport::toastText(), "Veículo já saiu");
    EXPECT_TRUE(t.toastVermelho());
    EXPECT_EQ(t.pagina(), "TbProduto");
    EXPECT_EQ(t.takeMessage(), "");
    EXPECT_EQ(t.w<QLineEdit>("EdCodBarras")->text(), "");
}
