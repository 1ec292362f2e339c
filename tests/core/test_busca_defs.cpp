/*
 * Runs search frames (BuscaDef) against a small seeded database and compares the texts an operator
 * would see. A frame goes through CarregaBusca, which returns rows as JSON text; LinhaBusca::parse
 * reads them, then TextoDaLinha and TextoEscolhido turn a row into its listed and its chosen text.
 * Loads that must stay local get a client factory that throws, and a statement counter shows when
 * a load ends before touching the database. The refresh tests use a scripted server instead, and
 * check the requests it received as well as the rows listed afterwards. Tests build their own
 * database, so rows never carry over from one test to another.
 */
#include <gtest/gtest.h>

#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/server/BuscaDefs.h"
#include "core/server/TConnWS.h"
#include "core/db/TDMConn.h"
#include "support/ErrorText.h"
#include "support/Replies.h"
#include "support/ServerFixture.h"

using namespace testsupport;
using json = nlohmann::ordered_json;

namespace {

// The decimal separator comes first, then the thousands separator: 1234.5678 is written 1.234,568
// with this pair.
const Separadores kBrasil{",", "."};

// Rows of every frame's table, with blanks to trim, nulls, rows a frame must leave out, and orders the
// statements must keep.
void seed(TDMConn& db)
{
    // The expected lists below depend on these rows. Receiving lot A is stored twice for load 5,
    // note 100, and must be listed once; lots C and D belong to another note or load and must stay
    // out. Code 0 is left out for locations, reasons and operation types but kept for companies,
    // where only -1 disappears. Partner 3 is inactive and must not be listed.
    db.execute(
        "INSERT INTO TBVOACOLETANDO (CODPROD, DESCRPROD, CODBARRA, IDPALLET, QTDVOA, QTD, SOLICITADO, ATIVOPRO,"
        " CODVOLPADRAO, DESCRVOLPADRAO, CODVOL, DESCRVOLVOA, QUANTIDADE, DIVIDEMULTIPLICA, TIPCONTEST, CONTROLE) VALUES"
        " ('10', 'ARROZ  ', '789 ', 'P1', 5, 50, 'S', 'S', 'UN ', 'UNIDADE', 'UN', 'UNIDADE', 1, 'M', 'S', 'L1'),"
        " ('10', 'ARROZ  ', '790', '0', 7, 70, 'S', 'N', 'UN ', 'UNIDADE', 'CX', 'CAIXA', 12, 'M', 'S', 'L1'),"
        " ('10', 'ARROZ  ', '791', NULL, 7, 70, 'N', 'S', 'UN ', 'UNIDADE', 'FD', 'FARDO', 6, 'D', 'S', 'L2'),"
        " ('20', 'FEIJAO', '555', '', 1, 1, 'N', 'N', 'KG', 'QUILO', NULL, NULL, NULL, NULL, 'N', '');"
        "INSERT INTO TBENTRADASITE (ORDEMCARGA, NUNOTA, CODPROD, CONTROLE) VALUES (5, 100, 10, 'A'), (5, 100, 10, 'A'),"
        " (5, 100, 10, 'B'), (5, 101, 10, 'C'), (6, 100, 10, 'D');"
        "INSERT INTO TBSEPARAITE (ORDEMCARGA, NUNOTA, CODPROD, CONTROLE) VALUES (5, 100, 10, 'S1');"
        "INSERT INTO TBEXPEDEITE (ORDEMCARGA, NUNOTA, CODPROD, CONTROLE) VALUES (5, 100, 10, 'E1');"
        "INSERT INTO TBEMP (CODEMP, NOMEFANTASIA, ATIVO) VALUES (1, 'MATRIZ', 'S'), (2, 'FILIAL', 'S'), (0, 'ZERO', "
        "'S'),"
        " (-1, 'NEGATIVA', 'S');"
        "INSERT INTO TBLOC (CODLOCAL, DESCRLOCAL) VALUES (1, 'DEPOSITO CENTRAL'), (2, 'expedicao'), (0, 'ZERO'),"
        " (3, ''), (12, 'LOJA');"
        "INSERT INTO TBMOTIVOOCORRENCIA (CODOCO, DESCOCO, ATIVO, TIPMOV, USADOQUANDO) VALUES"
        " (2, 'FALTA DE CAIXA', 'S', 'E', 'F'), (1, 'AVARIA', 'S', 'E', 'F'), (3, 'SOBRA', 'S', 'E', 'S'),"
        " (4, 'OUTRO TIPO', 'S', 'C', 'F'), (0, 'ZERO', 'S', 'E', 'F'), (5, '', 'S', 'E', 'F');"
        "INSERT INTO TBACAOOCORRENCIA (CODACAO, DESCACAO, ATIVO, TIPMOV, EXIGEPARC, USADOQUANDO, CODTIPOPER) VALUES"
        " (7, 'DEVOLVER', 'S', 'E', 'S', 'F', 3), (8, 'ACEITAR', 'S', 'E', 'N', 'F', 0), (9, 'OUTRA', 'S', 'E', 'N', "
        "'S', 0);"
        "INSERT INTO TBTRANFLOCALTOP (CODTIPOPER, DESCROPER) VALUES (100, 'TRANSF LOCAL'), (0, 'ZERO'), (101, '');"
        "INSERT INTO TBTRANFEMPTOP (CODTIPOPER, DESCROPER) VALUES (200, 'TRANSF EMPRESA'), (201, 'ENTRE FILIAIS');"
        "INSERT INTO TBPARC (CODPARC, NOMEPARC, RAZAOSOCIAL, CGC_CPF, ATIVO, BLOQUEAR, MOTBLOQ, CODEMPPREF, CLIENTE) "
        "VALUES"
        " ('1', 'JOSE SILVA', 'JS LTDA', '118', 'S', 'S', 'DEVE', 2, 'S'), ('2', 'MARIA', 'MARIA ME', '456', 'S', "
        "NULL, NULL,"
        " NULL, 'N'), ('3', 'INATIVO', 'INATIVO', '789', 'N', NULL, NULL, NULL, 'S')");
}

// The frame without its download: the statement alone.
BuscaDef local(BuscaDef def)
{
    // Without its download function the frame lists the seeded rows, where a refresh would ask for
    // a client first. The parameter is a copy, so the caller's definition keeps its own download.
    def.atualiza = nullptr;
    return def;
}

// A factory for loads that must not need the server: calling it throws, so an unexpected request
// for a client cannot pass for an ordinary result.
ClientFactory noServer()
{
    // The return type has to be written out: the body only throws, so the lambda's type would
    // otherwise be deduced as void and not fit the factory.
    return []() -> std::unique_ptr<TConnWS> { throw std::logic_error("no server expected"); };
}

// Two parallel lists: the same index in both is the same row, as long as they are not sorted.
struct Listed {
    std::vector<std::string> rows;
    std::vector<std::string> chosen;
};

// Loads a frame as operator 42 and gives both texts of its rows, in the order CarregaBusca
// returned them. An error in loading or parsing goes on to the caller.
Listed list(TDMConn& db, const BuscaDef& def, const std::string& pesquisa)
{
    Listed out;
    for (const auto& text : CarregaBusca(db, def, pesquisa, noServer(), 42)) {
        const auto row = LinhaBusca::parse(text);
        out.rows.push_back(TextoDaLinha(def, row, kBrasil));
        out.chosen.push_back(TextoEscolhido(def, row, kBrasil));
    }
    return out;
}

// Counts the statements the connection prepares and runs.
struct StatementCounter {
    // SQLite keeps the address of this object as the callback's context, so the counter must stay
    // where it is and end before the connection does. The tests declare it after the database,
    // which destroys it first.
    explicit StatementCounter(TDMConn& db) : db_(db)
    {
        // The statement event fires as a prepared statement starts to run, so work done before
        // this registration, such as seeding, is not counted.
        sqlite3_trace_v2(db_.handle(), SQLITE_TRACE_STMT, &StatementCounter::count, this);
    }
    // A zero mask and a null callback switch tracing off; otherwise the connection would go on
    // calling with a pointer to a destroyed counter.
    ~StatementCounter() { sqlite3_trace_v2(db_.handle(), 0, nullptr, nullptr); }
    // SQLite takes a plain C function pointer, so this is static and finds its counter through the
    // context argument given at registration.
    static int count(unsigned, void* self, void*, void*)
    {
        ++static_cast<StatementCounter*>(self)->statements;
        return 0;
    }
    TDMConn& db_;
    int statements = 0;
};

}  // namespace

