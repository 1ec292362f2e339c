#include "core/data/TableDownload.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/data/Conversions.h"
#include "core/data/LinhaDados.h"
#include "core/server/GetReply.h"
#include "core/session/PasswordHash.h"
#include "core/db/TDMConn.h"
#include "platform/AppError.h"

namespace {

using simdjson::dom::element;
using simdjson::dom::element_type;

bool keepsMarks(const DownloadTable& t);

std::string insertText(const DownloadTable& t)
{
    std::string columns, values;
    for (std::size_t i = 0; i < t.columns.size(); ++i) {
        if (i > 0) {
            columns += ", ";
            values += ", ";
        }
        columns += t.columns[i].column;
        values += "?";
    }
    if (keepsMarks(t)) {
        columns += ", " + std::string(t.passwordMark);
        values += ", ?";
    }
    return "INSERT INTO " + std::string(t.table) + " (" + columns + ") VALUES (" + values + ")";
}

std::string deleteText(const DownloadTable& t)
{
    std::string sql = "DELETE FROM " + std::string(t.table);
    if (!t.deleteWhere.empty())
        sql += " WHERE " + std::string(t.deleteWhere);
    return sql;
}

// The values of one data row, matched to the table's columns by member name. Rows of one reply keep
// their members in one order as a rule, so the search starts after the last match.
class RowValues {
public:
    explicit RowValues(const DownloadTable& t) : table_(t), values_(t.columns.size()), present_(t.columns.size())
    {
        for (const auto& c : t.columns)
            members_.push_back(c.member.empty() ? c.column : c.member);
    }

    void read(element row)
    {
        simdjson::dom::object object;
        if (row.get_object().get(object) != simdjson::SUCCESS)
            throw AppError("Linha de dados inválida na resposta do servidor.");
        std::fill(present_.begin(), present_.end(), false);
        const std::size_t n = members_.size();
        std::size_t next = 0;
        for (auto field : object) {
            for (std::size_t k = 0; k < n; ++k) {
                const std::size_t i = (next + k) % n;
                if (members_[i] == field.key) {
                    if (!present_[i]) {
                        present_[i] = true;
                        values_[i] = field.value;
                    }
                    next = i + 1;
                    break;
                }
            }
        }
    }

    // The salted hashes of the password columns of every row, in row order, made beforehand.
    void useHashes(const std::vector<std::string>* hashes)
    {
        hashes_ = hashes;
        nextHash_ = 0;
    }

    // The texts of the password columns of the row last read, appended to out.
    void passwordTexts(std::vector<std::string>& out)
    {
        for (std::size_t i = 0; i < members_.size(); ++i)
            if (table_.columns[i].conversion == ColumnConversion::PasswordHash)
                out.emplace_back(text(i));
    }

    // The text of one column's member in the row last read.
    std::string memberText(std::size_t i) { return std::string(text(i)); }

    void bind(SqlQuery& q)
    {
        for (std::size_t i = 0; i < members_.size(); ++i) {
            if (table_.everyMember && !present_[i] && !table_.columns[i].optional &&
                table_.columns[i].conversion != ColumnConversion::Constant)
                throw AppError("Campo " + std::string(members_[i]) + " não encontrado na resposta do servidor.");
            bindColumn(q, static_cast<int>(i + 1), table_.columns[i], i);
        }
    }

private:
    std::string_view text(std::size_t i)
    {
        return present_[i] ? JsonValueText(values_[i], buffer_) : std::string_view();
    }

