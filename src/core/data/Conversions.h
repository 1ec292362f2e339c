#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Conversions shared by the screens and the downloads. None of them depends on the machine's locale:
// the same text gives the same value on every device.

// A calendar date with an optional time of day; all zero when unset.
struct DateTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;

    bool isNull() const { return year == 0 && month == 0 && day == 0; }
    bool operator==(const DateTime&) const = default;
};

// A whole number written in decimal (an optional sign, then digits), or nothing.
std::optional<std::int64_t> WholeNumber(std::string_view text);

// A status code (CODSTATUS of a reply) as a whole number: the text of a whole number, also with a
// fraction of zeros only ("100", "100.0", " 100.00 "); blanks around it are ignored. Nothing for any
// other text. Every comparison of a status code reads it through this (or StatusCodeOf, in the server client).
std::optional<std::int64_t> StatusCodeValue(std::string_view text);

// Decimal text to a number: every "." is read as the decimal comma, so "1.5" and "1,5" are both 1.5;
// text that is no number (thousand separators included, as in "1.234,5") gives the default.
double StrParaFloat(std::string_view text, double defaultValue);

// A date (and time) typed or shown in day/month/year order, with "/", "." or "-" between day, month and
// year and an optional time "hh:nn" or "hh:nn:ss", to the database order "yyyy-mm-dd" or
// "yyyy-mm-dd hh:nn:ss". Bare digits "ddmmyyyy" and "ddmmyyyyhhnnss" are read the same way. A blank text,
// and any text that is no valid date, gives an empty text.
std::string FormataDataSQL(std::string_view text);

// The server's digits in year-month-day order ("yyyymmdd", or up to 14 digits with the time) to the
// display text "dd/mm/yyyy" or "dd/mm/yyyy hh:nn:ss". Separators are removed first; a blank text gives an
// empty text, and text that is no number gives zeros in every place.
std::string FormataDataBR(std::string_view text);

// The text without blanks, punctuation and the letters "Ç" and "Ã" (either case).
std::string RemoveCaracteresEspeciais(std::string_view text);

// Reads "yyyy-mm-dd[ hh:nn[:ss]]" or "dd/mm/yyyy[ hh:nn[:ss]]" (also with "." or "-" in the date);
// nothing when the text is no valid date.
std::optional<DateTime> ParseDateTime(std::string_view text);

// Standard base64 (RFC 4648). Decoding skips characters outside the alphabet (line breaks among them)
// and stops at the padding.
std::string Base64Encode(std::string_view bytes);
// The same, broken into lines of 76 characters separated by CR LF.
std::string Base64EncodeLines(std::string_view bytes);
std::string Base64Decode(std::string_view text);

// Text with blanks (space, tab, CR, LF) removed at both ends.
std::string_view TrimBlanks(std::string_view text);
