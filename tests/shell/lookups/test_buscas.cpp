/*
 * Opens the lookup frames over a small screen and checks what they list, what they hand to the
 * target edit and what they ask of the server. Tela supplies the screen, the local database, the
 * scripted server and helpers that reach into whichever frame is open, using the names in its
 * Def(). Tests seed the tables, open a frame through its static Show function, act with keys and
 * clicks, and read back rows, messages and requests. Frames that download do so on a worker, so
 * those tests call waitLoad() before they look at the rows.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <QApplication>
#include <QGraphicsColorizeEffect>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <functional>

#include "core/server/TConnWS.h"
#include "core/db/TDMConn.h"
#include "support/Wait.h"
#include "shell/lookups/Buscas.h"
#include "shell/ContextoTela.h"
#include "shell/FormWorker.h"
#include "support/Replies.h"
#include "support/ScreenTexts.h"
#include "support/ServerFixture.h"
#include "support/Touch.h"
#include "toolkit/Aguarde.h"
#include "toolkit/Notificacao.h"

using namespace testsupport;
using json = nlohmann::ordered_json;

namespace {

// A screen with its lookup area and a target edit, on a local database and a scripted server.
struct Tela {
    // The order of these members matters: settings is built from the database's folder, and
    // contexto from screen and the database, so each has to follow what it uses.
    TestDatabase database;
    ScriptedServer server{"ADMIN", testPassword()};
    AppSettings settings = serverSettings(database.folder, testPassword());
    // Owns EdAlvo and LayBusca as Qt children, which is why both are plain pointers that nobody
    // deletes.
    QWidget screen;
    QWidget* LayBusca = nullptr;
    QLineEdit* EdAlvo = nullptr;
    TAguarde aguarde;
    // The screen's context: the database, the scripted server's clients, the operator logged in.
    TContextoTela contexto{screen, db(), [this] { return std::make_unique<TConnWS>(settings, shortTimeouts()); },
                           nullptr, nullptr};
    // What the target held each time its text changed: the screen's validation sees this.
    std::vector<QString> tagAtValidation;

    TDMConn& db() { return *database.db; }

    Tela()
    {
        // Operator 42 is the number that the expected request paths carry, as in
        // PARCEIROS/42/0/S/12/0.
        contexto.DefineOperador({42, "ANA", 0, 0});
        // A download asks for the connection test before its own data, so this reply has to be
        // there for any refresh to get through.
        server.onGet(TConnWS::kConnectionTest, ScriptedReply::rows());
        writeServerConfig(db(), server.host(), server.portText(), server.host(), server.portText());
        screen.resize(360, 640);
        EdAlvo = new QLineEdit(&screen);
        EdAlvo->setObjectName(QStringLiteral("EdAlvo"));
        // Records TagString at the moment the text changes. A frame that set the text first would
        // leave an empty entry here, even if it set the row right after.
        QObject::connect(EdAlvo, &QLineEdit::textChanged, EdAlvo,
                         [this] { tagAtValidation.push_back(EdAlvo->property("TagString").toString()); });
        LayBusca = new QWidget(&screen);
        LayBusca->setObjectName(QStringLiteral("LayBusca"));
        LayBusca->setGeometry(0, 0, 360, 640);
        // Starts hidden, so that a visible area later proves that a frame opened it.
        LayBusca->hide();
        screen.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&screen));
    }

    // Removes message boxes that a test left open while the screen and the other members still
    // exist.
    ~Tela() { qDeleteAll(messageBoxes()); }

    TBuscaAmbiente ambiente() { return {contexto, &aguarde}; }

    // Null when no frame is open. Only direct children count, so a closed or replaced frame has to
    // leave LayBusca to disappear from here.
    TFBusca* frame() const { return LayBusca->findChild<TFBusca*>(QString(), Qt::FindDirectChildrenOnly); }

    // Looks inside the open frame only; with no frame, or no such widget, it records a failure and
    // returns null.
    template <class W = QWidget> W* child(const QString& name)
    {
        auto* w = frame() ? frame()->findChild<W*>(name) : nullptr;
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }

    // The list has a different object name in each frame, so it is taken from the frame's
    // definition.
    QListWidget* list() { return child<QListWidget>(QString::fromStdString(frame()->Def().lista)); }

    // A row is a widget set on the list item, not item text, so the visible text is read from the
    // label that the definition names in objetoTexto.
    std::vector<QString> rows()
    {
        std::vector<QString> texts;
        QListWidget* l = list();
        const QString name = QString::fromStdString(frame()->Def().objetoTexto);
        for (int i = 0; l && i < l->count(); ++i)
            texts.push_back(l->itemWidget(l->item(i))->findChild<QLabel*>(name)->text());
        return texts;
    }

    QString rowTag(int row) { return list()->itemWidget(list()->item(row))->property("TagString").toString(); }

    // Pending events run first so that the list has laid out its rows and the rectangle is right.
    // The click goes to the viewport, which is where an item view receives its mouse events.
    void clickRow(int row)
    {
        QListWidget* l = list();
        QApplication::processEvents();
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(row)).center());
    }

    bool notFoundShown() { return child<QLabel>("LbNaoLocalizado")->isVisible(); }

    // Waits for the worker of the open frame (a load that asks the server).
    void waitLoad()
    {
        ASSERT_TRUE(frame());
        QSignalSpy ended(&frame()->Worker(), &FormWorker::ended);
        // A worker that has already ended sends no further signal, and waiting for one would run
        // into the time limit and fail.
        if (frame()->Worker().running()) {
            ASSERT_TRUE(ended.wait(testsupport::kWaitMs));
        }
    }

    // Types into the search field that the frame's definition names and presses Return. It does
    // not wait, so a search that downloads needs waitLoad() after it.
    void search(const QString& text)
    {
        auto* edit = child<QLineEdit>(QString::fromStdString(frame()->Def().edPesquisa));
        digita(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    QList<TKelmShowMessage*> messageBoxes() { return testsupport::plainMessages(&screen); }

    QString takeMessage() { return testsupport::takePlainMessage(&screen); }

    // The text of the toast now on show, or an empty string when there is none.
    static QString toast()
    {
        QWidget* t = TLoading::current();
        auto* label = t ? t->findChild<QLabel*>("ToastLabel") : nullptr;
        return label ? label->text() : QString();
    }

    // The full path of each request in the order of arrival, connection tests included.
    std::vector<std::string> targets()
    {
        std::vector<std::string> out;
        for (const auto& r : server.requests())
            out.push_back(r.target);
        return out;
    }
};

// Rows picked so that each filter has something to leave out: FEIJAO has an empty CONTROLE,
// partner 3 is inactive, and MARIA is active without being a client. The TBSEPARAITE row carries
// the load 5, note 100 and product 10 that the lot test asks for.
void seed(TDMConn& db)
{
    db.execute(
        "INSERT INTO TBVOACOLETANDO (CODPROD, DESCRPROD, IDPALLET, SOLICITADO, ATIVOPRO, CODVOLPADRAO, DESCRVOLPADRAO,"
        " CODVOL, DESCRVOLVOA, QUANTIDADE, DIVIDEMULTIPLICA, TIPCONTEST, CONTROLE) VALUES"
        " ('10', 'ARROZ', '0', 'S', 'S', 'UN', 'UNIDADE', 'CX', 'CAIXA', 12, 'M', 'S', 'L1'),"
        " ('20', 'FEIJAO', '0', 'N', 'S', 'KG', 'QUILO', 'KG', 'QUILO', 1, 'M', 'N', '');"
        "INSERT INTO TBSEPARAITE (ORDEMCARGA, NUNOTA, CODPROD, CONTROLE) VALUES (5, 100, 10, 'S1');"
        "INSERT INTO TBEMP (CODEMP, NOMEFANTASIA, ATIVO) VALUES (1, 'MATRIZ', 'S'), (2, 'FILIAL', 'S');"
        "INSERT INTO TBLOC (CODLOCAL, DESCRLOCAL) VALUES (1, 'DEPOSITO CENTRAL'), (12, 'LOJA'), (13, 'LOJA NOVA');"
        "INSERT INTO TBPARC (CODPARC, NOMEPARC, ATIVO, CLIENTE) VALUES ('1', 'JOSE SILVA', 'S', 'S'),"
        " ('2', 'MARIA', 'S', 'N'), ('3', 'INATIVO', 'N', 'S')");
}

// A partner element of the server, with every member the download needs.
json parceiro(const std::string& codparc, const std::string& nome) { return testsupport::partnerRow(codparc, nome); }

// Gives 0, fully transparent, when the header band or its effect is missing, so an unstyled frame
// can never equal the opaque 0xFF00008B that the tests compare with.
QRgb headerColour(TFBusca* frame)
{
    auto* band = frame->findChild<QWidget*>("RecCabecalho");
    auto* effect = band ? qobject_cast<QGraphicsColorizeEffect*>(band->graphicsEffect()) : nullptr;
    return effect ? effect->color().rgba() : 0;
}

}  // namespace

// Every frame on local tables: its title and rows, and a choice that writes the row into the target's
// TagString before its text (so the screen's validation reads the row), then hides the area and goes.
TEST(Buscas, EachFrameListsAndHandsBackItsChoice)
{
    struct Case {
        const char* frame;
        std::function<TFBusca*(Tela&)> open;
        QString title;
        std::vector<QString> rows;
        // Not always the row's own text: the location frame lists "1    DEPOSITO CENTRAL" but
        // hands back "DEPOSITO CENTRAL".
        QString chosen;  // of the first row
        // Whether the header is tinted with the colour checked below.
        bool styled;
    };
    // The company case passes 1 as its last number and expects FILIAL alone, so company 1, MATRIZ,
    // is left out. The partner case asks for "C" and still expects MARIA, whose CLIENTE is "N".
    const Case cases[] = {
        {"TFBuscaProd",
         [](Tela& t) { return TFBuscaProd::ShowListaProd(t.LayBusca, t.EdAlvo, t.ambiente()); },
         "SELECIONE A UNIDADE DE VENDA",
         {"10 - ARROZ", "20 - FEIJAO"},
         "10 - ARROZ",
         false},
        {"TFBuscaControle",
         [](Tela& t) { return TFBuscaControle::ShowListaControle(t.LayBusca, t.EdAlvo, "10", t.ambiente()); },
         "SELECIONE O CONTROLE",
         {"L1"},
         "L1",
         false},
        {"TFBuscaUnid",
         [](Tela& t) { return TFBuscaUnid::ShowListaUnid(t.LayBusca, t.EdAlvo, "10", "L1", t.ambiente()); },
         "SELECIONE A UNIDADE",
         {"CAIXA x 12 UNIDADE"},
         "CAIXA x 12 UNIDADE",
         false},
        {"TFBuscaLoteDefVenda",
         [](Tela& t) {
             return TFBuscaLoteDefVenda::ShowListaLoteDefVenda(t.LayBusca, t.EdAlvo, 5, 100, "10", "SEPARACAO",
                                                               t.ambiente());
         },
         "SELECIONE O LOTE - SERIE ",
         {"S1"},
         "S1",
         false},
        {"TFBuscaEmpresa1",
         [](Tela& t) { return TFBuscaEmpresa1::ShowListaEmpresa(t.LayBusca, t.EdAlvo, 0, 1, t.ambiente()); },
         "EMPRESAS",
         {"FILIAL"},
         "FILIAL",
         true},
        {"TFBuscaLocal",
         [](Tela& t) { return TFBuscaLocal::ShowListaMaster(t.LayBusca, t.EdAlvo, t.ambiente()); },
         "LOCAL",
         {"1    DEPOSITO CENTRAL", "12    LOJA", "13    LOJA NOVA"},
         "DEPOSITO CENTRAL",
         true},
        {"TFBuscaParceiros",
         [](Tela& t) { return TFBuscaParceiros::ShowListaParceiros(t.LayBusca, t.EdAlvo, "C", false, t.ambiente()); },
         "SELECIONE O PARCEIRO",
         {"1-JOSE SILVA", "2-MARIA"},
         "1-JOSE SILVA",
         false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.frame);
        // A new screen and database for each frame, so no case sees the target text or the
        // recorded tags of another.
        Tela t;
        seed(t.db());
        TFBusca* frame = k.open(t);
        ASSERT_EQ(t.frame(), frame);
        EXPECT_EQ(frame->objectName(), k.frame);
        EXPECT_TRUE(t.LayBusca->isVisible());
        EXPECT_TRUE(frame->isVisible());
        EXPECT_EQ(t.child<QLabel>("LbTitulo")->text(), k.title);
        EXPECT_EQ(t.rows(), k.rows);
        EXPECT_FALSE(t.notFoundShown());
        EXPECT_EQ(headerColour(frame) == 0xFF00008B, k.styled);
        // These frames live on local tables: opening one must not reach the server, not even for a
        // connection test.
        EXPECT_TRUE(t.server.requests().empty());
        // Each row's text stands clear of the screen's edge, a finger's margin.
        QApplication::processEvents();
        const QString texto = QString::fromStdString(frame->Def().objetoTexto);
        for (int i = 0; i < t.list()->count(); ++i) {
            const QLabel* l = t.list()->itemWidget(t.list()->item(i))->findChild<QLabel*>(texto);
            // Measured from the label's contents and mapped to the screen, so margins of the label
            // and of the widgets around it count towards the 12 pixels.
            EXPECT_GE(l->mapTo(&t.screen, l->contentsRect().topLeft()).x(), 12) << i;
        }

        // Read before the click, because the choice closes the frame and its rows go with it.
        const QString tag = t.rowTag(0);
        EXPECT_TRUE(json::parse(tag.toStdString()).is_object());
        t.clickRow(0);
        EXPECT_EQ(t.EdAlvo->text(), k.chosen);
        EXPECT_EQ(t.EdAlvo->property("TagString").toString(), tag);
        // The single entry also proves that the text changed exactly once, with no clearing in
        // between.
        EXPECT_EQ(t.tagAtValidation, std::vector<QString>{tag}) << "the row is there when the text is validated";
        EXPECT_FALSE(t.LayBusca->isVisible());
        EXPECT_EQ(t.frame(), nullptr);
    }
}

TEST(Buscas, ClosingOrAnUnfitTargetWritesNothing)
{
    Tela t;
    seed(t.db());
    TFBuscaEmpresa1::ShowListaEmpresa(t.LayBusca, t.EdAlvo, 0, 0, t.ambiente());
    t.child<QPushButton>("BtFechar")->click();
    EXPECT_FALSE(t.LayBusca->isVisible());
    EXPECT_EQ(t.frame(), nullptr);
    EXPECT_TRUE(t.EdAlvo->text().isEmpty());
    // An invalid property means that TagString was never set, which is stricter than finding it
    // empty.
    EXPECT_FALSE(t.EdAlvo->property("TagString").isValid());

    // A button is no target; a memo only for the unit frame.
    auto* button = new QPushButton(QStringLiteral("antes"), &t.screen);
    TFBuscaEmpresa1::ShowListaEmpresa(t.LayBusca, button, 0, 0, t.ambiente());
    t.clickRow(0);
    EXPECT_EQ(button->text(), "antes");
    EXPECT_FALSE(button->property("TagString").isValid());
    EXPECT_EQ(t.frame(), nullptr) << "the frame closes all the same";

    auto* memo = new QPlainTextEdit(&t.screen);
    TFBuscaEmpresa1::ShowListaEmpresa(t.LayBusca, memo, 0, 0, t.ambiente());
    t.clickRow(0);
    EXPECT_TRUE(memo->toPlainText().isEmpty());
    // The same memo that the company frame just left empty accepts the unit frame's choice, so the
    // difference lies in the frame and not in the widget.
    TFBuscaUnid::ShowListaUnid(t.LayBusca, memo, "10", "L1", t.ambiente());
    t.clickRow(0);
    EXPECT_EQ(memo->toPlainText(), "CAIXA x 12 UNIDADE");
    EXPECT_TRUE(memo->property("TagString").isValid());
}

TEST(Buscas, EmptyResultShowsTheNotFoundTextAndANewOpeningReplacesTheFrame)
{
    // No seed() here: the company and location tables hold no test rows, so both frames open on an
    // empty result.
    Tela t;
    TFBusca* first = TFBuscaEmpresa1::ShowListaEmpresa(t.LayBusca, t.EdAlvo, 0, 0, t.ambiente());
    EXPECT_TRUE(t.notFoundShown());
    EXPECT_EQ(t.child<QLabel>("LbNaoLocalizado")->text(), "Nenhuma Empresa Localizada");
    EXPECT_EQ(t.list()->count(), 0);

    // Becomes null by itself once the frame is destroyed, so the test can look at it without
    // touching a dead object.
    QPointer<TFBusca> old(first);
    TFBuscaLocal::ShowListaMaster(t.LayBusca, t.EdAlvo, t.ambiente());
    EXPECT_EQ(t.LayBusca->findChildren<TFBusca*>().size(), 1);
    EXPECT_EQ(t.frame()->objectName(), "TFBuscaLocal");
    EXPECT_EQ(t.child<QLabel>("LbNaoLocalizado")->text(), "Nenhum Local Localizado");
    // No event loop runs in the test body, so deletions put off with deleteLater() have to be
    // delivered by hand before the pointer is checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());
}

TEST(Buscas, SearchAndClearOfALocalFrame)
{
    Tela t;
    seed(t.db());
    TFBuscaLocal::ShowListaMaster(t.LayBusca, t.EdAlvo, t.ambiente());
    auto* edit = t.child<QLineEdit>("EdPesquisaMaster");
    EXPECT_EQ(edit->placeholderText(), "Pesquisa");

    QTest::keyClicks(edit, "loja n");
    EXPECT_EQ(edit->text(), "LOJA N") << "typed in upper case";
    QTest::keyClick(edit, Qt::Key_Return);
    // "LOJA N" matches 13, LOJA NOVA, but not 12, LOJA.
    EXPECT_EQ(t.rows(), std::vector<QString>{"13    LOJA NOVA"});

    // Blanks count as empty. The list still showing one row, and not all three, proves that no new
    // search ran.
    t.search("   ");
    EXPECT_EQ(t.rows(), std::vector<QString>{"13    LOJA NOVA"}) << "an empty search does nothing";

    // Typed without Enter, so the list still belongs to the earlier search when the button is
    // pressed.
    digita(edit, "LOJA");
    t.child<QPushButton>("ClearEdPesquisaMaster")->click();
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_EQ(t.rows(), std::vector<QString>{"13    LOJA NOVA"}) << "clearing a text keeps the list";
    // The same button has two steps: the first press above removed the text, and this one finds
    // the field empty and lists all three locations.
    t.child<QPushButton>("ClearEdPesquisaMaster")->click();
    EXPECT_EQ(t.rows().size(), 3u) << "clearing an empty field lists everything";
}

TEST(Buscas, AnUnknownLotOriginIsReported)
{
    Tela t;
    seed(t.db());
    // Load, note and product match the seeded lot, which "SEPARACAO" finds in the test of all
    // frames; only the origin differs, so the empty list is due to it alone.
    TFBuscaLoteDefVenda::ShowListaLoteDefVenda(t.LayBusca, t.EdAlvo, 5, 100, "10", "NÃO IMPLEMENTADO AINDA",
                                               t.ambiente());
    EXPECT_EQ(t.takeMessage().toStdString(), "Busca de lote não disponível para a origem \"NÃO IMPLEMENTADO AINDA\".");
    EXPECT_TRUE(t.frame()->isVisible());
    EXPECT_TRUE(t.notFoundShown());
    EXPECT_EQ(t.list()->count(), 0);
    // The frame stays usable after the message and closes in the ordinary way.
    t.child<QPushButton>("BtFechar")->click();
    EXPECT_EQ(t.frame(), nullptr);
}

// The reasons frame refreshes its table behind the wait overlay at its opening and at every search.
TEST(Buscas, ARefreshedFrameDownloadsOnAWorkerBeforeListing)
{
    Tela t;
    // Holds the server's answer back until open(), so the state during the download can be checked
    // without relying on timing.
    ReplyGate download;
    t.server.onGet("MOTIVOOCORRENCIA",
                   ScriptedReply::rows(
                       {{{"CODOCO", 1}, {"DESCOCO", "AVARIA"}, {"ATIVO", "S"}, {"TIPMOV", "E"}, {"USADOQUANDO", "F"}},
                        {{"CODOCO", 2}, {"DESCOCO", "FALTA"}, {"ATIVO", "S"}, {"TIPMOV", "E"}, {"USADOQUANDO", "F"}}})
                       .heldBy(download));
    t.server.clearRequests();
    TFBuscaMotivoOcorrencia::ShowListaMaster(t.LayBusca, t.EdAlvo, "E", "F", t.ambiente());
    EXPECT_TRUE(t.aguarde.FVisible()) << "the screen waits behind its overlay";
    EXPECT_TRUE(t.frame()->Worker().running());
    // Waits until the request has reached the server and is being held; from here on the download
    // is certainly in progress.
    ASSERT_TRUE(waitUntil([&] { return download.holding(); }));
    EXPECT_TRUE(t.aguarde.FVisible()) << "the overlay stays while the download runs";
    download.open();
    t.waitLoad();
    EXPECT_FALSE(t.aguarde.FVisible());
    // The path carries operator 42 and the movement type "E"; the "F" given at the opening is not
    // part of it.
    EXPECT_EQ(t.targets(), (std::vector<std::string>{"/Kelm/rest/TSMCOLETORKELM/TESTECONECTION/",
                                                     "/Kelm/rest/TSMCOLETORKELM/MOTIVOOCORRENCIA/42/E"}));
    EXPECT_EQ(t.rows(), (std::vector<QString>{"1    AVARIA", "2    FALTA"}));
    EXPECT_EQ(t.child<QLabel>("LbTitulo")->text(), "OCORRÊNCIA");
    EXPECT_EQ(headerColour(t.frame()), 0xFF00008B);

    t.server.clearRequests();
    t.search("falta");
    t.waitLoad();
    EXPECT_EQ(t.server.requests("MOTIVOOCORRENCIA").size(), 1u) << "each search downloads again";
    EXPECT_EQ(t.rows(), std::vector<QString>{"2    FALTA"});
    t.clickRow(0);
    // This frame hands back the whole row text, code included, unlike the location frame.
    EXPECT_EQ(t.EdAlvo->text(), "2    FALTA");
    // The row keeps CODOCO as a number, so it is compared with 2 and not with "2".
    EXPECT_EQ(json::parse(t.EdAlvo->property("TagString").toString().toStdString())["CODOCO"], 2);
}

// A refresh that fails still lists the rows the device holds, and the failure is told: no server, a
// server that accepts and never answers, an HTTP error page.
TEST(Buscas, AFailedRefreshStillListsTheRowsTheDeviceHolds)
{
    struct Case {
        const char* name;
        // Sets up the failure before the frame opens. The gate is used only by the case in which
        // the server never answers.
        std::function<void(Tela&, ReplyGate&)> falha;
        // Empty means that some message must appear but its wording is not fixed.
        QString shown;
    };
    const Case cases[] = {
        {"no server", [](Tela& t, ReplyGate&) { writeServerConfig(t.db(), "127.0.0.1", "1", "127.0.0.1", "1"); },
         "Não foi possível realizar conexão. O servidor 127.0.0.1:1 recusou a conexão ou não pôde ser alcançado."},
        {"a server that never answers",
         [](Tela& t, ReplyGate& gate) { t.server.onGet("TRANSFEREEMPTOP", ScriptedReply::rows().heldBy(gate)); }, ""},
        {"an HTTP error page",
         [](Tela& t, ReplyGate&) {
             t.server.onGet("TRANSFEREEMPTOP",
                            ScriptedReply::text("<html><body><h1>Internal Server Error</h1></body></html>", 500));
         },
         "O servidor respondeu com o erro 500."},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Tela t;
        // The rows go straight into the local table, standing for what an earlier download left on
        // the device.
        t.db().execute("INSERT INTO TBTRANFEMPTOP (CODTIPOPER, DESCROPER) VALUES (1100, 'TRANSF. MATRIZ'),"
                       " (1200, 'TRANSF. FILIAL')");
        ReplyGate gate;
        k.falha(t, gate);
        TFBuscaTopTransfEmpresas::ShowListaMaster(t.LayBusca, t.EdAlvo, t.ambiente());
        t.waitLoad();
        QString shown = t.takeMessage();
        if (k.shown.isEmpty()) {
            EXPECT_FALSE(shown.isEmpty());
        } else {
            EXPECT_EQ(shown, k.shown);
        }
        EXPECT_TRUE(t.frame()->isVisible());
        EXPECT_FALSE(t.notFoundShown());
        // 1200 comes before 1100 although it was inserted second; FILIAL precedes MATRIZ in the
        // alphabet.
        EXPECT_EQ(t.rows(), (std::vector<QString>{"1200    TRANSF. FILIAL", "1100    TRANSF. MATRIZ"}));
        EXPECT_FALSE(t.aguarde.FVisible());
        // Lets the reply that is still held go out before the gate and the server leave scope.
        gate.open();
    }
}

// Online partner search: nothing is asked at the opening, a short name is refused with a toast, a code
// or a long enough name asks the server with the text as one path segment.
TEST(Buscas, OnlinePartnerSearchGating)
{
    Tela t;
    seed(t.db());
    t.server.onGet("PARCEIROS", ScriptedReply::rows(json::array({parceiro("77", "JOSE SILVA SANTOS")})));
    t.server.clearRequests();
    // The flag true makes the search go online. The seeded partners are in the local table, yet
    // the frame opens empty until something is searched.
    TFBuscaParceiros::ShowListaParceiros(t.LayBusca, t.EdAlvo, "S", true, t.ambiente());
    EXPECT_FALSE(t.frame()->Worker().running());
    EXPECT_TRUE(t.notFoundShown());
    EXPECT_EQ(t.child<QLabel>("LbNaoLocalizado")->text(), "Nenhum Parceiro Localizado");
    EXPECT_EQ(t.child<QLineEdit>("EdPesquisaClientes")->placeholderText(), "Pesquisa de Clientes");

    // JOÃO has four letters but five bytes in UTF-8, and AB12 has digits without being a code.
    // Both are too short as names, while "12", all digits, is accepted further down.
    for (const QString& shortText : {QString(), QStringLiteral("JOÃO"), QStringLiteral("AB12")}) {
        t.search(shortText);
        EXPECT_EQ(Tela::toast(), "Informe nome maior para pesquisa") << shortText.toStdString();
        EXPECT_FALSE(t.frame()->Worker().running());
    }
    EXPECT_TRUE(t.server.requests().empty());

    digita(t.child("EdPesquisaClientes"), "JOSE SILVA");
    QTest::mouseClick(t.child("BtBuscarParceiros"), Qt::LeftButton);
    t.waitLoad();
    // The blank in the name travels as %20, so the text remains a single path segment.
    EXPECT_EQ(t.targets(), (std::vector<std::string>{"/Kelm/rest/TSMCOLETORKELM/TESTECONECTION/",
                                                     "/Kelm/rest/TSMCOLETORKELM/PARCEIROS/42/0/S/JOSE%20SILVA/0"}));
    // The list mixes both sources: partner 1 was already in the local table and 77 has just been
    // downloaded.
    EXPECT_EQ(t.rows(), (std::vector<QString>{"1-JOSE SILVA", "77-JOSE SILVA SANTOS"}));
    // Three seeded partners, the inactive one included, plus the one downloaded.
    EXPECT_EQ(t.db().rowCount("TBPARC"), 4) << "the search keeps the partners it did not bring";

    t.server.clearRequests();
    t.search("12");
    t.waitLoad();
    EXPECT_EQ(t.server.requests("PARCEIROS").at(0).target, "/Kelm/rest/TSMCOLETORKELM/PARCEIROS/42/0/S/12/0");

    // Clear: a text goes first and the list stays; on the empty field the list empties, nothing is asked.
    t.search("JOSE SILVA");
    t.waitLoad();
    t.server.clearRequests();
    t.child<QPushButton>("ClearEdPesquisaClientes")->click();
    EXPECT_EQ(t.rows().size(), 2u);
    // On the empty field this frame clears its list, where the location frame would list
    // everything again.
    t.child<QPushButton>("ClearEdPesquisaClientes")->click();
    EXPECT_TRUE(t.rows().empty());
    EXPECT_TRUE(t.notFoundShown());
    EXPECT_TRUE(t.server.requests().empty());

    // A touch on the field opens the on-screen keyboard in the frame.
    QTest::mouseClick(t.child("EdPesquisaClientes"), Qt::LeftButton);
    EXPECT_NE(t.frame()->findChild<QWidget*>("LayFundoH"), nullptr);
    t.child<QPushButton>("BtFechar")->click();
    EXPECT_EQ(t.frame(), nullptr);
}

TEST(Buscas, OfflinePartnerSearchListsEveryActivePartnerOnEnter)
{
    Tela t;
    seed(t.db());
    t.server.clearRequests();
    // With the flag false the same frame searches the local table only, and the name needs no
    // minimum length.
    TFBuscaParceiros::ShowListaParceiros(t.LayBusca, t.EdAlvo, "S", false, t.ambiente());
    t.search("MARIA");
    EXPECT_EQ(t.rows(), std::vector<QString>{"2-MARIA"});
    // Unlike in the location frame, an empty search does run here. It brings back both active
    // partners, MARIA with CLIENTE "N" among them, and leaves out the inactive third.
    t.search("");
    EXPECT_EQ(t.rows(), (std::vector<QString>{"1-JOSE SILVA", "2-MARIA"})) << "whatever their type";
    EXPECT_TRUE(t.server.requests().empty());
}

// With the letter keyboard open on the search field, the search goes out on the scanner's Enter and on
// the keyboard's OK alike; the keyboard closes.
TEST(Buscas, ASearchWithTheLetterKeyboardOpenGoesOutOnEnterAndOnOk)
{
    // Both ways of typing go through the same checks, each on a new screen.
    for (bool naTela : {false, true}) {
        SCOPED_TRACE(naTela ? "on-screen keys and OK" : "hardware keys and Enter");
        Tela t;
        seed(t.db());
        t.server.onGet("PARCEIROS", ScriptedReply::rows(json::array({parceiro("88", "MERCADO ALVORADA")})));
        TFBuscaParceiros::ShowListaParceiros(t.LayBusca, t.EdAlvo, "S", true, t.ambiente());
        t.server.clearRequests();
        auto* edit = t.child<QLineEdit>("EdPesquisaClientes");
        ASSERT_TRUE(tap(edit));
        // The Q key is taken as the sign that the letter keyboard is on the screen; the last check
        // uses the same key to see that it has gone.
        ASSERT_NE(teclaNaTela(&t.screen, "cBtnQ"), nullptr) << "the letter keyboard is open";
        if (naTela) {
            ASSERT_TRUE(tocaTeclas(&t.screen, "ALVORADA"));
            EXPECT_EQ(edit->text(), "ALVORADA");
            ASSERT_TRUE(tocaOk(&t.screen));
        } else {
            QTest::keyClicks(edit, "ALVORADA");
            QTest::keyClick(edit, Qt::Key_Return);
        }
        t.waitLoad();
        // Exactly one request: closing the keyboard must not send the search a second time.
        ASSERT_EQ(t.server.requests("PARCEIROS").size(), 1u);
        EXPECT_EQ(t.server.requests("PARCEIROS")[0].target, "/Kelm/rest/TSMCOLETORKELM/PARCEIROS/42/0/S/ALVORADA/0");
        EXPECT_EQ(t.rows(), std::vector<QString>{"88-MERCADO ALVORADA"});
        EXPECT_EQ(teclaNaTela(&t.screen, "cBtnQ"), nullptr) << "the keyboard closed";
    }
}

// The operator's screen is Brazilian Portuguese whatever the system's locale: under the C locale a unit's
// quantity still shows with a decimal comma and grouped thousands.
TEST(Buscas, QuantitiesShowAsBrazilianPortugueseUnderTheCLocale)
{
    // A default-constructed QLocale is the current default, kept here so that it can be put back.
    const QLocale previous;
    // Set before the screen exists, so that everything is built and filled under the C locale.
    QLocale::setDefault(QLocale::c());
    Tela t;
    t.db().execute(
        "INSERT INTO TBVOACOLETANDO (CODPROD, DESCRPROD, IDPALLET, SOLICITADO, ATIVOPRO, CODVOLPADRAO, DESCRVOLPADRAO,"
        " CODVOL, DESCRVOLVOA, QUANTIDADE, DIVIDEMULTIPLICA, TIPCONTEST, CONTROLE) VALUES"
        " ('30', 'OLEO', '0', 'S', 'S', 'UN', 'UNIDADE', 'FD', 'FARDO', 1250.5, 'M', 'S', 'L9')");
    TFBuscaUnid::ShowListaUnid(t.LayBusca, t.EdAlvo, "30", "L9", t.ambiente());
    // Taken as plain strings while the C locale is still the default; the locale is restored
    // before the check, so later tests do not inherit it.
    const auto rows = t.rows();
    QLocale::setDefault(previous);
    // 1250.5 becomes "1.250,5", with a point for the thousands and a comma for the decimals; the C
    // locale would put a point before the 5.
    EXPECT_EQ(rows, std::vector<QString>{"FARDO x 1.250,5 UNIDADE"});
}
