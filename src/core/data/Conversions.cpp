/*
 * Converts between text and numbers, dates and Base64 without using the device's locale. Dates go
 * through a cursor, Reader, which consumes the text piece by piece, and are checked against the
 * calendar before they are accepted; FormataDataBR instead rearranges digits by position. Input
 * that does not fit yields an empty optional, an empty string or the caller's default rather than
 * an exception. The functions keep no changing state, and those that return a view point into the
 * caller's text.
 */
#include "core/data/Conversions.h"

#include <array>
#include <charconv>
#include <cstdio>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// An empty text gives false, so a caller never takes "" or a lone sign for a number.
bool allDigits(std::string_view text)
{
    for (char c : text)
        if (!isDigit(c))
            return false;
    return !text.empty();
}

// The month indexes the array, so it must already be within 1 to 12. Century years are leap only
// when 400 divides them: 2000 has a 29 February, 1900 has not.
int daysInMonth(int year, int month)
{
    static constexpr std::array<int, 12> days = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return (month == 2 && leap) ? 29 : days[static_cast<std::size_t>(month - 1)];
}

// The order counts: the month's range is tested before daysInMonth uses it as an index.
bool valid(const DateTime& d)
{
    return d.year >= 1 && d.year <= 9999 && d.month >= 1 && d.month <= 12 && d.day >= 1 &&
           d.day <= daysInMonth(d.year, d.month) && d.hour >= 0 && d.hour <= 23 && d.minute >= 0 && d.minute <= 59 &&
           d.second >= 0 && d.second <= 59;
}

// Callers pass digits only and nine at most, which keeps the value within an int.
int digitsValue(std::string_view digits)
{
    int value = 0;
    for (char c : digits)
        value = value * 10 + (c - '0');
    return value;
}

// A small cursor over the text being read.
struct Reader {
    // A view, not a copy: the text being read must outlive the reader.
    std::string_view text;
    std::size_t pos = 0;

    bool done() const { return pos >= text.size(); }
    // The '\0' given at the end is no blank, so loops that skip blanks stop there.
    char peek() const { return done() ? '\0' : text[pos]; }

    // Reads between min and max digits; false (and nothing consumed) otherwise.
    bool number(std::size_t min, std::size_t max, int& out)
    {
        std::size_t n = 0;
        while (pos + n < text.size() && n < max && isDigit(text[pos + n]))
            ++n;
        // A digit left after the longest allowed run is a failure, not a shorter match: number(1,
        // 2) on "123" refuses it instead of reading 12. This is how a four-digit year is kept from
        // being read as a day.
        if (n < min || (pos + n < text.size() && isDigit(text[pos + n])))
            return false;
        out = digitsValue(text.substr(pos, n));
        pos += n;
        return true;
    }
    bool oneOf(std::string_view chars)
    {
        if (!done() && chars.find(text[pos]) != std::string_view::npos) {
            ++pos;
            return true;
        }
        return false;
    }
};

// "hh:nn[:ss[.fff]]" at the reader's position.
bool readTime(Reader& r, DateTime& d)
{
    // On failure d may already hold some fields, so callers discard it.
    if (!r.number(1, 2, d.hour) || !r.oneOf(":") || !r.number(1, 2, d.minute))
        return false;
    if (r.oneOf(":")) {
        if (!r.number(1, 2, d.second))
            return false;
        // The fraction is checked for form, then dropped, since seconds are the finest unit kept.
        if (r.oneOf(".")) {
            int fraction = 0;
            if (!r.number(1, 9, fraction))
                return false;
        }
    }
    return true;
}

