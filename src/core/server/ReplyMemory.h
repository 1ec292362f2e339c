#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "core/data/GetReply.h"

// The memory a client reads its replies into: the text of the reply and its reader. Every operation makes
// its own client, on a thread of its own; reading a reply of some megabytes into memory never used before
// cost a third more than reading it again, for each page of the buffers touched the first time. A client
// takes its memory from a small pool of the program and gives it back when it ends, so the next client
// reads into memory already in use. The pool keeps at most kKeptSets sets, and none grown for a reply of
// more than kKeptBytes (a large master-data download gives its memory back to the system).
struct ReplyMemory {
    std::string text;
    GetReply reader;

    static constexpr std::size_t kKeptSets = 2;
    static constexpr std::size_t kKeptBytes = std::size_t{4} << 20;

    // A set from the pool, or a new one.
    static std::unique_ptr<ReplyMemory> Take();
    // Back to the pool, emptied (its rows are forgotten), if the pool keeps it.
    static void GiveBack(std::unique_ptr<ReplyMemory> memory);
};
