/*
 * Exercises the encrypted local database wrapper from outside: opening, keying, converting a plain
 * file, queries, transactions, batches, an added SQL function and error texts. Each test builds
 * its own temporary folder or test database, so no rows pass from one test to the next. Row checks
 * go through SqlQuery or rowCount on the connection under test, while the encryption tests also
 * look at the file itself, by its first bytes and through TDMConn::probe. Those byte checks come
 * after an inner scope has destroyed the connection, so they see the closed file. Failures are
 * expected as AppError, whose what() is the operator's text and whose detail() holds the
 * library's.
 */
#include <gtest/gtest.h>

#include <sqlcipher/sqlite3.h>

#include <array>
#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "core/db/LocalSchema.h"
#include "core/db/TDMConn.h"
#include "platform/AppError.h"
#include "support/TempFolder.h"

using testsupport::TempFolder;
using testsupport::testPassword;

namespace {

// A short file gives a shorter string, because gcount() reports what was really read; a file that
// cannot be opened gives an empty one.
std::string firstBytes(const std::filesystem::path& file, std::size_t n)
{
    std::string bytes(n, '\0');
    std::ifstream in(file, std::ios::binary);
    in.read(bytes.data(), static_cast<std::streamsize>(n));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

// The length is passed explicitly because the header ends in a NUL byte: 15 visible characters
// plus that byte make 16, and the plain C string constructor would stop at 15.
const std::string kPlainHeader("SQLite format 3\0", 16);

// Uses the SQLite API directly and sets no key, so the file on disk is an ordinary database. A
// failed ASSERT here leaves just this helper, not the calling test, which is why the caller checks
// the file's state before going on.
void makePlainDatabase(const std::filesystem::path& file)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE TBLOC (IDKELM TEXT, CODLOCAL INTEGER, DESCRLOCAL TEXT);"
                           "INSERT INTO TBLOC VALUES (NULL, 1, 'DEPÓSITO'), (NULL, 2, 'LOJA');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

void createItems(TDMConn& db) { db.execute("CREATE TABLE T (ID INTEGER, NOME TEXT)"); }

}  // namespace

TEST(TDMConn, FreshFileIsEncryptedAndNeedsItsKey)
{
    TempFolder tmp;
    {
        // The inner scope ends the connection before the file is read and probed below.
        TDMConn db(tmp.path(), testPassword());
        CertificaBanco(db);
    }
    const auto file = tmp / TDMConn::kFileName;
    EXPECT_NE(firstBytes(file, 16), kPlainHeader);
    EXPECT_EQ(TDMConn::probe(file), TDMConn::FileState::Encrypted);

    try {
        // The right password with one character added, so the key is well formed and differs from
        // the real one.
        TDMConn wrong(tmp.path(), testPassword() + "x");
        FAIL() << "a wrong key must not open the file";
    } catch (const AppError& e) {
        EXPECT_STREQ(e.what(), "Não foi possível abrir o banco de dados local: senha incorreta ou arquivo danificado.");
    }
    EXPECT_EQ(TDMConn::probe(file), TDMConn::FileState::Encrypted) << "a refused key must not touch the file";

    // Opening with the right key after the refused attempt shows that the refusal left the
    // contents readable.
    TDMConn right(tmp.path(), testPassword());
    EXPECT_TRUE(right.tableExists("CSERVER"));
}

TEST(TDMConn, EmptyPasswordIsRefused)
{
    TempFolder tmp;
    EXPECT_THROW(TDMConn(tmp.path(), ""), AppError);
}

TEST(TDMConn, PlainFileIsEncryptedInPlaceWithItsRows)
{
    TempFolder tmp;
    const auto file = tmp / TDMConn::kFileName;
    makePlainDatabase(file);
    ASSERT_EQ(TDMConn::probe(file), TDMConn::FileState::Plain);

    {
        TDMConn db(tmp.path(), testPassword());
        // Declared after db, so the statement is destroyed before its connection when the scope
        // ends.
        SqlQuery q(db, "SELECT CODLOCAL, DESCRLOCAL FROM TBLOC ORDER BY CODLOCAL");
        ASSERT_TRUE(q.next());
        // The lower-case name finds the column DESCRLOCAL: lookup by name ignores case.
        EXPECT_EQ(q.asString("descrlocal"), "DEPÓSITO");
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.asInt("CODLOCAL"), 2);
        EXPECT_FALSE(q.next());
    }
    EXPECT_EQ(TDMConn::probe(file), TDMConn::FileState::Encrypted);
    EXPECT_NE(firstBytes(file, 16), kPlainHeader);
    // Counts the entries of the folder. The database is the one expected, so a leftover journal or
    // temporary copy would make it 2.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tmp.path()), {}), 1) << "no work file left behind";

