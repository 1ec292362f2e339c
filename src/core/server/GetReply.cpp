/*
 * Splits a server reply, a JSON array that ends in a status element, into data rows and status,
 * and turns JSON values into text. read clears the state first and sets ready_ last, so a reply
 * that fails leaves no rows and first throws. The elements point into the document that parser_
 * owns, so the next read makes earlier ones invalid.
 */
#include "core/server/GetReply.h"

#include <charconv>
#include <cmath>

#include "platform/AppError.h"

namespace {

const char* const kNoData = "Nenhum dado encontrado.";

}  // namespace

void GetReply::clear()
{
    rows_ = 0;
    ready_ = false;
}

void GetReply::read(std::string_view text)
{
    clear();
    simdjson::dom::element doc;
    if (parser_.parse(text.data(), text.size()).get(doc) != simdjson::SUCCESS)
        throw AppError(kNoData);
    simdjson::dom::array array;
    if (doc.get_array().get(array) != simdjson::SUCCESS)
        throw AppError(kNoData);
    // The array's own size saturates on very large replies; counting is cheap on the parsed tape.
    std::size_t count = 0;
    // The loop leaves the last element in status. Two rows and a status give a count of 3, so
    // rows_ becomes 2.
    Element status;
    for (Element e : array) {
        ++count;
        status = e;
    }
    if (count == 0)
        throw AppError(kNoData);
    if (!status.is_object())
        throw AppError(kNoData);
    // Either sign of success is enough. CODSTATUS may be the number 0 or the string "0", since
    // JsonMemberText gives the same text for both.
    if (JsonMemberText(status, "STATUS") != "OK" && JsonMemberText(status, "CODSTATUS") != "0")
        throw AppError(JsonMemberText(status, "STATUS"));
    array_ = array;
    rows_ = count - 1;
    ready_ = true;
}

GetReply::Element GetReply::first() const
{
    if (!ready_)
        throw AppError(kNoData);
    // begin is valid here because read refuses an empty array. A reply without rows gives its
    // status element.
    return *array_.begin();
}

std::string_view JsonValueText(simdjson::dom::element value, std::string& buffer)
{
    using simdjson::dom::element_type;
    // The result points into buffer for numbers, arrays and objects, and into the parsed document
    // for strings, so it lasts only while these stay unchanged.
    char digits[64];
    switch (value.type()) {
    case element_type::STRING:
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
    case element_type::DOUBLE: {
        // The shortest text that reads back as the same number, in the C notation ("12.5"), written out
        // in plain digits ("12000000", "0.0001") unless the number is very large or very small.
        const double number = value.get_double().value_unsafe();
        const double magnitude = std::fabs(number);
        // The upper bound also keeps the plain form inside digits: 1e20 takes 21 characters, but
        // 1e300 would take 301, more than the 64 there are.
        const bool plain = magnitude == 0 || (magnitude >= 1e-7 && magnitude < 1e21);
        auto [end, ec] = plain ? std::to_chars(digits, digits + sizeof digits, number, std::chars_format::fixed)
                               : std::to_chars(digits, digits + sizeof digits, number);
        buffer.assign(digits, end);
        return buffer;
    }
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
    // A missing member, or a value that is no object, gives empty text, whereas a JSON null gives
    // "null".
    if (object[member].get(value) != simdjson::SUCCESS)
        return {};
    std::string buffer;
    return std::string(JsonValueText(value, buffer));
}
