// The partner model over TBPARC, and deleting a counted item of a pallet.
#include <gtest/gtest.h>

#include "ReceivingFixture.h"
#include "receiving/Parceiro.h"
#include "receiving/Pallet.h"
#include "receiving/ProdutosConferidos.h"
#include "support/ErrorText.h"

using namespace testsupport;
using namespace receivingtest;
using namespace receiving;

TEST(Parceiro, LoadsTheActivePartnerOfTheCodeOrTheFirstByNameWithItsDefaults)
{
    TestDatabase database;
    TDMConn& db = *database.db;
    // ALFA INATIVA sorts before BETA ALIMENTOS, so the load with an empty code below would pick it
    // if inactive rows were not filtered out.
    db.execute(
        "INSERT INTO TBPARC (CODPARC, NOMEPARC, ATIVO, CODTAB, LIMCRED, BLOQUEAR, CODEMPPREF, UF, CODREG) VALUES "
        "('40', 'ZULU TRANSPORTES', 'S', NULL, NULL, NULL, NULL, 'SP', '7'),"
        "('41', 'BETA ALIMENTOS', 'S', 3, 1500.5, 'S', 2, 'MG', NULL),"
        "('42', 'ALFA INATIVA', 'N', 1, 0, 'N', 1, 'RJ', NULL)");
    std::unique_ptr<TParceiro> parceiro;
    CarregaParceiroModel(parceiro, db, "40");
    ASSERT_TRUE(parceiro);
    EXPECT_EQ(parceiro->CODPARC(), "40");
    EXPECT_EQ(parceiro->NOMEPARC, "ZULU TRANSPORTES");
    // The NULL columns of partner 40 come back as defaults, and the one for CODTAB is -1, not 0.
    EXPECT_EQ(parceiro->CODTAB, -1);
    EXPECT_EQ(parceiro->LIMCRED, 0);
    EXPECT_EQ(parceiro->BLOQUEAR, "N");
    EXPECT_EQ(parceiro->CODEMPPREF, 0);
    EXPECT_EQ(parceiro->CODREG, 7);
    EXPECT_EQ(json::parse(parceiro->TAGSTRING)["UF"], "SP");

    // Kept only to compare addresses: the second load must fill the object already held, so
    // pointers to it stay valid.
    TParceiro* mesmo = parceiro.get();
    CarregaParceiroModel(parceiro, db, "");
    EXPECT_EQ(parceiro.get(), mesmo) << "a later load refills the same partner";
    EXPECT_EQ(parceiro->NOMEPARC, "BETA ALIMENTOS") << "the first active partner by name";
    EXPECT_EQ(parceiro->LIMCRED, 1500.5);
    EXPECT_EQ(parceiro->CODTAB, 3);

    // Partner 42 exists but is inactive, and gets the same error as a code that is not found.
    EXPECT_EQ(errorOf([&] { CarregaParceiroModel(parceiro, db, "42"); }), "Parceiro não localizado!");
    EXPECT_EQ(parceiro->CODPARC(), "41") << "a failed load leaves the partner as it was";
}

TEST(ProdutosConferidos, DeletingAnItemKeepsTheOthersAndTheNextSequenceGoesOn)
{
    TestDatabase database;
    TDMConn& db = *database.db;
    const ChaveDocumento k{3, 500, 9001, 2};
    for (int seq : {1, 2, 3})
        contado(db, k, 2, seq);
    // The same item number on another pallet: the deletion below must match the pallet as well as
    // the sequence.
    contado(db, k, 1, 2);
    TPallet pallet;
    // SetId takes the note before the load (9001, 500), the reverse of ChaveDocumento above (500,
    // 9001).
    pallet.SetId(3, 9001, 500, 2, 2);
    json linha = {{"CODEMP", 3},       {"NUNOTA", 9001}, {"ORDEMCARGA", 500},
                  {"SEQUENCIACOL", 2}, {"PALLET", 2},    {"SEQUENCIACOLTEL", 2}};
    EXPECT_TRUE(LinhaDoPallet(linha, pallet));
    ExcluirProdutoContado(db, pallet, 2);
    // Each text reads company/load/note/sequence/pallet #item. Items 1 and 3 of pallet 2 keep
    // their numbers.
    EXPECT_EQ(itens(db), (std::vector<std::string>{"3/500/9001/2/1 #2", "3/500/9001/2/2 #1", "3/500/9001/2/2 #3"}));
    linha["PALLET"] = 1;
    EXPECT_FALSE(LinhaDoPallet(linha, pallet));
}