    // And it opens again as an encrypted file, without a second encryption.
    TDMConn again(tmp.path(), testPassword());
    EXPECT_EQ(again.rowCount("TBLOC"), 2);
}

TEST(TDMConn, BindsNamedParametersAndReadsByColumnName)
{
    testsupport::TestDatabase t(false);
    TDMConn& db = *t.db;
    db.execute("CREATE TABLE T (A TEXT, B INTEGER, C REAL, D BLOB)");
    {
        SqlQuery ins(db, "INSERT INTO T (A, B, C, D) VALUES (:A, :B, :C, :D)");
        const char blob[] = {'\0', 'x', '\xff'};
        // Parameter names work with or without the colon. The value 1 << 40 does not fit in 32
        // bits, so it shows that integers travel at full width, and the blob needs its length
        // because it begins with a NUL byte.
        ins.bind(":A", std::string()).bind("B", std::int64_t{1} << 40).bind(":C", 12.5).bindBlob(":D", blob, 3);
        ins.exec();
        // Reset has to drop the bound values as well as rewind the statement. SQLite's own reset
        // keeps bindings, and then the second row, which binds just A and B, would inherit 12.5 in
        // C.
        ins.reset();
        ins.bindNull(":A").bind(":B", 7);
        ins.exec();
        EXPECT_THROW(ins.bind(":NAOEXISTE", 1), AppError);
    }
    // Descending B puts the row holding 1 << 40 ahead of the one holding 7, so the rows come back
    // in insertion order.
    SqlQuery q(db, "SELECT * FROM T ORDER BY B DESC");
    ASSERT_TRUE(q.next());
    EXPECT_FALSE(q.isNull("a")) << "an empty text stays a text, not NULL";
    EXPECT_EQ(q.asString("A"), "");
    EXPECT_EQ(q.asInt("B"), std::int64_t{1} << 40);
    EXPECT_DOUBLE_EQ(q.asFloat("C"), 12.5);
    EXPECT_EQ(q.asBlob("D"), std::string("\0x\xff", 3));
    ASSERT_TRUE(q.next());
    EXPECT_TRUE(q.isNull("A"));
    EXPECT_TRUE(q.isNull("C")) << "reset clears the previous row's values";
    EXPECT_THROW(q.asString("NADA"), AppError);
}

TEST(TDMConn, FailingWriteRollsBackAndRethrows)
{
    testsupport::TestDatabase t(false);
    TDMConn& db = *t.db;
    createItems(db);

    // The first insert succeeds before the missing table makes the second fail, so a count of 0
    // proves a rollback and not merely that nothing was written.
    EXPECT_THROW(db.transaction([&] {
        SqlQuery(db, "INSERT INTO T VALUES (1, 'a')").exec();
        SqlQuery(db, "INSERT INTO NAOEXISTE VALUES (1)").exec();
    }),
                 AppError);
    EXPECT_EQ(db.rowCount("T"), 0);

    // A transaction inside another joins it: the outer failure undoes both.
    EXPECT_THROW(db.transaction([&] {
        // The inner call returns normally, yet row 2 must not be permanent at that point, since
        // the throw that follows has to undo it.
        db.transaction([&] { SqlQuery(db, "INSERT INTO T VALUES (2, 'b')").exec(); });
        throw AppError("falhou");
    }),
                 AppError);
    EXPECT_EQ(db.rowCount("T"), 0);

    // Shows that the two rollbacks left no transaction open and the connection still commits.
    db.transaction([&] { SqlQuery(db, "INSERT INTO T VALUES (3, 'c')").exec(); });
    EXPECT_EQ(db.rowCount("T"), 1);
}

