#include "core/data/VolumesColetando.h"

#include "core/db/TDMConn.h"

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

DownloadTable TabelaVolumesColetando(std::span<const DownloadColumn> colunas, MembroAusente ausente)
{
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