    void bindColumn(SqlQuery& q, int index, const DownloadColumn& c, std::size_t i)
    {
        switch (c.conversion) {
        case ColumnConversion::Text:
            // A JSON string's text stays in the reply, which outlives the statement: no copy.
            if (present_[i] && values_[i].type() == element_type::STRING)
                q.bindLasting(index, text(i));
            else
                q.bind(index, text(i));
            break;
        // A refusal names the reply's member, which is what the server sent (QUANTIDADEVOA, not QUANTIDADE).
        case ColumnConversion::WholeStrict:
        case ColumnConversion::WholeOrZero: {
            if (present_[i] && values_[i].type() == element_type::INT64) {
                q.bind(index, values_[i].get_int64().value_unsafe());
                break;
            }
            if (c.conversion == ColumnConversion::WholeOrZero && (!present_[i] || values_[i].is_null())) {
                q.bind(index, std::int64_t{0});
                break;
            }
            const std::string_view t = text(i);
            // A decimal of the reply is already a double: its whole part must be the one written.
            if ((c.conversion == ColumnConversion::WholeStrict && TrimBlanks(t).empty()) ||
                (values_[i].type() == element_type::DOUBLE &&
                 !ParteInteiraExata(values_[i].get_double().value_unsafe())))
                throw AppError(TextoInteiroInvalido(t, members_[i]));
            q.bind(index, InteiroDoCampo(t, members_[i]));
            break;
        }
        case ColumnConversion::Decimal:
            if (!present_[i] || values_[i].is_null()) {
                q.bind(index, 0.0);
            } else if (values_[i].is_number()) {
                const double value = values_[i].get_double().value_unsafe();
                if (!ParteInteiraExata(value))
                    throw AppError(TextoDecimalInvalido(text(i), members_[i]));
                q.bind(index, value);
            } else {
                q.bind(index, DecimalDoCampo(text(i), members_[i]));
            }
            break;
        case ColumnConversion::Date:
            q.bind(index, FormataDataSQL(text(i)));
            break;
        case ColumnConversion::Base64: {
            const std::string bytes =
                present_[i] && values_[i].is_null() ? std::string() : Base64Decode(text(i));
            q.bindBlob(index, bytes.data(), bytes.size());
            break;
        }
        case ColumnConversion::PasswordHash:
            // Hashed before the transaction began (preparePasswords): the transaction holds only the inserts.
            if (!hashes_ || nextHash_ >= hashes_->size())
                throw AppError("Senha sem proteção calculada para a linha da resposta.");
            q.bind(index, (*hashes_)[nextHash_++]);
            break;
        case ColumnConversion::Constant:
            q.bindLasting(index, c.constant);  // fixed text of the program
            break;
        }
    }

    const DownloadTable& table_;
    std::vector<std::string_view> members_;
    std::vector<element> values_;
    std::vector<bool> present_;
    std::string buffer_;
    const std::vector<std::string>* hashes_ = nullptr;
    std::size_t nextHash_ = 0;
};

// For the span of a large download two settings of the connection change, and both come back after the
// commit or the rollback:
// - the page cache may grow to 64 MiB (taken only as pages are used) to hold the table and its indexes:
//   with the default two thousand pages the delete and the inserts wrote pages out and read them back
//   through the cipher before the commit; the pages beyond the old size are freed afterwards;
// - for a full replace made in a new table (SwappedTable), the old table's pages are not overwritten with
//   zeros when they are freed. Zeroing made every one of them a write to the journal and to the file
//   again. Those pages stay encrypted like the rest of the file, on the free list, and the next replace
//   fills them. A table that keeps passwords is never replaced this way.
class LargeWrite {
public:
    LargeWrite(TDMConn& db, bool zeroFreedPages) : db_(db)
    {
        previousCache_ = pragmaValue("cache_size", previousCache_);
        db_.execute("PRAGMA cache_size = -65536");  // KiB
        if (!zeroFreedPages) {
            previousSecureDelete_ = pragmaValue("secure_delete", 1);
            if (previousSecureDelete_ != 0)
                db_.execute("PRAGMA secure_delete = 0");
        }
    }
    ~LargeWrite()
    {
        try {
            db_.execute("PRAGMA cache_size = " + std::to_string(previousCache_));
            if (previousSecureDelete_ > 0)
                db_.execute("PRAGMA secure_delete = 1");
        } catch (...) {
            // Either setting only lasts until the connection closes.
        }
    }
    LargeWrite(const LargeWrite&) = delete;
    LargeWrite& operator=(const LargeWrite&) = delete;

private:
    std::int64_t pragmaValue(const char* name, std::int64_t fallback)
    {
        SqlQuery q(db_, std::string("PRAGMA ") + name);
        return q.next() ? q.asInt(0) : fallback;
    }