// An open transaction keeps what it wrote only when committed, and one made inside another joins it.
TEST(TDMConn, AnOpenTransactionCommitsOnlyWhenToldAndJoinsAnOuterOne)
{
    testsupport::TestDatabase t(false);
    TDMConn& db = *t.db;
    createItems(db);
    {
        // The scope ends without commit(), so the destructor undoes row 1.
        TDMConn::OpenTransaction open(db);
        SqlQuery(db, "INSERT INTO T VALUES (1, 'a')").exec();
    }
    EXPECT_EQ(db.rowCount("T"), 0);
    {
        TDMConn::OpenTransaction open(db);
        SqlQuery(db, "INSERT INTO T VALUES (2, 'b')").exec();
        // Joins the open transaction, so row 3 becomes permanent with row 2 at open.commit().
        db.transaction([&] { SqlQuery(db, "INSERT INTO T VALUES (3, 'c')").exec(); });
        open.commit();
    }
    EXPECT_EQ(db.rowCount("T"), 2);
    EXPECT_THROW(db.transaction([&] {
        TDMConn::OpenTransaction open(db);
        SqlQuery(db, "INSERT INTO T VALUES (4, 'd')").exec();
        // Inside an outer transaction this commit settles nothing by itself: the throw still
        // removes row 4 and the count stays at 2.
        open.commit();
        throw AppError("falhou");
    }),
                 AppError);
    EXPECT_EQ(db.rowCount("T"), 2);
    db.transaction([&] { SqlQuery(db, "INSERT INTO T VALUES (5, 'e')").exec(); });
    EXPECT_EQ(db.rowCount("T"), 3);
}

TEST(TDMConn, BatchInsertIsOneTransaction)
{
    testsupport::TestDatabase t(false);
    TDMConn& db = *t.db;
    createItems(db);

    int i = 0;
    // The callback binds one row per call and returns true to have it inserted; false ends the
    // batch without inserting. Here i runs from 0 to 999, and the call that finds 1000 binds
    // nothing, so 1000 rows are reported.
    auto rows = db.batch("INSERT INTO T (ID, NOME) VALUES (:ID, :NOME)", [&](SqlQuery& q) {
        if (i == 1000)
            return false;
        q.bind(":ID", i).bind(":NOME", "item " + std::to_string(i));
        ++i;
        return true;
    });
    EXPECT_EQ(rows, 1000u);
    EXPECT_EQ(db.rowCount("T"), 1000);

    i = 0;
    EXPECT_THROW(db.batch("INSERT INTO T (ID, NOME) VALUES (:ID, :NOME)",
                          [&](SqlQuery& q) {
                              // The increment comes first, so calls 1 to 499 supply good rows and
                              // call 500 throws by binding a name the statement lacks. This
                              // callback has no false return, so the exception is what ends the
                              // batch. Without the rollback the count would be 1499.
                              if (++i == 500)
                                  q.bind(":FALTA", 1);  // a bad row in the middle
                              q.bind(":ID", i);
                              return true;
                          }),
                 AppError);
    EXPECT_EQ(db.rowCount("T"), 1000) << "the rows before the bad one are rolled back too";
}

