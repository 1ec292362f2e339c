// The transfer screens through the main form, both through one table of variants: the operator's taps
// on the real widgets, what they see, what reached the local tables and the scripted server.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "TelaTransfereFixture.h"
#include "support/AnimationClock.h"
#include "support/ScreenTexts.h"
#include "shell/MenuScreens.h"
#include "shell/ShellFixture.h"
#include "support/ScreenTexts.h"
#include "support/Touch.h"
#include "support/Wait.h"
#include "transfers/TFrmTransfere.h"
#include "transfers/TransfereListas.h"
#include "toolkit/Caixas.h"
#include "toolkit/CampoQuantidade.h"

using namespace transfertest;
using testsupport::ReplyGate;
using testsupport::ScriptedReply;

namespace {

struct TelaTransfere : ::testing::TestWithParam<Caso> {};


// The reply of "ENDERECOARMAZEM" for the address A-01-01 of RUA A (CODEND 1001, location 202) under `codigo`.
ScriptedReply enderecoArmazem(const std::string& codigo)
{
    return ScriptedReply::rows(json::array({{{"CODEND", 1001},
                                             {"DESCRENDRESUMIDA", "A-01-01"},
                                             {"ANALITICO", "S"},
                                             {"TIPO", "E"},
                                             {"ATIVO", "S"},
                                             {"CODENDPAI", 10},
                                             {"DESCRENDRESUMIDAPAI", "RUA A"},
                                             {"CODBARRAS", codigo},
                                             {"CODEMP", 3},
                                             {"CODLOCAL", 202}}}));
}

}  // namespace

TEST_P(TelaTransfere, TheFirstItemCreatesTheDocumentWithItsKeyAndTheComposedQuantity)
{
    Tela t(*GetParam().v, 0);
    ASSERT_TRUE(t.abre());
    EXPECT_EQ(t.takeMessage(), "");
    EXPECT_EQ(t.methods(), std::vector<std::string>{"TESTECONECTION"});
    EXPECT_EQ(t.pagina(), "TbCargaNota");
    EXPECT_EQ(t.w<QLabel>("Label9")->text().toStdString(), t.v.titulo);
    EXPECT_TRUE(t.w("LbCargaNotaNaoLocalizado")->isVisible()) << "no document on the device";

    ASSERT_TRUE(t.novoComLeitura(QStringLiteral(" 789 100/01 ")));
    EXPECT_EQ(t.server.requests("TRANSFERELOCALCODBARRAS").at(0).target,
              "/Kelm/rest/TSMCOLETORKELM/TRANSFERELOCALCODBARRAS/12/0/789%20100%2F01//");
    EXPECT_EQ(t.w<QLineEdit>("EdEmpresaOrig")->text(), "MATRIZ");
    if (t.v.empresaDestino) {
        EXPECT_EQ(t.w<QLineEdit>("EdEmpresaDest")->text(), "ATACADO");
    } else {
        EXPECT_EQ(t.w("EdEmpresaDest"), nullptr);
    }
    EXPECT_EQ(t.w<QLineEdit>("EdCodBarras")->text(), "") << "the scan field is emptied after the lookup";
    EXPECT_EQ(t.w<QLineEdit>("EdDescrProd")->text(), "10 - ARROZ TIPO 1 5KG");
    // The reply's factor of 12 is not taken: the unit's factor is 1.
    EXPECT_EQ(t.w<QLineEdit>("EdUnidade")->text(), "CX x 1 UN");
    EXPECT_EQ(t.w<QLabel>("QtdTotal")->text(), "1 UN");
    t.digitaQtde("3");
    EXPECT_EQ(t.w<QLabel>("QtdTotal")->text(), "3 UN");
    EXPECT_EQ(t.db().rowCount(t.v.tabelaCab), 0) << "nothing is stored before the confirmation";

    ASSERT_TRUE(t.toca("BtConfirmarLote"));
    EXPECT_EQ(t.takeMessage(), "");
    EXPECT_FALSE(t.w("LayCompoeLote")->isVisible());
    const auto itens = t.linhas("lvProdutosAnalitico");
    ASSERT_EQ(itens.size(), 1u);
    EXPECT_EQ(itens[0].toStdString(), "10-ARROZ TIPO 1 5KG\n3\nCX");
    const std::string cab = t.v.tabelaCab;
    EXPECT_TRUE(std::regex_match(texto(t.db(), "SELECT IDKELM FROM " + cab), std::regex("u12dh[0-9]{12}r[0-9]{1,7}")));
    EXPECT_EQ(texto(t.db(), "SELECT ENVIADO || NUNOTAERP FROM " + cab), "N0");
    EXPECT_EQ(texto(t.db(), std::string("SELECT SEQUENCIA || '|' || QTDVOA || '|' || CODVOL FROM ") + t.v.tabelaIte),
              "1|3.0|CX");

    // Back to the list: the document is there, not sent.
    ASSERT_TRUE(t.toca("BtVoltarDocumento"));
    EXPECT_EQ(t.pagina(), "TbCargaNota");
    const auto docs = t.linhas("lvCargaNota");
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_TRUE(docs[0].startsWith("NÃO ENVIADO\n")) << docs[0].toStdString();
}

