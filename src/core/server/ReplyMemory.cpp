/*
 * Recycles reply memory through one process-wide list guarded by a mutex: Take pops the newest set
 * or allocates one, and GiveBack empties a set and pushes it back, or lets it be freed.
 */
#include "core/server/ReplyMemory.h"

#include <mutex>
#include <vector>

namespace {

std::mutex& poolMutex()
{
    static std::mutex m;
    return m;
}

std::vector<std::unique_ptr<ReplyMemory>>& pool()
{
    static std::vector<std::unique_ptr<ReplyMemory>> kept;
    return kept;
}

}  // namespace

std::unique_ptr<ReplyMemory> ReplyMemory::Take()
{
    {
        std::lock_guard lock(poolMutex());
        auto& kept = pool();
        if (!kept.empty()) {
            std::unique_ptr<ReplyMemory> memory = std::move(kept.back());
            kept.pop_back();
            return memory;
        }
    }
    return std::make_unique<ReplyMemory>();
}

void ReplyMemory::GiveBack(std::unique_ptr<ReplyMemory> memory)
{
    // Capacity is tested, not size, because clear() leaves a string's allocation in place.
    if (!memory || memory->text.capacity() > kKeptBytes || memory->reader.capacity() > kKeptBytes)
        return;
    memory->text.clear();
    memory->reader.clear();
    std::lock_guard lock(poolMutex());
    auto& kept = pool();
    if (kept.size() < kKeptSets)
        kept.push_back(std::move(memory));
}
