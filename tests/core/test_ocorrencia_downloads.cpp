/*
 * Runs the downloads of occurrence reasons, occurrence actions and partners against a scripted
 * server, then reads the device tables back as text. A test seeds old rows, scripts the reply of
 * one server method, calls Execute and compares the path that was requested with the rows that are
 * left. The reply has to be scripted before Execute runs, because the request is made inside it.
 * Client, server and database live together in a ConnectedClient, so building a new one gives a
 * clean state. The point under test is which old rows survive: those a download may not touch, and
 * all of them when it fails.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/server/OcorrenciaDownloads.h"
#include "core/server/TConnWS.h"
#include "core/db/TDMConn.h"
#include "support/ErrorText.h"
#include "support/Replies.h"
#include "support/ServerFixture.h"

using namespace testsupport;
using json = nlohmann::ordered_json;

namespace {

// The extra members are laid over the default partner row, so a test names only the columns it is
// about. Partner 8 of the conversion test is given no UF, for example, and still comes back with
// SP.
json parceiro(const std::string& codparc, const std::string& nome, const json& extra = json::object())
{
    return partnerRow(codparc, nome, extra);
}

// Partners on the device before a download: a client, a supplier and a driver.
void seedPartners(TDMConn& db)
{
    // Each partner holds exactly one role, so a removal by role can be told from a removal by
    // code. Partner 4 is neither client nor supplier, so it has to survive a whole download of
    // either role.
    db.execute("INSERT INTO TBPARC (CODPARC, NOMEPARC, ATIVO, CLIENTE, FORNECEDOR, MOTORISTA) VALUES "
               "('1', 'CLIENTE ANTIGO', 'S', 'S', 'N', 'N'), ('2', 'FORNECEDOR ANTIGO', 'S', 'N', 'S', 'N'), "
               "('4', 'MOTORISTA', 'S', 'N', 'N', 'S')");
}

std::vector<std::string> partners(TDMConn& db)
{
    // One text per partner, code:name:flags, with the client flag before the supplier flag: the
    // seeded supplier reads "2:FORNECEDOR ANTIGO:NS". The flags are included because a download
    // may change a partner's role as well as its name.
    return firstColumn(
        db, "SELECT CODPARC || ':' || NOMEPARC || ':' || CLIENTE || FORNECEDOR FROM TBPARC ORDER BY CODPARC");
}

}  // namespace

// The old rows cover two movement types and the request asks for one, yet both must go: the
// reasons table is emptied whole before the new rows enter. Actions behave differently, see the
// next test.
TEST(OcorrenciaDownloads, ReasonsReplaceEveryReasonOfEveryMovementType)
{
    ConnectedClient c;
    c.db().execute("INSERT INTO TBMOTIVOOCORRENCIA (CODOCO, DESCOCO, TIPMOV) VALUES (9, 'VELHO E', 'E'), "
                   "(8, 'VELHO C', 'C')");
    // The second row carries the awkward values: an empty code and a null description.
    c.server.onGet(
        "MOTIVOOCORRENCIA",
        ScriptedReply::rows(
            {{{"CODOCO", 1}, {"DESCOCO", "AVARIA"}, {"ATIVO", "S"}, {"TIPMOV", "E"}, {"USADOQUANDO", "F"}},
             {{"CODOCO", ""}, {"DESCOCO", nullptr}, {"ATIVO", "S"}, {"TIPMOV", "E"}, {"USADOQUANDO", "S"}}}));
    // The movement type contains a slash to show that it travels as one path segment. Sent as it
    // is, it would split into two segments; encoded, it ends the path as E%2F1.
    TGetMotivoOcorrencia::Execute(c.db(), *c.conn, "E/1", 42);

    EXPECT_EQ(c.server.requests("MOTIVOOCORRENCIA").at(0).target,
              "/Kelm/rest/TSMCOLETORKELM/MOTIVOOCORRENCIA/42/E%2F1");
    // An empty code is stored as 0 and a JSON null as the text "null", not as an SQL NULL, which
    // would turn the whole concatenation into NULL. Ordering by rowid also checks that rows are
    // inserted in the order of the reply.
    EXPECT_EQ(firstColumn(c.db(),
                          "SELECT CODOCO || '|' || DESCOCO || '|' || ATIVO || '|' || TIPMOV || '|' || USADOQUANDO "
                          "FROM TBMOTIVOOCORRENCIA ORDER BY rowid"),
              (std::vector<std::string>{"1|AVARIA|S|E|F", "0|null|S|E|S"}));

    // The table still holds the two E rows of the first run and the request now asks for C, so the
    // zero below shows both that the delete runs with nothing to insert and that it ignores the
    // movement type.
    c.server.onGet("MOTIVOOCORRENCIA", ScriptedReply::rows());
    TGetMotivoOcorrencia::Execute(c.db(), *c.conn, "C", 42);
    EXPECT_EQ(c.db().rowCount("TBMOTIVOOCORRENCIA"), 0) << "a reply of only the status record empties the table";
}

// Unlike reasons, actions of different movement types share the table across downloads: asking for
// E may delete E rows only, so the C row must outlive both runs.
TEST(OcorrenciaDownloads, ActionsReplaceOnlyTheirMovementType)
{
    ConnectedClient c;
    c.db().execute("INSERT INTO TBACAOOCORRENCIA (CODACAO, DESCACAO, TIPMOV) VALUES (9, 'VELHA E', 'E'), "
                   "(8, 'VELHA C', 'C')");
    c.server.onGet("ACAOSOBREOCORRENCIA", ScriptedReply::rows({{{"CODACAO", "3"},
                                                                {"DESCACAO", "DEVOLVER"},
                                                                {"ATIVO", "S"},
                                                                {"TIPMOV", "E"},
                                                                {"EXIGEPARC", "S"},
                                                                {"USADOQUANDO", "F"},
                                                                {"CODTIPOPER", ""}}}));
    TGetAcaoOcorrencia::Execute(c.db(), *c.conn, "E", 42);

    EXPECT_EQ(c.server.requests("ACAOSOBREOCORRENCIA").at(0).target,
              "/Kelm/rest/TSMCOLETORKELM/ACAOSOBREOCORRENCIA/42/E");
    // COALESCE is needed because the seeded C row has no EXIGEPARC or CODTIPOPER, and joining a
    // NULL with || would lose the whole line. The downloaded row shows that an empty CODTIPOPER is
    // stored as 0, whereas the untouched row keeps its NULL.
    EXPECT_EQ(firstColumn(c.db(),
                          "SELECT CODACAO || '|' || DESCACAO || '|' || TIPMOV || '|' || COALESCE(EXIGEPARC, '') || "
                          "'|' || COALESCE(CODTIPOPER, 'NULL') FROM TBACAOOCORRENCIA ORDER BY TIPMOV"),
              (std::vector<std::string>{"8|VELHA C|C||NULL", "3|DEVOLVER|E|S|0"}));

    // With no action in the reply, the E row of the first run is deleted and nothing takes its
    // place.
    c.server.onGet("ACAOSOBREOCORRENCIA", ScriptedReply::rows());
    TGetAcaoOcorrencia::Execute(c.db(), *c.conn, "E", 42);
    EXPECT_EQ(firstColumn(c.db(), "SELECT DESCACAO FROM TBACAOOCORRENCIA"), (std::vector<std::string>{"VELHA C"}));
}

// Which partners a download removes: only a complete download of one role removes the partners of that
// role that the reply does not carry; a filtered search, a partial one, or a type letter of no role (an
// action's "S") replaces only the partners of the reply.
TEST(OcorrenciaDownloads, PartnersReplaceOnlyWhatTheReplyCarriesUnlessARoleIsDownloadedWhole)
{
    struct Case {
        const char* what;
        std::string tipo, filtro;
        bool parcial;
        std::string target;
        // Rows expected after the download, in the form that partners() gives.
        std::vector<std::string> kept;
    };
    // The 42 and the 0 are the numbers passed to Execute ahead of the type letter.
    const std::string base = "/Kelm/rest/TSMCOLETORKELM/PARCEIROS/42/0/";
    // The result when only the codes in the reply are replaced: 2 is rewritten, 9 is added, 1 and
    // 4 stay as seeded.
    const std::vector<std::string> everything = {"1:CLIENTE ANTIGO:SN", "2:FORNECEDOR NOVO:SN", "4:MOTORISTA:NN",
                                                 "9:NOVO:SN"};
    // Only "all clients" loses a row: partner 1 is a client that the reply does not carry. "All
    // suppliers" gives the same rows as a filtered search because the only supplier, 2, is in the
    // reply, and client 1 is outside that role. An empty filter still takes its place in the path,
    // hence the double slash; a partial request ends right after it, without the closing 0.
    const Case cases[] = {
        {"all clients", "C", "", false, base + "C//0", {"2:FORNECEDOR NOVO:SN", "4:MOTORISTA:NN", "9:NOVO:SN"}},
        {"all suppliers",
         "F",
         "",
         false,
         base + "F//0",
         {"1:CLIENTE ANTIGO:SN", "2:FORNECEDOR NOVO:SN", "4:MOTORISTA:NN", "9:NOVO:SN"}},
        {"clients by name", "C", "MARIA", false, base + "C/MARIA/0", everything},
        {"an action's requirement", "S", "JOSÉ DA/SILVA", false, base + "S/JOS%C3%89%20DA%2FSILVA/0", everything},
        {"an action's requirement, no text", "S", "", false, base + "S//0", everything},
        {"partial", "C", "", true, base + "C/", everything},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        // A new client for each case, since the download rewrites the table and the next case
        // needs the seeded partners again.
        ConnectedClient c;
        seedPartners(c.db());
        // The reply turns partner 2 from supplier into client, so the flags show that the stored
        // row is replaced as a whole.
        c.server.onGet("PARCEIROS",
                       ScriptedReply::rows({parceiro("2", "FORNECEDOR NOVO", {{"CLIENTE", "S"}, {"FORNECEDOR", "N"}}),
                                            parceiro("9", "NOVO", {{"CLIENTE", "S"}})}));
        TGetParceiro::Execute(c.db(), *c.conn, 42, 0, k.tipo, k.filtro, k.parcial);
        EXPECT_EQ(c.server.requests("PARCEIROS").at(0).target, k.target);
        EXPECT_EQ(partners(c.db()), k.kept);
    }
}

TEST(OcorrenciaDownloads, PartnerColumnsAreConverted)
{
    ConnectedClient c;
    // Numbers arrive as text or as JSON numbers and both must be stored as numbers. An empty
    // credit limit becomes 0.0, and a null UF becomes the text "null".
    c.server.onGet(
        "PARCEIROS",
        ScriptedReply::rows(
            {parceiro("7", "JOSE", {{"LIMCRED", "1.5"}, {"CODVEND", "12"}, {"CODEMPPREF", 3}, {"UF", nullptr}}),
             parceiro("8", "ANA", {{"LIMCRED", ""}})}));
    TGetParceiro::Execute(c.db(), *c.conn, 42, 0, "C", "J", false);
    // CODTAB is checked by its storage class, not its value: the column must hold an integer
    // whatever form the reply used.
    EXPECT_EQ(firstColumn(c.db(),
                          "SELECT CODPARC || '|' || LIMCRED || '|' || CODVEND || '|' || CODEMPPREF || '|' || UF || "
                          "'|' || typeof(CODTAB) FROM TBPARC ORDER BY CODPARC"),
              (std::vector<std::string>{"7|1.5|12|3|null|integer", "8|0.0|0|0|SP|integer"}));
}

// A bad row fails the download and leaves every row the table had, the removals included.
TEST(OcorrenciaDownloads, ABadRowLeavesThePreviousRows)
{
    struct Case {
        const char* what;
        const char* method;
        json rows;
        // Runs the download under test. The methods take different arguments, so a case carries
        // the call itself.
        std::function<void(ConnectedClient&)> run;
        std::string error;
        std::string rowsLeft;  // the rows of the table, one text
        std::string expected;
    };
    // Valid rows, placed first in the replies below. The failure then comes after a row that could
    // already have been written, so a download without a rollback would show up as a changed
    // table.
    const json motivo = {{"CODOCO", 1}, {"DESCOCO", "NOVO"}, {"ATIVO", "S"}, {"TIPMOV", "E"}, {"USADOQUANDO", "F"}};
    const json acao = {{"CODACAO", 1},     {"DESCACAO", "NOVA"}, {"ATIVO", "S"},   {"TIPMOV", "E"},
                       {"EXIGEPARC", "N"}, {"USADOQUANDO", "F"}, {"CODTIPOPER", 0}};
    // Copies with one member erased. An absent member is an error, whereas a null one is accepted,
    // as the first test shows for DESCOCO.
    json motivoSemUso = motivo, acaoSemTipo = acao, parceiroSemNome = parceiro("5", "X");
    motivoSemUso.erase("USADOQUANDO");
    acaoSemTipo.erase("CODTIPOPER");
    parceiroSemNome.erase("NOMEPARC");
    // An empty CODTAB is refused although an empty LIMCRED or CODOCO is read as zero, so the
    // treatment of an empty text depends on the column. The partner queries sort in a subquery
    // because group_concat on its own promises no order.
    const Case cases[] = {
        {"reasons", "MOTIVOOCORRENCIA", json::array({motivo, "sem objeto"}),
         [](ConnectedClient& c) { TGetMotivoOcorrencia::Execute(c.db(), *c.conn, "E", 42); },
         "Linha de dados inválida na resposta do servidor.",
         "SELECT group_concat(CODOCO || DESCOCO) FROM TBMOTIVOOCORRENCIA", "9VELHO"},
        {"actions", "ACAOSOBREOCORRENCIA", json::array({acao, 5}),
         [](ConnectedClient& c) { TGetAcaoOcorrencia::Execute(c.db(), *c.conn, "E", 42); },
         "Linha de dados inválida na resposta do servidor.",
         "SELECT group_concat(CODACAO || DESCACAO) FROM TBACAOOCORRENCIA", "9VELHA"},
        {"partners", "PARCEIROS", json::array({parceiro("1", "NOVO"), parceiro("5", "SEM TABELA", {{"CODTAB", ""}})}),
         [](ConnectedClient& c) { TGetParceiro::Execute(c.db(), *c.conn, 42, 0, "C", "", false); },
         "'' não é um valor inteiro válido (CODTAB)",
         "SELECT group_concat(CODPARC || NOMEPARC) FROM (SELECT * FROM TBPARC ORDER BY CODPARC)",
         "1CLIENTE ANTIGO,2FORNECEDOR ANTIGO,4MOTORISTA"},
        // A value that is no number where one belongs is refused, never stored as 0.
        {"reasons, a code that is no number", "MOTIVOOCORRENCIA",
         json::array({motivo,
                      [&] {
                          // Built in a lambda called on the spot, because the shared row is const
                          // and the change must not reach the other cases.
                          json bad = motivo;
                          bad["CODOCO"] = "x";
                          return bad;
                      }()}),
         [](ConnectedClient& c) { TGetMotivoOcorrencia::Execute(c.db(), *c.conn, "E", 42); },
         "'x' não é um valor inteiro válido (CODOCO)", "SELECT group_concat(CODOCO || DESCOCO) FROM TBMOTIVOOCORRENCIA",
         "9VELHO"},
        {"partners, a credit that is no number", "PARCEIROS",
         json::array({parceiro("1", "NOVO"), parceiro("8", "ANA", {{"LIMCRED", "muito"}})}),
         [](ConnectedClient& c) { TGetParceiro::Execute(c.db(), *c.conn, 42, 0, "C", "", false); },
         "'muito' não é um valor decimal válido (LIMCRED)",
         "SELECT group_concat(CODPARC || NOMEPARC) FROM (SELECT * FROM TBPARC ORDER BY CODPARC)",
         "1CLIENTE ANTIGO,2FORNECEDOR ANTIGO,4MOTORISTA"},
        // Every data row carries every member of the map; a row without one is refused.
        {"reasons, a member missing", "MOTIVOOCORRENCIA", json::array({motivo, motivoSemUso}),
         [](ConnectedClient& c) { TGetMotivoOcorrencia::Execute(c.db(), *c.conn, "E", 42); },
         "Campo USADOQUANDO não encontrado na resposta do servidor.",
         "SELECT group_concat(CODOCO || DESCOCO) FROM TBMOTIVOOCORRENCIA", "9VELHO"},
        {"actions, a member missing", "ACAOSOBREOCORRENCIA", json::array({acao, acaoSemTipo}),
         [](ConnectedClient& c) { TGetAcaoOcorrencia::Execute(c.db(), *c.conn, "E", 42); },
         "Campo CODTIPOPER não encontrado na resposta do servidor.",
         "SELECT group_concat(CODACAO || DESCACAO) FROM TBACAOOCORRENCIA", "9VELHA"},
        {"partners, a member missing", "PARCEIROS", json::array({parceiro("1", "NOVO"), parceiroSemNome}),
         [](ConnectedClient& c) { TGetParceiro::Execute(c.db(), *c.conn, 42, 0, "C", "", false); },
         "Campo NOMEPARC não encontrado na resposta do servidor.",
         "SELECT group_concat(CODPARC || NOMEPARC) FROM (SELECT * FROM TBPARC ORDER BY CODPARC)",
         "1CLIENTE ANTIGO,2FORNECEDOR ANTIGO,4MOTORISTA"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        ConnectedClient c;
        seedPartners(c.db());
        // Both tables are seeded for every case, though a case reads back only the table of its
        // own download.
        c.db().execute("INSERT INTO TBMOTIVOOCORRENCIA (CODOCO, DESCOCO, TIPMOV) VALUES (9, 'VELHO', 'E');"
                       "INSERT INTO TBACAOOCORRENCIA (CODACAO, DESCACAO, TIPMOV) VALUES (9, 'VELHA', 'E')");
        c.server.onGet(k.method, ScriptedReply::rows(k.rows));
        EXPECT_EQ(errorOf([&] { k.run(c); }), k.error);
        // rowsLeft is a query, run after the failure. Its aggregate returns a single row, hence
        // the vector of one text.
        EXPECT_EQ(firstColumn(c.db(), k.rowsLeft), std::vector<std::string>{k.expected});
    }
}
