// Per-operator preferences in TBPREFTEMAS.
#include <gtest/gtest.h>

#include "core/db/TDMConn.h"
#include "support/TempFolder.h"
#include "core/session/Preferencias.h"

using testsupport::TestDatabase;

namespace {

// Counts one operator's rows straight from the table, so the tests notice a duplicate that
// LerPreferencia, which gives back a single text, would hide.
std::int64_t rows(TDMConn& db, int codUsu)
{
    SqlQuery q(db, "SELECT COUNT(*) AS N FROM TBPREFTEMAS WHERE CODUSU = :CODUSU");
    q.bind("CODUSU", codUsu);
    // COUNT(*) without GROUP BY yields a row even when nothing matches, so -1 cannot be confused
    // with a count of 0.
    return q.next() ? q.asInt("N") : -1;
}

}  // namespace

TEST(Preferencias, RoundTripPerOperator)
{
    TestDatabase t;
    TDMConn& db = *t.db;
    // Nothing is stored yet: a missing preference reads as an empty text, not as an error.
    EXPECT_EQ(LerPreferencia(db, 7, 40, 4001, 11), "");

    GravarPreferencia(db, 7, 40, "INVENTARIO", 4001, "LISTAGEMPRODUTOSCTG", 11, "ORDERBY", "CODPROD");
    GravarPreferencia(db, 8, 40, "INVENTARIO", 4001, "LISTAGEMPRODUTOSCTG", 11, "ORDERBY", "DESCRPROD");
    // Same keys as the first write with another text; its quotes and accented letters must come
    // back unchanged.
    GravarPreferencia(db, 7, 40, "INVENTARIO", 4001, "LISTAGEMPRODUTOSCTG", 11, "ORDERBY", "LOCALIZAÇÃO 'A'");
    GravarPreferencia(db, 7, 40, "INVENTARIO", 4001, "LISTAGEMPRODUTOSCTG", 14, "FILTRALOCALIZACAO", "S");

    EXPECT_EQ(LerPreferencia(db, 7, 40, 4001, 11), "LOCALIZAÇÃO 'A'");  // the second text replaced the first
    EXPECT_EQ(LerPreferencia(db, 8, 40, 4001, 11), "DESCRPROD");        // the other operator's row is untouched
    EXPECT_EQ(LerPreferencia(db, 7, 40, 4001, 14), "S");
    EXPECT_EQ(LerPreferencia(db, 9, 40, 4001, 11), "");
    // 41 in place of 40 finds nothing, so that number is part of the key.
    EXPECT_EQ(LerPreferencia(db, 7, 41, 4001, 11), "");
    // Operator 7 wrote three times but keeps two rows, objects 11 and 14.
    EXPECT_EQ(rows(db, 7), 2);
    EXPECT_EQ(rows(db, 8), 1);

    SqlQuery q(db, "SELECT * FROM TBPREFTEMAS WHERE CODUSU = 7 AND NUOBJETO = 11");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.asString("DESCRFORMPAI"), "INVENTARIO");
    EXPECT_EQ(q.asString("DESCRFORM"), "LISTAGEMPRODUTOSCTG");
    EXPECT_EQ(q.asString("DESCROBJETO"), "ORDERBY");
    EXPECT_EQ(q.asInt("NUFORM"), 4001);
    EXPECT_TRUE(q.isNull("IDKELM")) << "IDKELM holds a key only in the transfer documents";
}

TEST(Preferencias, AFailedWriteLeavesTheOldRow)
{
    TestDatabase t;
    TDMConn& db = *t.db;
    GravarPreferencia(db, 7, 40, "INVENTARIO", 4001, "LISTA", 15, "FILTRARECONTAR", "N");
    // From here on inserts abort while deletes still work, so the next write fails halfway.
    db.execute("CREATE TRIGGER NO_INSERT BEFORE INSERT ON TBPREFTEMAS BEGIN SELECT RAISE(ABORT, 'bloqueado'); END");
    EXPECT_ANY_THROW(GravarPreferencia(db, 7, 40, "INVENTARIO", 4001, "LISTA", 15, "FILTRARECONTAR", "S"));
    EXPECT_EQ(LerPreferencia(db, 7, 40, 4001, 15), "N");  // the delete was rolled back with the insert
}
