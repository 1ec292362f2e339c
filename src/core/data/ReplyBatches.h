#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "core/data/GetReply.h"
#include "core/data/ReplyMeter.h"

// A reply to a GET of the application server read as it arrives, in batches of whole data rows, so that
// neither its text nor its parse is ever held whole. Each batch holds the complete elements of the array
// that a later element is known to follow (none of them can be the status record), about kBatchBytes of
// text; the rest, with the status record, is read at the end as a whole reply is (GetReply::read), with
// its rules and texts. A reply that does not begin as an array is kept whole and read so at the end, so
// that it fails as it would have whole. Every batch is given to the caller, the last one included, before
// the next one is read; a reply refused at its end has already given its earlier batches, which the caller
// must drop (one transaction). Batches are read into two readers in turn: a batch given stays readable
// until the call that gives the next one returns, so that another thread may store it while the next one
// is read.
//
// The text not yet given is kept within the bound of a reply (ReplyMeter): a reply that would hold more
// (a record that never ends, blanks after the status record) fails with ReplyMeter::TooLarge as soon as it
// would pass it, and the text held is counted on the meter.
class ReplyBatches {
public:
    static constexpr std::size_t kBatchBytes = std::size_t{1} << 20;
    using Rows = std::function<void(const GetReply& batch)>;

    // The meter of the client that reads the reply, or the reader's own with the default bound.
    explicit ReplyBatches(Rows rows, std::size_t batchBytes = kBatchBytes, ReplyMeter* meter = nullptr);
    ReplyBatches(const ReplyBatches&) = delete;
    ReplyBatches& operator=(const ReplyBatches&) = delete;

    // The next bytes of the reply, as they come.
    void feed(std::string_view bytes);
    // The end of the reply: the last batch, read and checked with the status record. Throws AppError as
    // GetReply::read does.
    void finish();
    // Batches given so far (the last one included).
    std::size_t batches() const { return batches_; }

private:
    void cut(std::size_t comma);
    void keep(std::string_view bytes);

    Rows rows_;
    std::size_t batchBytes_;
    ReplyMeter ownMeter_;
    ReplyMeter* meter_;
    enum class State { Start, Array, After, Whole } state_ = State::Start;
    std::string pending_;  // the reply's text not yet given, after the array's "["
    std::size_t scanned_ = 0;
    std::size_t begin_ = 0;  // in pending_: the text before it went in a batch
    int depth_ = 0;
    bool inString_ = false;
    bool escaped_ = false;
    std::string batchText_;
    GetReply readers_[2];
    std::size_t batches_ = 0;
};
