/*
 * Grows a reply's text under a byte limit and records the most text held at once.
 */
#include "core/data/ReplyMeter.h"

#include <algorithm>

ReplyMeter::ReplyMeter(std::size_t limitBytes) : limit_(std::max<std::size_t>(limitBytes, 1)) {}

void ReplyMeter::held(std::size_t bytes) { peak_ = std::max(peak_, bytes); }

bool ReplyMeter::append(std::string& text, std::string_view bytes, std::size_t alsoHeld)
{
    const std::size_t need = text.size() + bytes.size();
    // Testing bytes alone first guards against a sum that wrapped around. A refusal leaves the
    // text unchanged.
    if (bytes.size() > limit_ || need > limit_)
        return false;
    if (need > text.capacity()) {
        const std::size_t half = limit_ / 2;
        std::size_t next = std::max(need, text.capacity() * 2);
        // Growth pauses at half the limit, so that old and new buffers fit together: with limit
        // 100, capacity 40 and need 45, it takes 50, not 80.
        if (text.capacity() < half && next > half)
            next = std::max(need, half);
        next = std::min(next, limit_);
        // A string of its own grows to exactly what it is asked for; the text's would take twice its
        // capacity whenever that is more.
        std::string grown;
        grown.reserve(next);
        grown.append(text);
        // Both copies exist until the swap, so both count.
        held(alsoHeld + text.size() + grown.size());
        grown.append(bytes);
        text.swap(grown);
    } else {
        text.append(bytes);
    }
    held(alsoHeld + text.size());
    return true;
}

AppError ReplyMeter::TooLarge() const
{
    // Rounds up to whole megabytes.
    const std::size_t megabytes = (limit_ + (std::size_t{1} << 20) - 1) >> 20;
    return AppError("A resposta do servidor é grande demais: passou de " + std::to_string(megabytes) +
                        " MB (chave \"server/maxreplymb\" em ColetorKelm.ini) e não foi lida.",
                    "reply text past the bound of " + std::to_string(limit_) + " bytes");
}
