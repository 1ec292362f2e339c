#include "core/server/StreamTableRows.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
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

namespace {

// One batch at a time from the reading thread to the storing one: the reading gives a batch once the one
// before is stored (so that its reader may be read into again), and the store takes them in order.
class Handoff {
public:
    struct Batch {
        const GetReply* rows = nullptr;
        bool last = false;
    };
    // Thrown on the reading thread when the store has stopped: it ends the transfer.
    struct Stopped {};

    // Reading thread: waits for the batch before to be stored, then gives this one.
    void give(const GetReply& rows, bool last)
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return !waiting_.rows || stopped_; });
        if (stopped_)
            throw Stopped{};
        waiting_ = {&rows, last};
        changed_.notify_all();
    }
    // Reading thread: no more batches; failure, when the reading failed.
    void end(std::exception_ptr failure)
    {
        std::lock_guard lock(mutex_);
        ended_ = true;
        failure_ = std::move(failure);
        changed_.notify_all();
    }
    // Storing thread: the next batch, or false once the reading ended with none left.
    bool take(Batch& batch)
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return waiting_.rows || ended_; });
        batch = waiting_;
        return batch.rows != nullptr;
    }
    // Storing thread: the batch taken is stored; the reading may give the next.
    void stored()
    {
        std::lock_guard lock(mutex_);
        waiting_ = {};
        changed_.notify_all();
    }
    // Storing thread: no more batches are taken.
    void stop()
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
        stopping_ = true;
        changed_.notify_all();
    }
    // Reading thread, as the reply's bytes come: ends the transfer once the store has stopped.
    void checkStopped() const
    {
        if (stopping_.load(std::memory_order_relaxed))
            throw Stopped{};
    }
    // The reading's failure (after it ended), if any.
    std::exception_ptr failure()
    {
        std::lock_guard lock(mutex_);
        return failure_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    Batch waiting_;
    bool ended_ = false;
    bool stopped_ = false;
    std::atomic<bool> stopping_{false};
    std::exception_ptr failure_;
};

// The reading thread, stopped and joined when it goes (a failure here, or the reading's end).
class Reading {
public:
    template <class Read>
    Reading(Handoff& handoff, Read read)
        : handoff_(handoff), thread_([&handoff, read] {
              std::exception_ptr failure;
              try {
                  read();
              } catch (...) {
                  failure = std::current_exception();
              }
              handoff.end(failure);
          })
    {
    }
    ~Reading()
    {
        handoff_.stop();
        if (thread_.joinable())
            thread_.join();
    }
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;

    // Waits for the reading's end; throws its failure as it was.
    void join()
    {
        thread_.join();
        if (const std::exception_ptr failure = handoff_.failure())
            std::rethrow_exception(failure);
    }

private:
    Handoff& handoff_;
    std::thread thread_;
};

}  // namespace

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
    // The reply is read, cut into batches and parsed on a thread of its own while the batch before is
    // stored here (the connection's thread): one batch waits at most, parsed, for the store to take it,
    // so the text and the parses held stay within ReplyBatches' bound and its two readers. A failure of
    // either side ends both: the reading's comes back here and is thrown as it was, and a failure to store
    // stops the reading at its next batch; either way the transaction rolls back.
    // The transaction begins with the first batch of a reply that came (with status 200), not with the
    // request: a server slow to answer keeps nobody from the database. The replace takes the connection
    // before the transaction and gives it back after it, with its settings.
    std::optional<BatchedReplace> replace;
    std::optional<TDMConn::OpenTransaction> transaction;
    Handoff handoff;
    bool finishing = false;  // written and read by the reading thread only
    ReplyBatches batches([&](const GetReply& batch) { handoff.give(batch, finishing); }, ReplyBatches::kBatchBytes,
                         &conn.replyMeter());
    Reading reading(handoff, [&] {
        conn.GetServerRows(TConnWS::kServerClass, method, path, [&](std::string_view data) {
            handoff.checkStopped();
            batches.feed(data);
        });
        finishing = true;
        batches.finish();
    });
    for (Handoff::Batch batch; handoff.take(batch);) {
        if (!replace) {
            replace.emplace(db, table);
            transaction.emplace(db);
        }
        storing([&] { replace->add(*batch.rows, batch.last); });
        handoff.stored();
    }
    reading.join();
    if (!replace)
        throw AppError(GetReply::kIncompleteReply);  // a reading that ended well gave its last batch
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
