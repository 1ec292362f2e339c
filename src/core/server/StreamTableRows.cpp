#include "core/server/StreamTableRows.h"

#include <algorithm>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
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
    std::size_t stored = 0;
    std::size_t batchesRead = 0;
    {
        BatchedReplace replace(db, table);
        db.transaction([&] {
            bool last = false;
            ReplyBatches batches([&](const GetReply& batch) { storing([&] { replace.add(batch, last); }); });
            conn.GetServerRows(TConnWS::kServerClass, method, path, [&](std::string_view data) { batches.feed(data); });
            last = true;
            batches.finish();
            stored = storing([&] { return replace.finish(); });
            batchesRead = batches.batches();
        });
    }
#if defined(__GLIBC__)
    // A large replace gave back the store's page cache and the batches' memory, in pieces the allocator
    // would keep for itself: the free pages go back to the system (a handheld has little to spare).
    if (batchesRead > 1)
        malloc_trim(0);
#endif
    return stored;
}
