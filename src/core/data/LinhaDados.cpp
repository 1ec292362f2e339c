/*
 * Reads the members of a JSON row as text, whole numbers or decimals. A member is found by key or
 * by position and passed on as a pointer, null when absent; strings then go through the same text
 * readers that serve typed fields. For the number readers absent, null and blank mean 0, and any
 * other value they cannot take is refused with an AppError naming the value and the key. A number
 * that passes through a double is accepted there only below kWholePartLimit. The last functions
 * read typed quantities, where a point may group thousands.
 */
#include "core/data/LinhaDados.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "core/data/Conversions.h"
#include "platform/AppError.h"

namespace {

// The first number whose whole part has 16 digits. Below it a double holds the whole part of every number
// exactly, and a text of up to 15 significant digits reads back as written; from it on a number read into a
// double may already be rounded in its whole part (1234567890123456789012345 reads 1234567890123456824475648).
constexpr double kWholePartLimit = 1e15;

// The text of a value that is refused: as TextoDoValor writes it (a number in plain digits).
std::string valorRecusado(const nlohmann::ordered_json& value) { return TextoDoValor(value); }

// false, an empty object and an empty array are not blank; the number readers refuse them.
bool vazio(const nlohmann::ordered_json& value)
{
    return value.is_null() || (value.is_string() && TrimBlanks(value.get_ref<const std::string&>()).empty());
}

// The pointer leads into the row itself. ordered_json keeps its members in a vector, so adding one
// to the row can leave the pointer dangling.
const nlohmann::ordered_json* membro(const Linha& row, std::string_view key)
{
    if (!row.is_object())
        return nullptr;
    const auto it = row.find(key);
    return it == row.end() ? nullptr : &*it;
}

}  // namespace

std::string TextoDoDecimal(double value)
{
    char digits[64];
    const double magnitude = std::fabs(value);
    // Zero is named apart because it lies below the lower bound. The fixed form gives "12000000"
    // and "0.0001", where the shortest form would give "1.2e+07" and "1e-04". NaN fails every
    // comparison and takes the shortest form.
    const bool plain = magnitude == 0 || (magnitude >= 1e-7 && magnitude < 1e21);
    auto [end, ec] = plain ? std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed)
                           : std::to_chars(digits, digits + sizeof digits, value);
    if (ec != std::errc{})
        return std::to_string(value);
    return std::string(digits, end);
}

std::string TextoDoValor(const nlohmann::ordered_json& value)
{
    switch (value.type()) {
    case nlohmann::ordered_json::value_t::null:
    case nlohmann::ordered_json::value_t::discarded:
        return {};
    case nlohmann::ordered_json::value_t::string:
        return value.get<std::string>();
    case nlohmann::ordered_json::value_t::number_integer:
        return std::to_string(value.get<std::int64_t>());
    case nlohmann::ordered_json::value_t::number_unsigned:
        return std::to_string(value.get<std::uint64_t>());
    case nlohmann::ordered_json::value_t::number_float:
        return TextoDoDecimal(value.get<double>());
    default:
        return value.dump();
    }
}

// NaN fails this test, so the text readers, which use it as their default, reject unreadable and
// too large numbers in one step.
bool ParteInteiraExata(double value) { return std::isfinite(value) && std::fabs(value) < kWholePartLimit; }

std::optional<std::int64_t> InteiroDoTexto(std::string_view text)
{
    text = TrimBlanks(text);
    if (text.empty())
        return std::nullopt;
    // Whole text is tried before any double is involved, so 9007199254740993 keeps its last digit,
    // which a double would lose.
    if (const auto whole = WholeNumber(text))
        return whole;
    // A fraction of zeros after either mark ("10.0", "10,0"), kept exact for every 64-bit value.
    if (const auto mark = text.find_first_of(".,"); mark != std::string_view::npos) {
        // A point never groups thousands here: "1.000" has a fraction of zeros and reads 1, unlike
        // in QuantidadeDigitada, where it is 1000.
        const std::string_view fraction = text.substr(mark + 1);
        if (!fraction.empty() && fraction.find_first_not_of('0') == std::string_view::npos)
            return WholeNumber(text.substr(0, mark));
    }
    // A decimal text that is whole ("1e3"), where a double holds it exactly.
    const double value = StrParaFloat(text, std::numeric_limits<double>::quiet_NaN());
    // "1e3" gives 1000 and "12.5" gives nothing. "1e15" gives nothing too, although the same
    // number written out in digits was accepted above.
    if (ParteInteiraExata(value) && std::trunc(value) == value)
        return static_cast<std::int64_t>(value);
    return std::nullopt;
}

