/*
 * Parses a scanned text into one JSON object in Le and answers later lookups from that stored
 * object. The text and number lookups go through the row readers, so absent and blank members
 * follow the same rules as in a data row. The optional forms call the throwing lookup and turn its
 * AppError into nothing; an absent or blank number is therefore 0 there too.
 */
#include "core/data/EtiquetaQr.h"

#include "core/data/Conversions.h"
#include "core/data/LinhaDados.h"
#include "platform/AppError.h"

bool EhEtiquetaQr(std::string_view texto) { return texto.find('{') != std::string_view::npos; }

std::string TextoAscii7(std::string_view texto)
{
    std::string out;
    out.reserve(texto.size());
    // The unsigned type keeps bytes from 0x80 up out of the ASCII branch where char is signed. "Ã"
    // (C3 83) gives one "?": C3 writes it and 83 is dropped.
    for (unsigned char c : texto) {
        if (c < 0x80)
            out += static_cast<char>(c);
        else if ((c & 0xC0) != 0x80)
            out += '?';  // the first byte of a character; its continuation bytes are dropped
    }
    return out;
}

TEtiquetaQr TEtiquetaQr::Le(std::string_view texto, const LeituraEtiquetaQr& regra)
{
    const std::string fonte = regra.ascii7 ? TextoAscii7(texto) : std::string(texto);
    // With false as the last argument a failed parse returns a discarded value instead of throwing
    // the library's exception, so the caller sees only AppError.
    nlohmann::ordered_json valor = nlohmann::ordered_json::parse(fonte, nullptr, false);
    if (valor.is_discarded())
        throw AppError(kQrCodeInvalido);
    if (!valor.is_object())
        throw AppError(regra.naoObjeto);
    TEtiquetaQr e;
    e.valores_ = std::move(valor);
    return e;
}

bool TEtiquetaQr::Tem(std::string_view chave) const { return valores_.contains(chave); }

std::string TEtiquetaQr::Texto(std::string_view chave) const { return TextoDaLinha(valores_, chave); }

std::int64_t TEtiquetaQr::Inteiro(std::string_view chave) const { return Inteiro64DaLinha(valores_, chave); }

double TEtiquetaQr::Decimal(std::string_view chave) const { return DecimalDaLinha(valores_, chave); }

std::optional<std::int64_t> TEtiquetaQr::InteiroSeHouver(std::string_view chave) const
{
    try {
        return Inteiro(chave);
    } catch (const AppError&) {
        return std::nullopt;
    }
}

std::optional<double> TEtiquetaQr::DecimalSeHouver(std::string_view chave) const
{
    try {
        return Decimal(chave);
    } catch (const AppError&) {
        return std::nullopt;
    }
}
