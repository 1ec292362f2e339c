#include "core/data/TableDownload.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/data/Conversions.h"
#include "core/data/LinhaDados.h"
#include "core/data/GetReply.h"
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
        columns += ", " + std::string(t.preparedMark);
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

    // The stored texts of the Prepared columns of every row, in row order, made beforehand.
    void usePrepared(const std::vector<std::string>* prepared)
    {
        prepared_ = prepared;
        nextPrepared_ = 0;
    }

    // The texts of the Prepared columns of the row last read, appended to out.
    void preparedTexts(std::vector<std::string>& out)
    {
        for (std::size_t i = 0; i < members_.size(); ++i)
            if (table_.columns[i].conversion == ColumnConversion::Prepared)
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
            const std::string bytes = present_[i] && values_[i].is_null() ? std::string() : Base64Decode(text(i));
            q.bindBlob(index, bytes.data(), bytes.size());
            break;
        }
        case ColumnConversion::Prepared:
            // Made before the transaction began (prepareColumns): the transaction holds only the inserts.
            if (!prepared_ || nextPrepared_ >= prepared_->size())
                throw AppError("Senha sem proteção calculada para a linha da resposta.");
            q.bind(index, (*prepared_)[nextPrepared_++]);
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
    const std::vector<std::string>* prepared_ = nullptr;
    std::size_t nextPrepared_ = 0;
};

// For the span of a large download two settings of the connection change, and both come back after the
// commit or the rollback:
// - the page cache may grow to 64 MiB (taken only as pages are used) to hold the table and its indexes:
//   with the default two thousand pages the delete and the inserts wrote pages out and read them back
//   through the cipher before the commit; the pages beyond the old size are freed afterwards;
// - for a full replace made in a new table (SwappedTable), the old table's pages are not overwritten with
//   zeros when they are freed. Zeroing made every one of them a write to the journal and to the file
//   again. Those pages stay encrypted like the rest of the file, on the free list, and the next replace
//   fills them. A table with Prepared columns is never replaced this way.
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

std::size_t preparedColumns(const DownloadTable& t)
{
    return static_cast<std::size_t>(std::count_if(t.columns.begin(), t.columns.end(), [](const DownloadColumn& c) {
        return c.conversion == ColumnConversion::Prepared;
    }));
}

bool keepsMarks(const DownloadTable& t)
{
    return !t.preparedMark.empty() && !t.preparedOwner.empty() && preparedColumns(t) == 1;
}

std::size_t columnIndex(const DownloadTable& t, std::string_view column)
{
    for (std::size_t i = 0; i < t.columns.size(); ++i)
        if (t.columns[i].column == column)
            return i;
    throw AppError("Coluna " + std::string(column) + " ausente da definição de " + std::string(t.table) + ".");
}

// Reads every row once (a row that is no object fails here, before anything changes) and has the table's
// preparer make the stored texts of its Prepared columns.
PreparedColumns prepareColumns(TDMConn& db, const GetReply& reply, const DownloadTable& table)
{
    if (!table.prepare)
        throw AppError("Coluna preparada sem preparo na definição de " + std::string(table.table) + ".");
    const bool marked = keepsMarks(table);
    const std::size_t owner = marked ? columnIndex(table, table.preparedOwner) : 0;
    std::vector<std::string> texts;
    std::vector<std::string> owners;
    RowValues values(table);
    auto it = reply.elements().begin();
    for (std::size_t left = reply.rowCount(); left > 0; --left, ++it) {
        values.read(*it);
        values.preparedTexts(texts);
        if (marked)
            owners.push_back(values.memberText(owner));
    }
    const std::size_t rows = texts.size();
    PreparedColumns out = table.prepare(db, table, std::move(texts), std::move(owners));
    if (out.values.size() != rows || (marked && out.marks.size() != reply.rowCount()))
        throw AppError("Preparo incompleto das colunas de " + std::string(table.table) + ".");
    return out;
}

}  // namespace

// What a replace in batches keeps from its first batch to its end.
struct BatchedReplace::State {
    State(TDMConn& d, const DownloadTable& t) : db(d), table(t), name(t.table), values(t), taken(d.mutex()) {}

    TDMConn& db;
    const DownloadTable& table;
    const std::string name;
    RowValues values;
    // The connection stays taken from the settings' change to their return, so that two threads'
    // downloads never see each other's settings (nor the table's schema change in between).
    std::unique_lock<std::recursive_mutex> taken;
    std::optional<LargeWrite> settings;
    std::optional<SwappedTable> swapped;
    std::vector<TableIndex> indexes;
    std::optional<SqlQuery> insert;
    const PreparedColumns* prepared = nullptr;
    bool started = false;
    std::size_t inserted = 0;
};

BatchedReplace::BatchedReplace(TDMConn& db, const DownloadTable& table) : state_(std::make_unique<State>(db, table)) {}

BatchedReplace::~BatchedReplace() = default;

