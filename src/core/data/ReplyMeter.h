#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/AppError.h"

// The bound on the size of a reply as it is read (a compressed reply counted by what it inflates to), and
// the reading's own count of the most bytes of reply text held at once. A client has one for its
// replies; the batch reader of a streamed download (ReplyBatches) keeps its pending text within the same
// bound and counts it on the same meter.
//
// A text that grows within the bound grows by doubling up to half the bound, then to the bound at once,
// each time into a buffer of exactly that size: the old buffer and its copy at a growth hold together at
// most the bound, so that the text of a reply never takes more than the bound (and a few pieces) of memory.
class ReplyMeter {
public:
    // The bound when the settings give none (AppSettings::kServerMaxReplyMegabytes): well above the largest
    // reply the program reads (a download of 500,000 addresses is about 100 MB).
    static constexpr std::size_t kDefaultMegabytes = 512;

    explicit ReplyMeter(std::size_t limitBytes = kDefaultMegabytes << 20);

    std::size_t limit() const { return limit_; }

    // A new reply: nothing held yet.
    void start() { peak_ = 0; }
    // Notes that this many bytes of the reply's text are held now.
    void held(std::size_t bytes);
    // The most bytes of reply text held at once since the reply started.
    std::size_t peak() const { return peak_; }

    // Appends the bytes to the text as above, counting alsoHeld bytes held beside it; false, with the text
    // as it was, when the text would pass the bound.
    bool append(std::string& text, std::string_view bytes, std::size_t alsoHeld = 0);

    // The failure of a reply past the bound: "A resposta do servidor é grande demais: passou de N MB (chave
    // \"server/maxreplymb\" em ColetorKelm.ini) e não foi lida.", the bound in bytes in the detail.
    AppError TooLarge() const;

private:
    std::size_t limit_;
    std::size_t peak_ = 0;
};