TEST_P(TelaTransfere, FinishingSendsTheDocumentAndTheReplyDecidesItsState)
{
    struct Resposta {
        json resultado;
        const char* mensagem;  // what the operator reads; empty: none
        const char* pagina;    // where the screen stays
        const char* gravado;   // ENVIADO|NUNOTAERP|MSGERRO
    };
    const Resposta casos[] = {
        {{{"CODSTATUS", "100"}, {"NUNOTAERP", "123"}}, "", "TbCargaNota", "S|123|"},
        {{{"CODSTATUS", "7"}, {"STATUS", "Local de origem sem saldo"}, {"NUNOTAERP", ""}},
         "Local de origem sem saldo",
         "tbProdutos",
         "N||Local de origem sem saldo"},
    };
    for (const auto& caso : casos) {
        Tela t(*GetParam().v, 0);
        ASSERT_TRUE(t.abre());
        ASSERT_TRUE(t.novoComLeitura());
        t.digitaQtde("2");
        ASSERT_TRUE(t.toca("BtConfirmarLote"));
        const std::string id = texto(t.db(), std::string("SELECT IDKELM FROM ") + t.v.tabelaCab);
        json res = caso.resultado;
        res["IDMOBILE"] = id;
        t.server.onPost(t.v.metodoEnvio, ScriptedReply::json({{"result", {{res}}}}));
        ASSERT_TRUE(t.toca("BtFinalizar"));
        const auto posts = t.server.requests(t.v.metodoEnvio);
        ASSERT_EQ(posts.size(), 1u);
        const json corpo = json::parse(posts[0].body);
        ASSERT_EQ(corpo.size(), 1u);
        EXPECT_EQ(corpo[0]["IDKELM"], id);
        EXPECT_EQ(corpo[0]["ROWSITE"].dump(), json::array({{{"IDKELM", id},
                                                            {"IDPALLET", "0"},
                                                            {"CODPROD", "10"},
                                                            {"DESCRPROD", "ARROZ TIPO 1 5KG"},
                                                            {"CONTROLE", ""},
                                                            {"QTDVOA", 2},
                                                            {"CODVOL", "CX"},
                                                            {"DESCRVOL", "CX"},
                                                            {"CODPARC", ""},
                                                            {"NOMEPARC", ""},
                                                            {"CODLOCALORIGITE", "101"},
                                                            {"CODENDORIGITE", t.v.enderecoNaLeitura ? "900" : "0"}},
                                                           {{"STATUS", "OK"}}})
                                                  .dump());
        EXPECT_EQ(t.takeMessage().toStdString(), caso.mensagem);
        EXPECT_EQ(t.pagina().toStdString(), caso.pagina);
        EXPECT_EQ(
            texto(t.db(), std::string("SELECT ENVIADO || '|' || NUNOTAERP || '|' || MSGERRO FROM ") + t.v.tabelaCab),
            caso.gravado);
        if (std::string(caso.pagina) == "TbCargaNota") {
            const auto docs = t.linhas("lvCargaNota");
            ASSERT_EQ(docs.size(), 1u);
            EXPECT_TRUE(docs[0].startsWith("ENVIADO\n") && docs[0].endsWith("\n123")) << docs[0].toStdString();
            // A sent document opens locked: no scan, no finishing, no deleting.
            ASSERT_TRUE(t.tocaLinha("lvCargaNota", 0));
            EXPECT_FALSE(t.w("BtFinalizar")->isEnabled());
            EXPECT_FALSE(t.w("LayCodBarras")->isEnabled());
            EXPECT_FALSE(t.w("LbiEmpresaOrig")->isEnabled());
            EXPECT_FALSE(t.w<transfers::TListaTransfere>("lvProdutosAnalitico")->opcoes());
        } else {
            EXPECT_TRUE(t.w("BtFinalizar")->isEnabled()) << "a refused document can be sent again";
        }
    }
}

TEST_P(TelaTransfere, AnInvalidItemIsRefusedAndThePanelStaysOpen)
{
    Tela t(*GetParam().v, 0);
    ASSERT_TRUE(t.abre());
    ASSERT_TRUE(t.novoComLeitura());
    t.digitaQtde("0");
    ASSERT_TRUE(t.toca("BtConfirmarLote"));
    EXPECT_EQ(t.takeMessage(), "Informe uma quantidade maior que zero.");
    EXPECT_TRUE(t.w("LayCompoeLote")->isVisible());
    EXPECT_EQ(t.db().rowCount(t.v.tabelaCab), 0);
    EXPECT_EQ(t.db().rowCount(t.v.tabelaIte), 0);

    // Enter in the quantity confirms like the button.
    t.digitaQtde("4");
    QTest::keyClick(t.w<QLineEdit>("EdQtde"), Qt::Key_Return);
    ASSERT_TRUE(t.espera());
    EXPECT_FALSE(t.w("LayCompoeLote")->isVisible());
    EXPECT_EQ(t.db().rowCount(t.v.tabelaIte), 1);
}

