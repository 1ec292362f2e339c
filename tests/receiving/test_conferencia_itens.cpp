// The counting of one item: the product, control and unit the compose-lot panel loads from the scratch
// rows, the checks before storing, and the counted-item row with its sequence.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ReceivingFixture.h"
#include "core/data/GetReply.h"
#include "receiving/ConferenciaItens.h"
#include "receiving/LeituraEntrada.h"
#include "core/data/RegraUnidade.h"
#include "support/ErrorText.h"

using namespace testsupport;
using namespace receivingtest;
using namespace receiving;

namespace {

// The key parts run CODEMP, ORDEMCARGA, NUNOTA, SEQUENCIACOL, which is why the stored rows below
// begin with 3/500/9001/2 and then the pallet.
const ChaveDocumento kNota{3, 500, 9001, 2};

// One device database and the item being counted. The steps depend on each other: le fills the
// scratch rows, prepara loads the item from them, AtualizaQtdTotal gives it a quantity, Gravar
// stores it, and registro reads the row back.
struct Conferencia {
    TestDatabase database;
    TProdutoContado item;
    TDMConn& db() { return *database.db; }

    // The scratch rows of a lookup, stored as the lookup stores them.
    void le(const std::vector<json>& rows)
    {
        // The reply is the data rows followed by a status row, so the status object has to be
        // appended last.
        json array = json(rows);
        array.push_back({{"STATUS", "OK"}, {"CODSTATUS", "0"}});
        GetReply reply;
        reply.read(array.dump());
        // Each call has to replace the earlier scratch rows: loops call le repeatedly on one
        // database, and a leftover CX of 12 would be offered ahead of the FD of 4.
        GravarVolumesColetando(db(), reply);
    }
    // What the panel's preparation loads: product, control, unit (the first, or the given one).
    void prepara(const std::string& codvol = {})
    {
        // The order matters: NovoItem clears the previous count, CarregaProdutoBipado sets the
        // Produto that the next two calls dereference, and CarregaControle settles the FControle
        // by which the unit is chosen.
        item.NovoItem();
        CarregaProdutoBipado(db(), item, {}, {}, 3);
        CarregaControle(db(), *item.Produto, {});
        CarregaUnidade(db(), item, item.Produto->FControle, codvol);
    }
    // Joins the stored columns into one text, so a single comparison covers the row. A NULL column
    // would turn the whole text NULL, and .at(0) throws when no row has that sequence. The filter
    // ignores note and pallet, so it suits tables holding one count.
    std::string registro(int seq = 1)
    {
        return firstColumn(db(),
                           "SELECT CODEMP || '/' || ORDEMCARGA || '/' || NUNOTA || '/' || SEQUENCIACOL || '/' || "
                           "PALLET || ' ' || CODPROD || ' ' || CONTROLE || ' ' || CODVOL || ' ' || DESCRVOL || ' ' || "
                           "QTDMULTIPLICAVOA || ' ' || CODVOLPADRAO || ' ' || DESCRVOLPADRAO || ' [' || DTVAL || "
                           "'] ' || LASTRO || 'x' || CAMADAS || ' ' || QTDCOLTEL || '=' || QTDNEG || ' ' || "
                           "ULTIMABIPAGEM || ' ' || IDPALLET || ' ' || TIPCONTEST || ' [' || CODBARRAS || "
                           "EDRCODBARRAS || DESCRENDRESUMIDA || ']' FROM TBENTRADASITENSCONFERIDOS "
                           "WHERE SEQUENCIACOLTEL = " +
                               std::to_string(seq))
            .at(0);
    }
};

}  // namespace

