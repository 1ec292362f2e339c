/*
 * Checks the table layout that LocalSchema declares and the upkeep, CertificaBanco, that brings an
 * SQLite file to it. One test examines the declaration alone. The others start from a fresh file
 * or from older tables made by hand, and read the result back through tableInfo, the index names
 * and queries. Tests of older tables open TestDatabase with false and create those tables before
 * they call the upkeep. Together they hold that rows are kept or set aside with a notice, that a
 * repeated upkeep changes nothing, and that one failing table does not stop the rest.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/db/LocalSchema.h"
#include "core/db/TDMConn.h"
#include "platform/AppError.h"
#include "support/TempFolder.h"

using testsupport::TestDatabase;

namespace {

// Puts every object of the file with its SQL into one text, ordered by name, so that comparing two
// dumps shows anything added, dropped or redefined. It says nothing about rows.
std::string schemaDump(TDMConn& db)
{
    std::string dump;
    SqlQuery q(db, "SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY name");
    while (q.next())
        dump += q.asString(0) + "|" + q.asString(1) + "|" + q.asString(2) + "|" + q.asString(3) + "\n";
    return dump;
}

// SQLite stores no SQL for the indexes it makes itself for PRIMARY KEY and UNIQUE, so the last
// condition leaves only those made by CREATE INDEX.
std::set<std::string> indexNames(TDMConn& db, const std::string& table)
{
    std::set<std::string> names;
    SqlQuery q(db, "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = :T AND sql IS NOT NULL");
    q.bind(":T", table);
    while (q.next())
        names.insert(q.asString(0));
    return names;
}

// Returns pointers into the layout, in declaration order. A table name that is not in the layout
// gives an empty list, so front() needs a known name.
std::vector<const SchemaColumn*> columnsOf(const std::string& table)
{
    std::vector<const SchemaColumn*> cols;
    for (const auto& c : LocalSchema())
        if (table == c.table)
            cols.push_back(&c);
    return cols;
}

// The setting belongs to the connection and not to the file, so it must be asked on the same db
// that ran the upkeep.
bool foreignKeysOn(TDMConn& db)
{
    SqlQuery q(db, "PRAGMA foreign_keys");
    q.next();
    return q.asInt(0) == 1;
}

}  // namespace

// Walks the layout once in its order, collecting tables, columns and keys, and checks the totals
// at the end. Adding a table or a column means changing those totals.
TEST(LocalSchema, TableInvariants)
{
    std::vector<std::string> order;
    std::set<std::pair<std::string, std::string>> seen;
    std::set<std::string> keyed;
    for (const auto& c : LocalSchema()) {
        // A name different from the last one starts a new table. If it is already in the list, the
        // table's columns are split: in A, B, A the third entry finds A counted once and fails.
        if (order.empty() || order.back() != c.table) {
            EXPECT_EQ(std::count(order.begin(), order.end(), c.table), 0) << c.table << " is not contiguous";
            order.push_back(c.table);
        }
        EXPECT_TRUE(seen.insert({c.table, c.column}).second) << c.table << "." << c.column << " twice";
        EXPECT_NE(std::string(c.column), "IDKELM") << "IDKELM is made with the table";
        EXPECT_TRUE(std::set<std::string>({"TEXT", "INTEGER", "REAL", "BLOB"}).count(c.type)) << c.column;
        if (c.primaryKey) {
            keyed.insert(c.table);
            // Compares addresses, not names, so the key must be the very first entry of its table.
            // It follows that a table has at most one key column, as two cannot both be first.
            EXPECT_EQ(columnsOf(c.table).front(), &c) << "a key column comes first";
            EXPECT_FALSE(c.indexed) << "a key gets no extra index";
        }
    }
    EXPECT_EQ(order.size(), 47u);
    EXPECT_EQ(order.front(), "CSERVER");
    EXPECT_EQ(order.back(), "TBCFTEL");
    EXPECT_EQ(seen.size(), 674u);  // with TBLOGIN.SENHAMARCA
    // These are the tables made without IDKELM, which the fresh-file test relies on when it
    // matches columns.
    EXPECT_EQ(keyed, (std::set<std::string>{"TBPARC", "TBENTRADASOCO"}));

    // Positions here count declared columns only, so IDKELM does not shift them.
    auto local = columnsOf("TBTRANFLOCALCAB");
    EXPECT_STREQ(local[1]->column, "CODEMPORIG");
    EXPECT_STREQ(local[2]->column, "NOMEFANTASIAORIG");
    // Gives an empty text for an unknown column, so a renamed or removed column fails the
    // comparisons below.
    auto typeOf = [](const std::string& table, const std::string& column) {
        for (auto* c : columnsOf(table))
            if (column == c->column)
                return std::string(c->type);
        return std::string();
    };
    // The same column name may have a different type in another table, so a type must be looked up
    // by table and column together.
    EXPECT_EQ(typeOf("TBEXPEDEITENSEXPEDIDOS", "ETQVOLUME"), "INTEGER");
    EXPECT_EQ(typeOf("TBEMBARCAITENSEMBARCADO", "ETQVOLUME"), "TEXT");
    // Transfer items keep the validity date composed with them.
    EXPECT_EQ(typeOf("TBTRANFEMPITE", "DTVAL"), "TEXT");
    EXPECT_EQ(typeOf("TBTRANFLOCALITE", "DTVAL"), "TEXT");
}

TEST(LocalSchema, FreshFileGetsTheWholeLayoutAndASecondUpkeepChangesNothing)
{
    // The default constructor has already run the upkeep, so the layout is ready to inspect.
    TestDatabase t;
    TDMConn& db = *t.db;

    std::set<std::string> tables;
    for (const auto& c : LocalSchema())
        tables.insert(c.table);
    for (const auto& table : tables) {
        auto expected = columnsOf(table);
        auto actual = db.tableInfo(table);
        // A table without a key gets IDKELM in front, so its declared column i sits at i + 1; in a
        // keyed table it sits at i.
        const bool keyed = expected.front()->primaryKey;
        // An ASSERT, because the loop below indexes actual by the declared count and would run
        // past its end if columns were missing.
        ASSERT_EQ(actual.size(), expected.size() + (keyed ? 0 : 1)) << table;
        if (!keyed) {
            EXPECT_EQ(actual[0].name, "IDKELM") << table;
            EXPECT_EQ(actual[0].type, "TEXT");
        }
        std::set<std::string> wantIndexes;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const auto& got = actual[i + (keyed ? 0 : 1)];
            EXPECT_EQ(got.name, expected[i]->column) << table;
            EXPECT_EQ(got.type, expected[i]->type) << table << "." << got.name;
            EXPECT_EQ(got.pk, expected[i]->primaryKey) << table << "." << got.name;
            // Index names are built from table and column: CHAVE in TBPARAMETROS gives
            // ITBPARAMETROS_CHAVE.
            if (expected[i]->indexed)
                wantIndexes.insert("I" + table + "_" + expected[i]->column);
        }
        EXPECT_EQ(indexNames(db, table), wantIndexes) << table;
    }
    // The loop compares the file with the declaration, so both could be wrong together. These two
    // fixed names check the declaration itself.
    EXPECT_TRUE(indexNames(db, "TBPARAMETROS").count("ITBPARAMETROS_CHAVE"));
    EXPECT_FALSE(indexNames(db, "TBPARC").count("ITBPARC_CLIENTE"));

    const auto before = schemaDump(db);
    CertificaBanco(db);
    EXPECT_EQ(schemaDump(db), before);
}

TEST(LocalSchema, MissingColumnIsAppendedAndRowsKept)
{
    TestDatabase t(false);
    TDMConn& db = *t.db;
    // The older table has every column this test needs except ORDEMAPRESENTA. SQLite adds a column
    // at the end, hence the checks on cols.back(), and existing rows hold NULL in it.
    db.execute("CREATE TABLE TBPARAMETROS (IDKELM TEXT, CHAVE TEXT, DESCRICAO TEXT, TIPO TEXT, LOGICO TEXT,"
               " INTEIRO INTEGER, DATA TEXT, TEXTO TEXT, PARAMTEXTO TEXT, ORIGEM TEXT);"
               "INSERT INTO TBPARAMETROS (CHAVE, TEXTO, ORIGEM) VALUES ('A', 'x', 'M'), ('B', 'y', 'S');");
    CertificaBanco(db);

    auto cols = db.tableInfo("TBPARAMETROS");
    EXPECT_EQ(cols.back().name, "ORDEMAPRESENTA");
    EXPECT_EQ(cols.back().type, "INTEGER");
    SqlQuery q(db, "SELECT CHAVE, TEXTO, ORIGEM, ORDEMAPRESENTA FROM TBPARAMETROS ORDER BY CHAVE");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.asString("TEXTO"), "x");
    EXPECT_EQ(q.asString("ORIGEM"), "M");
    EXPECT_TRUE(q.isNull("ORDEMAPRESENTA"));
    // A second row and no third: the upkeep neither lost nor doubled a row.
    ASSERT_TRUE(q.next());
    EXPECT_FALSE(q.next());
}

TEST(LocalSchema, TypeChangeKeepsRowsKeyAndIndexes)
{
    // SQLite cannot change the declared type of an existing column, so the table has to be built
    // anew and its rows copied. What a plain copy would lose, the key, the NOT NULL and the
    // indexes, is what this test looks for.
    TestDatabase t(false);
    TDMConn& db = *t.db;
    // TBPARC (no IDKELM, key first) with CODVEND declared TEXT; TBPARAMETROS with INTEIRO declared TEXT.
    db.execute("CREATE TABLE TBPARC (CODPARC TEXT NOT NULL, PRIMARY KEY (CODPARC), UNIQUE(CODPARC));"
               "ALTER TABLE TBPARC ADD COLUMN CODVEND TEXT;"
               "ALTER TABLE TBPARC ADD COLUMN NOMEPARC TEXT; CREATE INDEX ITBPARC_NOMEPARC ON TBPARC (NOMEPARC );"
               "INSERT INTO TBPARC VALUES ('10', '7', 'JOÃO'), ('20', NULL, 'MARIA');"
               "CREATE TABLE TBPARAMETROS (IDKELM TEXT, CHAVE TEXT, INTEIRO TEXT);"
               "CREATE INDEX ITBPARAMETROS_CHAVE ON TBPARAMETROS (CHAVE );"
               "INSERT INTO TBPARAMETROS VALUES ('k1', 'P', '42');");
    CertificaBanco(db);

    auto parc = db.tableInfo("TBPARC");
    EXPECT_EQ(parc[0].name, "CODPARC");
    EXPECT_TRUE(parc[0].pk);
    EXPECT_EQ(parc[1].name, "CODVEND");
    EXPECT_EQ(parc[1].type, "INTEGER");
    EXPECT_EQ(std::count_if(parc.begin(), parc.end(), [](auto& c) { return c.name == "IDKELM"; }), 0);
    EXPECT_TRUE(indexNames(db, "TBPARC").count("ITBPARC_NOMEPARC"));
    EXPECT_TRUE(indexNames(db, "TBPARC").count("ITBPARC_CGC_CPF")) << "columns added later still get theirs";
    {
        SqlQuery q(db, "SELECT CODPARC, CODVEND, NOMEPARC FROM TBPARC ORDER BY CODPARC");
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.asInt("CODVEND"), 7);
        EXPECT_EQ(q.asString("NOMEPARC"), "JOÃO");
        ASSERT_TRUE(q.next());
        // A missing value must stay NULL through the type change and not become 0.
        EXPECT_TRUE(q.isNull("CODVEND"));
    }
    EXPECT_THROW(db.execute("INSERT INTO TBPARC (CODPARC) VALUES ('10')"), AppError) << "the key still holds";
    // SQLite accepts NULL in a TEXT primary key unless the column is also NOT NULL, so this insert
    // shows that the NOT NULL survived as well.
    EXPECT_THROW(db.execute("INSERT INTO TBPARC (NOMEPARC) VALUES ('SEM CHAVE')"), AppError);

    auto params = db.tableInfo("TBPARAMETROS");
    EXPECT_EQ(params[2].name, "INTEIRO");
    EXPECT_EQ(params[2].type, "INTEGER");
    EXPECT_TRUE(indexNames(db, "TBPARAMETROS").count("ITBPARAMETROS_CHAVE"));
    {
        SqlQuery q(db, "SELECT IDKELM, INTEIRO FROM TBPARAMETROS");
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.asString("IDKELM"), "k1");
        EXPECT_EQ(q.asInt("INTEIRO"), 42);
    }
    // The upkeep must leave the connection with foreign keys on and no second copy of the table
    // behind.
    EXPECT_TRUE(foreignKeysOn(db));
    EXPECT_FALSE(db.tableExists("TBPARC_2"));
}

TEST(LocalSchema, RowsThatCannotTakeAMissingKeyAreKeptAsideAndTheUpkeepGoesOn)
{
    TestDatabase t(false);
    TDMConn& db = *t.db;
    // An older TBENTRADASOCO that holds rows but has no NUOCO: the rows cannot take the key, so they are
    // kept aside whole, the table is made with its key, and every table after it is made too.
    db.execute("CREATE TABLE TBENTRADASOCO (IDKELM TEXT, CODEMP INTEGER, DESCRPROD TEXT);"
               "CREATE INDEX ITBENTRADASOCO_CODEMP ON TBENTRADASOCO (CODEMP );"
               "INSERT INTO TBENTRADASOCO VALUES ('a', 1, 'PEÇA'), ('b', 2, NULL);");
    // Rows set aside are reported in the returned list and not as an exception, so the caller has
    // to read it to learn of them.
    const auto notices = CertificaBanco(db);

    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], "2 registros da tabela TBENTRADASOCO sem valor único para a chave NUOCO foram guardados "
                          "na tabela TBENTRADASOCO_SEMCHAVE.");
    const auto cols = db.tableInfo("TBENTRADASOCO");
    EXPECT_EQ(cols.front().name, "NUOCO");
    EXPECT_TRUE(cols.front().pk);
    EXPECT_EQ(cols.size(), columnsOf("TBENTRADASOCO").size()) << "no IDKELM, every column of the layout";
    // Without NUOCO no old row had a key value, so the new table starts empty.
    EXPECT_EQ(db.rowCount("TBENTRADASOCO"), 0);
    EXPECT_EQ(testsupport::firstColumn(db, "SELECT IDKELM || '|' || CODEMP || '|' || COALESCE(DESCRPROD, 'null') "
                                           "FROM TBENTRADASOCO_SEMCHAVE ORDER BY rowid"),
              (std::vector<std::string>{"a|1|PEÇA", "b|2|null"}));
    // Index names are unique within an SQLite file, so the table set aside must give up this name
    // before the new one can use it.
    EXPECT_TRUE(indexNames(db, "TBENTRADASOCO").count("ITBENTRADASOCO_CODEMP"));
    EXPECT_TRUE(indexNames(db, "TBENTRADASOCO_SEMCHAVE").empty());
    EXPECT_FALSE(db.tableExists("TBENTRADASOCO_2"));
    EXPECT_TRUE(foreignKeysOn(db));
    for (const char* later : {"TBPREFTEMAS", "TBTRANFLOCALTOP", "TBATENDEREQITENSEPARADOS", "TBCFTEL"})
        EXPECT_TRUE(db.tableExists(later)) << later;

    // The table works with its key, and the next upkeep changes nothing.
    db.execute("INSERT INTO TBENTRADASOCO (NUOCO, CODEMP) VALUES ('1', 1)");
    EXPECT_THROW(db.execute("INSERT INTO TBENTRADASOCO (NUOCO, CODEMP) VALUES ('1', 2)"), AppError);
    const auto before = schemaDump(db);
    EXPECT_TRUE(CertificaBanco(db).empty());
    EXPECT_EQ(schemaDump(db), before);
}

TEST(LocalSchema, AKeyedRebuildKeepsAsideRowsWithoutAUniqueKey)
{
    TestDatabase t(false);
    TDMConn& db = *t.db;
    // CODPARC declared INTEGER and without its key: the rebuild to TEXT with the key keeps the first row
    // of each value; a repeated value and a missing one go aside, with the name after the one taken.
    db.execute("CREATE TABLE TBPARC_SEMCHAVE (X TEXT);"
               "CREATE TABLE TBPARC (CODPARC INTEGER, NOMEPARC TEXT);"
               "INSERT INTO TBPARC VALUES (1, 'A'), ('1', 'B'), (NULL, 'C'), (2, 'D');");
    // The INTEGER column stores '1' as 1, so A and B share a key: A came first and stays, B goes
    // aside, and so does C, whose key is NULL. Only 2 of the 4 rows are reported. TBPARC_SEMCHAVE
    // exists already, so the rows go to TBPARC_SEMCHAVE2.
    const auto notices = CertificaBanco(db);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("2 registros da tabela TBPARC"), std::string::npos) << notices[0];
    EXPECT_NE(notices[0].find("TBPARC_SEMCHAVE2"), std::string::npos) << notices[0];
    EXPECT_EQ(testsupport::firstColumn(db, "SELECT CODPARC || '|' || NOMEPARC FROM TBPARC ORDER BY CODPARC"),
              (std::vector<std::string>{"1|A", "2|D"}));
    EXPECT_EQ(testsupport::firstColumn(db, "SELECT COALESCE(CODPARC, 'null') || '|' || NOMEPARC FROM TBPARC_SEMCHAVE2 "
                                           "ORDER BY NOMEPARC"),
              (std::vector<std::string>{"1|B", "null|C"}));
    EXPECT_TRUE(db.tableInfo("TBPARC").front().pk);
    EXPECT_EQ(db.tableInfo("TBPARC").front().type, "TEXT");
}

TEST(LocalSchema, OneTableThatFailsNeverStopsTheOthersAndIsReported)
{
    TestDatabase t(false);
    TDMConn& db = *t.db;
    // A view takes TBPARAMETROS's name: that table cannot be made. Every other table still is, and the
    // failure is raised after all of them, naming the table.
    db.execute("CREATE VIEW TBPARAMETROS AS SELECT 1 AS X");
    try {
        CertificaBanco(db);
        FAIL() << "the failure must be reported";
    } catch (const AppError& e) {
        const std::string text = e.what();
        // rfind from position 0 tests for a prefix. The rest of the text comes from the cause and
        // is not compared.
        EXPECT_EQ(text.rfind("Não foi possível atualizar a tabela TBPARAMETROS: ", 0), 0u) << text;
        EXPECT_EQ(text.find('\n'), std::string::npos) << "one line, one failing table: " << text;
    }
    // CSERVER and TBCFTEL are the first and last tables of the layout, so this covers tables on
    // both sides of the failing one.
    for (const char* table : {"CSERVER", "TBSINCRONISMO", "TBLOGIN", "TBENTRADASOCO", "TBCFTEL"})
        EXPECT_TRUE(db.tableExists(table)) << table;
    EXPECT_EQ(db.tableInfo("TBLOGIN").size(), columnsOf("TBLOGIN").size() + 1);
}

TEST(LocalSchema, CertificaColumnRefusesNamesOutsideTheSchemaAlphabet)
{
    TestDatabase t(false);
    // SQL cannot bind a table or column name as a parameter, so names become part of the statement
    // itself. A semicolon or a space in one must raise AppError.
    EXPECT_THROW(t.db->CertificaTable("T; DROP TABLE X"), AppError);
    EXPECT_THROW(t.db->CertificaColumn("CSERVER", "A B", "TEXT", false, false), AppError);
}
