/*
 * Turns rows of two settings tables into values ready for use. LerParametro fetches one
 * TBPARAMETROS row, and its TIPO decides which column is converted and which field of the result
 * is filled; CfgTelAtiva reduces a TBCFTEL row to yes or no. Each runs one SELECT with bound
 * arguments and keeps nothing between calls.
 */
#include "core/data/Parametros.h"

#include <vector>

#include "core/db/TDMConn.h"
#include "platform/AppError.h"

namespace {

// Only the bytes a to z change, so the bytes of accented UTF-8 letters pass through untouched.
std::string upperAscii(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// The lines of a text, broken at CR LF, LF or CR; a final line break adds no empty line.
std::vector<std::string> lines(std::string_view text)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            out.emplace_back(text.substr(start, i - start));
            // CR LF is one break: without this skip "A\r\nB" would give an empty line between the
            // two and shift every later option's number.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    // Empty lines inside the text do count: "A\n\nB" gives three, and B is number 2.
    if (start < text.size())
        out.emplace_back(text.substr(start));
    return out;
}

}  // namespace

TResult LerParametro(TDMConn& db, const std::string& chave)
{
    SqlQuery q(db, "SELECT CHAVE, DESCRICAO, TIPO, COALESCE(LOGICO, 'N') AS LOGICO, COALESCE(INTEIRO, 0) AS INTEIRO, "
                   "DATA, TEXTO, PARAMTEXTO FROM TBPARAMETROS WHERE CHAVE = :CHAVE");
    q.bind("CHAVE", upperAscii(TrimBlanks(chave)));
    if (!q.next())
        throw AppError("Parâmetro " + chave + " não configurado ");

    TResult r;
    r.Tipo = q.asString("TIPO");
    if (r.Tipo == "C") {
        const auto options = lines(q.asString("TEXTO"));
        std::string joined;
        for (const auto& line : options)
            joined += line;
        // An empty TEXTO and one holding only blank lines both end here, before the number is
        // looked at.
        if (TrimBlanks(joined).empty())
            throw AppError("Lista não configurada");
        const std::int64_t index = q.asInt("INTEIRO");
        // Checked while still signed, since a negative number cast to size_t would become a huge
        // index.
        if (index < 0 || index >= static_cast<std::int64_t>(options.size()))
            throw AppError("Índice da lista fora dos limites (" + std::to_string(index) + ")");
        r.ResultLista = options[static_cast<std::size_t>(index)];
        r.ResultPARAMTEXTO = q.asString("PARAMTEXTO");
    } else if (r.Tipo == "D") {
        const std::string data = q.asString("DATA");
        // A blank date is no error: ResultData keeps its initial value.
        if (!TrimBlanks(data).empty()) {
            const auto d = ParseDateTime(data);
            if (!d)
                throw AppError("Data inválida no parâmetro " + chave + ".");
            r.ResultData = *d;
        }
    } else if (r.Tipo == "F" || r.Tipo == "I") {
        r.ResultNumber = q.asFloat("INTEIRO");
    } else if (r.Tipo == "L") {
        r.ResultLogico = q.asString("LOGICO") == "S";
    } else if (r.Tipo == "T") {
        r.ResultTEXTO = q.asString("TEXTO");
    }
    // A TIPO outside the ones above returns with only Tipo set.
    return r;
}

bool CfgTelAtiva(TDMConn& db, const std::string& NOMETELA, const std::string& OBJETO, const std::string& OBJETIVO)
{
    SqlQuery q(db, "SELECT COALESCE(ATIVO, 'N') AS ATIVO FROM TBCFTEL "
                   "WHERE NOMETELA = :NOMETELA AND OBJETO = :OBJETO AND OBJETIVO = :OBJETIVO LIMIT 1");
    q.bind("NOMETELA", NOMETELA).bind("OBJETO", OBJETO).bind("OBJETIVO", OBJETIVO);
    return q.next() && q.asString("ATIVO") == "S";
}
