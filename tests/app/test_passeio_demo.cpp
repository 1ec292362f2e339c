// The README's walk through the demo, step by step as it is written, against the demo server's own data
// (tests/support/demo, as `scripts/run --demo` serves it): the device enrolled by the connection text, the
// login, and every screen the README names, driven by taps, the on-screen keys, a hand's keys and the
// scanner's reads, each step checked for what the README promises.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QDate>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "TelasDoPrograma.h"
#include "dispatch/PaginasPdf.h"
#include "dispatch/TPDFPrint.h"
#include "core/db/TDMConn.h"
#include "support/AnimationClock.h"
#include "support/ScreenTexts.h"
#include "support/ServidorDemo.h"

using namespace testsupport;

// A text in a failure as the operator reads it.
std::ostream& operator<<(std::ostream& os, const QString& texto) { return os << texto.toStdString(); }
void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace {

std::string arquivoDemo(const std::string& nome)
{
    std::ifstream in(std::string(COLETOR_DEMO_DIR) + "/" + nome);
    std::ostringstream texto;
    texto << in.rdbuf();
    return texto.str();
}

// The program started on a fresh database against the demo server (on an ephemeral port of 127.0.0.1,
// the demo's ERP at the same address), every screen registered, the device not yet enrolled.
struct Passeio : Shell {
    Passeio()
    {
        ServeDemoFolder(server, COLETOR_DEMO_DIR);
        // What the shell's fixture scripts for its own login is the demo's here.
        for (const char* metodo : {"TESTECONECTION", "RegistraDevice", "USUARIO", "CFGTEL", "VERSAO", "EMPRESAS"})
            server.onGet(metodo, ScriptedReply::text(arquivoDemo(std::string(metodo) + ".json")));
        // The demo's ERP is the demo server itself: its address follows the port the test's server has.
        std::string parametros = arquivoDemo("PARAMETERS.json");
        const std::string erp = "127.0.0.1:18555";
        parametros.replace(parametros.find(erp), erp.size(), server.host() + ":" + server.portText());
        server.onGet("PARAMETERS", ScriptedReply::text(parametros));
        // The made-up ERP login `scripts/run --demo` adds to the settings.
        setenv("COLETOR_ERP_USER", "DEMO", 1);
        setenv("COLETOR_ERP_PASSWORD", "demo-erp", 1);
        RegistraTodasAsTelas();
    }

    ~Passeio()
    {
        form.reset();
        TMenuScreens::Clear();
        unsetenv("COLETOR_ERP_USER");
        unsetenv("COLETOR_ERP_PASSWORD");
    }

    TTelaOperacao* tela() { return form ? form->TelaAtiva() : nullptr; }

    // Nothing of the main form or of the screen shown runs, and none of its one-shot timers waits (a
    // refresh every few seconds, as put-away's tasks, is no work waiting).
    bool ocioso()
    {
        if (form->Worker().running())
            return false;
        TTelaOperacao* t = tela();
        if (!t)
            return true;
        if (t->Worker().running())
            return false;
        for (QTimer* timer : t->findChildren<QTimer*>())
            if (timer->isActive() && timer->interval() < 5000 && timer->objectName().startsWith(QLatin1String("Timer")))
                return false;
        return true;
    }
    ::testing::AssertionResult espera()
    {
        if (waitUntil([this] { return ocioso(); }))
            return ::testing::AssertionSuccess();
        ::testing::AssertionResult falha = ::testing::AssertionFailure();
        falha << "the screen never idle:";
        if (form->Worker().running())
            falha << " the main form's work runs;";
        if (TTelaOperacao* t = tela()) {
            if (t->Worker().running())
                falha << " the screen's work runs;";
            for (QTimer* timer : t->findChildren<QTimer*>())
                if (timer->isActive() && timer->interval() < 5000)
                    falha << " " << timer->objectName().toStdString() << " waits;";
        }
        return falha << " box: " << caixa();
    }

    // The control of that name the operator sees: on the screen shown, else anywhere on the window.
    template <class W = QWidget> W* w(const QString& nome)
    {
        QList<W*> achados;
        if (TTelaOperacao* t = tela())
            achados = t->findChildren<W*>(nome);
        achados += form->findChildren<W*>(nome);
        for (W* x : achados)
            if (x->isVisible())
                return x;
        return nullptr;
    }

    // A tap on the control once nothing covers it, then the screen left to settle.
    ::testing::AssertionResult toca(const QString& nome)
    {
        if (!waitUntil([&] { return w(nome) && reachable(w(nome)); }))
            return ::testing::AssertionFailure() << nome.toStdString() << " is not where a finger reaches it";
        tap(w(nome));
        return espera();
    }

    // A read of the scanner at the window, then the screen left to settle.
    ::testing::AssertionResult le(const QString& codigo)
    {
        leNaJanela(form.get(), codigo);
        return espera();
    }

    // The option of the open sheet with that caption, tapped.
    ::testing::AssertionResult opcao(const QString& texto)
    {
        QWidget* o = opcaoDaFolha(form.get(), texto);
        if (!o)
            return ::testing::AssertionFailure() << "no option " << texto.toStdString();
        tap(o);
        return espera();
    }

    // The text of the message box shown, empty when none is.
    std::string caixa()
    {
        for (QLabel* l : form->findChildren<QLabel*>(QStringLiteral("KELMSHOWBODY")))
            if (l->isVisible())
                return l->text().trimmed().toStdString();
        return {};
    }

    // Whether the toast with that text showed, or shows now.
    ::testing::AssertionResult viuAviso(const ToastLog& avisos, const char* texto)
    {
        const QString t = QString::fromUtf8(texto);
        if (avisos.shown.contains(t) || toastText() == t)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "toasts " << avisos.shown.join(QStringLiteral(" | ")) << "; now " << toastText();
    }

    // The compose panel open after a read (its CONFIRMAR shows).
    ::testing::AssertionResult painelAberto()
    {
        if (waitUntil([this] { return w(QStringLiteral("BtConfirmarLote")) != nullptr; }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "no compose panel; box: " << caixa() << "; toast: " << toastText();
    }

    // The caption of a button as it is drawn (in capitals where its font draws them so).
    std::string legenda(const QString& nome)
    {
        auto* b = w<QAbstractButton>(nome);
        if (!b)
            return "(no button " + nome.toStdString() + ")";
        return (b->font().capitalization() == QFont::AllUppercase ? b->text().toUpper() : b->text()).toStdString();
    }

    // The page a stack of the screen shows.
    QString pagina(const QString& abas)
    {
        auto* a = w<QStackedWidget>(abas);
        return a && a->currentWidget() ? a->currentWidget()->objectName() : QString();
    }

    // The text a field or label of that name shows.
    std::string texto(const QString& nome)
    {
        if (auto* e = w<QLineEdit>(nome))
            return e->text().toStdString();
        if (auto* l = w<QLabel>(nome))
            return l->text().toStdString();
        ADD_FAILURE() << "no field " << nome;
        return {};
    }

    // The button of the box shown with that caption, tapped.
    ::testing::AssertionResult respondeCaixa(const QString& legenda)
    {
        for (QWidget* b : form->findChildren<QWidget*>())
            if (b->objectName().startsWith(QLatin1String("KELMSHOWBTN")) && b->isVisible())
                if (auto* l = b->findChild<QLabel*>();
                    l && l->text().trimmed().compare(legenda, Qt::CaseInsensitive) == 0) {
                    if (!waitUntil([b] { return reachable(b); }))
                        break;
                    tap(b);
                    return espera();
                }
        return ::testing::AssertionFailure()
               << "no button " << legenda.toStdString() << " on the box (" << caixa() << ")";
    }

    // What each row of the list shows.
    std::vector<QString> linhas(const QString& lista)
    {
        std::vector<QString> out;
        auto* l = w<QAbstractItemView>(lista);
        for (int r = 0; l && r < l->model()->rowCount(); ++r)
            out.push_back(l->model()->index(r, 0).data(Qt::AccessibleTextRole).toString());
        return out;
    }

    // The row of the list whose text holds that, tapped.
    ::testing::AssertionResult tocaLinha(const QString& lista, const QString& contendo)
    {
        auto* l = w<QAbstractItemView>(lista);
        if (!l)
            return ::testing::AssertionFailure() << "no list " << lista.toStdString();
        const auto rows = linhas(lista);
        for (int r = 0; r < static_cast<int>(rows.size()); ++r)
            if (rows[r].contains(contendo)) {
                if (!tocaLinhaDaLista(form.get(), l, r))
                    return ::testing::AssertionFailure() << "row " << r << " of " << lista.toStdString() << " covered";
                return espera();
            }
        ::testing::AssertionResult falha = ::testing::AssertionFailure();
        falha << "no row with " << contendo.toStdString() << " in " << lista.toStdString() << ":";
        for (const QString& r : rows)
            falha << " [" << r.toStdString() << "]";
        return falha;
    }

    // The field tapped and the text typed on its on-screen keys, then the keyboard's OK.
    ::testing::AssertionResult digitaNasTeclas(const QString& campo, const QString& texto)
    {
        auto* e = w<QLineEdit>(campo);
        if (!e || !digitaNaTela(e, texto))
            return ::testing::AssertionFailure()
                   << "could not type " << texto.toStdString() << " into " << campo.toStdString();
        if (!tocaOk(form.get()))
            return ::testing::AssertionFailure() << "no OK key";
        return espera();
    }

    // The rows of a query on the local database, each its columns joined by a blank.
    std::vector<std::string> linhasDoBanco(const std::string& sql)
    {
        std::vector<std::string> out;
        SqlQuery q(db(), sql);
        while (q.next()) {
            std::string linha;
            for (int c = 0; c < q.columnCount(); ++c)
                linha += (c ? " " : "") + q.asString(c);
            out.push_back(linha);
        }
        return out;
    }

    // The menu's tile tapped and its screen open, its first work done.
    ::testing::AssertionResult abre(const QString& botao)
    {
        if (::testing::AssertionResult r = toca(botao); !r)
            return r;
        if (!waitUntil([this] { return tela() != nullptr; }))
            return ::testing::AssertionFailure() << botao.toStdString() << " opened no screen";
        return espera();
    }

    // Back to the menu from the screen shown.
    void voltaAoMenu()
    {
        while (!caixa().empty() && respondeCaixa(QStringLiteral("OK")))
            ;
        if (TTelaOperacao* t = tela())
            t->Fechar();
        espera();
        settle();
    }
};

// "With --demo the script prints a connection text: on the configuration page choose "INSERIR TEXTO DE
// CONEXÃO", paste it and save ("SALVAR CONFIGURAÇÕES"); the device enrols, and the login page takes OPERADOR /
// 1234."
void CadastraEEntra(Passeio& p)
{
    p.start();
    ASSERT_EQ(p.page(), "TbConfig");
    EXPECT_EQ(p.legenda(QStringLiteral("BtConfigTextConn")), "INSERIR TEXTO DE CONEXÃO");
    ASSERT_TRUE(p.toca(QStringLiteral("BtConfigTextConn")));
    auto* memo = p.w<QPlainTextEdit>(QStringLiteral("MemConfigCon"));
    ASSERT_NE(memo, nullptr);
    ASSERT_TRUE(waitFor("the connection text's focus", [&] { return memo->hasFocus(); }));
    // The connection text as `scripts/run --demo` prints it, pasted.
    QGuiApplication::clipboard()->setText(QString::fromStdString(R"({"IPSERVER1":"127.0.0.1","PORTA1":")" +
                                                                 p.server.portText() +
                                                                 R"(","IPSERVER2":"","PORTA2":"","TOKEN":"DEMO"})"));
    for (QEvent::Type tipo : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent e(tipo, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
        e.setTimestamp(relogioDasTeclas() += 300);
        QApplication::sendEvent(memo, &e);
    }
    ASSERT_TRUE(p.espera());
    EXPECT_NE(memo->toPlainText().indexOf(QStringLiteral("\"TOKEN\":\"DEMO\"")), -1)
        << memo->toPlainText().toStdString();
    ToastLog avisos;
    fechaTeclado(p.form.get());
    EXPECT_EQ(p.legenda(QStringLiteral("BtSalvaConfigServerToken")), "SALVAR CONFIGURAÇÕES");
    ASSERT_TRUE(p.toca(QStringLiteral("BtSalvaConfigServerToken")));
    ASSERT_TRUE(waitFor("the login page", [&] { return p.page() == "TbLogin"; })) << p.caixa();
    EXPECT_EQ(avisos.last().toStdString(), "Registrado com sucesso");
    EXPECT_EQ(p.server.requests("RegistraDevice").size(), 1u);

    ASSERT_TRUE(p.digitaNasTeclas(QStringLiteral("EdLogin"), QStringLiteral("OPERADOR")));
    ASSERT_TRUE(p.digitaNasTeclas(QStringLiteral("EdSenha"), QStringLiteral("1234")));
    if (p.page() == "TbLogin") {
        ASSERT_TRUE(p.toca(QStringLiteral("BtEntrar")));
    }
    ASSERT_TRUE(waitFor("the menu", [&] { return p.page() == "TbMenu"; })) << p.caixa();
    ASSERT_TRUE(p.espera());
}

// "RECEBIMENTO lists a load (3051), the two notes of another load (90041 and 90042), a note without load
// (90020) and a recount (90035). To count, open a note and add a pallet with OPÇÕES > + NOVO PALLET (the new
// pallet opens at once), then scan any code: the compose panel asks for Lastro and Camadas (8 and 5 ...) and
// the Validade: pick a date, or tick Informada for today's ...; then CONFIRMAR."
void Recebimento(Passeio& p)
{
    ASSERT_TRUE(p.abre(QStringLiteral("BtMenuRecebimento")));
    const auto notas = p.linhas(QStringLiteral("lvCargaNota"));
    for (const char* trecho : {"Nota\n90041", "Nota\n90042", "Nota\n90020", "Nota\n90035", "Carga\n3051"})
        EXPECT_TRUE(std::any_of(notas.begin(), notas.end(), [&](const QString& r) {
            return r.contains(QString::fromUtf8(trecho));
        })) << trecho;
    ASSERT_TRUE(p.tocaLinha(QStringLiteral("lvCargaNota"), QStringLiteral("Nota\n90020")));
    ASSERT_TRUE(p.toca(QStringLiteral("BtMenuPALLET")));
    ASSERT_TRUE(p.opcao(QStringLiteral("+ NOVO PALLET")));
    // The new pallet opens at once on its counted items.
    ASSERT_EQ(p.w<QStackedWidget>(QStringLiteral("tbcEntradas"))->currentWidget()->objectName(), "tbProdutos");
    ASSERT_TRUE(p.le(QStringLiteral("7891000004101")));
    ASSERT_TRUE(p.painelAberto());
    ASSERT_TRUE(p.digitaNasTeclas(QStringLiteral("EdLastro"), QStringLiteral("8")));
    ASSERT_TRUE(p.digitaNasTeclas(QStringLiteral("EdCamadas"), QStringLiteral("5")));
    // Lastro 8 and Camadas 5, the product's own, make the quantity: 40 bales.
    EXPECT_EQ(p.texto(QStringLiteral("EdQtde")), "40");
    // A Validade left as it shows is not given; ticked, it is today's.
    ASSERT_TRUE(p.toca(QStringLiteral("BtConfirmarLote")));
    EXPECT_EQ(p.caixa(), "Data de validade não informada.");
    ASSERT_TRUE(p.respondeCaixa(QStringLiteral("OK")));
    ASSERT_TRUE(p.toca(QStringLiteral("CbDtVcto")));
    ASSERT_TRUE(p.toca(QStringLiteral("BtConfirmarLote")));
    EXPECT_EQ(p.caixa(), "");
    EXPECT_EQ(p.linhasDoBanco("SELECT CAST(QTDCOLTEL AS INTEGER), CAST(QTDNEG AS INTEGER), LASTRO, CAMADAS, DTVAL"
                              " FROM TBENTRADASITENSCONFERIDOS WHERE NUNOTA = 90020"),
              (std::vector<std::string>{"40 240 8 5 " + QDate::currentDate().toString(Qt::ISODate).toStdString()}));
    EXPECT_EQ(p.linhas(QStringLiteral("lvProdutosAnalitico")).size(), 1u);
}

// "ARMAZENAGEM: scan the pallet 5502 ..., then its suggested address EDR-A0102 ...; the pallet already stands
// at an address, so the screen asks first, and SIM puts it away."
void Armazenagem(Passeio& p)
{
    ASSERT_TRUE(p.abre(QStringLiteral("BtMenuArmazenagem")));
    ASSERT_TRUE(p.le(QStringLiteral("5502")));
    ASSERT_TRUE(p.painelAberto());
    EXPECT_EQ(p.texto(QStringLiteral("EdProduto")), "FEIJÃO CARIOCA 1KG");
    EXPECT_EQ(p.texto(QStringLiteral("LBEnderecoAtual")), "RUA 02 B-01-01");
    EXPECT_EQ(p.texto(QStringLiteral("LbEnderecoSugerido")), "Sugestão: RUA 01|A-01-02");
    ToastLog avisos;
    ASSERT_TRUE(p.le(QStringLiteral("EDR-A0102")));
    EXPECT_EQ(p.caixa(), "O PALETE ESTÁ ARMAZENADO\nConfirma a Operação?");
    ASSERT_TRUE(p.respondeCaixa(QStringLiteral("SIM")));
    EXPECT_EQ(avisos.last().toStdString(), "Endereçamento realizado!");
    ASSERT_EQ(p.server.requests("ENDERECAMENTOPALLET").size(), 1u);
    EXPECT_EQ(
        p.server.requests("ENDERECAMENTOPALLET").at(0).body,
        R"([{"IDPALLET":"5502","EDRCODBARRAS":"EDR-A0102","CODPROD":"20","CONTROLE":"","QTDNEG":200.0,"CODUSU":"1"}])");
    EXPECT_EQ(p.w(QStringLiteral("BtConfirmarLote")), nullptr);
}

// "SEPARAÇÃO: open the order 90051, scan 17891000100700 and take 3, then 17891000100800 and take 10 ...
// Each takes the address DOC-05: tap the address field and scan it, ... or pick one from LISTA; the panel
// then confirms itself, and each pick is recorded and sent. OPÇÕES > Finalizar Separação closes the order"
void Separacao(Passeio& p)
{
    ASSERT_TRUE(p.abre(QStringLiteral("BtMenuSeparacao")));
    ASSERT_TRUE(p.tocaLinha(QStringLiteral("lvOCPedidoDisponivel"), QStringLiteral("PEDIDO\n90051")));
    ToastLog avisos;
    // 3 boxes of FARINHA DE TRIGO on the on-screen keys, the address read into its field.
    ASSERT_TRUE(p.le(QStringLiteral("17891000100700")));
    ASSERT_TRUE(p.painelAberto());
    ASSERT_TRUE(p.digitaNasTeclas(QStringLiteral("EdQtde"), QStringLiteral("3")));
    ASSERT_TRUE(p.toca(QStringLiteral("EdEnderecamento")));
    ASSERT_TRUE(p.le(QStringLiteral("DOC-05")));
    EXPECT_EQ(p.caixa(), "");
    EXPECT_TRUE(p.viuAviso(avisos, "Endereçamento realizado!"));
    EXPECT_EQ(p.w(QStringLiteral("BtConfirmarLote")), nullptr);
    // 10 of FERMENTO typed on the hardware keys, the dock picked from LISTA.
    ASSERT_TRUE(p.le(QStringLiteral("17891000100800")));
    ASSERT_TRUE(p.painelAberto());
    ASSERT_EQ(QApplication::focusWidget(), p.w(QStringLiteral("EdQtde")));
    ASSERT_TRUE(digitaComoMao(p.form.get(), QStringLiteral("10")));
    ASSERT_TRUE(p.toca(QStringLiteral("BtBuscarEndereços")));
    ASSERT_TRUE(p.tocaLinha(QStringLiteral("lvEnderecos"), QStringLiteral("DOCA 05")));
    EXPECT_EQ(p.caixa(), "");
    EXPECT_EQ(p.w(QStringLiteral("BtConfirmarLote")), nullptr);

    // Both picks recorded and sent to the dock DOC-05.
    EXPECT_EQ(p.linhasDoBanco("SELECT CODPROD, CAST(QTDNEG AS INTEGER), EDRCODBARRAS FROM TBSEPARAITENSEPARADOS"
                              " WHERE NUNOTA = 90051 ORDER BY CODPROD"),
              (std::vector<std::string>{"1007 30 DOC-05", "1008 10 DOC-05"}));
    const auto enviados = p.server.requests("ENDERECAETQNADOCA");
    ASSERT_EQ(enviados.size(), 2u);
    for (const auto& r : enviados)
        EXPECT_NE(r.body.find(R"("DOCA":"DOC-05")"), std::string::npos) << r.body;

    ASSERT_TRUE(p.toca(QStringLiteral("BtMenu")));
    ASSERT_TRUE(p.opcao(QStringLiteral("Finalizar Separação")));
    EXPECT_EQ(p.caixa(), "");
    EXPECT_TRUE(p.viuAviso(avisos, "Separação finalizada"));
    ASSERT_EQ(p.server.requests("SEPARACAOFINALIZA").size(), 1u);
    const std::string fechamento = p.server.requests("SEPARACAOFINALIZA").at(0).body;
    EXPECT_NE(fechamento.find(R"("NUNOTA":90051)"), std::string::npos) << fechamento;
    // Back on the work list.
    EXPECT_EQ(p.w<QStackedWidget>(QStringLiteral("TbcSeparacao"))->currentWidget()->objectName(),
              "TbContagensDisponiveis");
}

// The label pages the preview would open, recorded instead of opened.
struct Visualizacoes {
    Visualizacoes()
    {
        TPDFPrint::DefineVisualizador([this](const QUrl& url) {
            arquivos.push_back(url.toLocalFile().toStdString());
            return true;
        });
    }
    ~Visualizacoes()
    {
        TPDFPrint::DefineVisualizador([](const QUrl&) { return false; });
    }
    std::vector<std::string> arquivos;
};

// "CONFERÊNCIA: open the order 90060; twice, for two volumes: OPÇÕES > + NOVO VOLUME, scan 17891000100100
// ..., CONFIRMAR and FECHAR. Label the order with OPÇÕES > ETIQUETA DO PEDIDO and CONFIRMAR ETIQUETAS (the
// order label 90060) and its volumes with OPÇÕES > ETIQUETA DE VOLUME (the volume labels 10900601 and
// 10900602). FINALIZAR and SIM show the comparison ...; its FINALIZAR, SIM and OK cut the rest and close the
// conference."
void Conferencia(Passeio& p)
{
    ASSERT_TRUE(p.abre(QStringLiteral("BtMenuExpedicao")));
    ASSERT_TRUE(p.tocaLinha(QStringLiteral("lvOCPedidoDisponivel"), QStringLiteral("PEDIDO 90060")));
    for (int volume = 1; volume <= 2; ++volume) {
        SCOPED_TRACE(volume);
        ASSERT_TRUE(p.toca(QStringLiteral("BtMenuProdutos")));
        ASSERT_TRUE(p.opcao(QStringLiteral("+ NOVO VOLUME")));
        ASSERT_EQ(p.pagina(QStringLiteral("TbcExpedicao")), "tbVolumeCaixa");
        ASSERT_TRUE(p.le(QStringLiteral("17891000100100")));
        ASSERT_TRUE(p.painelAberto());
        EXPECT_EQ(p.texto(QStringLiteral("EdProduto")), "ARROZ TIPO 1 5KG");
        ASSERT_TRUE(p.toca(QStringLiteral("BtConfirmarLote")));
        EXPECT_EQ(p.linhas(QStringLiteral("lvVolume")), (std::vector<QString>{QStringLiteral("ARROZ TIPO 1 5KG\n6")}));
        ASSERT_TRUE(p.toca(QStringLiteral("BtFecharVolume")));
        ASSERT_EQ(p.pagina(QStringLiteral("TbcExpedicao")), "TbProduto");
    }
    EXPECT_EQ(
        p.linhasDoBanco("SELECT IDVOLUMECX, CAST(QTDNEG AS INTEGER) FROM TBEXPEDEITENSEXPEDIDOS WHERE NUNOTA = 90060"
                        " ORDER BY IDVOLUMECX"),
        (std::vector<std::string>{"1 6", "2 6"}));

    Visualizacoes paginas;
    TempFolder imagens;
    ASSERT_TRUE(p.toca(QStringLiteral("BtMenuProdutos")));
    ASSERT_TRUE(p.opcao(QStringLiteral("ETIQUETA DO PEDIDO")));
    ASSERT_TRUE(p.toca(QStringLiteral("Rectangle10")));
    EXPECT_EQ(p.caixa(), "");
    ASSERT_EQ(paginas.arquivos.size(), 1u);
    EXPECT_EQ(dispatchtest::qrDasPaginas(paginas.arquivos.at(0), imagens.path()), (std::vector<std::string>{"90060"}));
    EXPECT_EQ(p.linhasDoBanco("SELECT DISTINCT ETQVOLUME FROM TBEXPEDEITENSEXPEDIDOS WHERE NUNOTA = 90060"),
              (std::vector<std::string>{"90060"}));
    ASSERT_TRUE(p.toca(QStringLiteral("Image22")));
    ASSERT_TRUE(p.toca(QStringLiteral("BtMenuProdutos")));
    ASSERT_TRUE(p.opcao(QStringLiteral("ETIQUETA DE VOLUME")));
    EXPECT_EQ(p.caixa(), "");
    ASSERT_EQ(paginas.arquivos.size(), 2u);
    EXPECT_EQ(dispatchtest::qrDasPaginas(paginas.arquivos.at(1), imagens.path()),
              (std::vector<std::string>{"10900601", "10900602"}));
    ASSERT_TRUE(p.toca(QStringLiteral("Image22")));

    ASSERT_TRUE(p.toca(QStringLiteral("BtFinalizar")));
    ASSERT_TRUE(p.respondeCaixa(QStringLiteral("SIM")));
    // Not all of the order was read: the comparison shows what is missing, and its FINALIZAR cuts it.
    ASSERT_EQ(p.pagina(QStringLiteral("TbcExpedicao")), "TbComparativo");
    ASSERT_TRUE(p.toca(QStringLiteral("BtFinalizarComparativo")));
    ASSERT_TRUE(p.respondeCaixa(QStringLiteral("SIM")));
    EXPECT_EQ(p.caixa(), "Deseja Cortar os Produtos não bipados?");
    ToastLog avisos;
    ASSERT_TRUE(p.respondeCaixa(QStringLiteral("OK")));
    EXPECT_TRUE(p.viuAviso(avisos, "Conferência finalizada"));
    EXPECT_EQ(p.pagina(QStringLiteral("TbcExpedicao")), "TbContagensDisponiveis");
    // Both volumes sent with the order's label, then the conference closed.
    const auto enviados = p.server.requests("EXPEDEETQDADOCA");
    ASSERT_EQ(enviados.size(), 2u);
    for (const auto& r : enviados)
        EXPECT_NE(r.body.find(R"("ETQVOLUME":"90060")"), std::string::npos) << r.body;
    ASSERT_EQ(p.server.requests("EXPEDICAOFINALIZA").size(), 1u);
}

// "EMBARQUE: open the order 90060 and scan either the order label 90060 (both volumes) or the two volume
// labels ...; a label read again is refused at once ("Etiqueta já bipada!"). FINALIZAR loads the order."
void Embarque(Passeio& p)
{
    ASSERT_TRUE(p.abre(QStringLiteral("BtMenuEmbarque")));
    ASSERT_TRUE(p.tocaLinha(QStringLiteral("lvOCPedidoDisponivel"), QStringLiteral("PEDIDO 90060")));
    ASSERT_TRUE(p.le(QStringLiteral("90060")));
    const auto volumes = p.linhas(QStringLiteral("LvProduto"));
    ASSERT_EQ(volumes.size(), 2u);
    EXPECT_TRUE(volumes.at(0).endsWith(QStringLiteral("VOLUME 1"))) << volumes.at(0);
    EXPECT_TRUE(volumes.at(1).contains(QStringLiteral("VOLUME 2"))) << volumes.at(1);
    const std::size_t lidas = p.server.requests("EMBARQUECODBARRAS").size();
    ASSERT_TRUE(p.le(QStringLiteral("90060")));
    EXPECT_EQ(toastText().toStdString(), "Etiqueta já bipada!");
    EXPECT_EQ(p.server.requests("EMBARQUECODBARRAS").size(), lidas);
    ToastLog avisos;
    ASSERT_TRUE(p.toca(QStringLiteral("BtFinalizarComparativo")));
    EXPECT_EQ(p.caixa(), "");
    EXPECT_TRUE(p.viuAviso(avisos, "Embarque finalizado"));
    ASSERT_EQ(p.server.requests("EMBARQUEFINALIZA").size(), 1u);
    EXPECT_NE(p.server.requests("EMBARQUEFINALIZA").at(0).body.find(R"("ETQVOLUME":"90060")"), std::string::npos);
}

// "INVENTÁRIO lists two counts."
void Inventario(Passeio& p)
{
    ASSERT_TRUE(p.abre(QStringLiteral("BtMenuInventario")));
    const auto contagens = p.linhas(QStringLiteral("lvCTEDisponivel"));
    ASSERT_EQ(contagens.size(), 2u);
    EXPECT_TRUE(contagens.at(0).contains(QStringLiteral("DEPÓSITO CENTRAL"))) << contagens.at(0);
    EXPECT_TRUE(contagens.at(1).contains(QStringLiteral("PICKING LOJA"))) << contagens.at(1);
}

// "MOV. INTERNA holds the transfers and the requisitions. Requisition 70011 walks to its invoicing: scan
// 7892001000011 (50), 7892002000018 (12) and 7892003000015 (6), each with the address DOC-05 as in
// SEPARAÇÃO, then OPÇÕES > Finalizar; the demo server also plays the ERP ..."
void Requisicao(Passeio& p)
{
    ASSERT_TRUE(p.toca(QStringLiteral("BtMovInterna")));
    ASSERT_TRUE(p.abre(QStringLiteral("BtRequisicaoAtende")));
    ASSERT_TRUE(p.tocaLinha(QStringLiteral("lvOCPedidoDisponivel"), QStringLiteral("REQUISIÇÃO\n70011")));
    struct Item {
        const char* codigo;
        const char* quantidade;
        bool digitado;  // the address typed, not read
    };
    for (const Item& item :
         {Item{"7892001000011", "50", false}, Item{"7892002000018", "12", false}, Item{"7892003000015", "6", true}}) {
        SCOPED_TRACE(item.codigo);
        ASSERT_TRUE(p.le(QString::fromLatin1(item.codigo)));
        ASSERT_TRUE(p.painelAberto());
        ASSERT_TRUE(p.digitaNasTeclas(QStringLiteral("EdQtde"), QString::fromLatin1(item.quantidade)));
        if (item.digitado) {
            // Typed on the keys, the address counts with its Enter: the keyboard's OK.
            ASSERT_TRUE(p.digitaNasTeclas(QStringLiteral("EdEnderecamento"), QStringLiteral("DOC-05")));
        } else {
            ASSERT_TRUE(p.toca(QStringLiteral("EdEnderecamento")));
            ASSERT_TRUE(p.le(QStringLiteral("DOC-05")));
        }
        EXPECT_EQ(p.caixa(), "");
        EXPECT_EQ(p.w(QStringLiteral("BtConfirmarLote")), nullptr);
    }
    EXPECT_EQ(p.linhasDoBanco("SELECT CAST(QTDNEG AS INTEGER), EDRCODBARRAS FROM TBATENDEREQITENSEPARADOS"
                              " WHERE NUNOTA = 70011 ORDER BY CODPROD"),
              (std::vector<std::string>{"50 DOC-05", "12 DOC-05", "6 DOC-05"}));
    p.server.clearRequests();
    ToastLog avisos;
    ASSERT_TRUE(p.toca(QStringLiteral("BtMenu")));
    ASSERT_TRUE(p.opcao(QStringLiteral("Finalizar")));
    EXPECT_EQ(p.caixa(), "");
    EXPECT_TRUE(p.viuAviso(avisos, "Requisição finalizada"));
    // Each pick sent, the requisition closed, then invoiced by the demo's ERP.
    EXPECT_EQ(p.server.requests("ATENDEREQUISICAOINSERESEPARADOS").size(), 3u);
    ASSERT_EQ(p.server.requests("ATENDEREQUISICAOFINALIZA").size(), 1u);
    std::vector<std::string> erp;
    std::string fatura;
    for (const auto& r : p.server.requests())
        if (r.serverMethod.empty()) {
            erp.push_back(r.verb + " " + r.target.substr(0, r.target.find('&')));
            fatura = r.body;
        }
    EXPECT_EQ(erp, (std::vector<std::string>{"GET /mge/service.sbr?serviceName=MobileLoginSP.login",
                                             "POST /mgecom/service.sbr?serviceName=SelecaoDocumentoSP.faturar"}));
    EXPECT_NE(fatura.find(R"("nota":[{"$":70011}])"), std::string::npos) << fatura;
    EXPECT_EQ(p.linhasDoBanco("SELECT NUNOTA FROM TBATENDEREQFATURADA"), (std::vector<std::string>{"70011"}));
}

// "MOV. INTERNA holds the transfers ...": each transfer screen opens on its document list.
void Transferencias(Passeio& p)
{
    for (const char* botao : {"BtTransfLocal", "BtTransfereEmpresa"}) {
        SCOPED_TRACE(botao);
        ASSERT_TRUE(p.toca(QStringLiteral("BtMovInterna")));
        ASSERT_TRUE(p.abre(QString::fromLatin1(botao)));
        EXPECT_EQ(p.caixa(), "");
        EXPECT_NE(p.w(QStringLiteral("BtNovoPedido")), nullptr);
        p.voltaAoMenu();
    }
}

}  // namespace

TEST(PasseioDoReadme, WalksFromTheEnrolmentToTheLastScreen)
{
    Passeio p;
    ASSERT_NO_FATAL_FAILURE(CadastraEEntra(p));
    Recebimento(p);
    p.voltaAoMenu();
    Armazenagem(p);
    p.voltaAoMenu();
    Separacao(p);
    p.voltaAoMenu();
    Conferencia(p);
    p.voltaAoMenu();
    Embarque(p);
    p.voltaAoMenu();
    Inventario(p);
    p.voltaAoMenu();
    Transferencias(p);
    Requisicao(p);
    p.voltaAoMenu();
}

// "... (or scan the pallet label PLT000451 in its place: it goes to the dock at once)"
TEST(PasseioDoReadme, ThePalletLabelOfTheOrderGoesToTheDockAtOnce)
{
    Passeio p;
    ASSERT_NO_FATAL_FAILURE(CadastraEEntra(p));
    ASSERT_TRUE(p.abre(QStringLiteral("BtMenuSeparacao")));
    ASSERT_TRUE(p.tocaLinha(QStringLiteral("lvOCPedidoDisponivel"), QStringLiteral("PEDIDO\n90051")));
    ASSERT_TRUE(p.le(QStringLiteral("PLT000451")));
    ASSERT_TRUE(p.painelAberto());
    // "its quantity is its own and locked, 1 of CAIXA x 10 UNIDADE, a total of 10 UNIDADE": the field reads
    // in the unit beside it, the total in the base unit: the label's own QTDNEGVOA 1 and QTDNEG 10.
    EXPECT_EQ(p.texto(QStringLiteral("EdQtde")), "1");
    EXPECT_EQ(p.texto(QStringLiteral("EdUnidade")), "CAIXA x 10 UNIDADE");
    EXPECT_EQ(p.texto(QStringLiteral("QtdTotal")), "10 UNIDADE");
    EXPECT_FALSE(p.w(QStringLiteral("EdQtde"))->isEnabled());
    ASSERT_TRUE(p.toca(QStringLiteral("EdEnderecamento")));
    ASSERT_TRUE(p.le(QStringLiteral("DOC-05")));
    EXPECT_EQ(p.caixa(), "");
    EXPECT_EQ(p.w(QStringLiteral("BtConfirmarLote")), nullptr);
    const auto enviados = p.server.requests("ENDERECAETQNADOCA");
    ASSERT_EQ(enviados.size(), 1u);
    EXPECT_NE(enviados.at(0).body.find(R"("IDPALLET":"PLT000451")"), std::string::npos) << enviados.at(0).body;
    EXPECT_NE(enviados.at(0).body.find(R"("DOCA":"DOC-05")"), std::string::npos) << enviados.at(0).body;
}

// "... or type it and tap CONFIRMAR ...": in ARMAZENAGEM and in SEPARAÇÃO an address typed on the on-screen
// keys and left without its Enter (the keyboard closed by its chevron) is looked up by CONFIRMAR, as its
// Enter would, and then confirmed; an address the server does not know is refused and nothing is sent or
// recorded.
TEST(PasseioDoReadme, AnAddressTypedWithoutItsEnterIsLookedUpByConfirmar)
{
    Passeio p;
    ASSERT_NO_FATAL_FAILURE(CadastraEEntra(p));
    const auto digitaSemEnter = [&](const QString& endereco) {
        auto* campo = p.w<QLineEdit>(QStringLiteral("EdEnderecamento"));
        return campo && digitaNaTela(campo, endereco) && fechaTeclado(p.form.get()) && p.espera();
    };

    // ARMAZENAGEM: each address typed, then the keyboard's OK or CONFIRMAR; the pallet 5502 read again after
    // each put-away.
    ASSERT_TRUE(p.abre(QStringLiteral("BtMenuArmazenagem")));
    const struct {
        const char* endereco;
        bool comOk;  // the keyboard's OK (the field's Enter), else the keyboard closed and CONFIRMAR tapped
        bool conhecido;
    } casos[] = {
        {"EDR-Z9999", true, false}, {"EDR-Z9999", false, false}, {"EDR-A0102", false, true}, {"EDR-A0102", true, true}};
    std::size_t postados = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.endereco) + (c.comOk ? " OK" : " CONFIRMAR"));
        if (!p.w(QStringLiteral("BtConfirmarLote"))) {
            ASSERT_TRUE(p.le(QStringLiteral("5502")));
            ASSERT_TRUE(p.painelAberto());
        }
        ToastLog avisos;
        if (c.comOk) {
            ASSERT_TRUE(p.digitaNasTeclas(QStringLiteral("EdEnderecamento"), QString::fromLatin1(c.endereco)));
        } else {
            ASSERT_TRUE(digitaSemEnter(QString::fromLatin1(c.endereco)));
            EXPECT_EQ(p.texto(QStringLiteral("EdEnderecamento")), c.endereco);
            ASSERT_TRUE(p.toca(QStringLiteral("BtConfirmarLote")));
        }
        if (!c.conhecido) {
            EXPECT_TRUE(p.viuAviso(avisos, "Endereço não localizado!"));
            EXPECT_EQ(p.caixa(), "");
            EXPECT_EQ(p.server.requests("ENDERECAMENTOPALLET").size(), postados);
            EXPECT_NE(p.w(QStringLiteral("BtConfirmarLote")), nullptr) << "the panel stays for another address";
            continue;
        }
        EXPECT_EQ(p.caixa(), "O PALETE ESTÁ ARMAZENADO\nConfirma a Operação?");
        ASSERT_TRUE(p.respondeCaixa(QStringLiteral("SIM")));
        EXPECT_TRUE(p.viuAviso(avisos, "Endereçamento realizado!"));
        const auto enviados = p.server.requests("ENDERECAMENTOPALLET");
        ASSERT_EQ(enviados.size(), ++postados);
        EXPECT_NE(enviados.back().body.find(R"("IDPALLET":"5502","EDRCODBARRAS":"EDR-A0102")"), std::string::npos)
            << enviados.back().body;
        EXPECT_EQ(p.w(QStringLiteral("BtConfirmarLote")), nullptr);
    }
    p.voltaAoMenu();

    ASSERT_TRUE(p.abre(QStringLiteral("BtMenuSeparacao")));
    ASSERT_TRUE(p.tocaLinha(QStringLiteral("lvOCPedidoDisponivel"), QStringLiteral("PEDIDO\n90051")));
    ASSERT_TRUE(p.le(QStringLiteral("17891000100700")));
    ASSERT_TRUE(p.painelAberto());
    ASSERT_TRUE(p.digitaNasTeclas(QStringLiteral("EdQtde"), QStringLiteral("3")));
    const std::string separados =
        "SELECT CAST(QTDNEG AS INTEGER), EDRCODBARRAS FROM TBSEPARAITENSEPARADOS WHERE NUNOTA = 90051";
    ASSERT_TRUE(digitaSemEnter(QStringLiteral("DOC-99")));
    ASSERT_TRUE(p.toca(QStringLiteral("BtConfirmarLote")));
    EXPECT_EQ(p.caixa(), "Endereço não informado corretamente");
    EXPECT_TRUE(p.linhasDoBanco(separados).empty());
    EXPECT_TRUE(p.server.requests("ENDERECAETQNADOCA").empty());
    ASSERT_TRUE(p.respondeCaixa(QStringLiteral("OK")));
    ASSERT_NE(p.w(QStringLiteral("BtConfirmarLote")), nullptr) << "the panel stays for another address";
    {
        ToastLog avisos;
        ASSERT_TRUE(digitaSemEnter(QStringLiteral("DOC-05")));
        ASSERT_TRUE(p.toca(QStringLiteral("BtConfirmarLote")));
        EXPECT_EQ(p.caixa(), "");
        EXPECT_TRUE(p.viuAviso(avisos, "Endereçamento realizado!"));
        EXPECT_EQ(p.linhasDoBanco(separados), (std::vector<std::string>{"30 DOC-05"}));
        EXPECT_EQ(p.server.requests("ENDERECAETQNADOCA").size(), 1u);
        EXPECT_EQ(p.w(QStringLiteral("BtConfirmarLote")), nullptr);
    }
}