TEST_P(TelaTransfere, TheAddressingParameterDecidesLocationRowsAndAddressRow)
{
    struct Modo {
        int linha;
        bool locais;
        bool endereco;
    };
    for (const Modo& m : {Modo{0, true, false}, Modo{-1, true, false}, Modo{1, false, false}, Modo{2, false, true}}) {
        Tela t(*GetParam().v, m.linha);
        ASSERT_TRUE(t.abre());
        ASSERT_TRUE(t.novoComLeitura());
        QWidget* pagina = t.w("tbProdutos");
        EXPECT_EQ(t.w("LbiLocalOrigem")->isVisibleTo(pagina), m.locais) << m.linha;
        if (t.v.empresaDestino) {
            EXPECT_EQ(t.w("LbiLocalDestino")->isVisibleTo(pagina), m.locais) << m.linha;
        }
        EXPECT_EQ(t.w("ListBoxItemEnderecamento")->isVisible(), m.endereco) << m.linha;
    }
}

// The item's address, chosen in each of the operator's two ways, is looked up by its code and stored with
// the item: from the address picker, which lists the suggestions and whose back button returns to the
// document; or read into its field ("A01-R05-N01" and its Enter) while the field's letter keyboard is open.
TEST_P(TelaTransfere, TheAddressChosenFromThePickerOrReadIntoItsFieldIsLookedUpAndStoredWithTheItem)
{
    struct Escolha {
        const char* nome;
        const char* codigo;     // the address's code, as its lookup is asked for it
        bool quantidadeNaTela;  // the quantity is typed on the on-screen keys (else on the device's)
        std::function<void(Tela& t)> escolhe;
    };
    const Escolha escolhas[] = {
        {"from the picker", "0101", false,
         [](Tela& t) {
             t.server.onGet(
                 "ARMAZENAGEMSUGEREAGRUPADOR",
                 ScriptedReply::rows(json::array({enderecoSugerido(100, "P", "10", "NÍVEL 1", "", 3),
                                                  enderecoSugerido(1001, "E", "10", "A-01-01", "0101", 3)})));
             ASSERT_TRUE(t.toca("BtBuscarEndereços"));
             EXPECT_EQ(t.takeMessage(), "");
             EXPECT_EQ(t.pagina(), "TbEnderecamentoXProduto");
             EXPECT_EQ(t.server.requests("ARMAZENAGEMSUGEREAGRUPADOR").at(0).target,
                       "/Kelm/rest/TSMCOLETORKELM/ARMAZENAGEMSUGEREAGRUPADOR/12/0/0/N/");
             EXPECT_EQ(t.linhas("lvEnderecos"), (std::vector<QString>{"NÍVEL 1", "RUA A | A-01-01"}));
             EXPECT_FALSE(t.tela()->Atualizando()) << "the busy flag is clear once the lookup ended";

             ASSERT_TRUE(t.toca("BtVoltarProdxEnd"));
             EXPECT_EQ(t.pagina(), "tbProdutos");
             EXPECT_TRUE(t.w("LayCompoeLote")->isVisible()) << "the item being composed is still there";

             ASSERT_TRUE(t.toca("BtBuscarEndereços"));
             ASSERT_TRUE(t.tocaLinha("lvEnderecos", 0));
             EXPECT_EQ(t.pagina(), "TbEnderecamentoXProduto") << "a heading row does nothing";
             ASSERT_TRUE(t.tocaLinha("lvEnderecos", 1));
             EXPECT_EQ(t.pagina(), "tbProdutos");
             EXPECT_EQ(t.w<QLineEdit>("EdEnderecamento")->text(), "0101");
         }},
        {"read with the letter keyboard open", "A01-R05-N01", true,
         [](Tela& t) {
             ASSERT_TRUE(t.w("ListBoxItemEnderecamento")->isVisible());
             ASSERT_TRUE(t.toca("EdEnderecamento"));
             ASSERT_TRUE(t.tela()->TecladoVisivel());
             ASSERT_NE(testsupport::teclaNaTela(t.form.get(), "cBtnQ"), nullptr) << "the letter keyboard";
             testsupport::leNaJanela(t.form.get(), "A01-R05-N01");
             ASSERT_TRUE(t.espera());
             EXPECT_EQ(t.takeMessage(), "");
             EXPECT_FALSE(t.tela()->TecladoVisivel());
         }},
    };
    for (const Escolha& e : escolhas) {
        SCOPED_TRACE(e.nome);
        Tela t(*GetParam().v, 2);
        t.server.onGet("ENDERECOARMAZEM", enderecoArmazem(e.codigo));
        ASSERT_TRUE(t.abre());
        ASSERT_TRUE(t.novoComLeitura());
        e.escolhe(t);
        if (::testing::Test::HasFatalFailure())
            continue;
        ASSERT_EQ(t.server.requests("ENDERECOARMAZEM").size(), 1u);
        EXPECT_EQ(t.server.requests("ENDERECOARMAZEM")[0].target,
                  std::string("/Kelm/rest/TSMCOLETORKELM/ENDERECOARMAZEM/12/") + e.codigo + "/");
        EXPECT_EQ(t.w<QLabel>("LbEnderecamentoDescrResumida")->text(), "RUA A | A-01-01");
        if (e.quantidadeNaTela) {
            ASSERT_TRUE(testsupport::digitaNaTela(t.w<QLineEdit>("EdQtde"), "1"));
        } else {
            t.digitaQtde("1");
        }
        ASSERT_TRUE(t.toca("BtConfirmarLote"));
        EXPECT_EQ(t.takeMessage(), "");
        EXPECT_EQ(texto(t.db(), std::string("SELECT CODLOCALORIG || '|' || CODENDORIG FROM ") + t.v.tabelaIte),
                  "202|1001");
    }
}