    TDMConn& db_;
    std::int64_t previousCache_ = -2000;
    std::int64_t previousSecureDelete_ = 0;
};

// A full replace of a large table is made in a new table of the same definition: the old table is renamed
// aside, its secondary indexes dropped, the table made again from its own text, the rows inserted, the
// indexes made again from their own texts, and the old table dropped last. The new rows then take the
// pages the previous replace left free, which need neither reading nor a copy in the journal, and the old
// rows' pages are only freed; deleting the rows in place made every old page a read, a journal copy and a
// write again. It all happens inside the download's transaction: a failure gives back the old table with
// its name, rows and indexes. A table with triggers is not replaced this way (dropping the old table
// would take them along), nor a temporary table.
class SwappedTable {
public:
    // Whether the table can be replaced this way: a table of the file itself (not a temporary one, nor
    // one named with its schema) that has no trigger.
    static bool possible(TDMConn& db, const std::string& table)
    {
        SqlQuery q(db, "SELECT SUM(type = 'table'), SUM(type = 'trigger') FROM sqlite_master WHERE tbl_name = :TABLE");
        q.bind(":TABLE", table);
        return q.next() && q.asInt(0) == 1 && q.asInt(1) == 0;
    }

    // Sets the old table aside and leaves an empty one of the same definition, with no secondary index.
    SwappedTable(TDMConn& db, const std::string& table) : db_(db), indexes_(db.tableIndexes(table))
    {
        const std::string definition = db_.tableDefinition(table);
        aside_ = db_.freeTableName(table + "_ANTERIOR");
        db_.execute("ALTER TABLE " + table + " RENAME TO " + aside_);
        for (const auto& index : indexes_)
            db_.dropIndex(index);
        db_.execute(definition);
    }

    // After the inserts: the indexes made again and the old table gone.
    void finish()
    {
        for (const auto& index : indexes_)
            db_.execute(index.sql);
        db_.execute("DROP TABLE " + aside_);
    }

private:
    TDMConn& db_;
    std::vector<TableIndex> indexes_;
    std::string aside_;
};

std::size_t passwordColumns(const DownloadTable& t)
{
    return static_cast<std::size_t>(std::count_if(t.columns.begin(), t.columns.end(), [](const DownloadColumn& c) {
        return c.conversion == ColumnConversion::PasswordHash;
    }));
}

bool keepsMarks(const DownloadTable& t)
{
    return !t.passwordMark.empty() && !t.passwordOwner.empty() && passwordColumns(t) == 1;
}

std::size_t columnIndex(const DownloadTable& t, std::string_view column)
{
    for (std::size_t i = 0; i < t.columns.size(); ++i)
        if (t.columns[i].column == column)
            return i;
    throw AppError("Coluna " + std::string(column) + " ausente da definição de " + std::string(t.table) + ".");
}

std::size_t columnOfPassword(const DownloadTable& t)
{
    for (std::size_t i = 0; i < t.columns.size(); ++i)
        if (t.columns[i].conversion == ColumnConversion::PasswordHash)
            return i;
    return 0;
}

// The stored texts of the password columns of every row (row by row) and, where the table keeps them,
// each row's mark.
struct PreparedPasswords {
    std::vector<std::string> hashes;
    std::vector<std::string> marks;
};

// Reads every row once (a row that is no object fails here, before anything changes) and makes the
// stored texts of its passwords. Where the table keeps marks, a row keeps the text stored for its owner
// when the mark shows the password is the one that text was made of; each stored text serves one row at
// most. The rest are hashed on every core.
PreparedPasswords preparePasswords(TDMConn& db, const GetReply& reply, const DownloadTable& table)
{
    PreparedPasswords out;
    const bool marked = keepsMarks(table);
    const std::size_t owner = marked ? columnIndex(table, table.passwordOwner) : 0;
    std::vector<std::string> passwords;
    std::vector<std::string> owners;
    RowValues values(table);
    auto it = reply.elements().begin();
    for (std::size_t left = reply.rowCount(); left > 0; --left, ++it) {
        values.read(*it);
        values.passwordTexts(passwords);
        if (marked)
            owners.push_back(values.memberText(owner));
    }
    if (!marked) {
        out.hashes = HashPasswords(passwords);
        return out;
    }

    const std::string key = db.derivedKey(kPasswordMarkPurpose);
    struct Stored {
        std::string hash, mark;
    };
    std::unordered_multimap<std::string, Stored> stored;
    {
        SqlQuery q(db, "SELECT " + std::string(table.passwordOwner) + ", " +
                           std::string(table.columns[columnOfPassword(table)].column) + ", " +
                           std::string(table.passwordMark) + " FROM " + std::string(table.table));
        while (q.next())
            stored.emplace(q.asString(0), Stored{q.asString(1), q.asString(2)});
    }
    out.hashes.resize(passwords.size());
    out.marks.resize(passwords.size());
    std::vector<std::string> changed;
    std::vector<std::size_t> changedRows;
    for (std::size_t i = 0; i < passwords.size(); ++i) {
        auto [first, last] = stored.equal_range(owners[i]);
        auto same = std::find_if(first, last, [&](const auto& row) {
            return PasswordMarkMatches(key, row.second.hash, passwords[i], row.second.mark);
        });
        if (same != last) {
            out.hashes[i] = std::move(same->second.hash);
            out.marks[i] = std::move(same->second.mark);
            stored.erase(same);
        } else {
            changedRows.push_back(i);
            changed.push_back(passwords[i]);
        }
    }
    std::vector<std::string> made = HashPasswords(changed);
    for (std::size_t k = 0; k < made.size(); ++k) {
        out.marks[changedRows[k]] = PasswordMark(key, made[k], changed[k]);
        out.hashes[changedRows[k]] = std::move(made[k]);
    }
    return out;
}

}  // namespace

