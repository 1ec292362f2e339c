#include "core/server/StreamTableRows.h"

#include <algorithm>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <exception>
#include <optional>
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
    // The transaction begins with the first batch of a reply that came (with status 200), not with the
    // request: a server slow to answer keeps nobody from the database. The replace takes the connection
    // before the transaction and gives it back after it, with its settings.
    std::optional<BatchedReplace> replace;
    std::optional<TDMConn::OpenTransaction> transaction;
    bool last = false;
    ReplyBatches batches(
        [&](const GetReply& batch) {
            if (!replace) {
                replace.emplace(db, table);
                transaction.emplace(db);
            }
            storing([&] { replace->add(batch, last); });
        },
        ReplyBatches::kBatchBytes, &conn.replyMeter());
    conn.GetServerRows(TConnWS::kServerClass, method, path, [&](std::string_view data) { batches.feed(data); });
    last = true;
    batches.finish();
    const std::size_t stored = storing([&] { return replace->finish(); });
    transaction->commit();
    transaction.reset();
    replace.reset();
    const std::size_t batchesRead = batches.batches();
#if defined(__GLIBC__)
    // A large replace gave back the store's page cache and the batches' memory, in pieces the allocator
    // would keep for itself: the free pages go back to the system (a handheld has little to spare).
    if (batchesRead > 1)
        malloc_trim(0);
#endif
    return stored;
}