// An address typed on its keys and left without its Enter (the keyboard closed by its chevron) is looked up
// by CONFIRMAR, as its Enter would, and the item is then stored with it; one the server does not know is
// refused and nothing is stored.
TEST_P(TelaTransfere, AnAddressTypedWithoutItsEnterIsLookedUpByConfirmarBeforeTheItemIsStored)
{
    Tela t(*GetParam().v, 2);
    ASSERT_TRUE(t.abre());
    ASSERT_TRUE(t.novoComLeitura());
    t.digitaQtde("1");
    auto* campo = t.w<QLineEdit>("EdEnderecamento");
    const std::string itens = std::string("SELECT COUNT(1) FROM ") + t.v.tabelaIte;

    t.server.onGet("ENDERECOARMAZEM", ScriptedReply::rows(json::array()));
    ASSERT_TRUE(testsupport::digitaNaTela(campo, "Z99"));
    ASSERT_TRUE(testsupport::fechaTeclado(t.form.get()));
    ASSERT_TRUE(t.espera());
    EXPECT_TRUE(t.server.requests("ENDERECOARMAZEM").empty()) << "no Enter, no lookup yet";
    testsupport::ToastLog toasts;
    ASSERT_TRUE(t.toca("BtConfirmarLote"));
    EXPECT_EQ(t.server.requests("ENDERECOARMAZEM").size(), 1u);
    EXPECT_TRUE(toasts.shown.contains(QStringLiteral("Endereço não localizado!")))
        << toasts.shown.join('|').toStdString();
    EXPECT_EQ(campo->text(), "");
    EXPECT_TRUE(t.w("LayCompoeLote")->isVisible());
    EXPECT_EQ(texto(t.db(), itens), "0");

    t.server.onGet("ENDERECOARMAZEM", enderecoArmazem("A01-R05-N01"));
    ASSERT_TRUE(testsupport::digitaNaTela(campo, "A01-R05-N01"));
    ASSERT_TRUE(testsupport::fechaTeclado(t.form.get()));
    ASSERT_TRUE(t.espera());
    ASSERT_TRUE(t.toca("BtConfirmarLote"));
    EXPECT_EQ(t.takeMessage(), "");
    EXPECT_EQ(t.server.requests("ENDERECOARMAZEM").size(), 2u);
    EXPECT_EQ(t.server.requests("ENDERECOARMAZEM").back().target,
              "/Kelm/rest/TSMCOLETORKELM/ENDERECOARMAZEM/12/A01-R05-N01/");
    EXPECT_EQ(texto(t.db(), std::string("SELECT CODLOCALORIG || '|' || CODENDORIG FROM ") + t.v.tabelaIte), "202|1001");
    EXPECT_FALSE(t.w("LayCompoeLote")->isVisible());
}

// An address read into its field that the server does not know is refused with the screen's toast, at its
// full colour from the read on (the animations' clock standing still), and the field is left empty.
TEST_P(TelaTransfere, AnAddressNotFoundIsRefusedAtItsFullColourAtOnce)
{
    Tela t(*GetParam().v, 2);
    t.server.onGet("ENDERECOARMAZEM", ScriptedReply::rows());
    ASSERT_TRUE(t.abre());
    ASSERT_TRUE(t.novoComLeitura());
    ASSERT_TRUE(t.toca("EdEnderecamento"));
    testsupport::AnimationClock relogio;
    testsupport::leNaJanela(t.form.get(), "A01-R05-N99");
    ASSERT_TRUE(t.espera());
    EXPECT_EQ(t.takeMessage(), "");
    EXPECT_EQ(testsupport::toastACorPlena(t.form.get(), QStringLiteral("Endereço não localizado!")).toStdString(), "");
    EXPECT_EQ(t.w<QLineEdit>("EdEnderecamento")->text(), "");
}

