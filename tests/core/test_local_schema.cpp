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

std::string schemaDump(TDMConn& db)
{
    std::string dump;
    SqlQuery q(db, "SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY name");
    while (q.next())
        dump += q.asString(0) + "|" + q.asString(1) + "|" + q.asString(2) + "|" + q.asString(3) + "\n";
    return dump;
}

std::set<std::string> indexNames(TDMConn& db, const std::string& table)
{
    std::set<std::string> names;
    SqlQuery q(db, "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = :T AND sql IS NOT NULL");
    q.bind(":T", table);
    while (q.next())
        names.insert(q.asString(0));
    return names;
}

std::vector<const SchemaColumn*> columnsOf(const std::string& table)
{
    std::vector<const SchemaColumn*> cols;
    for (const auto& c : LocalSchema())
        if (table == c.table)
            cols.push_back(&c);
    return cols;
}

bool foreignKeysOn(TDMConn& db)
{
    SqlQuery q(db, "PRAGMA foreign_keys");
    q.next();
    return q.asInt(0) == 1;
}

}  // namespace

TEST(LocalSchema, TableInvariants)
{
    std::vector<std::string> order;
    std::set<std::pair<std::string, std::string>> seen;
    std::set<std::string> keyed;
    for (const auto& c : LocalSchema()) {
        if (order.empty() || order.back() != c.table) {
            EXPECT_EQ(std::count(order.begin(), order.end(), c.table), 0) << c.table << " is not contiguous";
            order.push_back(c.table);
        }
        EXPECT_TRUE(seen.insert({c.table, c.column}).second) << c.table << "." << c.column << " twice";
        EXPECT_NE(std::string(c.column), "IDKELM") << "IDKELM is made with the table";
        EXPECT_TRUE(std::set<std::string>({"TEXT", "INTEGER", "REAL", "BLOB"}).count(c.type)) << c.column;
        if (c.primaryKey) {
            keyed.insert(c.table);
            EXPECT_EQ(columnsOf(c.table).front(), &c) << "a key column comes first";
            EXPECT_FALSE(c.indexed) << "a key gets no extra index";
        }
    }
    EXPECT_EQ(order.size(), 45u);
    EXPECT_EQ(order.front(), "CSERVER");
    EXPECT_EQ(order.back(), "TBCFTEL");
    EXPECT_EQ(seen.size(), 661u);
    EXPECT_EQ(keyed, (std::set<std::string>{"TBPARC", "TBENTRADASOCO"}));

    auto local = columnsOf("TBTRANFLOCALCAB");
    EXPECT_STREQ(local[1]->column, "CODEMPORIG");
    EXPECT_STREQ(local[2]->column, "NOMEFANTASIAORIG");
    auto typeOf = [](const std::string& table, const std::string& column) {
        for (auto* c : columnsOf(table))
            if (column == c->column)
                return std::string(c->type);
        return std::string();
    };
    EXPECT_EQ(typeOf("TBEXPEDEITENSEXPEDIDOS", "ETQVOLUME"), "INTEGER");
    EXPECT_EQ(typeOf("TBEMBARCAITENSEMBARCADO", "ETQVOLUME"), "TEXT");
}

TEST(LocalSchema, FreshFileGetsTheWholeLayoutAndASecondUpkeepChangesNothing)
{
    TestDatabase t;
    TDMConn& db = *t.db;

    std::set<std::string> tables;
    for (const auto& c : LocalSchema())
        tables.insert(c.table);
    for (const auto& table : tables) {
        auto expected = columnsOf(table);
        auto actual = db.tableInfo(table);
        const bool keyed = expected.front()->primaryKey;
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
            if (expected[i]->indexed)
                wantIndexes.insert("I" + table + "_" + expected[i]->column);
        }
        EXPECT_EQ(indexNames(db, table), wantIndexes) << table;
    }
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
    ASSERT_TRUE(q.next());
    EXPECT_FALSE(q.next());
}

TEST(LocalSchema, TypeChangeKeepsRowsKeyAndIndexes)
{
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
        EXPECT_TRUE(q.isNull("CODVEND"));
    }
    EXPECT_THROW(db.execute("INSERT INTO TBPARC (CODPARC) VALUES ('10')"), AppError) << "the key still holds";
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
    EXPECT_TRUE(foreignKeysOn(db));
    EXPECT_FALSE(db.tableExists("TBPARC_2"));
}

TEST(LocalSchema, KeyMissingFromATableWithRowsNeverDropsTheRows)
{
    TestDatabase t(false);
    TDMConn& db = *t.db;
    // A table that already holds a row takes no key without a value for it: the upkeep stops with a clear
    // text and the table is left whole.
    db.execute("CREATE TABLE TBENTRADASOCO (IDKELM TEXT, CODEMP INTEGER);"
               "INSERT INTO TBENTRADASOCO VALUES ('a', 1);");
    try {
        CertificaBanco(db);
        FAIL() << "the upkeep must not go on as if the key were there";
    } catch (const AppError& e) {
        EXPECT_NE(std::string(e.what()).find("chave NUOCO da tabela TBENTRADASOCO"), std::string::npos) << e.what();
    }
    EXPECT_EQ(db.rowCount("TBENTRADASOCO"), 1);
    EXPECT_EQ(db.tableInfo("TBENTRADASOCO").size(), 2u);
    EXPECT_FALSE(db.tableExists("TBENTRADASOCO_2"));
    EXPECT_TRUE(foreignKeysOn(db));

    // An empty table is recreated around its key, as the layout asks.
    db.execute("DELETE FROM TBENTRADASOCO");
    CertificaBanco(db);
    EXPECT_EQ(db.tableInfo("TBENTRADASOCO").front().name, "NUOCO");
}

TEST(LocalSchema, CertificaColumnRefusesNamesOutsideTheSchemaAlphabet)
{
    TestDatabase t(false);
    EXPECT_THROW(t.db->CertificaTable("T; DROP TABLE X"), AppError);
    EXPECT_THROW(t.db->CertificaColumn("CSERVER", "A B", "TEXT", false, false), AppError);
}
