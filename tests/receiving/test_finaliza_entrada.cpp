/*
 * Exercises the end of an entry count, from comparing ordered and counted quantities to sending
 * the result to the server. TDivergencia builds the comparison from the orders, pallet transfers,
 * counts and occurrences of one note, and the switched check before finishing relies on the same
 * kind of difference. MontaCorpoFinaliza turns the counts into the request body, by pallet or as
 * the single object of pallet 0. EnviaContagem asks the server for the note's status first and
 * posts that body only when the answer allows it, leaving the device's rows as they were.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "ConferenciaFixture.h"
#include "core/server/TConnWS.h"
#include "receiving/Divergencia.h"
#include "receiving/FinalizaEntrada.h"
#include "receiving/Pallet.h"
#include "support/ErrorText.h"

using namespace testsupport;
using namespace receivingtest;
using namespace receiving;

namespace {

// Rows under sequence 1 or note 9002 appear below as decoys: they must not enter the results of
// this key.
const ChaveDocumento kNota{3, 500, 9001, 2};

// %g drops trailing zeros, so 4.0 reads "4" and 1.5 stays "1.5", which keeps the expected rows
// short.
std::string numero(double v)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
}

// "CODPROD|CONTROLE|IDPALLET|expected|corrected count", one a row.
std::vector<std::string> texto(const std::vector<LinhaComparativo>& linhas)
{
    std::vector<std::string> out;
    for (const auto& l : linhas)
        out.push_back(std::to_string(l.CODPROD) + "|" + l.CONTROLE + "|" + l.IDPALLET + "|" + numero(l.QTDNEG) + "|" +
                      numero(l.QTDCONF));
    return out;
}

// Sets the parameter that EnviaContagem reads for itself; MontaCorpoFinaliza instead takes the
// pallet mode as an argument.
void parametroPallet(TDMConn& db, bool ligado)
{
    SqlQuery q(db, "INSERT INTO TBPARAMETROS (CHAVE, TIPO, LOGICO) VALUES ('UTILIZACONFPALLETENTRADA', 'L', :L)");
    q.bind("L", ligado ? "S" : "N");
    q.exec();
}

// The active row itself is the switch: without it ValidaComparativoDivergente answers false even
// for a note that diverges.
void validaComparativo(TDMConn& db)
{
    db.execute("INSERT INTO TBCFTEL (NOMETELA, OBJETO, OBJETIVO, ATIVO) VALUES "
               "('CONFEREENTRADA', 'BTFINALIZAR', 'VALIDA COMPARATIVO', 'S')");
}

// Everything the finish could change on the device.
std::vector<std::string> tabelas(TDMConn& db)
{
    // Counts plus totals or joined statuses serve as a snapshot to compare before and after. TOTAL
    // gives 0.0 on an empty table, where SUM would give NULL and blank the whole text. Changes
    // that leave count and total equal would not show.
    std::vector<std::string> out;
    for (const char* sql : {"SELECT COUNT(*) || ' ' || TOTAL(QTDNEG) FROM TBENTRADASITENSCONFERIDOS",
                            "SELECT COUNT(*) || ' ' || GROUP_CONCAT(PALLET || STATUS) FROM TBENTRADASPALLET",
                            "SELECT COUNT(*) || ' ' || TOTAL(QTDOCO) FROM TBENTRADASOCO",
                            "SELECT COUNT(*) || ' ' || GROUP_CONCAT(CODSTATUSCOL) FROM TBENTRADASCAB"})
        for (auto& v : firstColumn(db, sql))
            out.push_back(v);
    return out;
}

}  // namespace

TEST(DivergenciaEntrada, RowsOfTheComparisonAndOfTheCheckOverSmallNotes)
{
    // Expected lists in the "CODPROD|CONTROLE|IDPALLET|expected|corrected count" form of texto.
    // produto10 is ordered minus corrected count for product 10, so a surplus is negative, and it
    // has no value when the note did not order the product.
    struct Caso {
        const char* nome;
        std::function<void(TDMConn&)> monta;
        std::vector<std::string> solicitados;
        std::vector<std::string> naoSolicitados;
        std::vector<std::string> verificacao;
        bool divergente;
        std::optional<double> produto10;
    };
    // An ordered product without tags appears twice in the verification rows, while a count that
    // was not ordered appears once per count. With transfers, the verification goes by tag
    // instead.
    const std::vector<Caso> casos = {
        {"never counted",
         [](TDMConn& db) { pedido(db, kNota, 10, 4); },
         {"10|||4|0"},
         {},
         {"10|||4|0", "10|||4|0"},
         true,
         4},
        {"counted as ordered",
         [](TDMConn& db) {
             pedido(db, kNota, 10, 4);
             conferido(db, kNota, 1, 10, 4);
         },
         {"10|||4|4"},
         {},
         {"10|||4|4", "10|||4|4"},
         false,
         0},
        {"counted not ordered, two counts",
         [](TDMConn& db) {
             // Counts of a product not ordered are not summed: two counts of 3 give two rows of 3,
             // each against 0 expected.
             conferido(db, kNota, 1, 20, 3);
             conferido(db, kNota, 1, 20, 3);
         },
         {},
         {"20|||0|3", "20|||0|3"},
         {"20|||0|3", "20|||0|3"},
         true,
         std::nullopt},
        {"not ordered, offset by a surplus equal to each count",
         [](TDMConn& db) {
             // The surplus is taken off the count, 3 - 3 = 0, which equals the 0 expected. The row
             // stays listed but no longer makes the note divergent.
             conferido(db, kNota, 1, 20, 3);
             ocorrencia(db, kNota, "OCO1", 20, 3, "S");
         },
         {},
         {"20|||0|0"},
         {"20|||0|0"},
         false,
         std::nullopt},
        {"shortage 'F' cancels a short count",
         [](TDMConn& db) {
             // An 'F' occurrence is added to the count: 10 + 2 = 12, matching the order.
             pedido(db, kNota, 10, 12);
             conferido(db, kNota, 1, 10, 10);
             ocorrencia(db, kNota, "OCO1", 10, 2, "F");
         },
         {"10|||12|12"},
         {},
         {"10|||12|12", "10|||12|12"},
         false,
         0},
        {"surplus 'S' cancels an excess",
         [](TDMConn& db) {
             // An 'S' occurrence is subtracted from the count: 6 - 2 = 4, matching the order.
             pedido(db, kNota, 10, 4);
             conferido(db, kNota, 1, 10, 6);
             ocorrencia(db, kNota, "OCO1", 10, 2, "S");
         },
         {"10|||4|4"},
         {},
         {"10|||4|4", "10|||4|4"},
         false,
         0},
        {"an occurrence of another control does not count",
         [](TDMConn& db) {
             // The occurrence is for L2, so the L1 count stays at 3 against 4. Asking
             // DivergenciaProduto with an empty control still finds the L1 line and gives 1.
             pedido(db, kNota, 10, 4, "L1");
             conferido(db, kNota, 1, 10, 3, "", "L1");
             ocorrencia(db, kNota, "OCO1", 10, 1, "F", "L2");
         },
         {"10|L1||4|3"},
         {},
         {"10|L1||4|3", "10|L1||4|3"},
         true,
         1},
        {"two pallet tags against transfers, each with the whole adjustment",
         [](TDMConn& db) {
             // The product as a whole balances, 5 + 4 + 1 = 10, so its divergence is 0. By tag the
             // shortage of 1 is added to each: PLT-A becomes 6 of 6, but PLT-B becomes 5 of 4, and
             // that alone makes the note divergent.
             pedido(db, kNota, 10, 10);
             transferido(db, kNota, 10, "PLT-A", 6);
             transferido(db, kNota, 10, "PLT-B", 4);
             conferido(db, kNota, 1, 10, 5, "PLT-A");
             conferido(db, kNota, 2, 10, 4, "PLT-B");
             ocorrencia(db, kNota, "OCO1", 10, 1, "F");
         },
         {"10|||10|10"},
         {},
         {"10||PLT-A|6|6", "10||PLT-B|4|5"},
         true,
         0},
        {"a tag the transfers do not hold",
         [](TDMConn& db) {
             // PLT-X was not transferred, so its count is listed as not requested although product
             // 10 was ordered. It still adds to the product's total: 4 + 1 = 5 against 4, hence
             // -1.
             pedido(db, kNota, 10, 4);
             transferido(db, kNota, 10, "PLT-A", 4);
             conferido(db, kNota, 1, 10, 4, "PLT-A");
             conferido(db, kNota, 1, 10, 1, "PLT-X");
         },
         {"10|||4|5"},
         {"10||PLT-X|0|1"},
         {"10||PLT-A|4|4", "10||PLT-X|0|1"},
         true,
         -1},
        {"another collection sequence's counts are not the note's rows",
         [](TDMConn& db) {
             // A note without rows of its own gives empty lists and is not divergent, so a missing
             // count has to be caught elsewhere, by VerificaContagem.
             conferido(db, {3, 500, 9001, 1}, 1, 20, 3);
         },
         {},
         {},
         {},
         false,
         std::nullopt},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A new database per case, so no order or count of one case reaches the next.
        TestDatabase database;
        c.monta(*database.db);
        const TDivergencia d(*database.db, kNota);
        EXPECT_EQ(texto(d.Solicitados()), c.solicitados);
        EXPECT_EQ(texto(d.NaoSolicitados()), c.naoSolicitados);
        EXPECT_EQ(texto(d.LinhasVerificacao()), c.verificacao);
        EXPECT_EQ(d.Divergente(), c.divergente);
        EXPECT_EQ(d.DivergenciaProduto(10, ""), c.produto10);
    }
}

TEST(DivergenciaEntrada, TheListRowCarriesTheKeysOfItsSection)
{
    TestDatabase database;
    pedido(*database.db, kNota, 10, 4);
    // The tag is not carried into the row of a product the note did not order: IDPALLET comes out
    // empty, unlike PLT-X above, where the product was ordered.
    conferido(*database.db, kNota, 1, 20, 1.5, "PLT-9");
    const TDivergencia d(*database.db, kNota);
    // Comparing the dumped text fixes the key order and the number format as well as the values:
    // quantities appear as 4.0. Only the not requested row has NUNOTAORIG, and it places IDPALLET
    // right after CONTROLE.
    EXPECT_EQ(LinhaComparativoJSON(d.Solicitados().at(0)).dump(),
              R"({"CODEMP":3,"ORDEMCARGA":500,"NUNOTA":9001,"CODPROD":10,"DESCRPROD":"ARROZ TIPO 1 5KG","CONTROLE":"",)"
              R"("CODVOLPRO":"UN","CODBARRASPRO":"78910","QTDNEG":4.0,"QTDCONSEMOCO":0.0,"QTDCONF":0.0,"IDPALLET":"",)"
              R"("STATUS":"SOLICITADO"})");
    EXPECT_EQ(
        LinhaComparativoJSON(d.NaoSolicitados().at(0)).dump(),
        R"({"CODEMP":3,"ORDEMCARGA":500,"NUNOTA":9001,"NUNOTAORIG":0,"CODPROD":20,"DESCRPROD":"FEIJÃO CARIOCA 1KG",)"
        R"("CONTROLE":"","IDPALLET":"","CODVOLPRO":"UN","CODBARRASPRO":"78920","QTDNEG":0.0,"QTDCONSEMOCO":1.5,)"
        R"("QTDCONF":1.5,"STATUS":"NÃO SOLICITADO"})");
}

TEST(FinalizaEntrada, TheCountCheckAndTheSwitchedDivergenceCheck)
{
    TestDatabase database;
    TDMConn& db = *database.db;
    EXPECT_EQ(errorOf([&] { VerificaContagem(db, kNota); }), "Nenhuma conferencia realizada");
    conferido(db, {3, 500, 9001, 1}, 1, 10, 4);  // another collection sequence
    EXPECT_EQ(errorOf([&] { VerificaContagem(db, kNota); }), "Nenhuma conferencia realizada");
    pedido(db, kNota, 10, 4);
    // One unit of the 4 ordered is enough here: VerificaContagem asks whether anything was counted
    // under this sequence, not whether the count is complete.
    conferido(db, kNota, 3, 10, 1);
    EXPECT_NO_THROW(VerificaContagem(db, kNota));
    db.execute("DELETE FROM TBENTRADASITENSCONFERIDOS WHERE SEQUENCIACOL = 1");

    EXPECT_FALSE(ValidaComparativoDivergente(db, kNota));  // the switch is off
    validaComparativo(db);
    EXPECT_TRUE(ValidaComparativoDivergente(db, kNota));
    // The second count on the pallet adds to the first, 1 + 3 = 4, so the note no longer diverges.
    conferido(db, kNota, 3, 10, 3);
    EXPECT_FALSE(ValidaComparativoDivergente(db, kNota));
}

TEST(FinalizaEntrada, ThePalletBodyHoldsEachPalletWithItemsAndTheOccurrencesOnTheLastOnly)
{
    TestDatabase database;
    TDMConn& db = *database.db;
    cabecalhoLocal(db, kNota, "9");
    pallet(db, kNota, 1, "F");
    pallet(db, kNota, 2, "A");  // no items: left out
    pallet(db, kNota, 3, "A");
    // Sequences restart on each pallet: these two counts become 1 and 2, and the one on pallet 3
    // becomes 1 again.
    conferido(db, kNota, 1, 10, 4, "PLT-A", "L1", "2025-03-31");
    conferido(db, kNota, 1, 20, 1.5);  // an empty validity, as earlier versions stored it: sent as none too
    conferido(db, kNota, 3, 10, 2, "", "", "1899-12-30");  // no validity, as the count stores it
    conferido(db, kNota, 0, 10, 9);                        // pallet 0 has no pallet row: never sent in pallet mode
    ocorrencia(db, kNota, "250301101010ap1234", 10, 2, "F");
    ocorrencia(db, {3, 500, 9002, 2}, "OUTRA", 10, 2, "F");  // another note

    // The stored date 2025-03-31 is sent as 31/03/2025, and a missing validity as 30/12/1899.
    // Whole quantities are sent without decimals, 4 rather than the 4.0 of the comparison rows,
    // while 1.5 keeps its fraction.
    const std::string item1 =
        R"({"CODPROD":10,"CODVOL":"UN","CONTROLE":"L1","CODBARRAS":"78910","DTVAL":"31/03/2025",)"
        R"("LASTRO":4,"CAMADAS":5,"QTDNEG":4,"QTDCOLTEL":4,"SEQUENCIACOLTEL":1,"IDPALLET":"PLT-A"})";
    const std::string item2 =
        R"({"CODPROD":20,"CODVOL":"UN","CONTROLE":"","CODBARRAS":"78920","DTVAL":"30/12/1899",)"
        R"("LASTRO":4,"CAMADAS":5,"QTDNEG":1.5,"QTDCOLTEL":1.5,"SEQUENCIACOLTEL":2,"IDPALLET":""})";
    const std::string item3 = R"({"CODPROD":10,"CODVOL":"UN","CONTROLE":"","CODBARRAS":"78910","DTVAL":"30/12/1899",)"
                              R"("LASTRO":4,"CAMADAS":5,"QTDNEG":2,"QTDCOLTEL":2,"SEQUENCIACOLTEL":1,"IDPALLET":""})";
    const std::string oco =
        R"({"NUOCO":"250301101010ap1234","CODEMP":3,"ORDEMCARGA":500,"NUNOTA":9001,"IDPALLET":"",)"
        R"("CODPROD":10,"DESCRPROD":"ARROZ TIPO 1 5KG","CONTROLE":"","QTDOCOTELA":2,"QTDOCO":2,)"
        R"("CODVOL":"UN","DESCRVOL":"UNIDADE","QTDMULTIPLICAVOA":1,"CODVOLPADRAO":"UN",)"
        R"("DESCRVOLPADRAO":"UNIDADE","CODOCO":4,"DESCOCO":"AVARIA","CODACAO":2,"DESCACAO":"DEVOLVER",)"
        R"("CODPARC":0,"NOMEPARC":"","USADOQUANDO":"F"})";
    // Every list in the body, items and occurrences alike, ends with this status row.
    const std::string ok = R"({"STATUS":"OK"})";
    // Pallet 2 has no items and is dropped, so pallet 3 is the last object and alone carries
    // ROWSOCO. Sending the occurrences once keeps them from being repeated for each pallet. The
    // keys are numbers here, but CODOPERADOR is text.
    EXPECT_EQ(MontaCorpoFinaliza(db, kNota, true, 12).dump(),
              R"([{"CODEMP":3,"ORDEMCARGA":500,"NUNOTA":9001,"SEQUENCIACOL":2,"PALLET":1,"STATUS":"F",)"
              R"("CODOPERADOR":"12","ROWSITE":[)" +
                  item1 + "," + item2 + "," + ok +
                  "]},"
                  R"({"CODEMP":3,"ORDEMCARGA":500,"NUNOTA":9001,"SEQUENCIACOL":2,"PALLET":3,"STATUS":"A",)"
                  R"("CODOPERADOR":"12","ROWSITE":[)" +
                  item3 + "," + ok + R"(],"ROWSOCO":[)" + oco + "," + ok + "]}]");

    // Without pallets: the one object of pallet 0, its key values as text.
    const std::string item0 = R"({"CODPROD":10,"CODVOL":"UN","CONTROLE":"","CODBARRAS":"78910","DTVAL":"30/12/1899",)"
                              R"("LASTRO":4,"CAMADAS":5,"QTDNEG":9,"QTDCOLTEL":9,"SEQUENCIACOLTEL":1,"IDPALLET":""})";
    // With the mode off only the pallet 0 count is sent; those on pallets 1 and 3 are left out,
    // just as pallet 0 was above.
    EXPECT_EQ(MontaCorpoFinaliza(db, kNota, false, 12).dump(),
              R"([{"CODEMP":"3","ORDEMCARGA":"500","NUNOTA":"9001","SEQUENCIACOL":"2","CODOPERADOR":"12","PALLET":"0",)"
              R"("ROWSITE":[)" +
                  item0 + "," + ok + R"(],"ROWSOCO":[)" + oco + "," + ok + "]}]");
}

TEST(FinalizaEntrada, ABodyWithoutAnyObjectIsRefused)
{
    TestDatabase database;
    TDMConn& db = *database.db;
    // With no count at all the general message is given; its leading and trailing spaces are part
    // of the compared text.
    EXPECT_EQ(errorOf([&] { MontaCorpoFinaliza(db, kNota, true, 12); }),
              " Não é possível finalizar Conferência sem produtos. ");
    cabecalhoLocal(db, kNota, "9");
    pallet(db, kNota, 1, "A");
    // The reverse of the later case: a count exists, but only on pallet 0, which pallet mode does
    // not send. The occurrence alone does not make a body either.
    conferido(db, kNota, 0, 10, 9);
    ocorrencia(db, kNota, "OCO1", 10, 2, "F");
    EXPECT_EQ(errorOf([&] { MontaCorpoFinaliza(db, kNota, true, 12); }),
              "Nenhum pallet com produtos conferidos: nada foi enviado. Conte os produtos em um pallet e finalize de "
              "novo.");
    db.execute("DELETE FROM TBENTRADASITENSCONFERIDOS");
    // The count now sits on pallet 1 while the mode is off, so the single object of pallet 0 would
    // have no items.
    conferido(db, kNota, 1, 10, 9);
    EXPECT_EQ(errorOf([&] { MontaCorpoFinaliza(db, kNota, false, 12); }),
              "Nenhum produto conferido sem pallet: nada foi enviado.");
}

TEST(FinalizaEntrada, TheStatusAnswerGatesThePostAndARefusalChangesNothing)
{
    struct Caso {
        const char* nome;
        ScriptedReply status;
        std::optional<ScriptedReply> post;  // asked only when the status allows it
        std::string erro;                   // empty: sent
    };
    // Only status 100, as number or text, opens the post; 0, 200 and 300 stop with the STATUS text
    // as the error, even when it is "OK". For the post itself, a reply without CODSTATUS counts as
    // accepted, and so does "100.0" nested under "result".
    const std::vector<Caso> casos = {
        {"status 0 stops with its text", ScriptedReply::rows(), std::nullopt, "OK"},
        {"status refused by the envelope",
         ScriptedReply::json(json::array({{{"STATUS", "Nota em conferência em outro coletor"}, {"CODSTATUS", "300"}}})),
         std::nullopt, "Nota em conferência em outro coletor"},
        {"status 200 with OK", ScriptedReply::json(json::array({{{"STATUS", "OK"}, {"CODSTATUS", 200}}})), std::nullopt,
         "OK"},
        {"a refused post", ScriptedReply::json(json::array({{{"STATUS", "OK"}, {"CODSTATUS", "100"}}})),
         ScriptedReply::json({{"STATUS", "Nota já finalizada no servidor"}, {"CODSTATUS", "300"}}),
         "Nota já finalizada no servidor"},
        {"a reply without CODSTATUS is done",
         ScriptedReply::json(json::array({{{"STATUS", "OK"}, {"CODSTATUS", 100}}})),
         ScriptedReply::json({{"STATUS", "Recebido"}}), ""},
        {"100 is done", ScriptedReply::json(json::array({{{"STATUS", "OK"}, {"CODSTATUS", "100"}}})),
         ScriptedReply::json({{"result", json::array({{{"STATUS", "OK"}, {"CODSTATUS", "100.0"}}})}}), ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ConnectedClient cc;
        TDMConn& db = cc.db();
        // With pallet mode off, the count on pallet 0 is what gets sent; with it on, the body
        // would be refused before any post.
        parametroPallet(db, false);
        cabecalhoLocal(db, kNota, "9");
        conferido(db, kNota, 0, 10, 4);
        ocorrencia(db, kNota, "OCO1", 10, 2, "F");
        cc.server.onGet("ENTRADASSTATUSCARGANOTA", c.status);
        if (c.post)
            cc.server.onPost("ENTRADASFINALIZA", *c.post);
        // Drops the requests made while connecting, so that pedidos[0] below is the status query.
        cc.server.clearRequests();
        const auto antes = tabelas(db);
        if (c.erro.empty())
            EXPECT_NO_THROW(EnviaContagem(*cc.conn, db, 7, kNota));
        else
            EXPECT_EQ(errorOf([&] { EnviaContagem(*cc.conn, db, 7, kNota); }), c.erro);
        // Holds for successful sends too: EnviaContagem only sends, so clearing or closing the
        // local rows is left to its caller.
        EXPECT_EQ(tabelas(db), antes);
        const auto pedidos = cc.server.requests();
        ASSERT_GE(pedidos.size(), 1u);
        // The path carries the operator argument 7 and then the note's key in the order of
        // ChaveDocumento.
        EXPECT_EQ(pedidos[0].target, "/Kelm/rest/TSMCOLETORKELM/ENTRADASSTATUSCARGANOTA/7/3/500/9001/2/");
        EXPECT_EQ(cc.server.requests("ENTRADASFINALIZA").size(), c.post ? 1u : 0u);
    }
}

TEST(FinalizaEntrada, InPalletModeACountNeedsARealPallet)
{
    TPallet p;
    // SetId takes the note before the load, 9001 then 500, the reverse of ChaveDocumento; swapping
    // them would compile silently. The last value is the pallet, where 0 means none is open.
    p.SetId(3, 9001, 500, 2, 0);
    EXPECT_EQ(errorOf([&] { VerificaPalletDaContagem(true, p); }),
              "Nenhum pallet aberto: abra ou escolha um pallet antes de conferir os produtos.");
    EXPECT_NO_THROW(VerificaPalletDaContagem(false, p));
    p.SetId(3, 9001, 500, 2, 4);
    EXPECT_NO_THROW(VerificaPalletDaContagem(true, p));
}

TEST(DivergenciaEntrada, TitleAndColourOfTheComparison)
{
    // A zero load or note leaves its part out of the title, separator included, and two zeros give
    // an empty title.
    for (const auto& [oc, nunota, titulo] :
         {std::tuple{500, 9001, "Ordem de Carga: 500 - Pedido: 9001"}, std::tuple{0, 7002, "Pedido: 7002"},
          std::tuple{500, 0, "Ordem de Carga: 500"}, std::tuple{0, 0, ""}})
        EXPECT_EQ(TituloComparativo(oc, nunota), titulo);
    // The order of the arguments matters: 0 against 3 is red, 4 against 0 is yellow. Equal values
    // are green, even when both are 0.
    EXPECT_EQ(CorDaLinha(0, 3), CorComparativo::Vermelho);
    EXPECT_EQ(CorDaLinha(4, 0), CorComparativo::Amarelo);
    EXPECT_EQ(CorDaLinha(4, 4), CorComparativo::Verde);
    EXPECT_EQ(CorDaLinha(0, 0), CorComparativo::Verde);
}
