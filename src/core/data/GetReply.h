#pragma once

#include <nlohmann/json.hpp>
#include <simdjson.h>

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

// The reply to a GET of the application server, read once and checked: a JSON array whose last element
// is the status record (STATUS, CODSTATUS); the elements before it are the data rows.
//
// The rules, with the texts of their failures (AppError):
// - a reply that is no valid UTF-8: kNotUtf8Reply;
// - an empty reply, or an empty array: "Nenhum dado encontrado.";
// - a reply that is no JSON, JSON that is no array, or an array whose last element is no object (no status
//   record): kUnreadableReply, so that a broken reply is never taken for "nothing found";
// - a status record whose STATUS is "OK", or else whose CODSTATUS reads 0 (StatusCodeValue: "0", 0, 0.0,
//   "0.0"), passes; any other fails with the text of its STATUS (an absent member reads as empty text).
// - a number that neither a 64-bit integer nor a double holds (a label id of 25 digits, 1e400) is read
//   as a string of its digits, exactly as written, instead of refusing the reply.
//
// The reply is parsed with simdjson; rows are read in place, no tree of the reply is built.
class GetReply {
public:
    static constexpr const char* kNotUtf8Reply =
        "A resposta do servidor não é um texto UTF-8 válido: os dados não podem ser lidos.";

    static constexpr const char* kUnreadableReply =
        "A resposta do servidor não pôde ser lida: não é uma resposta válida.";

    // A refusal whose status record carries no STATUS text to show.
    static constexpr const char* kNoStatusReply = "A resposta do servidor não trouxe o status (STATUS/CODSTATUS).";

    // A reply that lacks the members it is read for (RespostaCompleta).
    static constexpr const char* kIncompleteReply = "A resposta do servidor veio incompleta.";

    // The deepest nesting of arrays and objects a reply may have (the reader's own limit); a deeper one
    // is refused with kUnreadableReply.
    static constexpr std::size_t kMaxDepth = simdjson::DEFAULT_MAX_DEPTH;

    using Element = simdjson::dom::element;

    GetReply() = default;
    GetReply(const GetReply&) = delete;
    GetReply& operator=(const GetReply&) = delete;

    // Parses and checks the reply text; throws AppError as above (the reader is then empty). The text
    // need not outlive the reply. A reader can be used again for the next reply.
    void read(std::string_view text);
    // Parses a JSON array whose elements are all data rows (a batch of a reply read in parts,
    // ReplyBatches): the same rules, but no status record is looked for; an empty array has no rows.
    void readRows(std::string_view text);
    // Forgets the rows of the last reply.
    void clear();
    // The largest reply, in bytes, the reader has memory for.
    std::size_t capacity() const { return parser_.capacity(); }

    // Number of data rows (all elements but the status record).
    std::size_t rowCount() const { return rows_; }
    // The whole array, status record included, and its first element (only after a successful read).
    simdjson::dom::array elements() const { return array_; }
    Element first() const;

private:
    simdjson::dom::array parseArray(std::string_view text);

    simdjson::dom::parser parser_;
    simdjson::dom::array array_;
    std::size_t rows_ = 0;
    bool ready_ = false;
};

// The JSON text of a value as the downloads read it: a string's content, a number's decimal text (in plain
// digits, "12000000" or "0.0001", below 1e21 and from 1e-7 up), true or false, "null" for a JSON null,
// and the JSON text of an object or array. The text goes to buffer
// when it has to be made; the view points into the reply or into buffer.
std::string_view JsonValueText(simdjson::dom::element value, std::string& buffer);

// Copies the JSON text to out with every number that neither a 64-bit integer nor a double holds put in
// quotes (its digits untouched), so a reader keeps it as a string. Strings and every other number are
// left as they are. False, with out empty, when there was no such number.
bool QuoteUnrepresentableNumbers(std::string_view text, std::string& out);

// Whether the JSON text nests arrays and objects deeper than GetReply::kMaxDepth (brackets inside strings
// aside). Every reply read into a tree is looked at with this first: copying or printing a tree is
// recursive, and a reply nested a few thousand levels deep would otherwise exhaust a thread's stack.
bool NestedTooDeep(std::string_view text);

// The STATUS text of a refusal as it is shown: the text itself, or kNoStatusReply when it is blank.
std::string StatusShown(std::string_view status);

// A member of an object as text (JsonValueText), or empty text when the member is absent.
std::string JsonMemberText(simdjson::dom::element object, std::string_view member);

// Whether the reply to a send is an object that holds every member the send reads from it, whatever their
// values; a reply that is no object holds none. A send whose reply lacks one of them takes nothing from it:
// it fails with GetReply::kIncompleteReply (after the send's own context where it names one) and leaves its
// rows unsent.
bool RespostaCompleta(const nlohmann::ordered_json& reply, std::initializer_list<std::string_view> membros);