namespace {

// A screen brought to where it refuses a read, and the read it refuses with its toast.
struct Recusa {
    const char* tela;
    std::function<::testing::AssertionResult(Passeio&)> prepara;
    QString codigo;
    QString toast;
};

// The panel of the screen `botao` opens, by a read of `codigo` on the row `linha` of `lista`; `campo`, when
// given, is the field the operator then touches for the read to go to.
::testing::AssertionResult abrePainel(Passeio& p, const char* botao, const char* lista, const char* linha,
                                      const char* codigo, const char* campo = nullptr)
{
    if (::testing::AssertionResult r = p.abre(QString::fromLatin1(botao)); !r)
        return r;
    if (lista)
        if (::testing::AssertionResult r = p.tocaLinha(QString::fromLatin1(lista), QString::fromUtf8(linha)); !r)
            return r;
    if (::testing::AssertionResult r = p.le(QString::fromLatin1(codigo)); !r)
        return r;
    if (::testing::AssertionResult r = p.painelAberto(); !r)
        return r;
    if (::testing::AssertionResult r = p.espera(); !r || !campo)
        return r;
    return p.toca(QString::fromLatin1(campo));
}

// Receiving's compose panel of a new pallet of note 90020.
::testing::AssertionResult abreRecebimento(Passeio& p)
{
    if (::testing::AssertionResult r = p.abre(QStringLiteral("BtMenuRecebimento")); !r)
        return r;
    if (::testing::AssertionResult r = p.tocaLinha(QStringLiteral("lvCargaNota"), QStringLiteral("Nota\n90020")); !r)
        return r;
    if (::testing::AssertionResult r = p.toca(QStringLiteral("BtMenuPALLET")); !r)
        return r;
    if (::testing::AssertionResult r = p.opcao(QStringLiteral("+ NOVO PALLET")); !r)
        return r;
    if (::testing::AssertionResult r = p.le(QStringLiteral("7891000004101")); !r)
        return r;
    return p.painelAberto();
}

// Picking's compose panel of order 90051, and the requisition's of 70011; `campo` as abrePainel's.
::testing::AssertionResult abreSeparacao(Passeio& p, const char* campo = nullptr)
{
    return abrePainel(p, "BtMenuSeparacao", "lvOCPedidoDisponivel", "PEDIDO\n90051", "17891000100700", campo);
}

::testing::AssertionResult abreRequisicao(Passeio& p, const char* campo = nullptr)
{
    if (::testing::AssertionResult r = p.toca(QStringLiteral("BtMovInterna")); !r)
        return r;
    return abrePainel(p, "BtRequisicaoAtende", "lvOCPedidoDisponivel", "REQUISIÇÃO\n70011", "7892001000011", campo);
}

const Recusa kRecusas[] = {
    {"menu", [](Passeio&) { return ::testing::AssertionSuccess(); }, QStringLiteral("7891000100700"), {}},
    {"RECEBIMENTO", abreRecebimento, QStringLiteral("7891000004101"), {}},
    {"ARMAZENAGEM", [](Passeio& p) { return abrePainel(p, "BtMenuArmazenagem", nullptr, nullptr, "5502"); },
     QStringLiteral("EDR-Z9999"), QStringLiteral("Endereço não localizado!")},
    {"SEPARAÇÃO", [](Passeio& p) { return abreSeparacao(p, "EdQtde"); }, QStringLiteral("17891000100800"), {}},
    {"CONFERÊNCIA",
     [](Passeio& p) {
         if (::testing::AssertionResult r = p.abre(QStringLiteral("BtMenuExpedicao")); !r)
             return r;
         if (::testing::AssertionResult r =
                 p.tocaLinha(QStringLiteral("lvOCPedidoDisponivel"), QStringLiteral("PEDIDO 90060"));
             !r)
             return r;
         if (::testing::AssertionResult r = p.toca(QStringLiteral("BtMenuProdutos")); !r)
             return r;
         if (::testing::AssertionResult r = p.opcao(QStringLiteral("+ NOVO VOLUME")); !r)
             return r;
         if (::testing::AssertionResult r = p.le(QStringLiteral("17891000100100")); !r)
             return r;
         return p.painelAberto();
     },
     QStringLiteral("17891000100100"),
     {}},
    {"EMBARQUE",
     [](Passeio& p) {
         if (::testing::AssertionResult r = p.abre(QStringLiteral("BtMenuEmbarque")); !r)
             return r;
         if (::testing::AssertionResult r =
                 p.tocaLinha(QStringLiteral("lvOCPedidoDisponivel"), QStringLiteral("PEDIDO 90060"));
             !r)
             return r;
         return p.le(QStringLiteral("90060"));
     },
     QStringLiteral("90060"), QStringLiteral("Etiqueta já bipada!")},
    {"INVENTÁRIO",
     [](Passeio& p) {
         if (::testing::AssertionResult r = p.abre(QStringLiteral("BtMenuInventario")); !r)
             return r;
         // A code the server does not know.
         p.server.onGet("INVENTARIOCODBARRAS", ScriptedReply::rows());
         return p.tocaLinha(QStringLiteral("lvCTEDisponivel"), QStringLiteral("DEPÓSITO CENTRAL"));
     },
     QStringLiteral("7899999999999"), QStringLiteral("Produto não Cadastrado!")},
    {"ETIQUETA DO PEDIDO",
     [](Passeio& p) {
         if (::testing::AssertionResult r = p.abre(QStringLiteral("BtMenuExpedicao")); !r)
             return r;
         if (::testing::AssertionResult r =
                 p.tocaLinha(QStringLiteral("lvOCPedidoDisponivel"), QStringLiteral("PEDIDO 90060"));
             !r)
             return r;
         if (::testing::AssertionResult r = p.toca(QStringLiteral("BtMenuProdutos")); !r)
             return r;
         return p.opcao(QStringLiteral("ETIQUETA DO PEDIDO"));
     },
     QStringLiteral("90060"),
     {}},
    {"TRANSFERÊNCIA",
     [](Passeio& p) {
         if (::testing::AssertionResult r = p.toca(QStringLiteral("BtMovInterna")); !r)
             return r;
         return p.abre(QStringLiteral("BtTransfLocal"));
     },
     QStringLiteral("7891000100700"),
     {}},
    {"ATENDE REQUISIÇÃO", [](Passeio& p) { return abreRequisicao(p, "EdQtde"); }, QStringLiteral("7892002000018"), {}},
};

}  // namespace