TEST(TelaTransfereLeitura, AScanThatComesWhileTheLookupRunsIsDropped)
{
    Tela t(transfers::VarianteEmpresas(), 0);
    ReplyGate lookup;
    t.server.onGet("TRANSFERELOCALCODBARRAS", ScriptedReply::rows(json::array({linhaLeitura()})).heldBy(lookup));
    ASSERT_TRUE(t.abre());
    ASSERT_TRUE(t.toca("BtNovoPedido"));
    auto* ed = t.w<QLineEdit>("EdCodBarras");
    testsupport::leNoCampo(ed, "7891000100103");
    ASSERT_TRUE(testsupport::waitUntil([&] { return lookup.holding(); }));
    testsupport::digita(ed, "999");
    static_cast<QPushButton*>(t.w("BtEnviarCodBarras"))->click();
    QTest::keyClick(ed, Qt::Key_Return);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !t.w<QTimer>("TimerCodBarras")->isActive(); }));
    lookup.open();
    ASSERT_TRUE(t.espera());
    EXPECT_EQ(t.server.requests("TRANSFERELOCALCODBARRAS").size(), 1u);
    EXPECT_TRUE(t.w("LayCompoeLote")->isVisible());
    EXPECT_EQ(t.w<QLineEdit>("EdDescrProd")->text(), "10 - ARROZ TIPO 1 5KG");
}

TEST_P(TelaTransfere, CollapsingTheHeaderShowsTheScanRowOnlyWithTheRequiredRowsChosen)
{
    for (const bool comTipo : {true, false}) {
        Tela t(*GetParam().v, 1);
        if (!comTipo)
            t.db().execute(std::string("DELETE FROM ") + t.v.tabelaTop);
        ASSERT_TRUE(t.abre());
        ASSERT_TRUE(t.toca("BtNovoPedido"));
        EXPECT_TRUE(t.w("LayCodBarras")->isVisible()) << "visible as designed after Adicionar";
        ASSERT_TRUE(t.toca("img_borda"));
        EXPECT_FALSE(t.w("LbiEmpresaOrig")->isVisible());
        EXPECT_TRUE(t.w("LbiTipoOperacao")->isVisible());
        EXPECT_EQ(t.w("LayCodBarras")->isVisible(), comTipo);
        ASSERT_TRUE(t.toca("img_borda"));
        EXPECT_TRUE(t.w("LbiEmpresaOrig")->isVisible());
        EXPECT_FALSE(t.w("LayCodBarras")->isVisible()) << "hidden while the header is expanded";
    }
}

// Nothing downloads the stock locations: with the table empty both location lookups say that no
// location was found (in their own words, not a carrier's); with rows they list them.
TEST_P(TelaTransfere, TheLocationLookupsSayNoLocationWasFound)
{
    for (const char* linha : {"LbiLocalOrigem", "LbiLocalDestino"}) {
        for (const bool vazia : {true, false}) {
            Tela t(*GetParam().v, -1);
            if (vazia)
                t.db().execute("DELETE FROM TBLOC");
            ASSERT_TRUE(t.abre());
            ASSERT_TRUE(t.toca("BtNovoPedido"));
            ASSERT_TRUE(t.w(linha)->isVisible()) << linha << ": the location rows are in use without the parameter";
            ASSERT_TRUE(t.toca(linha));
            auto* aviso = t.w<QLabel>("LbNaoLocalizado");
            ASSERT_NE(aviso, nullptr) << linha;
            EXPECT_EQ(aviso->isVisible(), vazia) << linha;
            EXPECT_EQ(aviso->text().toStdString(), "Nenhum Local Localizado") << linha;
            std::vector<QString> locais;
            for (auto* texto : t.w("LayBusca")->findChildren<QLabel*>(QStringLiteral("LvListaMasterDESCRICAO")))
                locais.push_back(texto->text());
            EXPECT_EQ(locais, vazia ? std::vector<QString>{}
                                    : (std::vector<QString>{"101    DEPÓSITO CENTRAL", "202    EXPEDIÇÃO"}))
                << linha;
        }
    }
}

