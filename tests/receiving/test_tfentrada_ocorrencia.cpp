// The receiving screen's occurrences through the main form: from the comparison's row menu to the editor,
// with the product, unit and quantity the operator sees and the occurrence that reached the local table.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include "TelaEntradaFixture.h"
#include "receiving/ListaNotasEntradas.h"
#include "receiving/PaginaComparativo.h"
#include "receiving/ParceiroVC.h"
#include "shell/lookups/TFBusca.h"
#include "support/ErrorText.h"
#include "toolkit/Toque.h"

using namespace testsupport;
using namespace receivingtest;

namespace {

// The standard-unit row of product 10 (the server sends no CODVOL, DIVIDEMULTIPLICA or DESCRVOLVOA for
// it: the scratch row holds them empty) and a smaller unit that divides.
json padrao()
{
    // The three keys are erased rather than set to empty text, because a row without a key is a
    // different reply from one with an empty value.
    json row = volumeColetando({{"QUANTIDADE", 1}, {"CODVOLPADRAO", "KG"}, {"DESCRVOLPADRAO", "QUILO"}});
    for (const char* ausente : {"CODVOL", "DIVIDEMULTIPLICA", "DESCRVOLVOA"})
        row.erase(ausente);
    return row;
}
json peca()
{
    // Two pieces make one QUILO: "D" tells that the typed quantity is divided by QUANTIDADE, so 2
    // pieces are stored as 2 / 2 = 1.
    return volumeColetando({{"CODVOL", "PC"},
                            {"DIVIDEMULTIPLICA", "D"},
                            {"QUANTIDADE", 2},
                            {"CODVOLPADRAO", "KG"},
                            {"DESCRVOLPADRAO", "QUILO"},
                            {"DESCRVOLVOA", "PEÇA 500G"}});
}

// The comparison of note 7002 (product 10 counted, not ordered), with the comparison switch on.
struct Ocorrencias : TelaEntrada {
    // Walks from the notes list to the comparison page and throws at the first step that fails, so
    // a test body starts on TbComparativo or does not run.
    Ocorrencias() : TelaEntrada(false)
    {
        start();
        db().execute("INSERT INTO TBCFTEL (NOMETELA, OBJETO, OBJETIVO, ATIVO) VALUES "
                     "('CONFEREENTRADA', 'BTFINALIZAR', 'VALIDA COMPARATIVO', 'S')");
        if (!abre())
            throw std::runtime_error("the screen did not open");
        // The count is stored before the note is opened, so that the comparison has a counted
        // product to show.
        contado(db(), kNota7002, 0, 1);
        int linha = -1;
        for (int r = 0; r < lista("lvCargaNota")->model()->rowCount(); ++r)
            if (receiving::ChaveDaLinha(tagString("lvCargaNota", r)) == kNota7002)
                linha = r;
        if (!tocaLinha("lvCargaNota", linha) || !espera() || pagina() != "tbProdutos")
            throw std::runtime_error("the note did not open");
        // Each step needs the page the one before it left, and the chain stops at the first that
        // fails.
        if (!toca("BtMenuPRODUTOS") || !tocaOpcao(QStringLiteral("COMPARATIVO")) || pagina() != "TbComparativo")
            throw std::runtime_error("no comparison");
        // Reasons and actions get one row each, so the first row that escolhe() taps is the one
        // scripted here. Both must be in place before the editor's lookups ask for them.
        server.onGet("MOTIVOOCORRENCIA", ScriptedReply::rows({{{"CODOCO", 5},
                                                               {"DESCOCO", "SOBRA NA ENTREGA"},
                                                               {"ATIVO", "S"},
                                                               {"TIPMOV", "C"},
                                                               {"USADOQUANDO", "S"}}}));
        server.onGet("ACAOSOBREOCORRENCIA", ScriptedReply::rows({{{"CODACAO", 3},
                                                                  {"DESCACAO", "ACEITAR"},
                                                                  {"ATIVO", "S"},
                                                                  {"TIPMOV", "C"},
                                                                  {"EXIGEPARC", "N"},
                                                                  {"USADOQUANDO", "S"},
                                                                  {"CODTIPOPER", 0}}}));
        server.clearRequests();
    }
    QLineEdit* edit(const char* name) { return child<QLineEdit>(name); }

    // The row menu of the product's comparison row, then "Ocorrência".
    bool abreOcorrencias()
    {
        // The options icon is a drawn part of the row and no widget of its own, so the place to
        // tap comes from the same rectangle function, worked out for the list's present width.
        const int largura = lista("LvComparativo")->viewport()->width();
        const QPoint icone = receiving::TDesenhoComparativo::RetanguloOpcoes(largura).center();
        return tocaLinha("LvComparativo", 1, icone) && tocaOpcao(QStringLiteral("Ocorrência"));
    }

