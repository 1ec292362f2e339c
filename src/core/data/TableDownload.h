#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class GetReply;
class TDMConn;

// How one column of a local table is filled from the member of the same name (or another) of each data
// row of a reply. Each member is read as its JSON text (a string's content, a number's decimal text,
// true or false, "null" for a JSON null; a missing member reads as empty) and converted by the row
// reader's rules (core/data/LinhaDados.h). A value that is no number where one belongs (a number read as a
// double whose whole part has more than 15 digits included) fails the download with the reader's text naming
// the reply's member ("'abc' não é um valor inteiro válido (NUNOTA)", "... (QUANTIDADEVOA)" for the column
// QUANTIDADE): garbage is never stored as 0, nor a number rounded.
enum class ColumnConversion {
    Text,         // stored as read
    WholeStrict,  // a whole number; anything else, an empty value too, fails the download
    WholeOrZero,  // a whole number; 0 when the member is missing, null or blank
    Decimal,      // a number read the same on every device (a JSON 12.5 is 12.5, "10,5" 10.5); 0 when the
                  // member is missing, null or blank
    Date,         // display date to the database order (FormataDataSQL); empty when it is no date
    Base64,       // decoded from base64 into bytes (a BLOB); a JSON null gives an empty BLOB
    Prepared,     // stored as the table's preparer makes it (DownloadTable::prepare) from the member read,
                  // before the transaction (see also DownloadTable::preparedMark)
    Constant,     // the column's constant, not read from the reply
};

struct DownloadColumn {
    std::string_view column;
    ColumnConversion conversion;
    std::string_view member = {};    // reply member; the column's own name when empty
    std::string_view constant = {};  // value of a Constant column
    // The member may be absent from a data row even where the table wants every member (a newer member
    // that older servers do not send): it is then read as missing.
    bool optional = false;
};

struct DownloadTable;

// The stored texts of a table's Prepared columns, row by row (the columns of a row in their order), and,
// where the table keeps marks, each row's mark.
struct PreparedColumns {
    std::vector<std::string> values;
    std::vector<std::string> marks;
};
// Makes them from the texts the reply brings for those columns, in the same order, and (where the table
// keeps marks) the owner of each row. It runs before the transaction opens, so it may be slow.
using ColumnPreparer = PreparedColumns (*)(TDMConn& db, const DownloadTable& table, std::vector<std::string> texts,
                                           std::vector<std::string> owners);

// A local table that a download replaces. The names and the condition are fixed text of the program's
// schema, never values from outside.
struct DownloadTable {
    std::string_view table;
    std::span<const DownloadColumn> columns;
    std::string_view deleteWhere = {};  // rows a download removes; every row when empty
    bool everyMember = false;           // a data row that lacks a member of the map fails the download
    // A table with one Prepared column may keep, beside each stored text, the mark its preparer gives it
    // in preparedMark, and name in preparedOwner the column that tells whose row it is; the preparer
    // then gets each row's owner and gives each row's mark.
    std::string_view preparedOwner = {};
    std::string_view preparedMark = {};
    // Makes the stored texts of the Prepared columns; a table with such a column and no preparer fails
    // its download.
    ColumnPreparer prepare = nullptr;
};

// From this many data rows on, a download into a table that the delete leaves with no more rows than
// the reply brings drops the table's secondary indexes and builds each once after the inserts. A full
// replace of such a table (no delete filter, no Prepared column) is made in a new table of the same
// definition, and the old one is dropped at the end of the transaction; the file then keeps about the
// old table's size in free pages, which the next replace fills.
inline constexpr std::size_t kIndexRebuildRows = 500;

// Replaces the rows of the table with the reply's data rows, in one transaction: the delete, then one
// prepared insert re-run for every row, each value bound straight from the reply (for a large reply, with
// the indexes built after the inserts, kIndexRebuildRows). Any failure (a strict column that gets no whole
// number, a row that is no object, a missing member where the table wants every one, a database error)
// rolls everything back, so the table keeps the rows it had and its indexes. Returns the number of rows
// inserted. Prepared columns are made before the transaction begins, so the transaction (which holds
// the shared connection) holds only the delete and the inserts.
std::size_t ReplaceTableRows(TDMConn& db, const GetReply& reply, const DownloadTable& table);

// The same replace with the reply's rows coming in batches (ReplyBatches), inside one transaction of the
// caller that spans every batch: made before the transaction begins (it takes the connection until it is
// freed, after the commit or the rollback), then add for each batch in order, the last one marked, and
// finish before the commit. A reply of more than one batch is a large one (kIndexRebuildRows). A
// failure anywhere leaves the rollback to give back the table as it was.
class BatchedReplace {
public:
    BatchedReplace(TDMConn& db, const DownloadTable& table);
    ~BatchedReplace();
    BatchedReplace(const BatchedReplace&) = delete;
    BatchedReplace& operator=(const BatchedReplace&) = delete;

    // The stored texts of the Prepared columns of every row (made beforehand from the whole reply).
    void usePrepared(const PreparedColumns* prepared);
    void add(const GetReply& batch, bool last);
    // The indexes built again; returns the number of rows inserted.
    std::size_t finish();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Runs insert, which adds rows to the table inside the caller's transaction, with the table's secondary
// indexes dropped before it and each built once after it, from the sorted rows, when rowsToCome reaches
// kIndexRebuildRows and the table holds no more rows than that; otherwise the indexes are kept up row by
// row. A failure leaves the indexes to the caller's rollback.
void InsertWithIndexesRebuilt(TDMConn& db, const std::string& table, std::size_t rowsToCome,
                              const std::function<void()>& insert);

// Deletes, inside the caller's transaction, every row of the table for which keep (a condition on the
// table's columns, written with the table's name; fixed text of the program) is not true. Deleting many
// rows one by one took each out of the table and of every index, with the freed space overwritten with
// zeros: when at least kIndexRebuildRows rows go and no more than a quarter of the rows stay, the rows kept
// are set aside (with their rowids), the table cleared whole and the kept rows put back, and the pages
// freed stay as they are (encrypted like the rest of the file, on its free list, for the next rows to
// fill). Returns the number of rows deleted.
std::size_t DeleteRowsNotKept(TDMConn& db, const std::string& table, std::string_view keep);