// A tap on the header block outside its rows toggles it, its height animated like the tab's; on location
// transfers the collapsed block takes no taps (its tab expands it again). A row keeps its own tap.
TEST_P(TelaTransfere, ATapOnTheHeaderBlockTogglesIt)
{
    const bool locais = !GetParam().v->empresaDestino;
    Tela t(*GetParam().v, 1);
    ASSERT_TRUE(t.abre());
    ASSERT_TRUE(t.toca("BtNovoPedido"));
    QWidget* bloco = t.w("LayCabHeader");
    ASSERT_EQ(bloco->maximumHeight(), 280);

    ASSERT_TRUE(t.toca("LbiEmpresaOrig"));
    EXPECT_TRUE(t.w("LayBusca")->isVisible()) << "the row's lookup opens";
    EXPECT_EQ(bloco->maximumHeight(), 280) << "the block stays as it was";
    ASSERT_TRUE(t.toca("BtFechar"));

    // Looked at before the event loop runs again: the animation has started and not yet moved.
    ASSERT_TRUE(t.tocaCabecalho(260, false));
    EXPECT_TRUE(t.animando()) << "the height is animated";
    EXPECT_EQ(bloco->maximumHeight(), 280) << "not collapsed at once";
    ASSERT_TRUE(t.espera());
    EXPECT_EQ(bloco->maximumHeight(), 130);
    EXPECT_FALSE(t.w("LbiEmpresaOrig")->isVisible());
    EXPECT_TRUE(t.w("LayCodBarras")->isVisible()) << "collapsed with company and operation type chosen";

    // Collapsed: below the operation type row.
    ASSERT_TRUE(t.tocaCabecalho(110, false));
    EXPECT_EQ(t.animando(), !locais);
    ASSERT_TRUE(t.espera());
    EXPECT_EQ(bloco->maximumHeight(), locais ? 130 : 280);
    EXPECT_EQ(t.w("LbiEmpresaOrig")->isVisible(), !locais);

    if (locais) {
        ASSERT_TRUE(t.toca("img_borda"));
        EXPECT_EQ(bloco->maximumHeight(), 280);
        ASSERT_TRUE(t.tocaCabecalho(260));
        ASSERT_TRUE(t.espera());
        EXPECT_EQ(bloco->maximumHeight(), 130) << "expanded again, the block takes taps";
    }
}

INSTANTIATE_TEST_SUITE_P(Transferencias, TelaTransfere, ::testing::Values(kEmpresas, kLocais),
                         [](const auto& info) { return nomeCaso(info.param); });

// A box that comes up under a double tap answers the first tap on its OK: a double tap on CONFIRMAR (the
// panel closes under the second tap), then a read of the pallet just added; a double tap on FINALIZAR whose
// send the server refuses. The box is up before the double tap's second tap comes, as on a quick server.
// The taps reach the window as the window system gives them, on the finger's clock.
TEST(TelaTransfereToque, ABoxUnderADoubleTapClosesWithOneTapOnItsOk)
{
    struct Linha {
        const Caso* caso;
        const char* botao;
        const char* caixa;  // the box's text
    };
    const char* const recusa = "Tipo de operação 1150 não habilitado para o coletor.";
    const Linha linhas[] = {
        {&kLocais, "BtConfirmarLote", "Etiqueta já está separada!"},
        {&kEmpresas, "BtConfirmarLote", "Etiqueta já está separada!"},
        {&kLocais, "BtFinalizar", recusa},
        {&kEmpresas, "BtFinalizar", recusa},
    };
    for (const Linha& l : linhas) {
        SCOPED_TRACE(std::string(l.caso->nome) + " " + l.botao);
        Tela t(*l.caso->v, 0);
        const QString pallet = QStringLiteral("PLT 000055/001");
        t.server.onGet(
            "TRANSFERELOCALCODBARRAS",
            ScriptedReply::rows(json::array({linhaLeitura({{"IDPALLET", "55"}, {"QTDE", "5"}, {"QTDEVOA", "5"}})})));
        ASSERT_TRUE(t.abre());
        ASSERT_TRUE(t.novoComLeitura(pallet));
        const bool finaliza = std::string(l.botao) == "BtFinalizar";
        if (finaliza) {
            ASSERT_TRUE(t.toca("BtConfirmarLote"));
            const std::string id = texto(t.db(), std::string("SELECT IDKELM FROM ") + t.v.tabelaCab);
            t.server.onPost(
                t.v.metodoEnvio,
                ScriptedReply::json({{"result", {{{{"IDMOBILE", id}, {"CODSTATUS", "5"}, {"STATUS", recusa}}}}}}));
        }
        QWidget* botao = t.w(l.botao);
        ASSERT_TRUE(testsupport::waitUntil([&] { return testsupport::reachable(botao); }));
        const QPoint p = testsupport::centreInWindow(botao);
        auto envia = [&](QEvent::Type tipo, quint64 instante) {
            testsupport::toqueNoInstante(t.form.get(), p, tipo, instante);
        };
        envia(QEvent::MouseButtonPress, 70000);
        envia(QEvent::MouseButtonRelease, 70080);
        ASSERT_TRUE(t.espera());
        envia(QEvent::MouseButtonPress, 70230);
        envia(QEvent::MouseButtonRelease, 70300);
        ASSERT_TRUE(t.espera());
        if (!finaliza) {
            ASSERT_FALSE(t.w("LayCompoeLote")->isVisible()) << testsupport::toastText().toStdString();
            testsupport::leComoLeitor(t.form.get(), pallet, 72000);
        }
        QWidget* caixa = nullptr;
        ASSERT_TRUE(testsupport::waitUntil([&] { return (caixa = toolkit::CaixaAberta(t.form.get())) != nullptr; }))
            << testsupport::toastText().toStdString();
        ASSERT_TRUE(t.espera());
        auto* corpo = caixa->findChild<QLabel*>(QStringLiteral("KELMSHOWBODY"));
        ASSERT_TRUE(corpo);
        EXPECT_EQ(corpo->text().toStdString(), l.caixa);
        // One tap on OK, as the operator gives it a moment later.
        ASSERT_TRUE(testsupport::toqueNaJanela(caixa->findChild<QWidget*>(QStringLiteral("KELMSHOWBTN0")), 75000));
        EXPECT_TRUE(testsupport::waitUntil([&] { return toolkit::CaixaAberta(t.form.get()) == nullptr; }))
            << "the box is still up after a tap on its OK";
    }
}

