/*
 * Replaces the rows of the local table TBVOACOLETANDO with those of a server reply. A fixed map
 * says how each column is converted and which reply member feeds it; a caller uses it whole or has
 * another map built from its own column list. The map then goes into a DownloadTable, from which
 * ReplaceTableRows does the work.
 */
#include "core/data/VolumesColetando.h"

#include "core/db/TDMConn.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string>

namespace {

using C = ColumnConversion;

constexpr DownloadColumn kColetando[] = {
    {"CODPARC", C::Text},
    {"RAZAOSOCIAL", C::Text},
    {"CODPROD", C::WholeStrict},
    {"DESCRPROD", C::Text},
    {"NUNOTA", C::Text},
    {"NUNOTAORIG", C::Text},
    {"SEQUENCIAORIG", C::Text, "SEQPED"},
    {"CODVOLPADRAO", C::Text},
    {"DESCRVOLPADRAO", C::Text},
    {"ATIVOPRO", C::Text},
    {"USALOCAL", C::Text},
    {"TIPCONTEST", C::Text},
    {"USALOTEDTVAL", C::Text},
    {"CODPRODMATRIZ", C::WholeStrict},
    {"CONTROLE", C::Text},
    {"CODVOL", C::Text},
    {"DESCRVOLVOA", C::Text},
    {"DIVIDEMULTIPLICA", C::Text},
    {"QUANTIDADE", C::Decimal, "QUANTIDADEVOA"},
    {"CODBARRA", C::Text},
    {"ATIVOVOA", C::Text},
    {"FORADELINHA", C::Text},
    {"CODEMP", C::Text},
    {"ESTOQUE", C::Text},
    {"LASTRO", C::WholeOrZero},
    {"CAMADAS", C::WholeOrZero},
    {"IDPALLET", C::Text},
    {"QTD", C::Decimal, "QTDE"},
    {"QTDVOA", C::Decimal, "QTDEVOA"},
    {"DTVAL", C::Date},
    {"DECQTD", C::WholeOrZero},
    {"DECVLR", C::WholeOrZero},
};

}  // namespace

std::span<const DownloadColumn> ColunasVolumesColetando() { return kColetando; }

// The maps returned hold views, not copies, so the text behind colunas must outlive them.
std::vector<DownloadColumn> ColunasVolumesColetando(std::span<const ColunaColetando> colunas)
{
    std::vector<DownloadColumn> mapa;
    mapa.reserve(colunas.size());
    for (const ColunaColetando& c : colunas) {
        const auto descrita = std::find_if(std::begin(kColetando), std::end(kColetando),
                                           [&c](const DownloadColumn& d) { return d.column == c.coluna; });
        // Text is only a starting value: a column outside the fixed map must bring its own
        // conversion or the call throws.
        DownloadColumn coluna{c.coluna, ColumnConversion::Text};
        if (descrita != std::end(kColetando))
            coluna = *descrita;
        else if (!c.conversion)
            throw std::logic_error("TBVOACOLETANDO." + std::string(c.coluna) + ": coluna sem conversão");
        // The caller's choices win over the fixed map: QUANTIDADE given alone stays a Decimal read
        // from QUANTIDADEVOA, while given with the member QUANTIDADE it is read from that one.
        if (c.conversion)
            coluna.conversion = *c.conversion;
        // (the column's own name is written as no member, as the maps of the other lookups write it)
        if (!c.member.empty())
            coluna.member = c.member == c.coluna ? std::string_view() : c.member;
        mapa.push_back(coluna);
    }
    return mapa;
}

DownloadTable TabelaVolumesColetando(std::span<const DownloadColumn> colunas, MembroAusente ausente)
{
    // With no delete condition every old row goes. Without Recusa a missing member reads as empty
    // or 0, yet a WholeStrict column still fails the download.
    return DownloadTable{"TBVOACOLETANDO", colunas, {}, ausente == MembroAusente::Recusa};
}

std::size_t GravaVolumesColetando(TDMConn& db, const GetReply& reply, std::span<const DownloadColumn> colunas,
                                  MembroAusente ausente)
{
    return ReplaceTableRows(db, reply, TabelaVolumesColetando(colunas, ausente));
}

void LimpaVolumesColetando(TDMConn& db)
{
    db.transaction([&] { db.execute("DELETE FROM TBVOACOLETANDO"); });
}
