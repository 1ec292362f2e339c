/*
 * Reads one active partner from TBPARC and copies its columns into a model that the caller holds.
 * GetParceiro runs the query and settles the defaults in SQL; CarregaParceiroModel turns the
 * resulting row into typed fields and keeps the whole row as text in TAGSTRING.
 */
#include "receiving/Parceiro.h"

#include "core/data/Conversions.h"
#include "core/db/TDMConn.h"
#include "platform/AppError.h"

namespace receiving {

Linha GetParceiro(TDMConn& db, const std::string& ACodparc)
{
    // COALESCE(x, '') = '' catches null and empty text in one test, so a LIMCRED of either kind
    // comes out as 0 and a BLOQUEAR as 'N'. Columns without such a CASE or COALESCE keep their
    // nulls.
    SqlQuery q(db, "SELECT CODPARC, TIPPESSOA, NOMEPARC, RAZAOSOCIAL, GRUPOAUTOR, CGC_CPF, IDENTINSCESTAD, TELEFONE, "
                   "NOMEEND, NUMEND, NOMEBAI, NOMECID, UF, "
                   "CASE WHEN COALESCE(CODTAB, '') = '' THEN -1 ELSE CODTAB END AS CODTAB, "
                   "CASE WHEN COALESCE(LIMCRED, '') = '' THEN 0 ELSE LIMCRED END AS LIMCRED, "
                   "CASE WHEN COALESCE(BLOQUEAR, '') = '' THEN 'N' ELSE BLOQUEAR END AS BLOQUEAR, "
                   "COALESCE(MOTBLOQ, '') AS MOTBLOQ, SUGTIPNEGSAID, CODPARCTRANSP, "
                   "CASE WHEN COALESCE(CODEMPPREF, '') = '' THEN 0 ELSE CODEMPPREF END AS CODEMPPREF, "
                   "CODTIPPARC, CODREG, CLIENTE, TRANSPORTADORA, FORNECEDOR FROM TBPARC "
                   "WHERE ATIVO = 'S' AND (:CODPARC IS NULL OR CODPARC = :CODPARC) ORDER BY NOMEPARC");
    // A null parameter switches the code filter off, so each active partner is read in name order
    // and the first is kept; with a code, the second half of the condition decides.
    if (ACodparc.empty())
        q.bindNull("CODPARC");
    else
        q.bind("CODPARC", ACodparc);
    std::vector<Linha> rows = LinhasDaConsulta(q);
    if (rows.empty())
        throw AppError("Parceiro não localizado!");
    return std::move(rows.front());
}

void CarregaParceiroModel(std::unique_ptr<TParceiro>& AFParc, TDMConn& db, const std::string& ACodparc)
{
    // The row is read before the holder is touched, so a partner that is not found creates and
    // changes nothing. An existing partner is then refilled in place, not replaced.
    const Linha row = GetParceiro(db, ACodparc);
    if (!AFParc)
        AFParc = std::make_unique<TParceiro>();
    TParceiro& p = *AFParc;
    p.TAGSTRING = row.dump();
    p.FCODPARC = TextoDaLinha(row, "CODPARC");
    p.TIPPESSOA = TextoDaLinha(row, "TIPPESSOA");
    p.NOMEPARC = TextoDaLinha(row, "NOMEPARC");
    p.RAZAOSOCIAL = TextoDaLinha(row, "RAZAOSOCIAL");
    p.GRUPOAUTOR = TextoDaLinha(row, "GRUPOAUTOR");
    p.CGC_CPF = TextoDaLinha(row, "CGC_CPF");
    p.IDENTINSCESTAD = TextoDaLinha(row, "IDENTINSCESTAD");
    p.TELEFONE = TextoDaLinha(row, "TELEFONE");
    p.NOMEEND = TextoDaLinha(row, "NOMEEND");
    p.NUMEND = TextoDaLinha(row, "NUMEND");
    p.NOMEBAI = TextoDaLinha(row, "NOMEBAI");
    p.NOMECID = TextoDaLinha(row, "NOMECID");
    p.UF = TextoDaLinha(row, "UF");
    p.BLOQUEAR = TextoDaLinha(row, "BLOQUEAR");
    p.MOTBLOQ = TextoDaLinha(row, "MOTBLOQ");
    p.LIMCRED = DecimalDaLinha(row, "LIMCRED");
    p.CODTAB = InteiroDaLinha(row, "CODTAB");
    p.SUGTIPNEGSAID = InteiroDaLinha(row, "SUGTIPNEGSAID");
    p.CODEMPPREF = InteiroDaLinha(row, "CODEMPPREF");
    p.CODREG = InteiroDaLinha(row, "CODREG");
    p.CODPARCTRANSP = InteiroDaLinha(row, "CODPARCTRANSP");
}

}  // namespace receiving
