/*
 * Parses a server reply into the reader's own simdjson document and publishes its rows through
 * array_, rows_ and ready_ only once the checks have passed. Both ways of reading start in
 * parseArray, which empties the reader first and parses a second time when oversized numbers had
 * to be quoted. The elements point into the parser's document, so the next read on the same reader
 * ends their use. The free functions turn elements into text and check replies before or after
 * they are read into a tree.
 */
#include "core/data/GetReply.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "core/data/Conversions.h"
#include "core/data/LinhaDados.h"
#include "platform/AppError.h"

namespace {

const char* const kNoData = "Nenhum dado encontrado.";

bool isNumberChar(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'; }

// True when the token is a number as JSON writes it: -? (0 | [1-9][0-9]*) (.[0-9]+)? ([eE][+-]?[0-9]+)?
bool jsonNumber(std::string_view t)
{
    std::size_t i = 0;
    const auto digits = [&] {
        const std::size_t start = i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9')
            ++i;
        return i > start;
    };
    if (i < t.size() && t[i] == '-')
        ++i;
    // A leading zero must stand alone: for "012" only the "0" is taken here, and the test for the
    // end of the token then fails.
    if (i < t.size() && t[i] == '0')
        ++i;
    else if (!digits())
        return false;
    if (i < t.size() && t[i] == '.') {
        ++i;
        if (!digits())
            return false;
    }
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-'))
            ++i;
        if (!digits())
            return false;
    }
    return i == t.size();
}

// True for a JSON number that neither a 64-bit integer nor a double holds: an integer beyond the 64 bits
// (below -2^63 or above 2^64 - 1), or a number beyond the range of a double.
bool unrepresentable(std::string_view token)
{
    // from_chars judges only the leading number of a token. Without this test a malformed
    // "1e400-2" would be quoted and pass as a string.
    if (!jsonNumber(token))
        return false;  // the reader refuses it as it is
    const char* first = token.data();
    const char* last = token.data() + token.size();
    const auto exponent = token.find_first_of("eE");
    // The sign picks the type, since the unsigned from_chars takes no minus: 18446744073709551615
    // still fits, while 18446744073709551616 and -9223372036854775809 are out of range.
    if (token.find('.') == std::string_view::npos && exponent == std::string_view::npos) {
        std::errc ec;
        if (token.front() == '-') {
            std::int64_t value;
            ec = std::from_chars(first, last, value).ec;
        } else {
            std::uint64_t value;
            ec = std::from_chars(first, last, value).ec;
        }
        return ec == std::errc::result_out_of_range;
    }
    double value;
    if (std::from_chars(first, last, value).ec != std::errc::result_out_of_range)
        return false;
    // Out of range is overflow, or underflow toward zero, which the reader takes as 0.
    return exponent == std::string_view::npos || token[exponent + 1] != '-';
}

}  // namespace

bool QuoteUnrepresentableNumbers(std::string_view text, std::string& out)
{
    out.clear();
    std::size_t copied = 0;  // text before this is in out already
    bool changed = false;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        // Strings are skipped whole, so digits inside them are never quoted. A backslash skips the
        // next character too, which keeps an escaped quote from ending the string.
        if (c == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\')
                    ++i;
            ++i;
            continue;
        }
        // The token takes in every character a number may hold, valid or not, so that it is judged
        // as a whole. {"a":1e400} becomes {"a":"1e400"}.
        if (c == '-' || (c >= '0' && c <= '9')) {
            std::size_t end = i + 1;
            while (end < text.size() && isNumberChar(text[end]))
                ++end;
            const std::string_view token = text.substr(i, end - i);
            if (unrepresentable(token)) {
                if (!changed)
                    out.reserve(text.size() + 16);
                out.append(text.substr(copied, i - copied));
                out += '"';
                out.append(token);
                out += '"';
                copied = end;
                changed = true;
            }
            i = end;
            continue;
        }
        ++i;
    }
    if (changed)
        out.append(text.substr(copied));
    return changed;
}

bool NestedTooDeep(std::string_view text)
{
    // Counts open brackets without building anything. The answer comes at the first opener beyond
    // the limit; exactly kMaxDepth levels still pass.
    std::size_t depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        switch (text[i]) {
        case '"':
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\')
                    ++i;
            break;
        case '[':
        case '{':
            if (++depth > GetReply::kMaxDepth)
                return true;
            break;
        case ']':
        case '}':
            // depth is unsigned, so a stray closing bracket at zero must not wrap it round.
            if (depth > 0)
                --depth;
            break;
        default:
            break;
        }
    }
    return false;
}