TEST(ConferenciaItens, ConfirmingStoresTheTypedQuantityAndItsValueInTheStandardUnit)
{
    struct Caso {
        json unidade;
        std::string qtde;
        std::string unidadeTexto;
        std::string total;
        std::string registro;
    };
    // The stored pair is typed quantity = value in the standard unit. An empty quantity counts as
    // one, so CX of 12 gives 1.0=12.0. With DIVIDEMULTIPLICA "D" the factor divides: 10 FD / 4 =
    // 2.5, shown on screen with a decimal comma.
    const std::vector<Caso> casos = {
        {json::object(), "3", "UNIDADE", "3 UNIDADE",
         "3/500/9001/2/2 10  UN UNIDADE 1.0 UN UNIDADE [1899-12-30] 0x0 3.0=3.0 S 0 N []"},
        {{{"CODVOL", "CX"}, {"DESCRVOLVOA", "CAIXA"}, {"QUANTIDADE", "12"}},
         "",
         "CAIXA x 12 UNIDADE",
         "12 UNIDADE",
         "3/500/9001/2/2 10  CX CAIXA 12.0 UN UNIDADE [1899-12-30] 0x0 1.0=12.0 S 0 N []"},
        {{{"CODVOL", "FD"}, {"DESCRVOLVOA", "FARDO"}, {"QUANTIDADE", 4}, {"DIVIDEMULTIPLICA", "D"}},
         "10",
         "FARDO - UNIDADE / 4",
         "2,5 UNIDADE",
         "3/500/9001/2/2 10  FD FARDO 4.0 UN UNIDADE [1899-12-30] 0x0 10.0=2.5 S 0 N []"},
    };
    Conferencia c;
    for (const Caso& caso : casos) {
        // Emptied per case so the sequence starts again at 1, the value expected from Gravar and
        // the default that registro looks up.
        c.db().execute("DELETE FROM TBENTRADASITENSCONFERIDOS");
        c.le({volumeColetando(caso.unidade)});
        c.prepara();
        EXPECT_EQ(UnidadeTexto(c.item), caso.unidadeTexto);
        // Gravar receives no quantity of its own; it stores what this call left in the item, so
        // this must run first.
        EXPECT_EQ(AtualizaQtdTotal(c.item, caso.qtde), caso.total);
        EXPECT_EQ(VerificaCampos(c.item, false).pergunta, "");
        EXPECT_EQ(Gravar(c.db(), c.item, kNota, 2), 1);
        EXPECT_EQ(c.registro(), caso.registro) << caso.unidadeTexto;
    }
}

// A factor of 0 gives an empty total rather than an error while typing; the refusal comes from the
// check and again from storing.
TEST(ConferenciaItens, AUnitWithoutAFactorIsRefusedAndNothingIsStored)
{
    Conferencia c;
    c.le({volumeColetando({{"CODVOL", "CX"}, {"QUANTIDADE", 0}})});
    c.prepara();
    EXPECT_EQ(AtualizaQtdTotal(c.item, "2"), "");
    EXPECT_EQ(errorOf([&] { VerificaCampos(c.item, false); }),
              "Fator de conversão da unidade inválido: deve ser maior que zero. Verifique o cadastro da unidade.");
    // Gravar repeats the factor check itself, before inserting, so a caller that skips
    // VerificaCampos still stores nothing.
    EXPECT_EQ(errorOf([&] { Gravar(c.db(), c.item, kNota, 0); }),
              "Fator de conversão da unidade inválido: deve ser maior que zero. Verifique o cadastro da unidade.");
    EXPECT_EQ(c.db().rowCount("TBENTRADASITENSCONFERIDOS"), 0);
}

TEST(ConferenciaItens, EachPalletTakesTheNextSequenceOfItsOwn)
{
    Conferencia c;
    for (int seq : {1, 2, 3})
        contado(c.db(), kNota, 2, seq);
    // Sequence 9 sits on pallet 3 of note 9002. If the next sequence were looked up by pallet
    // alone, the first count on pallet 3 of kNota would get 10 instead of 1.
    contado(c.db(), ChaveDocumento{3, 500, 9002, 2}, 3, 9);  // another note
    c.le({volumeColetando()});
    c.prepara();
    AtualizaQtdTotal(c.item, "1");
    // Storing the same item twice adds two rows, 4 and 5 after the existing 1 to 3; equal counts
    // are not merged.
    EXPECT_EQ(Gravar(c.db(), c.item, kNota, 2), 4);
    EXPECT_EQ(Gravar(c.db(), c.item, kNota, 2), 5);
    EXPECT_EQ(Gravar(c.db(), c.item, kNota, 3), 1);
    EXPECT_EQ(itens(c.db()), (std::vector<std::string>{"3/500/9001/2/2 #1", "3/500/9001/2/2 #2", "3/500/9001/2/2 #3",
                                                       "3/500/9001/2/2 #4", "3/500/9001/2/2 #5", "3/500/9001/2/3 #1",
                                                       "3/500/9002/2/3 #9"}));
}