// One thread's rollback must never undo another thread's writes: the connection is held for the whole
// of each transaction.
TEST(TDMConn, TransactionsOfTwoThreadsDoNotInterleave)
{
    testsupport::TestDatabase t(false);
    TDMConn& db = *t.db;
    createItems(db);

    std::atomic<bool> firstInside{false};
    std::atomic<bool> firstEnded{false};
    std::atomic<bool> secondSawFirstEnded{false};

    std::thread first([&] {
        // The exception must be caught within the thread, as one leaving a thread function
        // terminates the program.
        try {
            db.transaction([&] {
                SqlQuery(db, "INSERT INTO T VALUES (1, 'primeiro')").exec();
                // Set after the insert, when the first transaction certainly holds the connection;
                // the main thread waits for it before starting the second.
                firstInside = true;
                // Fixed pause, kept: the first transaction stays open a while to prove the second does
                // not get in meanwhile; should the second come later, the check holds all the same.
                std::this_thread::sleep_for(std::chrono::milliseconds(150));
                firstEnded = true;
                throw AppError("desfaz");
            });
        } catch (const AppError&) {
        }
    });
    while (!firstInside)
        std::this_thread::yield();
    std::thread second([&] {
        db.transaction([&] {
            // Read as the first step inside the second transaction. Had it got in during the
            // pause, it would read false.
            secondSawFirstEnded = firstEnded.load();
            SqlQuery(db, "INSERT INTO T VALUES (2, 'segundo')").exec();
        });
    });
    first.join();
    second.join();

    EXPECT_TRUE(secondSawFirstEnded) << "the second transaction started inside the first";
    // Just row 2 may remain: row 1 went with its own rollback, which must not take the second
    // thread's row along.
    SqlQuery q(db, "SELECT ID FROM T");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.asInt("ID"), 2);
    EXPECT_FALSE(q.next());
}

TEST(TDMConn, UpperuUpperCasesUnicodeLettersWhereUpperChangesOnlyAscii)
{
    TempFolder tmp;
    TDMConn db(tmp.path(), testPassword());
    // The letters go beyond Latin-1: the capital of ÿ lies outside it, as do ő and the Cyrillic
    // word. NULL must stay NULL, and the number 12 comes back as text.
    SqlQuery q(db, "SELECT UPPER('peça'), UPPERU('peça'), UPPERU('ação ÿ ő жук'), UPPERU(NULL), UPPERU(12), "
                   "UPPERU('peça') = UPPERU('PEÇA'), UPPERU(:X)");
    // A lone 0xFF byte is not valid UTF-8; it must pass through unchanged while the letters around
    // it are raised.
    q.bind(":X", std::string("ok\xFF"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.asString(0), "PEçA") << "SQLite's own UPPER, for contrast";
    EXPECT_EQ(q.asString(1), "PEÇA");
    EXPECT_EQ(q.asString(2), "AÇÃO Ÿ Ő ЖУК");
    EXPECT_TRUE(q.isNull(3));
    EXPECT_EQ(q.asString(4), "12");
    EXPECT_EQ(q.asInt(5), 1);
    EXPECT_EQ(q.asString(6), "OK\xFF");

    // Registered on every connection the wrapper opens, also after a reopen.
    db.close();
    db.open();
    // SQLite ties added functions to one connection, so the reopened one needs its own
    // registration.
    SqlQuery again(db, "SELECT UPPERU('é')");
    ASSERT_TRUE(again.next());
    EXPECT_EQ(again.asString(0), "É");
}

// A first start (or a data folder removed since): the folder is made, with the folders above it.
TEST(TDMConn, AMissingDataFolderIsMade)
{
    TempFolder temp;
    const std::filesystem::path folder = temp / "dados" / "coletor";
    TDMConn db(folder, testPassword());
    db.execute("CREATE TABLE T (A INTEGER)");
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / TDMConn::kFileName));
}

