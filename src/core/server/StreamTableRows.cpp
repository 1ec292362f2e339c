#include "core/server/StreamTableRows.h"

#include <algorithm>
#include <exception>
#include <string>

#include "core/data/GetReply.h"
#include "core/data/ReplyBatches.h"
#include "core/db/TDMConn.h"
#include "core/server/TConnWS.h"
#include "platform/AppError.h"

std::size_t StreamTableRows(TDMConn& db, TConnWS& conn, const std::string& method, const UrlPath& path,
                            const DownloadTable& table, std::string_view storeFailure)
{
    const auto storing = [&](auto&& store) {
        try {
            return store();
        } catch (const std::exception& e) {
            if (storeFailure.empty())
                throw;
            throw AppError(std::string(storeFailure) + e.what());
        }
    };
    if (std::any_of(table.columns.begin(), table.columns.end(),
                    [](const DownloadColumn& c) { return c.conversion == ColumnConversion::Prepared; })) {
        conn.GetServer(TConnWS::kServerClass, method, path);
        return storing([&] { return ReplaceTableRows(db, conn.reply(), table); });
    }
    BatchedReplace replace(db, table);
    std::size_t stored = 0;
    db.transaction([&] {
        bool last = false;
        ReplyBatches batches([&](const GetReply& batch) { storing([&] { replace.add(batch, last); }); });
        conn.GetServerRows(TConnWS::kServerClass, method, path, [&](std::string_view data) { batches.feed(data); });
        last = true;
        batches.finish();
        stored = storing([&] { return replace.finish(); });
    });
    return stored;
}