void GetReply::clear()
{
    // The parser is not touched, so the memory it has gathered stays available for the next reply.
    rows_ = 0;
    ready_ = false;
}

simdjson::dom::array GetReply::parseArray(std::string_view text)
{
    // Parsing overwrites the document that the old rows point into. Clearing first leaves the
    // reader empty if a check below throws.
    clear();
    simdjson::dom::element doc;
    auto error = parser_.parse(text.data(), text.size()).get(doc);
    if (error == simdjson::NUMBER_ERROR) {
        // A number too large for the reader (a label id of 25 digits, say) is kept with every digit, as
        // text; only then is the reply read again.
        std::string quoted;
        // When nothing was quoted the number was malformed, not too large; the error stands and
        // the reply is refused as unreadable.
        if (QuoteUnrepresentableNumbers(text, quoted))
            error = parser_.parse(quoted).get(doc);
    }
    if (error == simdjson::UTF8_ERROR)
        throw AppError(kNotUtf8Reply);
    if (error != simdjson::SUCCESS)
        throw AppError(TrimBlanks(text).empty() ? kNoData : kUnreadableReply);
    simdjson::dom::array array;
    if (doc.get_array().get(array) != simdjson::SUCCESS)
        throw AppError(kUnreadableReply);
    return array;
}

void GetReply::read(std::string_view text)
{
    const simdjson::dom::array array = parseArray(text);
    // The array's own size saturates on very large replies; counting is cheap on the parsed tape.
    std::size_t count = 0;
    Element status;
    // One forward pass yields both the count and the last element, which is the status record.
    for (Element e : array) {
        ++count;
        status = e;
    }
    if (count == 0)
        throw AppError(kNoData);
    if (!status.is_object())
        throw AppError(kUnreadableReply);
    // An absent or unreadable CODSTATUS gives nothing, which differs from 0 and so refuses the
    // reply. STATUS "ERRO" with CODSTATUS "0.0" passes.
    if (JsonMemberText(status, "STATUS") != "OK" && StatusCodeValue(JsonMemberText(status, "CODSTATUS")) != 0)
        throw AppError(StatusShown(JsonMemberText(status, "STATUS")));
    // array_ still ends with the status record, so a walk over elements() meets one element more
    // than rows_ counts.
    array_ = array;
    rows_ = count - 1;
    ready_ = true;
}

void GetReply::readRows(std::string_view text)
{
    const simdjson::dom::array array = parseArray(text);
    std::size_t count = 0;
    for ([[maybe_unused]] Element e : array)
        ++count;
    array_ = array;
    rows_ = count;
    ready_ = true;
}

GetReply::Element GetReply::first() const
{
    // After a reply with a status record and no rows, the element returned is the status record
    // itself.
    if (!ready_)
        throw AppError(kNoData);
    return *array_.begin();
}

std::string_view JsonValueText(simdjson::dom::element value, std::string& buffer)
{
    using simdjson::dom::element_type;
    char digits[64];
    switch (value.type()) {
    case element_type::STRING:
        // The explicit length keeps a string with a zero byte in it whole. This view points into
        // the parser's document, not into buffer.
        return std::string_view(value.get_c_str().value_unsafe(), value.get_string_length().value_unsafe());
    case element_type::INT64: {
        auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value.get_int64().value_unsafe());
        buffer.assign(digits, end);
        return buffer;
    }
    case element_type::UINT64: {
        auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value.get_uint64().value_unsafe());
        buffer.assign(digits, end);
        return buffer;
    }
    case element_type::DOUBLE:
        buffer = TextoDoDecimal(value.get_double().value_unsafe());
        return buffer;
    case element_type::BOOL:
        return value.get_bool().value_unsafe() ? "true" : "false";
    case element_type::NULL_VALUE:
        return "null";
    default:
        buffer = simdjson::minify(value);
        return buffer;
    }
}

std::string JsonMemberText(simdjson::dom::element object, std::string_view member)
{
    simdjson::dom::element value;
    // A value that is no object fails here as well and gives empty text, while a member holding
    // null gives the text "null".
    if (object[member].get(value) != simdjson::SUCCESS)
        return {};
    std::string buffer;
    return std::string(JsonValueText(value, buffer));
}

std::string StatusShown(std::string_view status)
{
    if (TrimBlanks(status).empty())
        return GetReply::kNoStatusReply;
    return std::string(status);
}

bool RespostaCompleta(const nlohmann::ordered_json& reply, std::initializer_list<std::string_view> membros)
{
    if (!reply.is_object())
        return false;
    // Only the key is looked up, so a member holding null counts as present.
    for (std::string_view membro : membros)
        if (!reply.contains(std::string(membro)))
            return false;
    return true;
}