// What the operator reads when the local database cannot be had says what failed, in Portuguese; the
// library's own text is only the detail for the log.
TEST(TDMConn, OpeningFailuresSayInPortugueseWhatFailed)
{
    TempFolder temp;
    // A file where the folder should be: the folder cannot be made.
    {
        std::ofstream(temp / "arquivo") << "x";
    }
    // A folder where the database file should be: the file cannot be opened.
    std::filesystem::create_directories(temp / "pasta" / TDMConn::kFileName);
    struct Case {
        std::filesystem::path folder;
        // The start of the expected message, up to the opening quote; the path that follows
        // differs from run to run and is not compared.
        std::string starts;
    };
    const Case cases[] = {
        {temp / "arquivo" / "dados", "Não foi possível criar a pasta de dados local \""},
        {temp / "pasta", "Não foi possível abrir o banco de dados local: o arquivo \""},
    };
    for (const Case& c : cases) {
        try {
            TDMConn db(c.folder, testPassword());
            // Records the failure without leaving the test, so the remaining case still runs.
            ADD_FAILURE() << c.folder << " opened";
        } catch (const AppError& e) {
            const std::string text = e.what();
            // Searching backwards from position 0 can match nowhere but at the start, which makes
            // this a prefix test.
            EXPECT_EQ(text.rfind(c.starts, 0), 0u) << text;
            EXPECT_EQ(text.find("unable"), std::string::npos) << text;
            EXPECT_EQ(text.find("Not a directory"), std::string::npos) << text;
            EXPECT_FALSE(e.detail().empty()) << "the library's text is kept for the log";
        }
    }
}

// A statement the database refuses: a Portuguese text, SQLite's own in the detail.
TEST(TDMConn, ARefusedStatementSaysSoInPortuguese)
{
    TempFolder temp;
    TDMConn db(temp.path(), testPassword());
    try {
        db.execute("INSERT INTO NAOEXISTE VALUES (1)");
        ADD_FAILURE() << "no failure";
    } catch (const AppError& e) {
        EXPECT_STREQ(e.what(), "O banco de dados local não pôde concluir a operação.");
        EXPECT_NE(e.detail().find("no such table"), std::string::npos) << e.detail();
    }
}

// A query's text is one statement: blanks, semicolons and comments may follow it, a second statement may
// not, and then nothing of the text runs.
TEST(TDMConn, AQueryWithASecondStatementIsRefusedAndRunsNothing)
{
    testsupport::TestDatabase t(false);
    TDMConn& db = *t.db;
    createItems(db);
    struct Case {
        const char* sql;
        bool refused;
    };
    // Accepted texts add IDs 1, 2 and 3. The refused ones include a second statement that is
    // itself incomplete, a bare SELECT, which must give the same message as a complete one.
    const Case cases[] = {
        {"INSERT INTO T (ID) VALUES (1)", false},
        {"INSERT INTO T (ID) VALUES (2);", false},
        {"INSERT INTO T (ID) VALUES (3) ; ;\n  -- fim\n /* nada */ ", false},
        {"INSERT INTO T (ID) VALUES (4); DELETE FROM T", true},
        {"INSERT INTO T (ID) VALUES (5); INSERT INTO T (ID) VALUES (6)", true},
        {"INSERT INTO T (ID) VALUES (7); SELECT", true},
        {"INSERT INTO T (ID) VALUES (8) -- só o comentário\n; UPDATE T SET ID = 0", true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.sql);
        const auto before = db.rowCount("T");
        try {
            // Built and run in one expression, so a refusal is caught whether it comes from the
            // constructor or from exec().
            SqlQuery(db, k.sql).exec();
            EXPECT_FALSE(k.refused) << "ran";
            EXPECT_EQ(db.rowCount("T"), before + 1);
        } catch (const AppError& e) {
            EXPECT_TRUE(k.refused) << e.what();
            EXPECT_STREQ(e.what(), "A instrução SQL traz mais de um comando; nada foi executado.");
            EXPECT_EQ(db.rowCount("T"), before) << "nothing of the text ran";
        }
    }
    // Checks all cases together: 1,2,3 means no refused text inserted its row, and neither the
    // DELETE nor the UPDATE touched the earlier ones.
    SqlQuery q(db, "SELECT GROUP_CONCAT(ID) FROM (SELECT ID FROM T ORDER BY ID)");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.asString(0), "1,2,3");
}
