#include "core/db/TDMConn.h"

#include <sqlcipher/sqlite3.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <fstream>
#include <memory>
#include <new>
#include <system_error>

#include "core/db/TextRules.h"
#include "platform/AppError.h"

namespace {

constexpr std::array<char, 16> kPlainHeader = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                               'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};

// A statement the local database refused; SQLite's own text goes along as the detail.
const char* const kDatabaseFailed = "O banco de dados local não pôde concluir a operação.";
const char* const kOpenFailed = "Não foi possível abrir o banco de dados local: senha incorreta ou arquivo danificado.";

bool equalsIgnoreCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

// Table, column and type names come from the fixed schema only; anything else is refused before it
// reaches SQL text.
const std::string& checkedName(const std::string& name)
{
    bool ok = !name.empty() &&
              std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
    if (!ok)
        throw AppError("Nome inválido no esquema do banco de dados local: \"" + name + "\"");
    return name;
}

// A name of the file's own (an index of an older layout, say) as a quoted SQL identifier.
std::string quotedName(const std::string& name)
{
    std::string out = "\"";
    for (char c : name)
        out += (c == '"') ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

std::string keyClause(const std::string& column)
{
    return " NOT NULL, PRIMARY KEY (" + column + "), UNIQUE(" + column + ") ";
}

// UPPERU(text): the text upper-cased by UpperText (Unicode letters, not only ASCII as SQLite's UPPER);
// NULL stays NULL.
// Called by SQLite, a C frame that an exception may not cross: a failure is the statement's error.
void upperUnicode(sqlite3_context* context, int, sqlite3_value** args) noexcept
{
    const auto* text = sqlite3_value_text(args[0]);
    if (!text) {
        sqlite3_result_null(context);
        return;
    }
    try {
        const std::string upper = UpperText(std::string_view(reinterpret_cast<const char*>(text),
                                                             static_cast<std::size_t>(sqlite3_value_bytes(args[0]))));
        sqlite3_result_text(context, upper.data(), static_cast<int>(upper.size()), SQLITE_TRANSIENT);
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(context);
    } catch (...) {
        sqlite3_result_error(context, "upper failed", -1);
    }
}

// The failure of a statement the database refused. A trigger's RAISE carries the schema's own text,
// shown as it is; any other refusal says so in Portuguese, with SQLite's text as the detail.
AppError refused(sqlite3* db, const std::string& text)
{
    if (db && sqlite3_extended_errcode(db) == SQLITE_CONSTRAINT_TRIGGER)
        return AppError(text);
    return AppError(kDatabaseFailed, text);
}

// A statement of this file's own, finalized however the function that made it ends.
struct FinalizeStatement {
    void operator()(sqlite3_stmt* stmt) const noexcept { sqlite3_finalize(stmt); }
};
using OwnedStatement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

void execOn(sqlite3* db, const char* sql)
{
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::string text = err ? err : sqlite3_errmsg(db);
        sqlite3_free(err);
        throw refused(db, text);
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// SqlQuery

SqlQuery::SqlQuery(TDMConn& conn, std::string_view sql) : conn_(conn), lock_(conn.mutex_)
{
    if (!conn_.db_)
        throw AppError("Banco de dados local fechado.");
    lockDoSqlite_.mutex = sqlite3_db_mutex(conn_.db_.get());
    sqlite3_mutex_enter(lockDoSqlite_.mutex);
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(conn_.db_.get(), sql.data(), static_cast<int>(sql.size()), &stmt_, &tail) != SQLITE_OK)
        throw refused(conn_.handle(), conn_.lastError());
    if (!stmt_)
        throw AppError("Instrução SQL vazia.");
    // SQLite prepares the first statement of the text only: whatever follows it may be blanks, semicolons
    // and comments, never a second statement (it would be dropped without a word).
    const char* const end = sql.data() + sql.size();
    if (tail && tail < end) {
        sqlite3_stmt* next = nullptr;
        const int rc = sqlite3_prepare_v2(conn_.db_.get(), tail, static_cast<int>(end - tail), &next, nullptr);
        const bool more = rc != SQLITE_OK || next;
        sqlite3_finalize(next);
        if (more) {
            sqlite3_finalize(stmt_);
            stmt_ = nullptr;
            throw AppError("A instrução SQL traz mais de um comando; nada foi executado.");
        }
    }
}

SqlQuery::~SqlQuery() { sqlite3_finalize(stmt_); }

SqlQuery::LockDoSqlite::~LockDoSqlite() { sqlite3_mutex_leave(mutex); }

void SqlQuery::check(int rc) const
{
    if (rc != SQLITE_OK)
        throw refused(conn_.handle(), conn_.lastError());
}

int SqlQuery::parameterIndex(std::string_view name) const
{
    std::string key = (!name.empty() && name.front() == ':') ? std::string(name) : ":" + std::string(name);
    int index = sqlite3_bind_parameter_index(stmt_, key.c_str());
    if (index == 0)
        throw AppError("Parâmetro " + key + " não existe na instrução SQL.");
    return index;
}

SqlQuery& SqlQuery::bindNull(int index)
{
    check(sqlite3_bind_null(stmt_, index));
    return *this;
}

SqlQuery& SqlQuery::bind(int index, std::int64_t value)
{
    check(sqlite3_bind_int64(stmt_, index, value));
    return *this;
}

SqlQuery& SqlQuery::bind(int index, double value)
{
    check(sqlite3_bind_double(stmt_, index, value));
    return *this;
}

SqlQuery& SqlQuery::bind(int index, std::string_view value)
{
    // A null pointer would bind NULL; an empty text stays an empty text.
    const char* data = value.data() ? value.data() : "";
    check(sqlite3_bind_text(stmt_, index, data, static_cast<int>(value.size()), SQLITE_TRANSIENT));
    return *this;
}

SqlQuery& SqlQuery::bindLasting(int index, std::string_view value)
{
    const char* data = value.data() ? value.data() : "";
    check(sqlite3_bind_text(stmt_, index, data, static_cast<int>(value.size()), SQLITE_STATIC));
    return *this;
}

SqlQuery& SqlQuery::bindBlob(int index, const void* data, std::size_t size)
{
    static const char empty = 0;
    check(sqlite3_bind_blob(stmt_, index, data ? data : &empty, static_cast<int>(size), SQLITE_TRANSIENT));
    return *this;
}

bool SqlQuery::next()
{
    if (done_)
        return false;
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    done_ = true;
    if (rc != SQLITE_DONE)
        throw refused(conn_.handle(), conn_.lastError());
    return false;
}

void SqlQuery::exec()
{
    while (next()) {
    }
}

void SqlQuery::reset()
{
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    done_ = false;
}

int SqlQuery::columnCount() const { return sqlite3_column_count(stmt_); }

std::string SqlQuery::columnName(int index) const
{
    const char* name = sqlite3_column_name(stmt_, index);
    return name ? name : "";
}

int SqlQuery::findColumn(std::string_view name) const
{
    const int count = sqlite3_column_count(stmt_);
    for (int i = 0; i < count; ++i) {
        const char* column = sqlite3_column_name(stmt_, i);
        if (column && equalsIgnoreCase(column, name))
            return i;
    }
    return -1;
}

int SqlQuery::columnIndex(std::string_view name) const
{
    const int index = findColumn(name);
    if (index < 0)
        throw AppError("Campo " + std::string(name) + " não encontrado.");
    return index;
}

bool SqlQuery::hasColumn(std::string_view name) const { return findColumn(name) >= 0; }

bool SqlQuery::isNull(int index) const { return sqlite3_column_type(stmt_, index) == SQLITE_NULL; }

std::string SqlQuery::asString(int index) const
{
    const auto* text = sqlite3_column_text(stmt_, index);
    if (!text)
        return {};
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<std::size_t>(sqlite3_column_bytes(stmt_, index)));
}

std::int64_t SqlQuery::asInt(int index) const { return sqlite3_column_int64(stmt_, index); }

double SqlQuery::asFloat(int index) const { return sqlite3_column_double(stmt_, index); }

std::string SqlQuery::asBlob(int index) const
{
    const void* data = sqlite3_column_blob(stmt_, index);
    if (!data)
        return {};
    return std::string(static_cast<const char*>(data), static_cast<std::size_t>(sqlite3_column_bytes(stmt_, index)));
}

int SqlQuery::columnType(int index) const { return sqlite3_column_type(stmt_, index); }

// ---------------------------------------------------------------------------------------------------
// TDMConn: opening and encryption

TDMConn::TDMConn(const std::filesystem::path& folder, std::string password)
    : file_(folder / kFileName), password_(std::move(password))
{
    if (password_.empty())
        throw AppError("Senha do banco de dados local não configurada.");
    // The data folder of a first start (or one removed since) is made before the file is opened in it.
    std::error_code ec;
    if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
        std::filesystem::create_directories(folder, ec);
        if (ec || !std::filesystem::is_directory(folder))
            throw AppError("Não foi possível criar a pasta de dados local \"" + folder.string() + "\".",
                           ec ? ec.message() : std::string("not a directory"));
    }
    open();
}

