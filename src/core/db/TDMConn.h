#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_mutex;

class TDMConn;

// One row of PRAGMA table_info.
struct TableColumn {
    std::string name;
    std::string type;
    bool pk = false;
};

// A secondary index of a table as the file keeps it: its name and its CREATE INDEX text.
struct TableIndex {
    std::string name;
    std::string sql;
};

// A prepared statement on the shared connection, with named parameters (":NAME") and rows read by
// column name. It holds the connection's lock from construction to destruction, so keep it short-lived
// and never wait on another thread (a blocking call to the main thread, say) while one is alive.
// The text is one statement: a text with a second one after it is refused ("A instrução SQL traz mais de
// um comando; nada foi executado."), so that nothing of it runs (TDMConn::execute runs a script).
class SqlQuery {
public:
    SqlQuery(TDMConn& conn, std::string_view sql);
    ~SqlQuery();
    SqlQuery(const SqlQuery&) = delete;
    SqlQuery& operator=(const SqlQuery&) = delete;

    // Parameters, by name (with or without the leading ':') or by 1-based index.
    int parameterIndex(std::string_view name) const;
    SqlQuery& bindNull(std::string_view name) { return bindNull(parameterIndex(name)); }
    SqlQuery& bind(std::string_view name, std::int64_t value) { return bind(parameterIndex(name), value); }
    SqlQuery& bind(std::string_view name, int value) { return bind(parameterIndex(name), std::int64_t{value}); }
    SqlQuery& bind(std::string_view name, double value) { return bind(parameterIndex(name), value); }
    SqlQuery& bind(std::string_view name, std::string_view value) { return bind(parameterIndex(name), value); }
    SqlQuery& bind(std::string_view name, const char* value)
    {
        return bind(parameterIndex(name), std::string_view(value));
    }
    SqlQuery& bind(std::string_view name, const std::string& value)
    {
        return bind(parameterIndex(name), std::string_view(value));
    }
    SqlQuery& bindBlob(std::string_view name, const void* data, std::size_t size)
    {
        return bindBlob(parameterIndex(name), data, size);
    }

    SqlQuery& bindNull(int index);
    SqlQuery& bind(int index, std::int64_t value);
    SqlQuery& bind(int index, double value);
    SqlQuery& bind(int index, std::string_view value);
    // The text itself, not a copy: it has to stay as it is until the statement is reset.
    SqlQuery& bindLasting(int index, std::string_view value);
    SqlQuery& bindBlob(int index, const void* data, std::size_t size);

    // Steps to the next row; false once the statement is done.
    bool next();
    // Runs the statement to its end.
    void exec();
    // Makes the statement ready to run again, with no parameters bound.
    void reset();

    // The current row.
    int columnCount() const;
    std::string columnName(int index) const;
    int columnIndex(std::string_view name) const;  // case-insensitive; AppError when absent
    bool hasColumn(std::string_view name) const;

    bool isNull(int index) const;
    std::string asString(int index) const;  // NULL reads as ""
    std::int64_t asInt(int index) const;
    double asFloat(int index) const;
    std::string asBlob(int index) const;
    int columnType(int index) const;  // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL

    bool isNull(std::string_view name) const { return isNull(columnIndex(name)); }
    std::string asString(std::string_view name) const { return asString(columnIndex(name)); }
    std::int64_t asInt(std::string_view name) const { return asInt(columnIndex(name)); }
    double asFloat(std::string_view name) const { return asFloat(columnIndex(name)); }
    std::string asBlob(std::string_view name) const { return asBlob(columnIndex(name)); }

private:
    void check(int rc) const;
    int findColumn(std::string_view name) const;  // -1 when absent

    // SQLite's own lock of the connection, held as long as the statement: the connection is the
    // statement's alone meanwhile (lock_), and each call of SQLite's then takes it again at no cost.
    struct LockDoSqlite {
        sqlite3_mutex* mutex = nullptr;
        LockDoSqlite() = default;
        LockDoSqlite(const LockDoSqlite&) = delete;
        LockDoSqlite& operator=(const LockDoSqlite&) = delete;
        ~LockDoSqlite();
    };

    TDMConn& conn_;
    std::unique_lock<std::recursive_mutex> lock_;
    LockDoSqlite lockDoSqlite_;
    sqlite3_stmt* stmt_ = nullptr;
    bool done_ = false;
};

// The one connection to the local database "ColetorLOCAL.s3db", encrypted with SQLCipher (AES-128).
//
// The connection is shared by the main thread and the workers. SQLite runs in serialized mode, and the
// connection's recursive mutex is held for every statement and for the whole of every transaction, so
// the transactions of two threads never interleave.
class TDMConn {
public:
    static constexpr const char* kFileName = "ColetorLOCAL.s3db";
    // The SQL function every search that upper-cases uses, UPPERU(text): the text upper-cased by
    // UpperText, Unicode letters included ("peça" -> "PEÇA"), where SQLite's UPPER changes only ASCII.
    // Deterministic; NULL gives NULL.
    static constexpr const char* kUpperFunction = "UPPERU";

    enum class FileState { Missing, Plain, Encrypted };