TEST(ConferenciaItens, ManyRowsOfferTheRequestedProductFirstAndEveryUnitAndControl)
{
    Conferencia c;
    // The rows are deliberately out of order: the product not requested comes first, S-2 precedes
    // S-1, and the UN row of S-1 follows its CX row. The expected choices therefore come from
    // sorting, except the unit, where 12 is already ahead of 1.
    c.le({volumeColetando({{"CODPROD", 20}, {"DESCRPROD", "FEIJÃO"}, {"FLGSOLICITADO", "N"}}),
          volumeColetando({{"TIPCONTEST", "S"}, {"CONTROLE", "S-2"}, {"CODVOL", "CX"}, {"QUANTIDADE", 6}}),
          volumeColetando({{"TIPCONTEST", "S"}, {"CONTROLE", "S-1"}, {"CODVOL", "CX"}, {"QUANTIDADE", 12}}),
          volumeColetando({{"TIPCONTEST", "S"}, {"CONTROLE", "S-1"}})});
    c.prepara();
    EXPECT_EQ(c.item.Produto->FCodprod, "10") << "the requested product comes first";
    EXPECT_EQ(c.item.Produto->FControle, "S-1");
    EXPECT_EQ(c.item.Unidade->Codvol, "CX") << "the largest unit of the control first";
    EXPECT_EQ(c.item.Unidade->Quantidade, 12);
    CarregaControle(c.db(), *c.item.Produto, "S-2");
    EXPECT_EQ(c.item.Produto->FControle, "S-2");
    CarregaUnidade(c.db(), c.item, "S-2", {});
    EXPECT_EQ(c.item.Unidade->Quantidade, 6);
    // Naming a unit overrides the largest-first choice: S-1 has CX of 12 and UN of 1, and "UN"
    // selects the latter.
    CarregaUnidade(c.db(), c.item, "S-1", "UN");
    EXPECT_EQ(UnidadeTexto(c.item), "UNIDADE");
    EXPECT_EQ(c.item.Unidade->Quantidade, 1);
    // A product given by code is found even with FLGSOLICITADO "N"; a code absent from the scratch
    // rows, such as 30, raises the error below.
    CarregaProdutoBipado(c.db(), c.item, "20", {}, 3);
    EXPECT_EQ(c.item.Produto->FDescrprod, "FEIJÃO");
    EXPECT_EQ(errorOf([&] { CarregaProdutoBipado(c.db(), c.item, "30", {}, 3); }), "Produto/Etiqueta não localizado!");
}

TEST(ConferenciaItens, TheChecksRefuseInOrderAndAskAboutADifferentRegistration)
{
    struct Caso {
        json produto;
        bool porPallet;
        double lastro, camadas, qtde;
        bool validade;
        std::string resultado;  // the failure, or "?" + the question, or "" when it passes
    };
    const std::string camadasQ = "?Camadas Informada Diferente do Cadastro do Produto\n\r           Deseja Continuar? ";
    const std::string lastroQ = "?Lastro Informado Diferente do Cadastro do Produto\n\r           Deseja Continuar? ";
    // With 10 per layer and 5 layers, the last layer may be partly filled but must be started: 41
    // to 50 pass, while 40 fits in 4 layers and 51 overflows. When both registered values differ,
    // as 12x4 against 10x5, the question is about the layers; lastro is asked about only once the
    // layers agree.
    const std::vector<Caso> casos = {
        {{{"TIPCONTEST", "L"}}, false, 0, 0, 1, false, "Lote deve ser informado!"},
        {{{"TIPCONTEST", "E"}}, false, 0, 0, 1, false, "Série deve ser informada!"},
        {json::object(), true, 0, 5, 45, false, "Quantidade de caixas por lastro não informado."},
        {json::object(), true, 10, 0, 45, false, "Quantidade de caixas por camada não informado."},
        {json::object(), true, 10, 5, 41, false, ""},
        {json::object(), true, 10, 5, 50, false, ""},
        {json::object(), true, 10, 5, 40, false, "Quantidade Lastro x Camada não confere com a informada."},
        {json::object(), true, 10, 5, 51, false, "Quantidade Lastro x Camada não confere com a informada."},
        {{{"LASTRO", 12}, {"CAMADAS", 4}}, true, 10, 5, 45, false, camadasQ},
        {{{"LASTRO", 12}, {"CAMADAS", 5}}, true, 10, 5, 45, false, lastroQ},
        {{{"LASTRO", 10}, {"CAMADAS", 5}}, true, 10, 5, 45, false, ""},
        {{{"USALOTEDTVAL", "S"}}, false, 0, 0, 1, false, "Data de validade não informada."},
        {{{"USALOTEDTVAL", "S"}}, false, 0, 0, 1, true, ""},
    };
    Conferencia c;
    for (const Caso& caso : casos) {
        c.le({volumeColetando(caso.produto)});
        c.prepara();
        // Set after prepara, because its NovoItem would reset both to 0.
        c.item.FLastroTela = caso.lastro;
        c.item.FCamadasTela = caso.camadas;
        // The cast keeps the typed text whole: to_string on the double would give "45.000000"
        // rather than "45".
        AtualizaQtdTotal(c.item, std::to_string(static_cast<int>(caso.qtde)));
        if (caso.validade)
            c.item.FDtValidade = "2024-03-31";
        std::string resultado;
        try {
            // VerificaCampos has two outcomes besides passing: it throws for a failure and returns
            // a question when the user may continue. The "?" prefix keeps them apart in the
            // expected text.
            const std::string pergunta = VerificaCampos(c.item, caso.porPallet).pergunta;
            resultado = pergunta.empty() ? "" : "?" + pergunta;
        } catch (const AppError& e) {
            resultado = e.what();
        }
        EXPECT_EQ(resultado, caso.resultado)
            << caso.produto.dump() << " " << caso.lastro << "x" << caso.camadas << " " << caso.qtde;
    }
}