void BatchedReplace::usePrepared(const PreparedColumns* prepared)
{
    state_->prepared = prepared;
    state_->values.usePrepared(prepared ? &prepared->values : nullptr);
}

void BatchedReplace::add(const GetReply& batch, bool last)
{
    State& s = *state_;
    TDMConn& db = s.db;
    if (!s.started) {
        s.started = true;
        // A reply of more than one batch is a large one.
        const bool large = !last || batch.rowCount() >= kIndexRebuildRows;
        const bool swap =
            large && s.table.deleteWhere.empty() && preparedColumns(s.table) == 0 && SwappedTable::possible(db, s.name);
        if (large)
            s.settings.emplace(db, !swap);
        if (swap) {
            s.swapped.emplace(db, s.name);
        } else {
            SqlQuery(db, deleteText(s.table)).exec();
            // A large download into a table left (nearly) empty builds each secondary index once, from the
            // sorted rows, instead of updating every index for every row: the indexes are dropped here and
            // made again from their own text at the end. It all happens inside the transaction, so a
            // failure gives back the old rows and the indexes with them.
            if (large && batch.rowCount() > 0 &&
                (s.table.deleteWhere.empty() || db.rowCount(s.name) <= static_cast<std::int64_t>(batch.rowCount())))
                s.indexes = db.tableIndexes(s.name);
            for (const auto& index : s.indexes)
                db.dropIndex(index);
        }
    }
    if (batch.rowCount() == 0)
        return;
    if (!s.insert)
        s.insert.emplace(db, insertText(s.table));
    SqlQuery& q = *s.insert;
    const bool marked = keepsMarks(s.table);
    const int markIndex = static_cast<int>(s.table.columns.size()) + 1;
    auto it = batch.elements().begin();
    for (std::size_t left = batch.rowCount(); left > 0; --left, ++it) {
        s.values.read(*it);
        s.values.bind(q);
        if (marked)
            q.bind(markIndex, s.prepared->marks[s.inserted]);
        q.exec();
        q.reset();
        ++s.inserted;
    }
}

std::size_t BatchedReplace::finish()
{
    State& s = *state_;
    s.insert.reset();
    for (const auto& index : s.indexes)
        s.db.execute(index.sql);
    if (s.swapped)
        s.swapped->finish();
    return s.inserted;
}

std::size_t ReplaceTableRows(TDMConn& db, const GetReply& reply, const DownloadTable& table)
{
    // A preparer may be slow (a hash made slow by design): it runs first, outside the transaction,
    // so the database is not held from the other threads while it runs. A row that is no object fails here
    // already, before anything is changed.
    PreparedColumns prepared;
    if (preparedColumns(table) > 0 && reply.rowCount() > 0)
        prepared = prepareColumns(db, reply, table);
    BatchedReplace replace(db, table);
    replace.usePrepared(&prepared);
    std::size_t inserted = 0;
    db.transaction([&] {
        replace.add(reply, true);
        inserted = replace.finish();
    });
    return inserted;
}

void InsertWithIndexesRebuilt(TDMConn& db, const std::string& table, std::size_t rowsToCome,
                              const std::function<void()>& insert)
{
    std::vector<TableIndex> indexes;
    if (rowsToCome >= kIndexRebuildRows && db.rowCount(table) <= static_cast<std::int64_t>(rowsToCome))
        indexes = db.tableIndexes(table);
    for (const auto& index : indexes)
        db.dropIndex(index);
    insert();
    for (const auto& index : indexes)
        db.execute(index.sql);
}

std::size_t DeleteRowsNotKept(TDMConn& db, const std::string& table, std::string_view keep)
{
    std::lock_guard taken(db.mutex());
    const std::string condition(keep);
    std::int64_t total = 0, kept = 0;
    {
        SqlQuery counted(db, "SELECT COUNT(*), COALESCE(SUM(CASE WHEN " + condition + " THEN 1 ELSE 0 END), 0) FROM " +
                                 table);
        if (counted.next()) {
            total = counted.asInt(0);
            kept = counted.asInt(1);
        }
    }
    const auto gone = static_cast<std::size_t>(total - kept);
    if (gone == 0)
        return 0;
    if (gone < kIndexRebuildRows || kept * 4 > total) {
        SqlQuery(db, "DELETE FROM " + table + " WHERE NOT (" + condition + ")").exec();
        return gone;
    }
    LargeWrite settings(db, false);
    std::string columns;
    for (const auto& c : db.tableInfo(table))
        columns += ", " + c.name;
    const std::string aside = db.freeTableName(table + "_MANTIDAS");
    if (kept > 0)
        db.execute("CREATE TEMP TABLE " + aside + " AS SELECT rowid AS ROWID_MANTIDA" + columns + " FROM " + table +
                   " WHERE " + condition);
    SqlQuery(db, "DELETE FROM " + table).exec();
    if (kept > 0) {
        db.execute("INSERT INTO " + table + " (rowid" + columns + ") SELECT * FROM temp." + aside);
        db.execute("DROP TABLE temp." + aside);
    }
    return gone;
}