// A date at the reader's position in either order, then an optional time; hasTime tells whether one
// was there. Day-first dates take "/", "." or "-"; year-first dates take "-" or "/".
bool readDateTime(Reader& r, bool allowYearFirst, DateTime& d, bool& hasTime)
{
    const std::size_t start = r.pos;
    bool ok = false;
    // "2024-03-05" is read here. "05/03/2024" fails at once, as only two digits stand before the
    // slash, and goes to the day-first attempt.
    if (allowYearFirst && r.number(4, 4, d.year) && r.oneOf("-/") && r.number(1, 2, d.month) && r.oneOf("-/") &&
        r.number(1, 2, d.day))
        ok = true;
    if (!ok) {
        // The failed attempt may have consumed the year and a separator, so both the position and
        // the fields start afresh.
        r.pos = start;
        d = DateTime{};
        ok = r.number(1, 2, d.day) && r.oneOf("/.-") && r.number(1, 2, d.month) && r.oneOf("/.-") &&
             r.number(4, 4, d.year);
    }
    if (!ok)
        return false;
    hasTime = false;
    if (r.oneOf("T") || isBlank(r.peek())) {
        while (isBlank(r.peek()))
            ++r.pos;
        // Only blanks or a "T" followed the date, so it counts as a date without a time.
        if (r.done())
            return valid(d);
        if (!readTime(r, d))
            return false;
        hasTime = true;
    }
    while (isBlank(r.peek()))
        ++r.pos;
    // Text left over after the date and time makes the whole input invalid.
    return r.done() && valid(d);
}

std::string two(int v)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

std::string four(int v)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04d", v);
    return buf;
}

std::string sqlText(const DateTime& d, bool withTime)
{
    std::string out = four(d.year) + "-" + two(d.month) + "-" + two(d.day);
    if (withTime)
        out += " " + two(d.hour) + ":" + two(d.minute) + ":" + two(d.second);
    return out;
}

// Digits left-padded with zeros to the given width (never cut).
std::string padded(std::int64_t value, std::size_t width)
{
    // For example, 5032024 with width 8 becomes "05032024". Callers pass no negative value, whose
    // sign would end up behind the zeros.
    std::string digits = std::to_string(value);
    if (digits.size() < width)
        digits.insert(0, width - digits.size(), '0');
    return digits;
}

// One UTF-8 code point at text[pos]; its byte length goes to len. Bytes that are no valid sequence
// count as one code point each.
char32_t codePoint(std::string_view text, std::size_t pos, std::size_t& len)
{
    const auto c = static_cast<unsigned char>(text[pos]);
    len = 1;
    if (c < 0x80)
        return c;
    // The high bits of the first byte tell the length of the sequence; 0 marks a byte that cannot
    // start one.
    std::size_t n = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    if (n == 0 || pos + n > text.size())
        return 0xFFFD;
    // The shifted mask keeps the payload bits of the first byte: 0x1F, 0x0F or 0x07 for two, three
    // or four bytes. For C3 A7 that leaves 3, and (3 << 6) | 0x27 gives 0xE7.
    char32_t cp = c & (0x7F >> n);
    for (std::size_t i = 1; i < n; ++i) {
        const auto cc = static_cast<unsigned char>(text[pos + i]);
        if ((cc & 0xC0) != 0x80)
            return 0xFFFD;
        cp = (cp << 6) | (cc & 0x3F);
    }
    // The length is set only once every following byte has passed. Until then it stays 1, so after
    // a broken sequence the caller moves on by a single byte and always makes progress.
    len = n;
    return cp;
}

bool isSpecial(char32_t cp)
{
    static constexpr std::u32string_view special =
        U" \"/.\u00C7\u00E7&+%,;\u00C3\u00E3_-!#@$\u00A8*()\\|:][~^\u00B4={}><?";
    return special.find(cp) != std::u32string_view::npos;
}

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

}  // namespace

