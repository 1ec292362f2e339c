#include "core/data/ReplyBatches.h"

#include <utility>

ReplyBatches::ReplyBatches(Rows rows, std::size_t batchBytes, ReplyMeter* meter)
    : rows_(std::move(rows)), batchBytes_(batchBytes), meter_(meter ? meter : &ownMeter_)
{
}

void ReplyBatches::keep(std::string_view bytes)
{
    if (!meter_->append(pending_, bytes, batchText_.size()))
        throw meter_->TooLarge();
}

void ReplyBatches::feed(std::string_view bytes)
{
    if (state_ == State::Start) {
        // Blanks before the array; anything else than "[" is kept whole for the end to refuse.
        std::size_t i = 0;
        while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n'))
            ++i;
        if (i == bytes.size())
            return;
        if (bytes[i] != '[') {
            state_ = State::Whole;
            keep(bytes.substr(i));
            return;
        }
        // The array's own bracket stays at the front of the text not yet given, so that the end reads
        // that text where it is.
        state_ = State::Array;
        keep("[");
        scanned_ = begin_ = 1;
        bytes.remove_prefix(i + 1);
    }
    keep(bytes);
    if (state_ != State::Array)
        return;
    for (; scanned_ < pending_.size(); ++scanned_) {
        const char c = pending_[scanned_];
        if (inString_) {
            // A string's text is skipped to its next quote or backslash.
            if (escaped_) {
                escaped_ = false;
                continue;
            }
            const std::size_t next = pending_.find_first_of("\"\\", scanned_);
            if (next == std::string::npos) {
                scanned_ = pending_.size() - 1;
                continue;
            }
            scanned_ = next;
            if (pending_[next] == '\\')
                escaped_ = true;
            else
                inString_ = false;
            continue;
        }
        if (c == '"') {
            inString_ = true;
        } else if (c == '{' || c == '[') {
            ++depth_;
        } else if (c == '}' || c == ']') {
            if (depth_ == 0) {
                state_ = State::After;  // the array's end: the rest is read with the last batch
                break;
            }
            --depth_;
        } else if (c == ',' && depth_ == 0 && scanned_ - begin_ >= batchBytes_) {
            // Every element before this top-level comma is complete and followed by another one.
            cut(scanned_);
        }
    }
    // What was given goes; the rest moves to the front, behind the bracket, once a feed.
    pending_.erase(1, begin_ - 1);
    scanned_ -= begin_ - 1;
    begin_ = 1;
}

void ReplyBatches::cut(std::size_t comma)
{
    batchText_.assign("[");
    batchText_.append(pending_, begin_, comma - begin_);
    batchText_.push_back(']');
    begin_ = comma + 1;
    meter_->held(pending_.size() + batchText_.size());
    GetReply& reader = readers_[batches_ % 2];
    reader.readRows(batchText_);
    ++batches_;
    rows_(reader);
}

void ReplyBatches::finish()
{
    // The last text is read in place: the array's bracket leads it (or it is the whole reply).
    std::string().swap(batchText_);
    meter_->held(pending_.size());
    GetReply& reader = readers_[batches_ % 2];
    reader.read(pending_);
    pending_.clear();
    ++batches_;
    rows_(reader);
}