// A refusal is at its full colour as soon as the event that caused it has been handled, on every screen and
// whichever way it comes (the reader's, a worker's failure, a screen's own toast): the animations' clock
// stands still from the read on, so a toast that fades in is caught at its first step.
TEST(PasseioDoReadme, EveryRefusalShowsAtItsFullColourAtOnce)
{
    Passeio p;
    ASSERT_NO_FATAL_FAILURE(CadastraEEntra(p));
    for (const Recusa& r : kRecusas) {
        SCOPED_TRACE(r.tela);
        ASSERT_TRUE(r.prepara(p));
        {
            AnimationClock relogio;
            ToastLog avisos;
            leNaJanela(p.form.get(), r.codigo);
            ASSERT_TRUE(p.espera());
            ASSERT_FALSE(avisos.shown.isEmpty()) << "no toast; box: " << p.caixa();
            const QString texto = r.toast.isEmpty() ? avisos.last() : r.toast;
            EXPECT_EQ(toastACorPlena(p.form.get(), texto), QString());
        }
        p.voltaAoMenu();
    }
}

namespace {

// A compose panel with a total beside its quantity, and the totals of 1, of 3 and, in a unit with decimals,
// of 12,5 of its unit (none in a unit counted whole).
struct PainelComTotal {
    const char* tela;
    std::function<::testing::AssertionResult(Passeio&)> abre;
    const char* totalDeUm;
    const char* totalDeTres;
    const char* totalDeDozeEMeio = nullptr;
};

const PainelComTotal kPaineisComTotal[] = {
    {"RECEBIMENTO", abreRecebimento, "6 UNIDADE", "18 UNIDADE"},
    {"SEPARAÇÃO", [](Passeio& p) { return abreSeparacao(p); }, "10 UNIDADE", "30 UNIDADE"},
    {"ATENDE REQUISIÇÃO", [](Passeio& p) { return abreRequisicao(p); }, "1 UNIDADE", "3 UNIDADE"},
    {"INVENTÁRIO",
     [](Passeio& p) {
         return abrePainel(p, "BtMenuInventario", "lvCTEDisponivel", "DEPÓSITO CENTRAL", "7891000100700");
     },
     "12 UNIDADE", "36 UNIDADE", "150 UNIDADE"},
    {"TRANSFERÊNCIA",
     [](Passeio& p) {
         if (::testing::AssertionResult r = p.toca(QStringLiteral("BtMovInterna")); !r)
             return r;
         if (::testing::AssertionResult r = p.abre(QStringLiteral("BtTransfLocal")); !r)
             return r;
         if (::testing::AssertionResult r = p.toca(QStringLiteral("BtNovoPedido")); !r)
             return r;
         if (::testing::AssertionResult r = p.le(QStringLiteral("7891000100103")); !r)
             return r;
         return p.painelAberto();
     },
     "1 UN", "3 UN"},
};

}  // namespace