// Each frame lists the rows of its statement in its order, filtered by a search, and gives its row text
// and its chosen text.
TEST(BuscaDefs, EachFrameListsAndFiltersItsRows)
{
    struct Case {
        const char* what;
        BuscaDef def;
        std::string pesquisa;
        std::vector<std::string> rows;
        std::vector<std::string> chosen;  // empty: the row texts
        // False where the order of the rows is not part of the expectation; both lists are then
        // sorted before they are compared.
        bool ordered = true;
    };
    // Product 20 has an empty control, yet its unit is found when QUALQUER is asked for. Locations
    // come in the byte order of their descriptions, upper case before lower case: DEPOSITO
    // CENTRAL, LOJA, expedicao. A partner search also looks at the company name and the document:
    // "ltda" finds JS LTDA and "45" finds document 456. MARIA is listed for "C" although her
    // CLIENTE column is N.
    const Case cases[] = {
        {"products", BuscaProd(), "", {"10 - ARROZ", "10 - ARROZ", "10 - ARROZ", "20 - FEIJAO"}, {}},
        {"controls", BuscaControle("10"), "", {"L1", "L1", "L2"}, {}},
        {"units of a control", BuscaUnid("10", "L1"), "", {"UNIDADE", "CAIXA x 12 UNIDADE"}, {}},
        {"units of the other control", BuscaUnid("10", "L2"), "", {"FARDO - UNIDADE / 6"}, {}},
        {"units without control", BuscaUnid("20", "QUALQUER"), "", {"QUILO"}, {}},
        {"lots of receiving", BuscaLoteDefVenda(5, 100, "10", "ENTRADAS"), "", {"A", "B"}, {}, false},
        {"lots of picking", BuscaLoteDefVenda(5, 100, "10", "SEPARACAO"), "", {"S1"}, {}},
        {"lots of dispatch", BuscaLoteDefVenda(5, 100, "10", "EXPEDICAO"), "", {"E1"}, {}},
        {"every company", BuscaEmpresa(0, 0), "", {"FILIAL", "MATRIZ", "ZERO"}, {}},
        {"the origin company", BuscaEmpresa(1, 0), "", {"MATRIZ"}, {}},
        {"the other companies", BuscaEmpresa(0, 1), "", {"FILIAL", "ZERO"}, {}},
        {"locations",
         BuscaLocal(),
         "",
         {"1    DEPOSITO CENTRAL", "12    LOJA", "2    expedicao"},
         {"DEPOSITO CENTRAL", "LOJA", "expedicao"}},
        {"locations by words", BuscaLocal(), "dep cen", {"1    DEPOSITO CENTRAL"}, {"DEPOSITO CENTRAL"}},
        {"locations by code", BuscaLocal(), "12", {"12    LOJA"}, {"LOJA"}},
        {"locations in any case", BuscaLocal(), "EXPED", {"2    expedicao"}, {"expedicao"}},
        {"reasons", local(BuscaMotivoOcorrencia("E", "F")), "", {"1    AVARIA", "2    FALTA DE CAIXA"}, {}},
        {"reasons by words", local(BuscaMotivoOcorrencia("E", "F")), "FALTA CAIXA", {"2    FALTA DE CAIXA"}, {}},
        {"reasons of surplus", local(BuscaMotivoOcorrencia("E", "S")), "", {"3    SOBRA"}, {}},
        {"actions", local(BuscaAcaoOcorrencia("E", "F")), "", {"8    ACEITAR", "7    DEVOLVER"}, {}},
        {"actions by code", local(BuscaAcaoOcorrencia("E", "F")), "7", {"7    DEVOLVER"}, {}},
        {"location operation types", local(BuscaTopTransfLocal()), "", {"100    TRANSF LOCAL"}, {"TRANSF LOCAL"}},
        {"company operation types",
         local(BuscaTopTransfEmpresas()),
         "filiais",
         {"201    ENTRE FILIAIS"},
         {"ENTRE FILIAIS"}},
        {"partners offline", BuscaParceiros("C", false), "", {"1-JOSE SILVA", "2-MARIA"}, {}},
        {"partners by company name", BuscaParceiros("C", false), "ltda", {"1-JOSE SILVA"}, {}},
        {"partners by document", BuscaParceiros("C", false), "45", {"2-MARIA"}, {}},
        {"partners by code", BuscaParceiros("C", false), "2", {"2-MARIA"}, {}},
    };
    // The cases share one seeded database, so their expected rows hold only while no case changes
    // a table.
    TestDatabase database;
    seed(*database.db);
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        Listed got = list(*database.db, k.def, k.pesquisa);
        if (!k.ordered) {
            // The lists are sorted separately, which loses the pairing by index. In the one
            // unordered case, the lots of receiving, the row text and the chosen text are the
            // same, so the comparison still holds.
            std::sort(got.rows.begin(), got.rows.end());
            std::sort(got.chosen.begin(), got.chosen.end());
        }
        EXPECT_EQ(got.rows, k.rows);
        // An empty expected list means that the chosen texts equal the row texts. A case therefore
        // cannot state that rows are listed while nothing is chosen.
        EXPECT_EQ(got.chosen, k.chosen.empty() ? k.rows : k.chosen);
    }
}