std::optional<double> DecimalDoTexto(std::string_view text)
{
    text = TrimBlanks(text);
    if (text.empty())
        return std::nullopt;
    const double value = StrParaFloat(text, std::numeric_limits<double>::quiet_NaN());
    if (!ParteInteiraExata(value))
        return std::nullopt;
    return value;
}

std::string TextoInteiroInvalido(std::string_view valor, std::string_view campo)
{
    return "'" + std::string(valor) + "' não é um valor inteiro válido (" + std::string(campo) + ")";
}

std::string TextoDecimalInvalido(std::string_view valor, std::string_view campo)
{
    return "'" + std::string(valor) + "' não é um valor decimal válido (" + std::string(campo) + ")";
}

std::int64_t InteiroDoCampo(std::string_view text, std::string_view campo)
{
    // InteiroDoTexto gives nothing for blank text and for bad text alike, so the blank has to be
    // turned into 0 before it is called.
    if (TrimBlanks(text).empty())
        return 0;
    if (const auto value = InteiroDoTexto(text))
        return *value;
    throw AppError(TextoInteiroInvalido(text, campo));
}

double DecimalDoCampo(std::string_view text, std::string_view campo)
{
    if (TrimBlanks(text).empty())
        return 0;
    if (const auto value = DecimalDoTexto(text))
        return *value;
    throw AppError(TextoDecimalInvalido(text, campo));
}

const Linha* MembroNoLugar(const Linha& row, std::string_view key, std::size_t lugar)
{
    if (!row.is_object())
        return nullptr;
    const auto& membros = row.get_ref<const Linha::object_t&>();
    // The position is only a hint. Rows whose members come in the same order are served without a
    // search, and comparing the key keeps the result right for a row ordered differently.
    if (lugar < membros.size() && membros.begin()[static_cast<std::ptrdiff_t>(lugar)].first == key)
        return &membros.begin()[static_cast<std::ptrdiff_t>(lugar)].second;
    return membro(row, key);
}

std::string TextoDoMembro(const Linha* value) { return value ? TextoDoValor(*value) : std::string(); }

