#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

// One value of a server path, percent-encoded: every byte outside the unreserved characters
// (letters, digits, "-", ".", "_", "~") is written %XX, the blank and "/" included, so that a scanned
// code always stays one segment and never changes which resource is called. A segment made of dots only
// ("." or "..") has its dots encoded too.
std::string EncodePathSegment(std::string_view value);

// The rest of a server path after the method: values, each encoded as one segment, joined by "/".
// A number goes as decimal text and an empty value as an empty segment, so a final empty value leaves
// a trailing "/". Callers that replace characters of a value (a "/" turned into "_", say) do so before
// handing it over.
class UrlPath {
public:
    // One value: text or a whole number.
    class Segment {
    public:
        Segment(std::string_view text) : text_(text) {}
        Segment(const std::string& text) : text_(text) {}
        Segment(const char* text) : text_(text) {}
        Segment(int number) : text_(std::to_string(number)) {}
        Segment(long number) : text_(std::to_string(number)) {}
        Segment(long long number) : text_(std::to_string(number)) {}
        const std::string& text() const { return text_; }

    private:
        std::string text_;
    };

    UrlPath() = default;
    UrlPath(std::initializer_list<Segment> segments);

    UrlPath& add(const Segment& segment);

    // The encoded path, without a leading "/".
    const std::string& text() const { return text_; }
    bool empty() const { return count_ == 0; }

private:
    std::string text_;
    std::size_t count_ = 0;
};