    // Opens (creating or encrypting when needed) the database in the given folder.
    TDMConn(const std::filesystem::path& folder, std::string password);
    ~TDMConn();
    TDMConn(const TDMConn&) = delete;
    TDMConn& operator=(const TDMConn&) = delete;

    // What the file itself says about its encryption: absent or empty, a plain SQLite file, or anything
    // else (taken as encrypted and opened with the key).
    static FileState probe(const std::filesystem::path& file);

    const std::filesystem::path& file() const { return file_; }
    bool isOpen() const { return db_ != nullptr; }
    void open();
    void close();

    // Runs SQL text without parameters (one or several statements); only for the fixed schema's text.
    void execute(std::string_view sql);

    // Runs the body in one transaction: commit, or roll back and rethrow. A transaction started inside
    // another on the same thread joins the outer one.
    template <class Body> void transaction(Body&& body)
    {
        std::lock_guard lock(mutex_);
        if (depth_ > 0) {
            ++depth_;
            DepthGuard guard{depth_};
            body();
            return;
        }
        begin();
        try {
            body();
        } catch (...) {
            rollback();
            throw;
        }
        commit();
    }

    // A transaction whose beginning and end lie in different calls (a download stored as it arrives, from
    // the first batch of its reply to the last): it begins when made, and ends with commit(), or rolls
    // back when it goes without one. The connection is held all that time. Made while a transaction of
    // this thread is open, it joins that one, as transaction() does.
    class OpenTransaction {
    public:
        explicit OpenTransaction(TDMConn& db);
        ~OpenTransaction();
        OpenTransaction(const OpenTransaction&) = delete;
        OpenTransaction& operator=(const OpenTransaction&) = delete;
        void commit();

    private:
        TDMConn& db_;
        std::unique_lock<std::recursive_mutex> lock_;
        bool joined_ = false;
        bool ended_ = false;
    };

    // A batch insert: one prepared statement re-run for every row inside one transaction. The callback
    // binds one row's values and returns false when there are no more rows.
    template <class BindRow> std::size_t batch(std::string_view sql, BindRow&& bindRow)
    {
        std::size_t rows = 0;
        transaction([&] {
            SqlQuery q(*this, sql);
            while (bindRow(q)) {
                q.exec();
                q.reset();
                ++rows;
            }
        });
        return rows;
    }

    // Schema upkeep.
    void CertificaTable(const std::string& ATable);
    // Ensures the column with its declared type (and, for APK, as the table's key). A table that has to
    // be rebuilt (a type change, or a key missing from a table that holds rows) keeps every row: a row
    // that cannot take the key (no value for it, or one another row has) is moved, unchanged, into the
    // table ATable + "_SEMCHAVE" (a free name with a number after it when that one is taken). Returns a
    // notice for the operator when rows were kept aside, otherwise an empty text.
    std::string CertificaColumn(const std::string& ATable, const std::string& AColumn, const std::string& AType,
                                bool APK, bool APKIndex);
    // The same with the table's columns already read; they are brought up to date when the table changes.
    std::string CertificaColumn(const std::string& ATable, const std::string& AColumn, const std::string& AType,
                                bool APK, bool APKIndex, std::vector<TableColumn>& columns);

    std::vector<TableColumn> tableInfo(const std::string& table);
    // The table's own indexes that have a CREATE text (not those SQLite makes for a key), in the order
    // they were made. Run its sql to make one again after dropIndex.
    std::vector<TableIndex> tableIndexes(const std::string& table);
    void dropIndex(const TableIndex& index);
    // The table's CREATE TABLE text as the file keeps it; run it to make the table again under its name.
    std::string tableDefinition(const std::string& table);
    bool tableExists(const std::string& table);
    // The name if no table has it, else the name with the first number from 2 on that makes it free.
    std::string freeTableName(const std::string& name);
    std::int64_t rowCount(const std::string& table);

    // A 32-byte key for one purpose of the program, derived from the database password (HMAC-SHA256 of
    // the purpose under the password): never kept in the file, and different for every purpose. The
    // password itself never leaves the connection.
    std::string derivedKey(std::string_view purpose) const;

    std::recursive_mutex& mutex() { return mutex_; }
    sqlite3* handle() { return db_.get(); }
    std::string lastError() const;

private:
    friend class SqlQuery;

    // Closes the connection the pointer owns (sqlite3_close_v2).
    struct CloseConnection {
        void operator()(sqlite3* db) const noexcept;
    };

    struct DepthGuard {
        int& depth;
        ~DepthGuard() { --depth; }
    };

    void begin();
    void commit();
    void rollback() noexcept;
    void openEncrypted();
    void encryptPlainFile();
    // Rebuilds the table in one transaction; returns the notice of rows kept aside, or empty text.
    std::string rebuildTable(const std::string& table, const std::string& column, const std::string& type, bool pk,
                             const std::vector<TableColumn>& oldColumns);

    std::filesystem::path file_;
    std::string password_;
    std::unique_ptr<sqlite3, CloseConnection> db_;
    std::recursive_mutex mutex_;
    int depth_ = 0;
};