// Checks the JSON itself rather than the texts made from it, since nulls and blanks are replaced
// before a row reaches its reader.
TEST(BuscaDefs, RowsCarryEveryColumnOfTheStatement)
{
    TestDatabase database;
    seed(*database.db);
    const auto products = CarregaBusca(*database.db, BuscaProd(), "", noServer(), 42);
    ASSERT_EQ(products.size(), 4u);
    // Comparing the raw text also fixes the order of the keys and the type of the values:
    // quantities are numbers, codes are strings. The stored 'ARROZ  ' and '789 ' come back
    // trimmed, and columns the seed left null come back as empty strings.
    EXPECT_EQ(products[0],
              R"({"CODPROD":"10","DESCRPROD":"ARROZ","CODBARRA":"789","USALOCAL":"","TIPCONTEST":"S",)"
              R"("USALOTEDTVAL":"","CODVOLPADRAO":"UN","DESCRVOLPADRAO":"UNIDADE","LASTRO":"","CAMADAS":"",)"
              R"("IDPALLET":"P1","DECQTD":"","DECVLR":"","QTDVOA":5,"QTD":50,"SOLICITADO":"S","ATIVOPRO":"S"})");
    // This row is stored with pallet '0', barcode 790 and quantity 70; since '0' counts as no
    // pallet, the barcode comes back empty and the quantity as 0.
    const auto withoutPallet = LinhaBusca::parse(products[1]);
    EXPECT_EQ(withoutPallet["CODBARRA"], "") << "rows without a pallet carry no barcode";
    EXPECT_EQ(withoutPallet["QTD"], 0);
    EXPECT_EQ(LinhaBusca::parse(products[2])["IDPALLET"], "") << "a null pallet is a row without a pallet";

    // at(0) throws on an empty list, so a search that finds nothing fails here with an error
    // instead of reading past the end.
    const auto maria =
        LinhaBusca::parse(CarregaBusca(*database.db, BuscaParceiros("C", false), "MARIA", noServer(), 42).at(0));
    // All three columns are null in MARIA's row; a reader gets N, an empty text and 0, and needs
    // no null check.
    EXPECT_EQ(maria["BLOQUEAR"], "N");
    EXPECT_EQ(maria["MOTBLOQ"], "");
    EXPECT_EQ(maria["CODEMPPREF"], 0);
    // Product 20 is stored with null CODVOL, DESCRVOLVOA and DIVIDEMULTIPLICA. The code and
    // description fall back to the product's base unit, and the missing mode becomes M.
    const auto unit = LinhaBusca::parse(CarregaBusca(*database.db, BuscaUnid("20", ""), "", noServer(), 42).at(0));
    EXPECT_EQ(unit["CODVOL"], "KG") << "a unit without its own code is the base unit";
    EXPECT_EQ(unit["DESCRVOL"], "QUILO");
    EXPECT_EQ(unit["DIVIDEMULTIPLICA"], "M");
}