TDMConn::~TDMConn() { close(); }

TDMConn::FileState TDMConn::probe(const std::filesystem::path& file)
{
    std::error_code ec;
    if (!std::filesystem::exists(file, ec) || std::filesystem::file_size(file, ec) == 0)
        return FileState::Missing;
    std::array<char, 16> header{};
    std::ifstream in(file, std::ios::binary);
    in.read(header.data(), header.size());
    if (in.gcount() == static_cast<std::streamsize>(header.size()) && header == kPlainHeader)
        return FileState::Plain;
    return FileState::Encrypted;
}

void TDMConn::open()
{
    std::lock_guard lock(mutex_);
    if (db_)
        return;
    if (probe(file_) == FileState::Plain)
        encryptPlainFile();
    openEncrypted();
}

void TDMConn::CloseConnection::operator()(sqlite3* db) const noexcept { sqlite3_close_v2(db); }

void TDMConn::openEncrypted()
{
    // Closed on every failure below; kept as the open connection only at the end.
    sqlite3* opened = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    const int rc = sqlite3_open_v2(file_.c_str(), &opened, flags, nullptr);
    std::unique_ptr<sqlite3, CloseConnection> owned(opened);
    sqlite3* db = owned.get();
    if (rc != SQLITE_OK) {
        std::string text = db ? sqlite3_errmsg(db) : "out of memory";
        throw AppError("Não foi possível abrir o banco de dados local: o arquivo \"" + file_.string() +
                           "\" não pôde ser aberto.",
                       text);
    }
    try {
        if (sqlite3_key(db, password_.data(), static_cast<int>(password_.size())) != SQLITE_OK)
            throw AppError(kOpenFailed);
        execOn(db, "PRAGMA cipher = 'aes-128-cbc'");
        // The first read checks the key: a wrong one reads as "file is not a database".
        execOn(db, "SELECT count(*) FROM sqlite_master");
    } catch (const AppError&) {
        throw AppError(kOpenFailed);
    }
    if (sqlite3_create_function_v2(db, TDMConn::kUpperFunction, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                   upperUnicode, nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::string text = sqlite3_errmsg(db);
        throw AppError("Não foi possível abrir o banco de dados local: a função de comparação não pôde ser instalada.",
                       text);
    }
    db_ = std::move(owned);
}

void TDMConn::encryptPlainFile()
{
    // The encrypted copy is written beside the original and only then renamed over it, so a failure
    // leaves the plain file as it was.
    std::filesystem::path target = file_;
    target += ".cripto";
    std::error_code ec;
    std::filesystem::remove(target, ec);

    std::unique_ptr<sqlite3, CloseConnection> owned;
    OwnedStatement attach;
    // The statement is finalized before the connection closes (a connection with a statement left open
    // does not close), and both before the copy is removed.
    auto fail = [&](const std::string& why) {
        attach.reset();
        owned.reset();
        std::filesystem::remove(target, ec);
        throw AppError("Não foi possível criptografar o banco de dados local: " + why);
    };
    // CREATE lets the attached copy be made.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    sqlite3* plain = nullptr;
    const int opened = sqlite3_open_v2(file_.c_str(), &plain, flags, nullptr);
    owned.reset(plain);
    if (opened != SQLITE_OK)
        fail(plain ? sqlite3_errmsg(plain) : "sem memória");

    sqlite3_stmt* prepared = nullptr;
    const int rcPrepare = sqlite3_prepare_v2(plain, "ATTACH DATABASE ?1 AS cifrado KEY ?2", -1, &prepared, nullptr);
    attach.reset(prepared);
    if (rcPrepare != SQLITE_OK)
        fail(sqlite3_errmsg(plain));
    const std::string targetName = target.string();
    if (sqlite3_bind_text(attach.get(), 1, targetName.c_str(), -1, SQLITE_TRANSIENT) != SQLITE_OK ||
        sqlite3_bind_text(attach.get(), 2, password_.data(), static_cast<int>(password_.size()), SQLITE_TRANSIENT) !=
            SQLITE_OK)
        fail(sqlite3_errmsg(plain));
    int rc = sqlite3_step(attach.get());
    attach.reset();
    if (rc != SQLITE_DONE)
        fail(sqlite3_errmsg(plain));
    try {
        execOn(plain, "PRAGMA cifrado.cipher = 'aes-128-cbc'");
        execOn(plain, "SELECT sqlcipher_export('cifrado')");
        execOn(plain, "DETACH DATABASE cifrado");
    } catch (const AppError& e) {
        fail(e.what());
    }
    // Closed here, not by the owner, so that a connection that does not close is told.
    plain = owned.release();
    if (sqlite3_close(plain) != SQLITE_OK) {
        owned.reset(plain);
        fail("arquivo em uso");
    }
    std::filesystem::rename(target, file_, ec);
    if (ec)
        fail(ec.message());
}

void TDMConn::close()
{
    std::lock_guard lock(mutex_);
    db_.reset();
}

std::string TDMConn::lastError() const { return db_ ? sqlite3_errmsg(db_.get()) : "banco de dados local fechado"; }

void TDMConn::execute(std::string_view sql)
{
    std::lock_guard lock(mutex_);
    if (!db_)
        throw AppError("Banco de dados local fechado.");
    execOn(db_.get(), std::string(sql).c_str());
}

// ---------------------------------------------------------------------------------------------------
// Transactions

void TDMConn::begin()
{
    execute("BEGIN");
    depth_ = 1;
}

void TDMConn::commit()
{
    try {
        execute("COMMIT");
    } catch (...) {
        rollback();
        throw;
    }
    depth_ = 0;
}

void TDMConn::rollback() noexcept
{
    depth_ = 0;
    if (db_ && !sqlite3_get_autocommit(db_.get()))
        sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
}

TDMConn::OpenTransaction::OpenTransaction(TDMConn& db) : db_(db), lock_(db.mutex_)
{
    joined_ = db_.depth_ > 0;
    if (joined_)
        ++db_.depth_;
    else
        db_.begin();
}

TDMConn::OpenTransaction::~OpenTransaction()
{
    if (ended_)
        return;
    if (joined_)
        --db_.depth_;  // the outer transaction's failure rolls it back
    else
        db_.rollback();
}

void TDMConn::OpenTransaction::commit()
{
    if (ended_)
        return;
    ended_ = true;
    if (joined_)
        --db_.depth_;
    else
        db_.commit();
}

// ---------------------------------------------------------------------------------------------------
// Schema upkeep

bool TDMConn::tableExists(const std::string& table)
{
    SqlQuery q(*this, "SELECT name FROM sqlite_master WHERE type = 'table' AND name = :NAME");
    q.bind(":NAME", table);
    return q.next();
}

std::vector<TableColumn> TDMConn::tableInfo(const std::string& table)
{
    SqlQuery q(*this, "PRAGMA table_info(\"" + checkedName(table) + "\")");
    std::vector<TableColumn> columns;
    while (q.next())
        columns.push_back({q.asString("name"), q.asString("type"), q.asInt("pk") != 0});
    return columns;
}

std::vector<TableIndex> TDMConn::tableIndexes(const std::string& table)
{
    SqlQuery q(*this,
               "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND tbl_name = :TABLE AND sql IS NOT NULL "
               "ORDER BY rowid");
    q.bind(":TABLE", table);
    std::vector<TableIndex> indexes;
    while (q.next())
        indexes.push_back({q.asString(0), q.asString(1)});
    return indexes;
}

std::string TDMConn::freeTableName(const std::string& name)
{
    std::string free = name;
    for (int n = 2; tableExists(free); ++n)
        free = name + std::to_string(n);
    return free;
}

std::string TDMConn::tableDefinition(const std::string& table)
{
    SqlQuery q(*this, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = :TABLE");
    q.bind(":TABLE", table);
    if (!q.next())
        throw AppError("A tabela local " + table + " não existe.");
    return q.asString(0);
}

void TDMConn::dropIndex(const TableIndex& index) { execute("DROP INDEX " + quotedName(index.name)); }

std::string TDMConn::derivedKey(std::string_view purpose) const
{
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (!HMAC(EVP_sha256(), password_.data(), static_cast<int>(password_.size()),
              reinterpret_cast<const unsigned char*>(purpose.data()), purpose.size(), out, &size))
        throw AppError("Não foi possível derivar a chave do banco de dados local.");
    return std::string(reinterpret_cast<const char*>(out), size);
}

std::int64_t TDMConn::rowCount(const std::string& table)
{
    SqlQuery q(*this, "SELECT COUNT(*) FROM " + checkedName(table));
    q.next();
    return q.asInt(0);
}

void TDMConn::CertificaTable(const std::string& ATable)
{
    std::lock_guard lock(mutex_);
    if (!tableExists(checkedName(ATable)))
        execute(" Create Table " + ATable + " (IDKELM TEXT) ");
}

std::string TDMConn::CertificaColumn(const std::string& ATable, const std::string& AColumn, const std::string& AType,
                                     bool APK, bool APKIndex)
{
    std::lock_guard lock(mutex_);
    auto columns = tableInfo(ATable);
    return CertificaColumn(ATable, AColumn, AType, APK, APKIndex, columns);
}

std::string TDMConn::CertificaColumn(const std::string& ATable, const std::string& AColumn, const std::string& AType,
                                     bool APK, bool APKIndex, std::vector<TableColumn>& columns)
{
    std::lock_guard lock(mutex_);
    checkedName(ATable);
    checkedName(AColumn);
    checkedName(AType);

    auto found = std::find_if(columns.begin(), columns.end(), [&](const TableColumn& c) { return c.name == AColumn; });
    std::string notice;
    if (found == columns.end()) {
        if (!APK) {
            std::string sql = " alter table " + ATable + " add column " + AColumn + " " + AType + ";";
            if (APKIndex)
                sql += " CREATE INDEX I" + ATable + "_" + AColumn + " ON " + ATable + " (" + AColumn + " );";
            transaction([&] { execute(sql); });
            columns.push_back({AColumn, AType, false});
        } else if (rowCount(ATable) == 0) {
            transaction([&] {
                execute(" drop table " + ATable + ";" + " create table " + ATable + "(" + AColumn + " " + AType + " " +
                        keyClause(AColumn) + ")");
            });
            columns = {{AColumn, AType, true}};
        } else {
            // Rows are never dropped for a missing key: the table is rebuilt around it, and the rows that
            // cannot take it are kept aside in a table of their own.
            try {
                notice = rebuildTable(ATable, AColumn, AType, true, columns);
            } catch (const AppError& e) {
                throw AppError("Não foi possível criar a chave " + AColumn + " da tabela " + ATable +
                               " sem perder registros: " + e.what());
            }
            columns = tableInfo(ATable);
        }
        return notice;
    }
    if (found->type == AType)
        return notice;
    notice = rebuildTable(ATable, AColumn, AType, APK, columns);
    columns = tableInfo(ATable);
    return notice;
}

std::string TDMConn::rebuildTable(const std::string& table, const std::string& column, const std::string& type, bool pk,
                                  const std::vector<TableColumn>& oldColumns)
{
    // The new layout: the old columns in their order with the new type for the certified column, the
    // old key kept. A certified key column goes first and replaces IDKELM.
    std::vector<TableColumn> layout;
    if (pk) {
        layout.push_back({column, type, true});
        for (const auto& c : oldColumns)
            if (c.name != "IDKELM" && c.name != column)
                layout.push_back({c.name, c.type, false});
    } else {
        for (const auto& c : oldColumns)
            layout.push_back({c.name, c.name == column ? type : c.type, c.pk});
        auto key = std::find_if(layout.begin(), layout.end(), [](const TableColumn& c) { return c.pk; });
        if (key != layout.end() && key != layout.begin())
            std::rotate(layout.begin(), key, key + 1);
    }
    const bool keyed = layout.front().pk;

    const std::vector<TableIndex> indexes = tableIndexes(table);

    std::string common;
    for (const auto& c : layout) {
        bool inOld =
            std::any_of(oldColumns.begin(), oldColumns.end(), [&](const TableColumn& o) { return o.name == c.name; });
        if (inOld)
            common += (common.empty() ? "" : ", ") + c.name;
    }

    std::lock_guard lock(mutex_);
    const std::string old = table + "_2";
    std::string notice;
    execute(" PRAGMA foreign_keys = OFF");
    try {
        transaction([&] {
            execute(" ALTER TABLE " + table + " RENAME TO " + old + " ");
            const auto& first = layout.front();
            execute(" Create Table " + table + " (" + first.name + " " + first.type + " " +
                    (first.pk ? keyClause(first.name) : std::string()) + ") ");
            for (std::size_t i = 1; i < layout.size(); ++i)
                execute(" Alter Table " + table + " ADD " + layout[i].name + " " + layout[i].type);
            // The old table's own indexes go; they are made again on the new table below.
            for (const auto& index : indexes)
                dropIndex(index);
            std::int64_t aside = 0;
            if (keyed) {
                // A row that cannot take the key (no value for it, or a value another row already has) is
                // never lost: it stays in the old table, which is kept aside under a name of its own. The
                // rows keep their rowid, so the rows that moved are known exactly.
                execute(" INSERT OR IGNORE INTO " + table + " ( rowid, " + common + " ) " + " SELECT rowid, " + common +
                        " FROM " + old + " ORDER BY rowid");
                execute(" DELETE FROM " + old + " WHERE rowid IN (SELECT rowid FROM " + table + ")");
                aside = rowCount(old);
            } else {
                execute(" INSERT INTO " + table + " ( " + common + " ) " + " SELECT " + common + " FROM " + old);
            }
            if (aside > 0) {
                const std::string side = freeTableName(table + "_SEMCHAVE");
                execute(" ALTER TABLE " + old + " RENAME TO " + side + " ");
                notice = std::to_string(aside) + (aside == 1 ? " registro" : " registros") + " da tabela " + table +
                         " sem valor único para a chave " + layout.front().name +
                         (aside == 1 ? " foi guardado" : " foram guardados") + " na tabela " + side + ".";
            } else {
                execute(" DROP TABLE " + old);
            }
            for (const auto& index : indexes)
                execute(index.sql);
        });
    } catch (...) {
        sqlite3_exec(db_.get(), "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);
        throw;
    }
    execute("PRAGMA foreign_keys = ON");
    return notice;
}
