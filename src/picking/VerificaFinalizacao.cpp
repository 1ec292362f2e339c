/*
 * Both checks run one grouped SELECT over the items of a pick, sharing itensDoPick for the
 * conditions and BindPick for the parameters, so they look at the same rows. The balance walks its
 * rows and collects a text of differences. The pending check only asks whether a row comes back.
 */
#include "picking/VerificaFinalizacao.h"

#include <cmath>

#include "core/data/Conversions.h"
#include "core/db/TDMConn.h"
#include "picking/ListaSeparaProdutos.h"

namespace picking {

namespace {

// Quantities are REAL: a difference below this is no difference.
constexpr double kTolerancia = 1e-6;

// The items of the pick (alias I) with the conditions BindPick binds.
std::string itensDoPick(const DefinicaoSeparacao& def)
{
    std::string sql =
        " FROM " + std::string(def.tabelaIte) + " I WHERE I.CODEMP = :CODEMP AND I.SEQUENCIACOL = :SEQUENCIACOL";
    // A parameter bound as null switches its own condition off, so one statement serves a wide or
    // a narrow pick.
    if (def.comCarga())
        sql += " AND (I.ORDEMCARGA = :ORDEMCARGA OR :ORDEMCARGA IS NULL)";
    sql += " AND (I.NUNOTA = :NUNOTA OR :NUNOTA IS NULL) AND (I.LOCALIZACAOPRO = :LOCALIZACAO OR :LOCALIZACAO IS NULL)";
    return sql;
}

}  // namespace

Balanceamento VerificaBalanceamento(const DefinicaoSeparacao& def, TDMConn& db, const TPedido& pick,
                                    const Separadores& sep)
{
    const std::string sql = "SELECT I.CODPROD, I.DESCRPROD, I.CONTROLE, IFNULL(I.QTDMISTURA,0) QTDMISTURA,"
                            " SUM(I.QTDNEG) QTDNEG, SUM(I.QTDNEGVOA) QTDNEGVOA, " +
                            SomaSeparados(def, "N", "QTDSEPARADA") + itensDoPick(def) +
                            " GROUP BY I.CODPROD, I.CONTROLE, IFNULL(I.QTDMISTURA,0) ORDER BY QTDSEPARADA";
    SqlQuery q(db, sql);
    BindPick(q, def, pick);

    struct Linha {
        std::string descr;
        double mistura, separada;
    };
    std::vector<Linha> mix;
    while (q.next()) {
        const double mistura = q.asFloat("QTDMISTURA");
        // Dropping rows without a share also keeps zero out of the division below.
        if (std::fabs(mistura) > kTolerancia)
            mix.push_back({q.asString("DESCRPROD"), mistura, q.asFloat("QTDSEPARADA")});
    }
    Balanceamento b;
    if (mix.empty())
        return b;
    // The query sorts by QTDSEPARADA, so the front row is the least picked. Share 2 with 7 picked
    // gives factor 3 and expects 6, so even this product is reported, with a difference of 1; a
    // share of 5 then expects 15.
    const double fator = std::trunc(mix.front().separada / mix.front().mistura);
    for (const Linha& l : mix) {
        const double esperado = l.mistura * fator;
        if (std::fabs(l.separada - esperado) <= kTolerancia)
            continue;
        if (!b.texto.empty())
            b.texto += "\r\r";
        b.texto += " Produto " + l.descr + "\r" + " DIFERENÇA: " + FormataQuantidade(l.separada - esperado, sep);
    }
    b.balanceado = b.texto.empty();
    return b;
}

bool ExisteSaldoASeparar(const DefinicaoSeparacao& def, TDMConn& db, const TPedido& pick)
{
    // One differing group settles the answer, hence LIMIT 1. The bound in HAVING repeats
    // kTolerancia and must change with it.
    const std::string sql =
        "SELECT I.CODPROD, SUM(I.QTDNEG) QTDNEG, " + SomaSeparados(def, nullptr, "QTDSEPARADA") + itensDoPick(def) +
        " GROUP BY I.CODPROD, I.CONTROLE, I.CODVOL HAVING ABS(SUM(I.QTDNEG) - QTDSEPARADA) > 0.000001"
        " LIMIT 1";
    SqlQuery q(db, sql);
    BindPick(q, def, pick);
    return q.next();
}

}  // namespace picking