std::string_view TrimBlanks(std::string_view text)
{
    // Only the view shrinks, so the result is valid only as long as the caller's text.
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::optional<std::int64_t> WholeNumber(std::string_view text)
{
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (!allDigits(text))
        return std::nullopt;
    std::uint64_t magnitude = 0;
    // The digits are read unsigned so that the magnitude of the lowest negative number, one above
    // INT64_MAX, still fits.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (ec != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    constexpr std::uint64_t maxPositive = static_cast<std::uint64_t>(INT64_MAX);
    // The limit is one higher for negatives: 9223372036854775808 is accepted only with a minus
    // sign.
    if (magnitude > maxPositive + (negative ? 1 : 0))
        return std::nullopt;
    // INT64_MIN is returned directly because its magnitude cannot be cast to a positive int64 and
    // negated.
    if (negative)
        return magnitude == maxPositive + 1 ? INT64_MIN : -static_cast<std::int64_t>(magnitude);
    return static_cast<std::int64_t>(magnitude);
}

std::optional<std::int64_t> StatusCodeValue(std::string_view text)
{
    text = TrimBlanks(text);
    // A fraction made only of zeros is dropped, so "100.0" gives 100, while "100.5" and "100."
    // give no value.
    if (const auto dot = text.find('.'); dot != std::string_view::npos) {
        const std::string_view fraction = text.substr(dot + 1);
        if (fraction.empty() || fraction.find_first_not_of('0') != std::string_view::npos)
            return std::nullopt;
        text = text.substr(0, dot);
    }
    return WholeNumber(text);
}

double StrParaFloat(std::string_view text, double defaultValue)
{
    // The grammar of a decimal with a comma: [sign] digits [, digits] [e [sign] digits].
    std::string number(TrimBlanks(text));
    // Point and comma become the same separator, so "1.5" and "1,5" are equal. Only one is
    // allowed: "1.234,5" turns into "1,234,5", stops at the second comma and gives the default.
    for (char& c : number)
        if (c == '.')
            c = ',';
    std::size_t pos = 0;
    bool negative = false;
    if (pos < number.size() && (number[pos] == '+' || number[pos] == '-'))
        negative = number[pos++] == '-';
    // The sign is kept apart because from_chars accepts no leading plus; it is applied to the
    // finished value.
    std::string plain;  // the same number as from_chars reads it
    std::size_t mantissaDigits = 0;
    while (pos < number.size() && isDigit(number[pos])) {
        plain += number[pos++];
        ++mantissaDigits;
    }
    if (pos < number.size() && number[pos] == ',') {
        plain += '.';
        ++pos;
        while (pos < number.size() && isDigit(number[pos])) {
            plain += number[pos++];
            ++mantissaDigits;
        }
    }
    // Digits on either side of the comma are enough, but there must be one. This also guarantees
    // that plain is not empty when its first character is looked at below.
    if (mantissaDigits == 0)
        return defaultValue;
    if (pos < number.size() && (number[pos] == 'e' || number[pos] == 'E')) {
        plain += 'e';
        ++pos;
        if (pos < number.size() && (number[pos] == '+' || number[pos] == '-'))
            plain += number[pos++];
        std::size_t expDigits = 0;
        while (pos < number.size() && isDigit(number[pos])) {
            plain += number[pos++];
            ++expDigits;
        }
        // An exponent without digits, as in "1e", rejects the whole text rather than being
        // ignored.
        if (expDigits == 0)
            return defaultValue;
    }
    if (pos != number.size())
        return defaultValue;
    // ",5" has become ".5" and is completed to "0.5".
    if (plain.front() == '.')
        plain.insert(0, "0");
    double value = 0;
    auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    // A number beyond the range of a double, such as "1e999", also gives the default.
    if (ec != std::errc{} || end != plain.data() + plain.size())
        return defaultValue;
    return negative ? -value : value;
}

std::optional<DateTime> ParseDateTime(std::string_view text)
{
    Reader r{TrimBlanks(text)};
    DateTime d;
    bool hasTime = false;
    // Here year-first dates are allowed, and a missing time leaves the time fields of DateTime as
    // they were initialised.
    if (!readDateTime(r, true, d, hasTime))
        return std::nullopt;
    return d;
}

std::string FormataDataSQL(std::string_view text)
{
    const std::string_view trimmed = TrimBlanks(text);
    if (trimmed.empty())
        return {};
    DateTime d;
    if (allDigits(trimmed)) {
        // Stopping at 14 digits keeps the number within int64, so the optional below can be
        // dereferenced without a test.
        if (trimmed.size() > 14)
            return {};
        const bool withTime = trimmed.size() > 8;
        // Padding restores a leading zero lost from the day. "5032024" becomes "05032024" and
        // gives "2024-03-05"; the 13 digits "5032024101530" become 14 and give "2024-03-05
        // 10:15:30".
        const std::string digits = padded(*WholeNumber(trimmed), withTime ? 14 : 8);
        d.day = digitsValue(digits.substr(0, 2));
        d.month = digitsValue(digits.substr(2, 2));
        d.year = digitsValue(digits.substr(4, 4));
        if (withTime) {
            d.hour = digitsValue(digits.substr(8, 2));
            d.minute = digitsValue(digits.substr(10, 2));
            d.second = digitsValue(digits.substr(12, 2));
        }
        return valid(d) ? sqlText(d, withTime) : std::string();
    }
    Reader r{trimmed};
    bool hasTime = false;
    // Text with separators is accepted only day first; a year-first date gives an empty string.
    if (!readDateTime(r, false, d, hasTime))
        return {};
    return sqlText(d, hasTime);
}

std::string FormataDataBR(std::string_view text)
{
    if (TrimBlanks(text).empty())
        return {};
    // Removing the separators leaves digits in year, month, day order: "2024-03-05 10:15:30"
    // becomes "20240305101530" and comes out as "05/03/2024 10:15:30".
    const std::string digits = RemoveCaracteresEspeciais(text);
    std::size_t characters = 0;
    for (std::size_t pos = 0, len = 0; pos < digits.size(); pos += len) {
        // Characters are counted, not bytes, so an accented letter counts once when choosing
        // between the short and the long form.
        codePoint(digits, pos, len);
        ++characters;
    }
    // A letter among the digits makes the number 0, so the result is all zeros in the date's
    // pattern. The calendar is not checked here.
    const std::int64_t number = WholeNumber(digits).value_or(0);
    if (characters > 8) {
        // Only the first 14 digits are used, so milliseconds at the end are cut off.
        const std::string s = padded(number < 0 ? 0 : number, 14);
        return s.substr(6, 2) + "/" + s.substr(4, 2) + "/" + s.substr(0, 4) + " " + s.substr(8, 2) + ":" +
               s.substr(10, 2) + ":" + s.substr(12, 2);
    }
    const std::string s = padded(number < 0 ? 0 : number, 8);
    return s.substr(6, 2) + "/" + s.substr(4, 2) + "/" + s.substr(0, 4);
}

std::string RemoveCaracteresEspeciais(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0, len = 0; pos < text.size(); pos += len) {
        const char32_t cp = codePoint(text, pos, len);
        // Kept characters are copied with their original bytes. An invalid byte reads as 0xFFFD,
        // which is not in the special set, so it is kept too.
        if (!isSpecial(cp))
            out.append(text.substr(pos, len));
    }
    return out;
}