// A double tap on CONFIRMAR, then a read of the label just added ("Etiqueta já está separada!") and the
// box's OK: the next read reaches the server whole.
TEST(TelaTransfereLeitura, AfterADoubleTapOnConfirmarTheReadAfterTheNextBoxReachesTheServer)
{
    Tela t(transfers::VarianteLocais(), 0);
    t.server.onGet(
        "TRANSFERELOCALCODBARRAS",
        ScriptedReply::rows(json::array({linhaLeitura({{"IDPALLET", "55"}, {"QTDE", "5"}, {"QTDEVOA", "5"}})})));
    ASSERT_TRUE(t.abre());
    ASSERT_TRUE(t.novoComLeitura(QStringLiteral("PLT 000055/001")));
    if (t.w("EdQtde")->isEnabled())
        t.digitaQtde("1");
    QWidget* confirma = t.w("BtConfirmarLote");
    ASSERT_TRUE(testsupport::waitUntil([&] { return testsupport::reachable(confirma); }));
    const QPoint p = testsupport::centreInWindow(confirma);
    auto envia = [&](QEvent::Type tipo, quint64 instante) {
        testsupport::toqueNoInstante(t.form.get(), p, tipo, instante);
    };
    envia(QEvent::MouseButtonPress, 70000);
    envia(QEvent::MouseButtonRelease, 70080);
    envia(QEvent::MouseButtonPress, 70230);
    envia(QEvent::MouseButtonRelease, 70300);
    ASSERT_TRUE(t.espera());
    ASSERT_FALSE(t.w("LayCompoeLote")->isVisible())
        << t.takeMessage().toStdString() << " " << testsupport::toastText().toStdString();
    ASSERT_EQ(t.linhas("lvProdutosAnalitico").size(), 1u);

    quint64 relogio = 90000;
    relogio = testsupport::leComoLeitor(t.form.get(), QStringLiteral("PLT 000055/001"), relogio) + 2000;
    // The refusal's box, answered by a tap on its button.
    QWidget* caixa = nullptr;
    ASSERT_TRUE(testsupport::waitUntil([&] { return (caixa = toolkit::CaixaAberta(t.form.get())) != nullptr; }))
        << testsupport::toastText().toStdString();
    ASSERT_TRUE(t.espera());
    QWidget* ok = nullptr;
    for (QWidget* b : caixa->findChildren<QWidget*>())
        if (b->isVisible() && (qobject_cast<QAbstractButton*>(b) || b->objectName() == QLatin1String("KELMSHOWBTN0")))
            ok = b;
    ASSERT_TRUE(ok);
    ASSERT_TRUE(testsupport::tocaQuandoLivre(ok));
    ASSERT_TRUE(testsupport::waitUntil([&] { return toolkit::CaixaAberta(t.form.get()) == nullptr; }));
    if (QApplication::activeWindow() != t.form.get())
        QApplication::setActiveWindow(t.form.get());
    ASSERT_TRUE(t.espera());
    ASSERT_TRUE(testsupport::waitUntil([&] { return QApplication::focusWidget() == t.w("EdCodBarras"); }))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "no focus");
    t.server.clearRequests();
    testsupport::leComoLeitor(t.form.get(), QStringLiteral("7891000100202"), relogio);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !t.server.requests("TRANSFERELOCALCODBARRAS").empty(); }));
    ASSERT_TRUE(t.espera());
    const auto pedidos = t.server.requests("TRANSFERELOCALCODBARRAS");
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_NE(pedidos[0].target.find("/7891000100202/"), std::string::npos) << pedidos[0].target;
}