    // Taps the field, waits for its lookup and taps the lookup's first row.
    bool escolhe(const char* campo)
    {
        QLineEdit* e = edit(campo);
        // A press where a panel has just closed goes nowhere for a moment, by the events' own clock: the
        // test's taps are stamped a double-click interval after the last release, later than that moment.
        static_assert(QTest::mouseDoubleClickInterval > toolkit::kToqueFantasmaMs);
        // The field may still be covered by the lookup just closed, so it is waited for before the
        // tap. A failure is reported here with the field's name, as the caller sees just false.
        if (!waitUntil([e] { return reachable(e); }) || !tap(e)) {
            ADD_FAILURE() << campo << " cannot be tapped";
            return false;
        }
        // Looked up again in every poll, since the lookup and its list may not exist until the tap
        // has been handled. The last value found stays here for the check after the wait.
        QListWidget* l = nullptr;
        waitUntil([&] {
            QWidget* area = child("TbOcorrencia")->findChild<QWidget*>(QStringLiteral("LayBusca"));
            auto* busca = area->findChild<TFBusca*>();
            l = busca ? busca->findChild<QListWidget*>() : nullptr;
            // Rows alone are not enough: the screen and the lookup's worker must be at rest and
            // the list reachable, or the tap could land on a list that is still changing.
            return l && l->count() > 0 && ocioso() && !busca->Worker().running() && reachable(l->viewport());
        });
        if (!l || l->count() == 0) {
            // In the message -1 means that no list was found, and 0 that the list was there but
            // had no rows.
            ADD_FAILURE() << campo << ": no lookup rows " << (l ? l->count() : -1) << " "
                          << takeMessage().toStdString();
            return false;
        }
        const QPoint p = l->viewport()->mapTo(form.get(), l->visualItemRect(l->item(0)).center());
        tapAt(form.get(), p);
        // The field can be reached again once the lookup no longer covers it, which marks the
        // choice as finished.
        return waitUntil([e] { return reachable(e); });
    }
};

}  // namespace

// Runs the same steps over two replies and compares the unit shown with the quantity stored: one
// unit that divides and one that is the standard unit itself.
TEST(TFEntradaOcorrencia, TheEditorOpensOnThePanelsFirstUnitAndStoresTheQuantityByItsRule)
{
    struct Caso {
        const char* nome;
        json linhas;
        const char* unidade;  // what the editor shows on opening
        const char* gravado;  // CODVOL QTDOCOTELA QTDOCO of the stored occurrence for a typed 2
    };
    // The reply lists the standard unit first, yet the editor must open on the piece: the order is
    // the panel's and not the server's. Typing 2 stores 2.0 as typed and 2 / 2 = 1.0 for the
    // piece, but 2 x 1 = 2.0 for the standard unit, whose missing CODVOL is filled from
    // CODVOLPADRAO.
    for (const Caso& c : {Caso{"a unit that divides comes first", json::array({padrao(), peca()}),
                               "PEÇA 500G - QUILO / 2", "PC 2.0 1.0"},
                          Caso{"the standard unit alone", json::array({padrao()}), "QUILO", "KG 2.0 2.0"}}) {
        SCOPED_TRACE(c.nome);
        // A new screen for each case, so that TBENTRADASOCO holds just the occurrence saved in
        // this round.
        Ocorrencias t;
        t.server.onGet("ENTRADASCODBARRAS", ScriptedReply::rows(c.linhas));
        ASSERT_TRUE(t.abreOcorrencias());
        ASSERT_TRUE(t.espera());
        EXPECT_EQ(t.takeMessage(), "");
        ASSERT_EQ(t.pagina(), "TbOcorrencia");
        EXPECT_EQ(t.child<QLabel>("LbOcorrenciaProduto")->text(), "ARROZ TIPO 1 5KG");
        EXPECT_EQ(t.edit("EdOcorrenciaUnidade")->text(), c.unidade);

        ASSERT_TRUE(t.toca("BtAddOcorrencia"));
        EXPECT_EQ(t.edit("EdOcorrenciaProduto")->text(), "ARROZ TIPO 1 5KG");
        // Adding an occurrence must keep the unit already chosen, or the quantity typed next would
        // be reckoned by another rule.
        EXPECT_EQ(t.edit("EdOcorrenciaUnidade")->text(), c.unidade) << "the unit stays as it was";
        digita(t.edit("EdQtdeOcorrenciaUnidade"), "2");
        ASSERT_TRUE(t.escolhe("EdOcorrenciaMotivo"));
        ASSERT_TRUE(t.escolhe("EdOcorrenciaAcao"));
        ASSERT_TRUE(t.toca("BtSalvaOcorrencia"));
        EXPECT_EQ(t.takeMessage(), "");
        EXPECT_EQ(firstColumn(t.db(), "SELECT CODVOL || ' ' || QTDOCOTELA || ' ' || QTDOCO FROM TBENTRADASOCO"),
                  std::vector<std::string>{c.gravado});
    }
}