// The total beside a quantity shows only beside a quantity the screen takes: "12,5" in a unit counted whole,
// "3a6" or "0" typed on the device's keys leave it empty; a quantity taken, or none typed (the field's prompt,
// 1), shows its total.
TEST(PasseioDoReadme, TheTotalShowsOnlyBesideAQuantityTaken)
{
    Passeio p;
    ASSERT_NO_FATAL_FAILURE(CadastraEEntra(p));
    for (const PainelComTotal& painel : kPaineisComTotal) {
        SCOPED_TRACE(painel.tela);
        ASSERT_TRUE(painel.abre(p));
        auto* qtde = p.w<QLineEdit>(QStringLiteral("EdQtde"));
        ASSERT_NE(qtde, nullptr);
        if (QApplication::focusWidget() != qtde) {
            ASSERT_TRUE(p.toca(QStringLiteral("EdQtde")));
            fechaTeclado(p.form.get());
            ASSERT_TRUE(p.espera());
        }
        ASSERT_EQ(QApplication::focusWidget(), qtde);
        // A unit with decimals takes "12,5" (its point typed is its comma) and "3,"; one counted whole neither.
        const bool decimais = painel.totalDeDozeEMeio != nullptr;
        const char* const dozeEMeio = decimais ? painel.totalDeDozeEMeio : "";
        const struct {
            const char* digitado;
            const char* mostrado;
            const char* total;
        } casos[] = {{"12,5", "12,5", dozeEMeio},
                     {"3a6", "3a6", ""},
                     {"0", "0", ""},
                     {"", "", painel.totalDeUm},
                     {"3", "3", painel.totalDeTres},
                     {"3,", "3,", decimais ? painel.totalDeTres : ""},
                     {"12.5", decimais ? "12,5" : "12.5", dozeEMeio}};
        for (const auto& caso : casos) {
            SCOPED_TRACE(caso.digitado);
            QTest::keyClick(qtde, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(qtde, Qt::Key_Backspace);
            ASSERT_TRUE(digitaComoMao(p.form.get(), QString::fromUtf8(caso.digitado)));
            ASSERT_TRUE(p.espera());
            EXPECT_EQ(qtde->text().toStdString(), caso.mostrado);
            EXPECT_EQ(p.texto(QStringLiteral("QtdTotal")), caso.total);
        }
        p.voltaAoMenu();
    }
}
