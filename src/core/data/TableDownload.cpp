#include "core/data/TableDownload.h"

#include <string>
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

    // Hashes the password columns of the row last read, appending them to out.
    void hashPasswords(std::vector<std::string>& out)
    {
        for (std::size_t i = 0; i < members_.size(); ++i)
            if (table_.columns[i].conversion == ColumnConversion::PasswordHash)
                out.push_back(HashPassword(text(i)));
    }

    void bind(SqlQuery& q)
    {
        for (std::size_t i = 0; i < members_.size(); ++i) {
            if (table_.everyMember && !present_[i] && table_.columns[i].conversion != ColumnConversion::Constant)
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
            q.bind(index, text(i));
            break;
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
            if (c.conversion == ColumnConversion::WholeStrict && TrimBlanks(t).empty())
                throw AppError(TextoInteiroInvalido(t, c.column));
            q.bind(index, InteiroDoCampo(t, c.column));
            break;
        }
        case ColumnConversion::Decimal:
            if (present_[i] && values_[i].is_number())
                q.bind(index, double(values_[i].get_double().value_unsafe()));
            else if (!present_[i] || values_[i].is_null())
                q.bind(index, 0.0);
            else
                q.bind(index, DecimalDoCampo(text(i), c.column));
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
            // Hashed before the transaction began (hashPasswords): the transaction holds only the inserts.
            if (!hashes_ || nextHash_ >= hashes_->size())
                throw AppError("Senha sem proteção calculada para a linha da resposta.");
            q.bind(index, (*hashes_)[nextHash_++]);
            break;
        case ColumnConversion::Constant:
            q.bind(index, c.constant);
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

bool hasPasswords(const DownloadTable& t)
{
    for (const auto& c : t.columns)
        if (c.conversion == ColumnConversion::PasswordHash)
            return true;
    return false;
}

}  // namespace

std::size_t ReplaceTableRows(TDMConn& db, const GetReply& reply, const DownloadTable& table)
{
    // Password hashing is slow by design (PBKDF2): it runs first, outside the transaction, so the
    // database is not held from the other threads while it runs. A row that is no object fails here
    // already, before anything is changed.
    std::vector<std::string> hashes;
    if (hasPasswords(table) && reply.rowCount() > 0) {
        RowValues values(table);
        auto it = reply.elements().begin();
        for (std::size_t left = reply.rowCount(); left > 0; --left, ++it) {
            values.read(*it);
            values.hashPasswords(hashes);
        }
    }

    std::size_t inserted = 0;
    db.transaction([&] {
        SqlQuery(db, deleteText(table)).exec();
        if (reply.rowCount() == 0)
            return;
        RowValues values(table);
        values.useHashes(&hashes);
        auto it = reply.elements().begin();
        std::size_t left = reply.rowCount();
        inserted = db.batch(insertText(table), [&](SqlQuery& q) {
            if (left == 0)
                return false;
            values.read(*it);
            values.bind(q);
            ++it;
            --left;
            return true;
        });
    });
    return inserted;
}