TEST(TFEntradaOcorrencia, AProductTheLookupDidNotBringIsRefusedAndTheComparisonStays)
{
    Ocorrencias t;
    // The lookup succeeds, but its only row is for product 11 while the comparison row is for
    // product 10. A reply with rows is therefore not enough: the product asked for must be among
    // them.
    t.server.onGet("ENTRADASCODBARRAS", ScriptedReply::rows(json::array({volumeColetando({{"CODPROD", 11}})})));
    ASSERT_TRUE(t.abreOcorrencias());
    ASSERT_TRUE(t.espera());
    EXPECT_EQ(t.takeMessage(), "Produto/Etiqueta não localizado!");
    EXPECT_EQ(t.pagina(), "TbComparativo");
}

TEST(TFEntradaOcorrencia, ALotIsTheOperatorsAndTheSerialComesFromTheProductsRows)
{
    struct Caso {
        const char* tipo;
        bool lote, controle;     // which row shows
        const char* noControle;  // what EdOcorrenciaControle shows
    };
    // Both cases get the same CONTROLE "S-9" from the server. With type S it fills the control
    // field; with type L it must appear in neither field, as the operator types the lot.
    for (const Caso& c : {Caso{"L", true, false, ""}, Caso{"S", false, true, "S-9"}}) {
        SCOPED_TRACE(c.tipo);
        Ocorrencias t;
        t.server.onGet("ENTRADASCODBARRAS", ScriptedReply::rows(json::array(
                                                {volumeColetando({{"TIPCONTEST", c.tipo}, {"CONTROLE", "S-9"}})})));
        ASSERT_TRUE(t.abreOcorrencias());
        ASSERT_TRUE(t.espera());
        ASSERT_TRUE(t.toca("BtAddOcorrencia"));
        EXPECT_EQ(t.child("LbiOcorrenciaLote")->isVisible(), c.lote);
        EXPECT_EQ(t.child("LbiOcorrenciaControle")->isVisible(), c.controle);
        EXPECT_EQ(t.edit("EdOcorrenciaLote")->text(), "") << "the lot field is never written by the program";
        EXPECT_EQ(t.edit("EdOcorrenciaControle")->text(), c.noControle);
    }
}

TEST(TFEntradaOcorrencia, ThePartnerIsCheckedAgainstTheLocalTableBeforeItIsShown)
{
    // Works on a bare database and loose widgets without the form, since CarregaParceiroVC takes
    // both as arguments.
    TestDatabase database;
    TDMConn& db = *database.db;
    db.execute("INSERT INTO TBPARC (CODPARC, NOMEPARC, ATIVO) VALUES ('40', 'DISTRIBUIDORA VALE', 'S'), "
               "('42', 'ALFA INATIVA', 'N')");
    QLineEdit edit;
    QLabel label;
    QPushButton outro;
    std::unique_ptr<receiving::TParceiro> parceiro;
    struct Caso {
        const char* codigo;
        const char* falha;  // empty: loaded
        const char* nome;   // what the targets show afterwards
    };
    // The list type is spelled out because &edit and &label are different pointer types and no
    // common one would be deduced. The holder outlives both rounds, so the label's round starts
    // with partner 40 already loaded.
    for (QObject* alvo : std::initializer_list<QObject*>{&edit, &label}) {
        // The order matters: 40 is loaded first, so the refusals of the inactive 42 and the
        // unknown 77 have a name and a holder that must survive them.
        for (const Caso& c :
             {Caso{"40", "", "DISTRIBUIDORA VALE"}, Caso{"42", "Parceiro não localizado!", "DISTRIBUIDORA VALE"},
              Caso{"77", "Parceiro não localizado!", "DISTRIBUIDORA VALE"}}) {
            SCOPED_TRACE(std::string(alvo->metaObject()->className()) + " " + c.codigo);
            if (*c.falha)
                EXPECT_EQ(errorOf([&] { receiving::CarregaParceiroVC(parceiro, db, alvo, c.codigo); }), c.falha);
            else
                receiving::CarregaParceiroVC(parceiro, db, alvo, c.codigo);
            // Reading through the property system serves QLineEdit and QLabel alike, without a
            // cast.
            EXPECT_EQ(alvo->property("text").toString(), c.nome);
            EXPECT_EQ(json::parse(alvo->property("TagString").toString().toStdString())["CODPARC"], "40");
            ASSERT_TRUE(parceiro);
            EXPECT_EQ(parceiro->CODPARC(), "40") << "a refused partner leaves the holder as it was";
        }
    }
    // QPushButton has a text too, so an empty text shows that the target's class decides and not
    // the mere presence of that property.
    receiving::CarregaParceiroVC(parceiro, db, &outro, "40");
    EXPECT_EQ(outro.text(), "") << "another kind of target is left alone";
}