// A row with an IDPALLET makes the item a tag. The typed quantity is still in the tag's unit, so 2
// CX of 12 are stored as 24, not multiplied by the tag's own QTDVOA of 2.
TEST(ConferenciaItens, APalletTagCountsItsQuantityOnceAndALotIsPrefilledFromTheLotsCounted)
{
    Conferencia c;
    c.le({volumeColetando({{"IDPALLET", "PAL-77"},
                           {"QTD", 10},
                           {"QTDVOA", 2},
                           {"CODVOL", "CX"},
                           {"DESCRVOLVOA", "CAIXA"},
                           {"QUANTIDADE", 12},
                           {"TIPCONTEST", "L"},
                           {"DTVAL", "15/01/2025"}})});
    c.prepara();
    ASSERT_TRUE(c.item.Pallet.etiqueta());
    EXPECT_EQ(c.item.Pallet.FQtdVoa, 2);
    EXPECT_EQ(c.item.Produto->FControle, "");
    // L2 is both the later row and the greater text, so this case does not tell which of the two
    // decides the prefilled lot.
    for (const char* lote : {"L1", "L2"}) {
        c.db().execute(std::string("INSERT INTO TBENTRADASITENSCONFERIDOS (ORDEMCARGA, NUNOTA, CODPROD, CONTROLE) "
                                   "VALUES (500, 9001, 10, '") +
                       lote + "')");
    }
    CarregaLotesConferidos(c.db(), *c.item.Produto, 500, 9001);
    EXPECT_EQ(c.item.Produto->FControle, "L2");
    // The helper rows only served the prefill; removing them leaves the tag's count as the sole
    // row that registro can find.
    c.db().execute("DELETE FROM TBENTRADASITENSCONFERIDOS");
    AtualizaQtdTotal(c.item, "2");
    EXPECT_FALSE(EtiquetaJaConferida(c.db(), kNota, "PAL-77"));
    Gravar(c.db(), c.item, kNota, 0);
    EXPECT_EQ(c.registro(), "3/500/9001/2/0 10 L2 CX CAIXA 12.0 UN UNIDADE [1899-12-30] 0x0 2.0=24.0 S PAL-77 L []");
    EXPECT_TRUE(EtiquetaJaConferida(c.db(), kNota, "PAL-77"));
    // The same tag counts as used per note, so 9002 may still take PAL-77.
    EXPECT_FALSE(EtiquetaJaConferida(c.db(), ChaveDocumento{3, 500, 9002, 2}, "PAL-77"));
}

TEST(ConferenciaItens, ANewItemForgetsTheLastValidityLastroAndCamadas)
{
    Conferencia c;
    c.le({volumeColetando()});
    c.prepara();
    c.item.FLastroTela = 10;
    c.item.FCamadasTela = 5;
    c.item.FDtValidade = "2024-03-31";
    // The second preparation on the same item is what must clear the three fields; a value left
    // over would be stored with the next product.
    c.prepara();
    EXPECT_EQ(c.item.FLastroTela, 0);
    EXPECT_EQ(c.item.FCamadasTela, 0);
    EXPECT_EQ(c.item.FDtValidade, "");
    EXPECT_EQ(CalculaQtdLastroCamada("10", "5"), "50");
    // A blank field counts as zero, so the product is "0" and not an error.
    EXPECT_EQ(CalculaQtdLastroCamada("", "5"), "0");
    EXPECT_EQ(LinhasDoTipo("L")->lote, true);
    EXPECT_EQ(LinhasDoTipo("P")->controle, true);
    // An unknown type yields an empty result, so callers must test it before using ->.
    EXPECT_FALSE(LinhasDoTipo("X"));
}
