/*
 * Builds a server path from values: add passes each one through EncodePathSegment, so the only "/"
 * in the text are those it puts between segments.
 */
#include "core/server/UrlPath.h"

namespace {

bool unreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

}  // namespace

std::string EncodePathSegment(std::string_view value)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    // ".." becomes "%2E%2E", while "a.b" keeps its dot.
    const bool dotsOnly = !value.empty() && value.find_first_not_of('.') == std::string_view::npos;
    std::string out;
    out.reserve(value.size());
    for (char ch : value) {
        // Bytes from 0x80 up would be negative in a signed char and index outside hex.
        const auto c = static_cast<unsigned char>(ch);
        if (unreserved(c) && !(dotsOnly && c == '.')) {
            out += ch;
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    return out;
}

UrlPath::UrlPath(std::initializer_list<Segment> segments)
{
    for (const auto& s : segments)
        add(s);
}

UrlPath& UrlPath::add(const Segment& segment)
{
    // The count decides, not the text: after an empty first segment, "a" still gives "/a".
    if (count_ > 0)
        text_ += '/';
    text_ += EncodePathSegment(segment.text());
    ++count_;
    return *this;
}
