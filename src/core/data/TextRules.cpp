/*
 * Builds the capitals in one pass over the bytes, with no locale involved, so the result has as
 * many bytes as the input.
 */
#include "core/data/TextRules.h"

std::string UpperText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 'a' && c <= 'z') {
            out += static_cast<char>(c - 'a' + 'A');
        } else if (c == 0xC3 && i + 1 < text.size()) {
            // U+00E0..U+00FE are 0xC3 0xA0..0xBE; their capitals are 0x20 lower (÷, U+00F7, has none).
            unsigned char next = static_cast<unsigned char>(text[i + 1]);
            out += static_cast<char>(c);
            // For example ç, 0xC3 0xA7, becomes 0xC3 0x87; ÿ (0xBF) stays, its capital lying
            // outside the 0xC3 pairs.
            out += static_cast<char>((next >= 0xA0 && next <= 0xBE && next != 0xB7) ? next - 0x20 : next);
            ++i;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}
