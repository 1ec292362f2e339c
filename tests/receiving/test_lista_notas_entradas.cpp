/*
 * Checks how the receiving work list is refreshed from the server into local tables and then read
 * back for display. A refresh tests the connection and runs four downloads in a fixed order; the
 * headers come first because their status decides which locally counted items and pallets stay and
 * which recount rows are seeded. The tests script the server's replies, call Atualizar, and
 * compare the tables before and after, including when a download fails. The later tests cover the
 * reading side: date conversion, filtering and order of the list, and the texts shown for a row.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/server/TConnWS.h"
#include "receiving/ListaNotasEntradas.h"
#include "ReceivingFixture.h"
#include "support/ErrorText.h"

using namespace testsupport;
using namespace receivingtest;
using receiving::TListaNotasEntradas;

namespace {

// The fields are CODEMP, ORDEMCARGA, NUNOTA and SEQUENCIACOL. A 0 as NUNOTA stands for the whole
// load, and a 0 as ORDEMCARGA for a note without load.
const ChaveDocumento kEmConferencia{1, 500, 0, 2};  // a whole load in status '10'
const ChaveDocumento kDisponivel{1, 0, 700, 1};     // a note without load, available again ('9')
const ChaveDocumento kConferido{1, 600, 601, 1};    // a note of a load, already counted ('11')

// A work-list download with these headers and no recounts.
void roteiro(ConnectedClient& c, const json& cabecalhos, const json& recIte = json::array(),
             const json& recPallet = json::array())
{
    // Calling this again on the same client replaces all four replies, which is how a test changes
    // what the next refresh sees. An empty array still yields a valid reply that holds no data
    // rows.
    c.server.onGet("ENTRADASCAB", ScriptedReply::rows(cabecalhos));
    c.server.onGet("ENTRADASREC", ScriptedReply::rows());
    c.server.onGet("ENTRADASRECITE", ScriptedReply::rows(recIte));
    c.server.onGet("ENTRADASRECPALLET", ScriptedReply::rows(recPallet));
}

json recontaItem(const ChaveDocumento& k, int pallet, int seq)
{
    // The quantities come in three forms on purpose: text with a decimal comma, a number, and
    // null. The seeding test expects them stored as 1.5, 3.0 and 0.0.
    return {{"CODEMP", k.CODEMP},     {"ORDEMCARGA", k.ORDEMCARGA},
            {"NUNOTA", k.NUNOTA},     {"SEQUENCIACOL", k.SEQUENCIACOL},
            {"PALLET", pallet},       {"CODPROD", 10},
            {"SEQUENCIACOLTEL", seq}, {"DESCRPROD", "FEIJÃO CARIOCA 1KG"},
            {"DTVAL", "05/03/2025"},  {"QTDNEG", "1,5"},
            {"QTDCOLTEL", 3},         {"QTDMULTIPLICAVOA", nullptr}};
}

json recontaPallet(const ChaveDocumento& k, int pallet)
{
    // The record has no pallet state. The letter F seen on seeded pallets is therefore set by the
    // client and not by the server.
    return {{"CODEMP", k.CODEMP},
            {"ORDEMCARGA", k.ORDEMCARGA},
            {"NUNOTA", k.NUNOTA},
            {"SEQUENCIACOL", k.SEQUENCIACOL},
            {"PALLET", pallet}};
}

std::vector<std::string> metodos(const ConnectedClient& c)
{
    // Collects the full request targets in order of arrival, so one comparison checks the methods,
    // their order and the operator segment.
    std::vector<std::string> out;
    for (const auto& r : c.server.requests())
        out.push_back(r.target);
    return out;
}

}  // namespace

TEST(ListaNotasEntradas, TheFourDownloadsGoInOrderAndAFailureEndsTheChain)
{
    ConnectedClient c;
    roteiro(c, json::array({cabecalho(kDisponivel, "9")}));
    // The log is emptied so that the comparison below sees just the requests of this refresh.
    c.server.clearRequests();
    TListaNotasEntradas lista(c.db());

    lista.Atualizar(*c.conn, 7);
    // The connection test goes first and carries no operator, while each of the four downloads
    // ends in the operator number 7.
    EXPECT_EQ(metodos(c), (std::vector<std::string>{
                              "/Kelm/rest/TSMCOLETORKELM/TESTECONECTION/", "/Kelm/rest/TSMCOLETORKELM/ENTRADASCAB/7",
                              "/Kelm/rest/TSMCOLETORKELM/ENTRADASREC/7", "/Kelm/rest/TSMCOLETORKELM/ENTRADASRECITE/7",
                              "/Kelm/rest/TSMCOLETORKELM/ENTRADASRECPALLET/7"}));

    // A refused recount download ends the chain with the server's text; the headers stay rewritten.
    c.server.onGet("ENTRADASCAB", ScriptedReply::rows(json::array({cabecalho(kConferido, "11")})));
    // The refusal is placed on the third download, so the headers are already written and the
    // pallet download is still to come. The checks look at both sides of that point.
    c.server.onGet("ENTRADASRECITE",
                   ScriptedReply::json(json::array({{{"STATUS", "Operador sem acesso"}, {"CODSTATUS", "1"}}})));
    c.server.clearRequests();
    EXPECT_EQ(errorOf([&] { lista.Atualizar(*c.conn, 7); }), "Operador sem acesso");
    EXPECT_EQ(c.server.requests("ENTRADASRECPALLET").size(), 0u);
    // Note 601 has replaced 700, which shows that the header step is kept on its own and not
    // undone when a later step fails.
    EXPECT_EQ(firstColumn(c.db(), "SELECT NUNOTA FROM TBENTRADASCAB"), std::vector<std::string>{"601"});
}

TEST(ListaNotasEntradas, CountedWorkSurvivesOnlyWhileTheServerReportsItsHeaderInConference)
{
    ConnectedClient c;
    TListaNotasEntradas lista(c.db());
    // It differs from kEmConferencia in the sequence alone, so pruning that compared just company,
    // load and note would wrongly keep its rows.
    const ChaveDocumento outraSequencia{1, 500, 0, 1};  // the same load, an earlier collection
    roteiro(c, json::array({cabecalho(kEmConferencia, "10"), cabecalho(outraSequencia, "11")}));
    lista.Atualizar(*c.conn, 7);
    // The counted rows are added after a first refresh, since a refresh prunes rows whose header
    // is not in status 10. The last two arguments are the pallet and the item sequence, shown by
    // itens as "/1 #1".
    contado(c.db(), kEmConferencia, 1, 1);
    contado(c.db(), kEmConferencia, 1, 2);
    pallet(c.db(), kEmConferencia, 1, "A");
    contado(c.db(), outraSequencia, 1, 1);
    pallet(c.db(), outraSequencia, 1, "F");

    // Two refreshes in a row show that keeping the rows is repeatable: they are neither lost nor
    // doubled the second time. The rows of the other sequence go, because its header is in status
    // 11.
    lista.Atualizar(*c.conn, 7);
    lista.Atualizar(*c.conn, 7);
    EXPECT_EQ(itens(c.db()), (std::vector<std::string>{"1/500/0/2/1 #1", "1/500/0/2/1 #2"}));
    EXPECT_EQ(pallets(c.db()), std::vector<std::string>{"1/500/0/2/1 A"});

    // The header is still reported, but its status moved from 10 to 11, and that alone is enough
    // to drop its items and pallets.
    roteiro(c, json::array({cabecalho(kEmConferencia, "11")}));
    lista.Atualizar(*c.conn, 7);
    EXPECT_TRUE(itens(c.db()).empty());
    EXPECT_TRUE(pallets(c.db()).empty());

    // A reply of only the status record empties the headers and prunes everything.
    contado(c.db(), kEmConferencia, 0, 1);
    roteiro(c, json::array());
    lista.Atualizar(*c.conn, 7);
    EXPECT_EQ(c.db().rowCount("TBENTRADASCAB"), 0);
    EXPECT_TRUE(itens(c.db()).empty());
}

TEST(ListaNotasEntradas, RecountItemsAndPalletsAreSeededOnlyForHeadersInStatus9)
{
    ConnectedClient c;
    TListaNotasEntradas lista(c.db());
    // One header of each status is sent, and recount rows are offered for all three. Those of the
    // headers in status 10 and 11 must be ignored. The row with sequence 5 has no header of its
    // own, but it matches note 700 by company, load and note, so it is seeded.
    roteiro(c, json::array({cabecalho(kEmConferencia, "10"), cabecalho(kDisponivel, "9"), cabecalho(kConferido, "11")}),
            json::array({recontaItem(kDisponivel, 1, 1), recontaItem(kDisponivel, 2, 2),
                         recontaItem(kEmConferencia, 1, 9), recontaItem(kConferido, 1, 9),
                         recontaItem({1, 0, 700, 5}, 3, 3)}),  // another sequence of the same note counts too
            json::array({recontaPallet(kDisponivel, 1), recontaPallet(kDisponivel, 2), recontaPallet(kEmConferencia, 4),
                         recontaPallet(kConferido, 1)}));
    lista.Atualizar(*c.conn, 7);
    lista.Atualizar(*c.conn, 7);  // seeded again after the pruning removed the first copy, never doubled

    // Of five items three remain, in reply order, and the last keeps its own sequence 5 instead of
    // taking the 1 of the header.
    EXPECT_EQ(itens(c.db()), (std::vector<std::string>{"1/0/700/1/1 #1", "1/0/700/1/2 #2", "1/0/700/5/3 #3"}));
    EXPECT_EQ(pallets(c.db()), (std::vector<std::string>{"1/0/700/1/1 F", "1/0/700/1/2 F"}));
    // The first seeded row shows the conversions: 05/03/2025 is read as day and month and stored
    // as 2025-03-05, and the null factor is stored as 0.0 and not as NULL, which would make the
    // joined text NULL.
    EXPECT_EQ(firstColumn(c.db(), "SELECT DESCRPROD || '|' || DTVAL || '|' || QTDNEG || '|' || QTDCOLTEL || '|' || "
                                  "QTDMULTIPLICAVOA FROM TBENTRADASITENSCONFERIDOS ORDER BY rowid LIMIT 1"),
              std::vector<std::string>{"FEIJÃO CARIOCA 1KG|2025-03-05|1.5|3.0|0.0"});
}

// Hundreds of counted items: the pruning clears the table whole and puts the kept rows back, the seeding
// builds the indexes after its inserts. The rows and the indexes must come out as the small paths leave
// them.
TEST(ListaNotasEntradas, ManyCountedItemsArePrunedAndSeededAsAFewAre)
{
    ConnectedClient c;
    TListaNotasEntradas lista(c.db());
    constexpr int kSemeados = 700;
    json recIte = json::array();
    // The remainder spreads the items over pallets 0 to 6, 100 on each, while the item sequence
    // runs from 1 to 700 without repeats. That makes a lost or doubled row visible in a distinct
    // count.
    for (int i = 1; i <= kSemeados; ++i)
        recIte.push_back(recontaItem(kDisponivel, i % 7, i));
    roteiro(c, json::array({cabecalho(kEmConferencia, "10"), cabecalho(kDisponivel, "9")}), recIte);
    // Returns the SQL text of the indexes of both tables. Comparing it before and after a refresh
    // shows that an index dropped for speed was built again with the same definition.
    const auto indexes = [&] {
        std::vector<std::string> out;
        for (const char* t : {"TBENTRADASITENSCONFERIDOS", "TBENTRADASPALLET"})
            for (const auto& index : c.db().tableIndexes(t))
                out.push_back(index.sql);
        return out;
    };
    const auto before = indexes();
    // With no indexes at all, the later comparisons would pass without proving anything.
    ASSERT_FALSE(before.empty());
    lista.Atualizar(*c.conn, 7);
    contado(c.db(), kEmConferencia, 1, 1);
    contado(c.db(), kEmConferencia, 2, 2);
    pallet(c.db(), kEmConferencia, 1, "A");
    // NUNOTA 0 picks out the rows of kEmConferencia, because the seeded ones have note 700. The
    // rowid is part of the text, so rows put back under new rowids would fail the comparison.
    const auto mantidos = [&] {
        return firstColumn(c.db(), "SELECT rowid || ':' || PALLET || ':' || SEQUENCIACOLTEL || ':' || DESCRPROD FROM "
                                   "TBENTRADASITENSCONFERIDOS WHERE NUNOTA = 0 ORDER BY rowid");
    };
    const auto kept = mantidos();
    ASSERT_EQ(kept.size(), 2u);

    // Each round prunes the 700 rows seeded by the refresh before it, keeps the two counted ones
    // and seeds 700 again, so the total stays at 702.
    for (int round = 0; round < 2; ++round) {
        lista.Atualizar(*c.conn, 7);
        EXPECT_EQ(c.db().rowCount("TBENTRADASITENSCONFERIDOS"), kSemeados + 2);
        // The total alone could hide one missing and one doubled item, so the distinct sequences
        // are counted as well.
        EXPECT_EQ(firstColumn(c.db(), "SELECT COUNT(DISTINCT SEQUENCIACOLTEL) FROM TBENTRADASITENSCONFERIDOS "
                                      "WHERE NUNOTA = 700"),
                  std::vector<std::string>{std::to_string(kSemeados)});
        EXPECT_EQ(mantidos(), kept) << "the kept rows come back unchanged, with their rowids";
        EXPECT_EQ(pallets(c.db()), std::vector<std::string>{"1/500/0/2/1 A"});
        EXPECT_EQ(indexes(), before);
    }
    // INDEXED BY makes SQLite reject the statement if the named index is missing or cannot be
    // used. The count then shows that the rebuilt index covers all the seeded rows.
    EXPECT_EQ(firstColumn(c.db(), "SELECT COUNT(*) FROM TBENTRADASITENSCONFERIDOS INDEXED BY "
                                  "ITBENTRADASITENSCONFERIDOS_NUNOTA WHERE NUNOTA = 700"),
              std::vector<std::string>{std::to_string(kSemeados)});

    // A header download that fails keeps every counted item.
    c.server.onGet("ENTRADASCAB", ScriptedReply::rows(json::array({cabecalho(kEmConferencia, "10"), 5})));
    EXPECT_EQ(errorOf([&] { lista.Atualizar(*c.conn, 7); }), "Linha de dados inválida na resposta do servidor.");
    EXPECT_EQ(c.db().rowCount("TBENTRADASITENSCONFERIDOS"), kSemeados + 2);
    EXPECT_EQ(mantidos(), kept);
    EXPECT_EQ(indexes(), before);
}

TEST(ListaNotasEntradas, AHeaderDownloadThatFailsLeavesEveryTableAsItWas)
{
    struct Case {
        const char* why;
        ScriptedReply reply;
        std::string error;
    };
    // Three kinds of failure are covered: a malformed row after a good one, a refusal in the
    // status record, and an HTTP error. The text differs in each, but the tables must stay the
    // same.
    const Case cases[] = {
        {"a data row that is no object", ScriptedReply::rows(json::array({cabecalho(kDisponivel, "9"), 5})),
         "Linha de dados inválida na resposta do servidor."},
        {"a refusal", ScriptedReply::json(json::array({{{"STATUS", "Falha no servidor"}, {"CODSTATUS", "9"}}})),
         "Falha no servidor"},
        {"an HTTP error", ScriptedReply::withStatus(500, "erro interno"), "O servidor respondeu com o erro 500."},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.why);
        ConnectedClient c;
        TListaNotasEntradas lista(c.db());
        roteiro(c, json::array({cabecalho(kEmConferencia, "10")}));
        // One row in TBENTRADASREC gives the second download something to lose. It is scripted
        // empty later, so if the chain ran on, the table would drop from one row to none.
        c.server.onGet("ENTRADASREC", ScriptedReply::rows(json::array({recontaPallet(kEmConferencia, 1)})));
        lista.Atualizar(*c.conn, 7);
        contado(c.db(), kEmConferencia, 1, 1);
        pallet(c.db(), kEmConferencia, 1, "A");

        c.server.onGet("ENTRADASCAB", k.reply);
        c.server.onGet("ENTRADASREC", ScriptedReply::rows());
        EXPECT_EQ(errorOf([&] { lista.Atualizar(*c.conn, 7); }), k.error);
        EXPECT_EQ(firstColumn(c.db(), "SELECT ORDEMCARGA || '/' || CODSTATUSCOL FROM TBENTRADASCAB"),
                  std::vector<std::string>{"500/10"});
        EXPECT_EQ(itens(c.db()), std::vector<std::string>{"1/500/0/2/1 #1"});
        EXPECT_EQ(pallets(c.db()), std::vector<std::string>{"1/500/0/2/1 A"});
        EXPECT_EQ(c.db().rowCount("TBENTRADASREC"), 1);
        // The log was not cleared, so the single request is the one of the first, successful
        // refresh.
        EXPECT_EQ(c.server.requests("ENTRADASREC").size(), 1u) << "the chain ends at the header download";
    }
}

TEST(ListaNotasEntradas, TheSendingDateIsStoredInDatabaseOrderAndListedInDayMonthYear)
{
    struct Case {
        json dtinic;
        std::string dhenvio, dtenvio, hrenvio;
    };
    // Separators may be slashes, dots or absent, and missing seconds count as 00. A date without
    // time is stored without one but listed with 00:00:00. An impossible date such as 31/02/2023,
    // or plain text, is stored empty like a missing one and does not stop the download.
    const Case cases[] = {
        {"17/07/2023 08:05:09", "2023-07-17 08:05:09", "17/07/2023", "08:05:09"},
        {"17/07/2023", "2023-07-17", "17/07/2023", "00:00:00"},
        {"01.02.2024 23:59", "2024-02-01 23:59:00", "01/02/2024", "23:59:00"},
        {"17072023080509", "2023-07-17 08:05:09", "17/07/2023", "08:05:09"},
        {"", "", "", ""},
        {nullptr, "", "", ""},
        {"31/02/2023", "", "", ""},
        {"ontem", "", "", ""},
    };
    ConnectedClient c;
    TListaNotasEntradas lista(c.db());
    json rows = json::array();
    // The list shows the highest note first, so the numbers run down from 900 to 893 and case i
    // comes out at index i. The cast is needed because a braced initializer does not allow
    // narrowing from size_t to int.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        rows.push_back(cabecalho({1, 0, static_cast<int>(900 - i), 1}, "9", {{"DTINIC", cases[i].dtinic}}));
    roteiro(c, rows);
    lista.Atualizar(*c.conn, 7);

    const auto stored = firstColumn(c.db(), "SELECT DHENVIO FROM TBENTRADASCAB ORDER BY NUNOTA DESC");
    // Number 0 asks for the list of company 1 without a filter by load or note.
    const auto listed = lista.AbreConsultaNotaOrdemCarga(1, 0);
    ASSERT_EQ(listed.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].dtinic.dump());
        EXPECT_EQ(stored[i], cases[i].dhenvio);
        EXPECT_EQ(listed[i]["DTENVIO"], cases[i].dtenvio);
        EXPECT_EQ(listed[i]["HRENVIO"], cases[i].hrenvio);
    }
}

TEST(ListaNotasEntradas, TheWorkListFiltersByCompanyAndByLoadOrNoteNumber)
{
    ConnectedClient c;
    TListaNotasEntradas lista(c.db());
    // The rows are sent in another order than the expected one, so the order checked below has to
    // come from the list query.
    roteiro(c, json::array({
                   cabecalho({1, 500, 0, 1}, "9"),                                     // the whole load 500
                   cabecalho({1, 500, 501, 1}, "9"),                                   // its notes
                   cabecalho({1, 500, 502, 1}, "10"), cabecalho({1, 0, 600, 1}, "9"),  // a note without load
                   cabecalho({1, 0, 500, 1}, "9"),  // a note without load numbered like the load
                   cabecalho({2, 0, 800, 1}, "9"),  // another company
                   cabecalho({0, 0, 900, 1}, "9"),  // no company
               }));
    lista.Atualizar(*c.conn, 7);

    struct Case {
        int empresa, numero;
        std::vector<std::string> listed;  // ORDEMCARGA/NUNOTA in list order
    };
    // Loads come in descending order, then notes in descending order. Company 0 lists every
    // company, and a row without company shows up for companies 1 and 2 alike, as 0/900 does.
    // Number 500 finds load 500 with its notes and also the note 500 that has no load. Note 600
    // belongs to company 1, so company 2 does not find it.
    const Case cases[] = {
        {1, 0, {"500/502", "500/501", "500/0", "0/900", "0/600", "0/500"}},
        {0, 0, {"500/502", "500/501", "500/0", "0/900", "0/800", "0/600", "0/500"}},
        {2, 0, {"0/900", "0/800"}},
        {1, 500, {"500/502", "500/501", "500/0", "0/500"}},
        {1, 600, {"0/600"}},
        {1, 501, {}},  // a note of a load is found by its load
        {2, 600, {}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::to_string(k.empresa) + " " + std::to_string(k.numero));
        std::vector<std::string> listed;
        // Dumping a JSON text would add quotes, so the expected "500/502" also shows that both
        // columns are returned as numbers.
        for (const auto& row : lista.AbreConsultaNotaOrdemCarga(k.empresa, k.numero))
            listed.push_back(row["ORDEMCARGA"].dump() + "/" + row["NUNOTA"].dump());
        EXPECT_EQ(listed, k.listed);
    }

    const auto row = lista.AbreConsultaNotaOrdemCarga(1, 600).at(0);
    std::vector<std::string> keys;
    for (const auto& [key, value] : row.items())
        keys.push_back(key);
    // The order is not alphabetical, so the row must keep the order of its columns. The stored
    // date and time appear split as DTENVIO and HRENVIO, and DHENVIO itself is not returned.
    EXPECT_EQ(keys, (std::vector<std::string>{"CODEMP", "EMP_NOMEFANTASIA", "ORDEMCARGA", "NUNOTA", "TIPMOV",
                                              "CODPARCTRANSP", "PLACA", "TRANSPORTADOR", "CODPARC", "FORNECEDOR",
                                              "TIPORODADODESC", "CODOPERADOR", "CODSTATUSCOL", "SEQUENCIACOL",
                                              "CODENDDOCA", "DESCRENDRESUMIDA", "DTENVIO", "HRENVIO"}));
    EXPECT_EQ(receiving::ChaveDaLinha(row), (ChaveDocumento{1, 0, 600, 1}));
    EXPECT_EQ(receiving::TipmovDaLinha(row), "C");
}

TEST(ListaNotasEntradas, AWorkListRowGivesTheTextsOfItsLabels)
{
    struct Case {
        json row;
        int status;
        std::string caixa, fornecedor, empresa, veiculo, endereco, envio;
    };
    const json nota = {{"CODEMP", 1},
                       {"EMP_NOMEFANTASIA", "MATRIZ"},
                       {"ORDEMCARGA", 500},
                       {"NUNOTA", 501},
                       {"PLACA", "ABC1D23"},
                       {"FORNECEDOR", "LATICÍNIOS SERRA DA MANTIQUEIRA"},
                       {"CODSTATUSCOL", "10"},
                       {"CODENDDOCA", "12"},
                       {"DESCRENDRESUMIDA", "DOCA 02"},
                       {"DTENVIO", "17/07/2023"},
                       {"HRENVIO", "08:05:09"}};
    // Works on a copy, so each case starts from the same full row and changes just the columns it
    // passes.
    auto com = [&](const json& extra) {
        json r = nota;
        for (const auto& [k, v] : extra.items())
            r[k] = v;
        return r;
    };
    // A note number other than 0 gives "Nota", otherwise the load number is shown under "Carga".
    // The dock counts as undefined when its code is 0, empty or null, even though its description
    // is still filled. Status "10.0" reads as 10 and an empty one as 0. The two spaces between
    // date and time remain when both are empty.
    const Case cases[] = {
        {nota, 10, "Nota\r501", "LATICÍNIOS SERRA DA MANTIQUEIRA", "1  MATRIZ", "Placa: ABC1D23", "DOCA 02",
         "17/07/2023  08:05:09"},
        {com({{"NUNOTA", 0}, {"FORNECEDOR", "  "}, {"PLACA", ""}, {"CODENDDOCA", "0"}, {"CODSTATUSCOL", "10.0"}}), 10,
         "Carga\r500", "", "1  MATRIZ", "Nenhuma Placa", "Doca de Recebimento não definida", "17/07/2023  08:05:09"},
        {com({{"NUNOTA", "0"}, {"CODSTATUSCOL", ""}, {"CODENDDOCA", ""}, {"DTENVIO", ""}, {"HRENVIO", ""}}), 0,
         "Carga\r500", "LATICÍNIOS SERRA DA MANTIQUEIRA", "1  MATRIZ", "Placa: ABC1D23",
         "Doca de Recebimento não definida", "  "},
        {com({{"CODSTATUSCOL", 9}, {"CODENDDOCA", nullptr}}), 9, "Nota\r501", "LATICÍNIOS SERRA DA MANTIQUEIRA",
         "1  MATRIZ", "Placa: ABC1D23", "Doca de Recebimento não definida", "17/07/2023  08:05:09"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.row.dump());
        const auto t = receiving::TextosLinhaCargaNota(k.row);
        EXPECT_EQ(t.status, k.status);
        EXPECT_EQ(t.caixa, k.caixa);
        EXPECT_EQ(t.fornecedor, k.fornecedor);
        EXPECT_EQ(t.empresa, k.empresa);
        EXPECT_EQ(t.veiculo, k.veiculo);
        EXPECT_EQ(t.endereco, k.endereco);
        EXPECT_EQ(t.envio, k.envio);
    }
    // A whole number written with decimals is accepted, but 10.5 is refused instead of being
    // rounded or cut to 10.
    EXPECT_EQ(errorOf([&] {
                  receiving::TextosLinhaCargaNota(com({{"CODSTATUSCOL", "10.5"}}));
              }),
              "'10.5' não é um valor inteiro válido (CODSTATUSCOL)");
    // Blanks around the number are ignored. Text that is not a whole number gives 0, the value
    // AbreConsultaNotaOrdemCarga takes as no filter.
    EXPECT_EQ(receiving::NumeroDaBusca(" 500 "), 500);
    EXPECT_EQ(receiving::NumeroDaBusca("50A"), 0);
}
