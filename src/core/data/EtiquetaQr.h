#pragma once

// The pallet QR label as scanned: a JSON object with the keys ORDEMCARGA, NUNOTA, PALLET, CODPROD, DESCPROD,
// CONTROLE, LOTE, CODPRODFORN, QTDE, UNIDADE, QTDEUNDCOMPRA, UNIDADECOMPRA, CODBARRAS, DESCRDANFE, VALIDADE.
// One reader parses it and reads its members by the rule of the row reader (core/data/LinhaDados.h); each
// screen keeps the values it uses in its own record and states what it refuses.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The refusal of a text that does not parse as JSON.
inline constexpr const char* kQrCodeInvalido = "QrCode Inválido";

// A scanned text is a label when it holds "{" anywhere.
bool EhEtiquetaQr(std::string_view texto);

// Every character outside 7-bit ASCII becomes "?" (a UTF-8 sequence is one character).
std::string TextoAscii7(std::string_view texto);

struct LeituraEtiquetaQr {
    bool ascii7 = false;  // the text is brought to 7-bit ASCII before it is parsed
    // The refusal of JSON that is no object.
    std::string naoObjeto = kQrCodeInvalido;
};

class TEtiquetaQr {
public:
    // Parses the label: text that does not parse, kQrCodeInvalido; JSON that is no object, regra.naoObjeto.
    static TEtiquetaQr Le(std::string_view texto, const LeituraEtiquetaQr& regra = {});

    bool Tem(std::string_view chave) const;
    // A member as text (a number as its digits, null as empty).
    std::string Texto(std::string_view chave) const;
    // A member as a number; a value that is none is refused naming it and the key
    // ("'12a' não é um valor inteiro válido (CODPROD)"). Absent or blank: 0.
    std::int64_t Inteiro(std::string_view chave) const;
    double Decimal(std::string_view chave) const;
    // The same, nothing for a value that is no number.
    std::optional<std::int64_t> InteiroSeHouver(std::string_view chave) const;
    std::optional<double> DecimalSeHouver(std::string_view chave) const;

private:
    nlohmann::ordered_json valores_ = nlohmann::ordered_json::object();
};