// Checks the unit text alone, on rows built by hand, so no database is involved.
TEST(BuscaDefs, UnitText)
{
    struct Case {
        json row;
        Separadores separadores;
        std::string text;
    };
    // The unit is its own base unit here, so the text is the bare description, with neither
    // quantity nor operator.
    const json base = {{"CODVOL", "UN"},        {"CODVOLPADRAO", "UN"},
                       {"DESCRVOL", "UNIDADE"}, {"DESCRVOLPADRAO", "UNIDADE"},
                       {"QUANTIDADE", 1},       {"DIVIDEMULTIPLICA", "M"}};
    // Builds a box counted in UNIDADE. The quantity is a JSON value so that cases can pass a
    // number, a numeric text or an empty text.
    auto unit = [](const char* mode, json quantity) {
        return json{{"CODVOL", "CX"},         {"CODVOLPADRAO", "UN"},
                    {"DESCRVOL", "CAIXA"},    {"DESCRVOLPADRAO", "UNIDADE"},
                    {"QUANTIDADE", quantity}, {"DIVIDEMULTIPLICA", mode}};
    };
    // M writes the quantity as a multiplier and D as a divisor; an unknown mode gives an empty
    // text. Fractions are rounded to three places, so 1234.5678 ends in 568. A quantity stored as
    // text is read with a point whatever separators are used for output: "2.5" becomes 2,5. An
    // empty quantity counts as 0.
    const Case cases[] = {
        {base, kBrasil, "UNIDADE"},
        {unit("M", 12), kBrasil, "CAIXA x 12 UNIDADE"},
        {unit("M", 1234.5678), kBrasil, "CAIXA x 1.234,568 UNIDADE"},
        {unit("M", 1234.5678), {".", ","}, "CAIXA x 1,234.568 UNIDADE"},
        {unit("M", 0.1), kBrasil, "CAIXA x 0,1 UNIDADE"},
        {unit("M", "2.5"), kBrasil, "CAIXA x 2,5 UNIDADE"},
        {unit("M", 1000000), kBrasil, "CAIXA x 1.000.000 UNIDADE"},
        {unit("D", 6), kBrasil, "CAIXA - UNIDADE / 6"},
        {unit("D", ""), kBrasil, "CAIXA - UNIDADE / 0"},
        {unit("X", 6), kBrasil, ""},
    };
    for (const auto& k : cases)
        EXPECT_EQ(TextoUnidade(k.row, k.separadores), k.text) << k.row.dump();
    // Text that is not a number is refused with an error naming the value and its column, unlike
    // the empty text above, which is taken as 0.
    EXPECT_EQ(errorOf([&] { TextoUnidade(unit("D", "muito"), kBrasil); }),
              "'muito' não é um valor decimal válido (QUANTIDADE)");
}