std::int64_t Inteiro64DoMembro(const Linha* value, std::string_view key)
{
    if (!value || vazio(*value))
        return 0;
    // The library counts an unsigned number as an integer too, so this test must come first;
    // otherwise 18446744073709551615 would be read as -1. A value above the signed maximum falls
    // through to the refusal at the end.
    if (value->is_number_unsigned()) {
        if (value->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return static_cast<std::int64_t>(value->get<std::uint64_t>());
    } else if (value->is_number_integer()) {
        return value->get<std::int64_t>();
    } else if (value->is_number_float()) {
        const double d = value->get<double>();
        // 100.0 is taken as 100; 2.5 and 1e15 fall through to the refusal.
        if (ParteInteiraExata(d) && std::trunc(d) == d)
            return static_cast<std::int64_t>(d);
    } else if (value->is_string()) {
        return InteiroDoCampo(value->get_ref<const std::string&>(), key);
    }
    throw AppError(TextoInteiroInvalido(valorRecusado(*value), key));
}

int InteiroDoMembro(const Linha* value, std::string_view key)
{
    const std::int64_t n = Inteiro64DoMembro(value, key);
    // The range is checked before the cast, so a value too large for int is refused instead of
    // being cut to some other number.
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        throw AppError(TextoInteiroInvalido(std::to_string(n), key));
    return static_cast<int>(n);
}

double DecimalDoMembro(const Linha* value, std::string_view key)
{
    if (!value || vazio(*value))
        return 0;
    if (value->is_number()) {
        const double d = value->get<double>();
        // The limit holds for JSON integers as well: 1000000000000000 is refused as a decimal,
        // though Inteiro64DoMembro accepts it.
        if (!ParteInteiraExata(d))
            throw AppError(TextoDecimalInvalido(TextoDoValor(*value), key));
        return d;
    }
    if (value->is_string())
        return DecimalDoCampo(value->get_ref<const std::string&>(), key);
    throw AppError(TextoDecimalInvalido(valorRecusado(*value), key));
}

std::string TextoDaLinha(const Linha& row, std::string_view key) { return TextoDoMembro(membro(row, key)); }

std::int64_t Inteiro64DaLinha(const Linha& row, std::string_view key)
{
    return Inteiro64DoMembro(membro(row, key), key);
}

int InteiroDaLinha(const Linha& row, std::string_view key) { return InteiroDoMembro(membro(row, key), key); }

double DecimalDaLinha(const Linha& row, std::string_view key) { return DecimalDoMembro(membro(row, key), key); }

namespace {

// Digits grouped by points in threes ("1.000", "12.345.678"): 1 to 3 digits, then groups of 3.
bool milharesAgrupados(std::string_view t)
{
    std::size_t digits = 0, groups = 0;
    for (char c : t) {
        if (c == '.') {
            // Each point closes the group before it. "12.345" passes with 2 digits and then 3,
            // while "1234.567" fails at its point with 4.
            if ((groups == 0 && (digits == 0 || digits > 3)) || (groups > 0 && digits != 3))
                return false;
            ++groups;
            digits = 0;
        } else if (c >= '0' && c <= '9') {
            ++digits;
        } else {
            return false;
        }
    }
    // No point follows the last group, so it is checked here: "1.5" fails with one digit. Plain
    // "123" has no groups and does not count as grouped.
    return groups > 0 && digits == 3;
}

std::string semPontos(std::string_view t)
{
    std::string out;
    for (char c : t)
        if (c != '.')
            out += c;
    return out;
}

}  // namespace

double QuantidadeDigitada(std::string_view texto, double padrao)
{
    const std::string_view t = TrimBlanks(texto);
    if (t.empty())
        return padrao;
    std::string number;
    // A comma settles the reading: "1.234,5" has the whole part "1.234", loses its point and
    // becomes "1234,5", which is 1234.5. Without a comma "1.000" is 1000 and "1.5" stays 1.5.
    if (const auto comma = t.find(','); comma != std::string_view::npos) {
        // The decimal comma; points before it group the thousands.
        const std::string_view whole = t.substr(0, comma);
        // Points that do not form groups of three, as in "12.34,5", make the text ambiguous, so
        // the default is returned.
        if (whole.find('.') != std::string_view::npos && !milharesAgrupados(whole))
            return padrao;
        number = semPontos(whole) + "," + std::string(t.substr(comma + 1));
    } else if (milharesAgrupados(t)) {
        number = semPontos(t);
    } else {
        number = std::string(t);
    }
    // Now digits with at most one mark.
    std::size_t marks = 0, digitCount = 0;
    // Signs, exponents and inner blanks end here with the default. So does "1,234.5": the point
    // after its comma is kept and counts as a second mark.
    for (char c : number) {
        if (c == ',' || c == '.')
            ++marks;
        else if (c >= '0' && c <= '9')
            ++digitCount;
        else
            return padrao;
    }
    if (marks > 1 || digitCount == 0)
        return padrao;
    return StrParaFloat(number, padrao);
}

std::size_t MarcaDecimalDigitada(std::string_view texto)
{
    // Follows the reading of QuantidadeDigitada and returns an index into texto as passed, blanks
    // included: 5 for "1.234,5", npos for "1.000".
    if (const auto comma = texto.find(','); comma != std::string_view::npos)
        return comma;
    const std::string_view t = TrimBlanks(texto);
    if (t.find('.') == std::string_view::npos || milharesAgrupados(t))
        return std::string_view::npos;
    // The search runs on texto, not on the trimmed t, whose positions shift when there are leading
    // blanks: " 1.5" gives 2.
    return texto.find('.');
}