std::string Base64Encode(std::string_view bytes)
{
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        // The casts matter where char is signed: a byte of 0x80 or above would otherwise be
        // negative and overwrite the neighbouring bits.
        const auto n = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                       static_cast<unsigned char>(bytes[i + 2]);
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += kAlphabet[n & 63];
    }
    if (i < bytes.size()) {
        // One byte left over gives two symbols and "==", two bytes give three symbols and "=": "M"
        // becomes "TQ==" and "Ma" becomes "TWE=".
        const bool two = i + 1 < bytes.size();
        const auto n =
            (static_cast<unsigned char>(bytes[i]) << 16) | (two ? static_cast<unsigned char>(bytes[i + 1]) << 8 : 0);
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += two ? kAlphabet[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string Base64EncodeLines(std::string_view bytes)
{
    const std::string plain = Base64Encode(bytes);
    std::string out;
    out.reserve(plain.size() + plain.size() / 76 * 2);
    for (std::size_t pos = 0; pos < plain.size(); pos += 76) {
        // The break goes before each line except the first, so the text does not end with one.
        if (pos > 0)
            out += "\r\n";
        out.append(plain, pos, 76);
    }
    return out;
}

std::string Base64Decode(std::string_view text)
{
    // The reverse table is built once, on the first call; -1 marks bytes outside the alphabet.
    static const std::array<int, 256> table = [] {
        std::array<int, 256> t{};
        t.fill(-1);
        for (int i = 0; i < 64; ++i)
            t[static_cast<unsigned char>(kAlphabet[i])] = i;
        return t;
    }();
    std::string out;
    out.reserve(text.size() / 4 * 3);
    unsigned int buffer = 0;
    int bits = 0;
    for (char c : text) {
        if (c == '=')
            break;
        const int v = table[static_cast<unsigned char>(c)];
        // Other characters are skipped, so the line breaks of Base64EncodeLines need no removal
        // beforehand.
        if (v < 0)
            continue;
        buffer = (buffer << 6) | static_cast<unsigned int>(v);
        bits += 6;
        // A byte is taken as soon as eight bits are waiting. "TQ" brings twelve: the first eight
        // give "M" and the four left over are padding that is never written.
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((buffer >> bits) & 0xFF);
        }
    }
    return out;
}