// A search in any case finds accented names in any case: the column is upper-cased by the same Unicode
// rule as the search text (UPPERU), not by SQLite's ASCII-only UPPER.
TEST(BuscaDefs, AccentedSearchesFindAccentedRowsInAnyCase)
{
    // This test fills its own tables instead of calling seed, so a match can come only from the
    // accented rows and their unaccented neighbours.
    TestDatabase database;
    TDMConn& db = *database.db;
    db.execute("INSERT INTO TBLOC (CODLOCAL, DESCRLOCAL) VALUES (1, 'peça de reposição'), (2, 'PEÇAS GRANDES'),"
               " (3, 'PECA SEM ACENTO');"
               "INSERT INTO TBMOTIVOOCORRENCIA (CODOCO, DESCOCO, ATIVO, TIPMOV, USADOQUANDO) VALUES"
               " (1, 'avaria na peça', 'S', 'E', 'F'), (2, 'AVARIA NA PEÇA', 'S', 'E', 'F');"
               "INSERT INTO TBACAOOCORRENCIA (CODACAO, DESCACAO, ATIVO, TIPMOV, EXIGEPARC, USADOQUANDO) VALUES"
               " (1, 'devolução', 'S', 'E', 'N', 'F');"
               "INSERT INTO TBTRANFLOCALTOP (CODTIPOPER, DESCROPER) VALUES (100, 'transferência')"
               ";INSERT INTO TBTRANFEMPTOP (CODTIPOPER, DESCROPER) VALUES (200, 'TRANSFERÊNCIA ENTRE FILIAIS');"
               "INSERT INTO TBPARC (CODPARC, NOMEPARC, RAZAOSOCIAL, CGC_CPF, ATIVO) VALUES"
               " ('1', 'joão ávila', 'açaí ltda', '1', 'S'), ('2', 'JOAO AVILA', 'ACAI LTDA', '2', 'S')");
    struct Case {
        const char* what;
        BuscaDef def;
        std::string pesquisa;
        std::vector<std::string> rows;
    };
    // Case is ignored but accents are not: PEÇA finds both accented locations and leaves out PECA
    // SEM ACENTO, and joao finds only partner 2. The rows keep their stored spelling and order, so
    // PEÇAS GRANDES comes before peça de reposição, as upper case sorts first in bytes.
    const Case cases[] = {
        {"locations", BuscaLocal(), "PEÇA", {"2    PEÇAS GRANDES", "1    peça de reposição"}},
        {"locations typed in lower case", BuscaLocal(), "reposição", {"1    peça de reposição"}},
        {"reasons", local(BuscaMotivoOcorrencia("E", "F")), "Peça", {"2    AVARIA NA PEÇA", "1    avaria na peça"}},
        {"actions", local(BuscaAcaoOcorrencia("E", "F")), "DEVOLUÇÃO", {"1    devolução"}},
        {"operation types", local(BuscaTopTransfLocal()), "TRANSFERÊNCIA", {"100    transferência"}},
        {"operation types of companies",
         local(BuscaTopTransfEmpresas()),
         "transferência",
         {"200    TRANSFERÊNCIA ENTRE FILIAIS"}},
        {"partners by name", BuscaParceiros("C", false), "JOÃO ÁVILA", {"1-joão ávila"}},
        {"partners by company name", BuscaParceiros("C", false), "AÇAÍ", {"1-joão ávila"}},
        {"no accent finds no accent only", BuscaParceiros("C", false), "joao", {"2-JOAO AVILA"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(list(db, k.def, k.pesquisa).rows, k.rows);
    }
}

// The typed text yields two upper-cased values: codigo, the text as it stands, and filtro, a LIKE
// pattern.
TEST(BuscaDefs, SearchFilters)
{
    EXPECT_EQ(FiltroPesquisa("").codigo, "");
    // With nothing typed the pattern is two wildcards, which in LIKE match a text of any length
    // but not a null.
    EXPECT_EQ(FiltroPesquisa("").filtro, "%%");
    EXPECT_EQ(FiltroPesquisa("dep cen").codigo, "DEP CEN");
    // Spaces become wildcards, so words must appear in the typed order but may have others between
    // them: "dep cen" matches DEPOSITO CENTRAL.
    EXPECT_EQ(FiltroPesquisa("dep cen").filtro, "%DEP%CEN%");
    EXPECT_EQ(FiltroPesquisa("são joão").filtro, "%SÃO%JOÃO%");
}

// Which search texts load, which do nothing and which are refused as too short; and which loads ask the
// server.
TEST(BuscaDefs, SearchGating)
{
    struct Case {
        const char* frame;
        BuscaDef def;
        std::string text;
        DecisaoPesquisa decision;
        // Expected separately from the decision, because the two can differ: an empty reasons
        // search decides Nada and still counts as a load that asks the server.
        bool asksServer;
    };
    using D = DecisaoPesquisa;
    // Online partner searches need five characters unless the text is all digits: "1" loads, while
    // "12AB" is too short. Length is counted in characters, not bytes: JOÃO takes five bytes in
    // UTF-8 but is four characters, so it is refused. Offline the limit does not apply, and even
    // an empty text loads.
    const Case cases[] = {
        {"location", BuscaLocal(), "", D::Nada, false},
        {"location", BuscaLocal(), "AB", D::Carregar, false},
        {"reasons", BuscaMotivoOcorrencia("E", "F"), "", D::Nada, true},
        {"reasons", BuscaMotivoOcorrencia("E", "F"), "X", D::Carregar, true},
        {"partners offline", BuscaParceiros("S", false), "", D::Carregar, false},
        {"partners offline", BuscaParceiros("S", false), "AB", D::Carregar, false},
        {"partners online", BuscaParceiros("S", true), "", D::NomeCurto, false},
        {"partners online", BuscaParceiros("S", true), "ABCD", D::NomeCurto, true},
        {"partners online", BuscaParceiros("S", true), "JOÃO", D::NomeCurto, true},
        {"partners online", BuscaParceiros("S", true), "12AB", D::NomeCurto, true},
        {"partners online", BuscaParceiros("S", true), "ABCDE", D::Carregar, true},
        {"partners online", BuscaParceiros("S", true), "JOSE SILVA", D::Carregar, true},
        {"partners online", BuscaParceiros("S", true), "1", D::Carregar, true},
        {"partners online", BuscaParceiros("S", true), "00012345", D::Carregar, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.frame) + " '" + k.text + "'");
        EXPECT_EQ(DecidePesquisa(k.def, k.text), k.decision);
        EXPECT_EQ(BuscaConsultaServidor(k.def, k.text), k.asksServer);
    }

    // Online, a load without text (the opening, a clear on an empty field) lists nothing and asks nothing.
    TestDatabase database;
    seed(*database.db);
    // Created after seeding, so the count starts at zero for the load being tested.
    StatementCounter counter(*database.db);
    EXPECT_TRUE(CarregaBusca(*database.db, BuscaParceiros("S", true), "", noServer(), 42).empty());
    EXPECT_EQ(counter.statements, 0);
}

// The lot frame picks its statement by the origin's name; a name it does not know leaves the
// statement empty, and the load is what reports the error.
TEST(BuscaDefs, AnUnknownLotOriginIsRefusedBeforeAnyStatement)
{
    // Building the definition does not throw, so the refusal has to be looked for in CarregaBusca
    // below.
    const BuscaDef def = BuscaLoteDefVenda(5, 100, "10", "NÃO IMPLEMENTADO AINDA");
    EXPECT_TRUE(def.sql.empty());
    TestDatabase database;
    StatementCounter counter(*database.db);
    EXPECT_EQ(errorOf([&] { CarregaBusca(*database.db, def, "", noServer(), 42); }),
              "Busca de lote não disponível para a origem \"NÃO IMPLEMENTADO AINDA\".");
    EXPECT_EQ(counter.statements, 0);
}

// A refreshed frame makes a client of its own, tests the connection, downloads with the operator's code,
// and lists from the table it has just refreshed.
TEST(BuscaDefs, RefreshedFramesDownloadBeforeListing)
{
    struct Case {
        BuscaDef def;
        std::string pesquisa;
        const char* method;
        std::string target;
        json reply;
        std::vector<std::string> rows;
    };
    const std::string base = "/Kelm/rest/TSMCOLETORKELM/";
    const json partner = partnerRow("77", "JOSE SILVA", {{"CGC_CPF", "1"}});
    // The reasons, actions and operation types list only the downloaded row, so the refresh
    // replaces what was seeded there. Partners are merged: the seeded partner 1 is listed beside
    // the downloaded 77. The 42 in the paths is the operator's code, and the space in JOSE SILVA
    // travels as %20.
    const Case cases[] = {
        {BuscaMotivoOcorrencia("E", "F"),
         "",
         "MOTIVOOCORRENCIA",
         base + "MOTIVOOCORRENCIA/42/E",
         {{{"CODOCO", 31}, {"DESCOCO", "MOLHADO"}, {"ATIVO", "S"}, {"TIPMOV", "E"}, {"USADOQUANDO", "F"}}},
         {"31    MOLHADO"}},
        {BuscaAcaoOcorrencia("E", "F"),
         "",
         "ACAOSOBREOCORRENCIA",
         base + "ACAOSOBREOCORRENCIA/42/E",
         {{{"CODACAO", 32},
           {"DESCACAO", "RECUSAR"},
           {"ATIVO", "S"},
           {"TIPMOV", "E"},
           {"EXIGEPARC", "N"},
           {"USADOQUANDO", "F"},
           {"CODTIPOPER", 0}}},
         {"32    RECUSAR"}},
        {BuscaTopTransfLocal(),
         "",
         "TRANSFERELOCALTOP",
         base + "TRANSFERELOCALTOP/42",
         {{{"CODTIPOPER", 300}, {"DESCROPER", "NOVA LOCAL"}}},
         {"300    NOVA LOCAL"}},
        {BuscaTopTransfEmpresas(),
         "",
         "TRANSFEREEMPTOP",
         base + "TRANSFEREEMPTOP/42",
         {{{"CODTIPOPER", 400}, {"DESCROPER", "NOVA EMPRESA"}}},
         {"400    NOVA EMPRESA"}},
        {BuscaParceiros("S", true),
         "JOSE SILVA",
         "PARCEIROS",
         base + "PARCEIROS/42/0/S/JOSE%20SILVA/0",
         {partner},
         {"1-JOSE SILVA", "77-JOSE SILVA"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.method);
        ConnectedClient c;
        seed(c.db());
        // Requests recorded while the fixture was set up are dropped, so the count below covers
        // this load alone.
        c.server.clearRequests();
        c.server.onGet(k.method, ScriptedReply::rows(k.reply));
        // The client is built only when the load calls the factory, from the fixture's settings; c
        // is captured by reference and must outlive the load.
        ClientFactory factory = [&] { return std::make_unique<TConnWS>(c.settings, shortTimeouts()); };
        std::vector<std::string> rows;
        for (const auto& text : CarregaBusca(c.db(), k.def, k.pesquisa, factory, 42))
            rows.push_back(TextoDaLinha(k.def, LinhaBusca::parse(text), kBrasil));
        EXPECT_EQ(rows, k.rows);
        const auto requests = c.server.requests();
        // Fatal on purpose: the next two checks index the list, and a shorter one would be read
        // out of bounds.
        ASSERT_EQ(requests.size(), 2u);
        // The order matters: the connection test comes first, and only then the download.
        EXPECT_EQ(requests[0].serverMethod, TConnWS::kConnectionTest);
        EXPECT_EQ(requests[1].target, k.target);
    }
}

// A failed connection must surface as an error even though seeded reasons are there to list, so
// old rows are never shown as if freshly downloaded.
TEST(BuscaDefs, AnUnreachableServerListsNothing)
{
    ConnectedClient c;
    seed(c.db());
    // Points the stored configuration at port 1 of the local machine, where the connection is
    // expected to be refused. The fixture's own server keeps running, which lets the last check
    // show that nothing was sent to it.
    writeServerConfig(c.db(), "127.0.0.1", "1", "127.0.0.1", "1");
    c.server.clearRequests();
    ClientFactory factory = [&] { return std::make_unique<TConnWS>(c.settings, shortTimeouts()); };
    EXPECT_EQ(errorOf([&] { CarregaBusca(c.db(), BuscaMotivoOcorrencia("E", "F"), "", factory, 42); }),
              "Não foi possível realizar conexão. O servidor 127.0.0.1:1 recusou a conexão ou não pôde ser alcançado.");
    EXPECT_TRUE(c.server.requests().empty());
}