// A product in a unit of whole numbers. Typed on the hardware keys and on the pad, the
// field shows what was typed; CONFIRMAR takes a whole number, and refuses a decimal one naming the unit's
// rule: nothing is stored, the panel stays with what was typed.
TEST(TransferenciaQuantidade, AQuantityShowsAsTypedAndIsStoredOrRefusedByItsUnitsRule)
{
    struct Caso {
        const char* digitado;
        bool naTela;          // on the pad (else the hardware keys)
        const char* gravado;  // QTDVOA of the stored item; null: refused
    };
    const Caso casos[] = {
        {"12,5", false, nullptr}, {"12.5", false, nullptr}, {"1,", false, nullptr},
        {",5", false, nullptr},   {"007", false, "7.0"},    {"007", true, "7.0"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.digitado) + (c.naTela ? " on the pad" : " on the keys"));
        Tela t(*kEmpresas.v, 0);
        ASSERT_TRUE(t.abre());
        ASSERT_TRUE(t.novoComLeitura());
        auto* qtde = t.w<QLineEdit>("EdQtde");
        if (c.naTela) {
            ASSERT_TRUE(testsupport::digitaNaTela(qtde, c.digitado));
        } else {
            t.digitaQtde(c.digitado);
        }
        EXPECT_EQ(qtde->text(), c.digitado);
        ASSERT_TRUE(t.toca("BtConfirmarLote"));
        if (c.gravado) {
            EXPECT_FALSE(t.w("LayCompoeLote")->isVisible()) << t.toast().toStdString();
            EXPECT_EQ(texto(t.db(), std::string("SELECT QTDVOA FROM ") + t.v.tabelaIte), c.gravado);
        } else {
            EXPECT_TRUE(t.w("LayCompoeLote")->isVisible());
            EXPECT_EQ(qtde->text(), c.digitado) << "the field keeps what was typed";
            EXPECT_EQ(t.toast().toStdString(), std::string("A unidade CX aceita somente quantidades inteiras: \"") +
                                                   c.digitado + "\" não foi aceita.");
            EXPECT_EQ(t.db().rowCount(t.v.tabelaIte), 0);
            EXPECT_EQ(t.db().rowCount(t.v.tabelaCab), 0);
        }
    }
}

// A quantity typed on the pad, then a read that lands in the focused quantity field: the read is refused
// and the field put back; CONFIRMAR stores the typed quantity, never the read's digits, and finishing
// sends it.
TEST(TransferenciaQuantidade, AReadRefusedInTheQuantityFieldLeavesTheTypedQuantityToBeStored)
{
    struct Leitura {
        const Caso& tela;
        const char* codigo;
    };
    const Leitura casos[] = {
        {kEmpresas, "1234"},
        {kEmpresas, "7891000100700"},
        {kLocais, "1234"},
        {kLocais, "7891000100700"},
    };
    for (const Leitura& c : casos) {
        SCOPED_TRACE(std::string(c.tela.nome) + " " + c.codigo);
        Tela t(*c.tela.v, 0);
        ASSERT_TRUE(t.abre());
        ASSERT_TRUE(t.novoComLeitura());
        t.server.clearRequests();
        auto* qtde = t.w<QLineEdit>("EdQtde");
        ASSERT_TRUE(testsupport::digitaNaTela(qtde, "3"));
        EXPECT_EQ(t.w<QLabel>("QtdTotal")->text(), "3 UN");
        ASSERT_TRUE(testsupport::waitFor("the focus in EdQtde", [&] { return QApplication::focusWidget() == qtde; }));
        testsupport::ToastLog toasts;
        testsupport::leNaJanela(t.form.get(), QString::fromLatin1(c.codigo));
        ASSERT_TRUE(t.espera());
        EXPECT_EQ(toasts.shown, QStringList{toolkit::TCampoQuantidade::TextoRecusa()});
        EXPECT_EQ(qtde->text(), "3");
        EXPECT_EQ(t.w<QLabel>("QtdTotal")->text(), "3 UN");
        EXPECT_TRUE(t.w("LayCompoeLote")->isVisible());
        EXPECT_TRUE(t.server.requests().empty()) << "the read is not scanned";
        EXPECT_EQ(t.db().rowCount(t.v.tabelaIte), 0);

        ASSERT_TRUE(t.toca("BtConfirmarLote"));
        EXPECT_EQ(t.takeMessage(), "");
        EXPECT_FALSE(t.w("LayCompoeLote")->isVisible());
        EXPECT_EQ(texto(t.db(), std::string("SELECT QTDVOA FROM ") + t.v.tabelaIte), "3.0");
        const auto itens = t.linhas("lvProdutosAnalitico");
        ASSERT_EQ(itens.size(), 1u);
        EXPECT_EQ(itens[0].toStdString(), "10-ARROZ TIPO 1 5KG\n3\nCX");

        const std::string id = texto(t.db(), std::string("SELECT IDKELM FROM ") + t.v.tabelaCab);
        t.server.onPost(
            t.v.metodoEnvio,
            ScriptedReply::json({{"result", {{{{"CODSTATUS", "100"}, {"NUNOTAERP", "123"}, {"IDMOBILE", id}}}}}}));
        ASSERT_TRUE(t.toca("BtFinalizar"));
        const auto posts = t.server.requests(t.v.metodoEnvio);
        ASSERT_EQ(posts.size(), 1u);
        EXPECT_EQ(json::parse(posts[0].body).at(0).at("ROWSITE").at(0).at("QTDVOA"), 3);
    }
}
