#include "core/data/ReplyBatches.h"

#include <utility>

ReplyBatches::ReplyBatches(Rows rows, std::size_t batchBytes) : rows_(std::move(rows)), batchBytes_(batchBytes) {}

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
            pending_.append(bytes.substr(i));
            return;
        }
        state_ = State::Array;
        bytes.remove_prefix(i + 1);
    }
    pending_.append(bytes);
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
    // What was given goes; the rest moves to the front once a feed.
    pending_.erase(0, begin_);
    scanned_ -= begin_;
    begin_ = 0;
}

void ReplyBatches::cut(std::size_t comma)
{
    batchText_.assign("[");
    batchText_.append(pending_, begin_, comma - begin_);
    batchText_.push_back(']');
    begin_ = comma + 1;
    reader_.readRows(batchText_);
    ++batches_;
    rows_(reader_);
}

void ReplyBatches::finish()
{
    if (state_ == State::Whole || state_ == State::Start) {
        reader_.read(pending_);
    } else {
        batchText_.assign("[");
        batchText_.append(pending_, begin_);
        reader_.read(batchText_);
    }
    pending_.clear();
    ++batches_;
    rows_(reader_);
}