std::size_t ReplaceTableRows(TDMConn& db, const GetReply& reply, const DownloadTable& table)
{
    // Password hashing is slow by design (PBKDF2): it runs first, outside the transaction, so the
    // database is not held from the other threads while it runs. A row that is no object fails here
    // already, before anything is changed.
    PreparedPasswords passwords;
    if (passwordColumns(table) > 0 && reply.rowCount() > 0)
        passwords = preparePasswords(db, reply, table);
    const bool marked = keepsMarks(table);

    std::size_t inserted = 0;
    const auto insertRows = [&] {
        RowValues values(table);
        values.useHashes(&passwords.hashes);
        auto it = reply.elements().begin();
        std::size_t left = reply.rowCount();
        const int markIndex = static_cast<int>(table.columns.size()) + 1;
        std::size_t row = 0;
        inserted = db.batch(insertText(table), [&](SqlQuery& q) {
            if (left == 0)
                return false;
            values.read(*it);
            values.bind(q);
            if (marked)
                q.bind(markIndex, passwords.marks[row++]);
            ++it;
            --left;
            return true;
        });
    };

    const std::string name(table.table);
    const bool large = reply.rowCount() >= kIndexRebuildRows;
    // The connection stays taken from the settings' change to their return, so that two threads'
    // downloads never see each other's settings (nor the table's schema change in between).
    std::unique_lock<std::recursive_mutex> taken(db.mutex(), std::defer_lock);
    std::optional<LargeWrite> settings;
    bool swap = false;
    if (large) {
        taken.lock();
        swap = table.deleteWhere.empty() && passwordColumns(table) == 0 && SwappedTable::possible(db, name);
        settings.emplace(db, !swap);
    }
    db.transaction([&] {
        if (swap) {
            SwappedTable swapped(db, name);
            insertRows();
            swapped.finish();
            return;
        }
        SqlQuery(db, deleteText(table)).exec();
        if (reply.rowCount() == 0)
            return;
        // A large download into a table left (nearly) empty builds each secondary index once, from the
        // sorted rows, instead of updating every index for every row: the indexes are dropped here and
        // made again from their own text after the inserts. It all happens inside the transaction, so
        // a failure gives back the old rows and the indexes with them.
        std::vector<TableIndex> indexes;
        if (large) {
            const bool fewLeft = table.deleteWhere.empty() ||
                                 db.rowCount(name) <= static_cast<std::int64_t>(reply.rowCount());
            if (fewLeft)
                indexes = db.tableIndexes(name);
        }
        for (const auto& index : indexes)
            db.dropIndex(index);
        insertRows();
        for (const auto& index : indexes)
            db.execute(index.sql);
    });
    return inserted;
}
