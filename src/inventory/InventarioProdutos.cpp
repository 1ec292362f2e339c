/*
 * Runs the SQL behind the products view and the scans of one product, stores the operator's order
 * and filters, and turns result rows into display texts. LePreferencias supplies the choices that
 * AbreConsultaCteIteSint turns into an ORDER BY clause and bound parameters; a search or filter
 * parameter bound to NULL switches its condition off. That query aggregates the operator's lines
 * of TBINVENTITE and sets them against the expected rows of TBINVENTREC. TextosDoProduto and
 * TextosDaBipagem read the rows by column name, so an alias renamed in the SQL must be renamed
 * there too.
 */
#include "inventory/InventarioProdutos.h"

#include <cmath>

#include "core/server/BuscaDefs.h"
#include "core/data/Conversions.h"
#include "core/db/TDMConn.h"
#include "core/session/Preferencias.h"

namespace inventory {

namespace {

// Works on its own copy and raises a to z only; the bytes of accented UTF-8 letters fall outside
// that range and pass unchanged.
std::string Maiusculas(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// The default serves kObjFiltraRecontar and also any number not listed, so a new preference needs
// its own case or it is stored described as FILTRARECONTAR.
const char* DescrObjeto(int nuObjeto)
{
    switch (nuObjeto) {
    case kObjOrderBy:
        return "ORDERBY";
    case kObjFiltraLocalizacao:
        return "FILTRALOCALIZACAO";
    default:
        return "FILTRARECONTAR";
    }
}

// The operator's lines of the count, and the line aggregates per product (KIND 0) and per product and
// control (KIND 1): an expected row takes the first for a product whose control is not counted apart,
// the second otherwise, so each line is added once whatever the number of expected rows.
const char* const kLinhas =
    "WITH LIN AS (SELECT * FROM TBINVENTITE WHERE DTCONTAGEM = :DTCONTAGEM AND SEQUENCIA = :SEQUENCIA AND "
    "CODEMP = :CODEMP AND CODLOCAL = :CODLOCAL AND CODUSU = :CODUSU), "
    "AGR AS (SELECT 0 AS KIND, CODPROD, '' AS CTL, MAX(CODVOLPADRAO) AS CODVOLPADRAO, "
    "MAX(DESCRVOLPADRAO) AS DESCRVOLPADRAO, MIN(IFNULL(ENVIADO,'N')) AS ENVIADO, SUM(IFNULL(QTD,0)) AS QTD, "
    "MAX(SEQUENCIABIPE) AS SEQUENCIABIPE FROM LIN GROUP BY CODPROD "
    "UNION ALL SELECT 1, CODPROD, IFNULL(CONTROLE,''), MAX(CODVOLPADRAO), MAX(DESCRVOLPADRAO), "
    "MIN(IFNULL(ENVIADO,'N')), SUM(IFNULL(QTD,0)), MAX(SEQUENCIABIPE) FROM LIN GROUP BY CODPROD, IFNULL(CONTROLE,'')) ";

// Fits only a statement that begins with kLinhas and names TBINVENTREC R, since it uses both LIN
// and R. Barcodes are looked up in the operator's lines, so an expected product is found by
// barcode only once it has been scanned.
const char* const kBuscaEsperado =
    " AND (:BUSCA IS NULL OR CAST(R.CODPROD AS TEXT) = :CODIGO OR UPPERU(R.DESCRPROD) LIKE :BUSCA OR "
    "EXISTS (SELECT 1 FROM LIN B WHERE B.CODPROD = R.CODPROD AND UPPERU(B.CODBARRAS) LIKE :BUSCA))";

}  // namespace

Preferencias LePreferencias(TDMConn& db, int codOperador)
{
    Preferencias p;
    p.orderBy = LerPreferencia(db, codOperador, kNuFormPai, kNuForm, kObjOrderBy);
    p.filtraLocalizacao = LerPreferencia(db, codOperador, kNuFormPai, kNuForm, kObjFiltraLocalizacao);
    p.filtraRecontar = LerPreferencia(db, codOperador, kNuFormPai, kNuForm, kObjFiltraRecontar);
    return p;
}

// Writes under the same form and object numbers that LePreferencias reads; change them in one
// place only and the stored choice is no longer found.
void GravaPreferencia(TDMConn& db, int codOperador, int nuObjeto, const std::string& texto)
{
    GravarPreferencia(db, codOperador, kNuFormPai, kDescrFormPai, kNuForm, kDescrForm, nuObjeto, DescrObjeto(nuObjeto),
                      texto);
}

// Letter case does not matter: "codprod" gives CodProd.
TOrderByListaCteIteSint OrdemDe(const std::string& orderBy)
{
    const std::string o = Maiusculas(orderBy);
    if (o == "CODPROD")
        return TOrderByListaCteIteSint::CodProd;
    if (o == "DESCRPROD")
        return TOrderByListaCteIteSint::DescrProd;
    if (o == "SEQUENCIABIPE DESC")
        return TOrderByListaCteIteSint::SeqBipagens;
    if (o == "LOCALIZACAO")
        return TOrderByListaCteIteSint::Localizacao;
    return TOrderByListaCteIteSint::SeqBipagens;
}

// Any other text, the empty one included, leaves the recount filter off.
bool FiltraPicking(const Preferencias& p) { return Maiusculas(p.filtraRecontar) == "PICKING"; }

std::vector<Linha> AbreConsultaCteIteSint(TDMConn& db, const TCTE& cte, int codOperador, const std::string& busca,
                                          const Preferencias& prefs)
{
    // The WITH clause must open the statement, so kLinhas goes first and everything after it can
    // read LIN and AGR.
    std::string sql = kLinhas;
    // A product expected in two locations joins the same AGR row twice; with 5 counted, MAX(A.QTD)
    // gives 5 where a SUM would give 10. The LEFT JOIN keeps products not yet counted, with QTD 0
    // and ENVIADO 'N'. ENVIADO is a MIN and 'N' sorts before 'S', so a product shows as sent only
    // when all its lines are. ULTIMOBIPEDESC is 'S' on the row holding the operator's highest
    // SEQUENCIABIPE and NULL on the others.
    sql +=
        "SELECT X.*, CASE WHEN X.SEQUENCIABIPE = (SELECT MAX(SEQUENCIABIPE) FROM LIN) THEN 'S' END "
        "AS ULTIMOBIPEDESC FROM ("
        // Expected products.
        "SELECT R.DTCONTAGEM, R.CODEMP, R.SEQUENCIA, R.CODLOCAL, MAX(R.RECONTAR) AS RECONTAR, "
        "MAX(A.CODVOLPADRAO) AS CODVOLPADRAO, MAX(A.DESCRVOLPADRAO) AS DESCRVOLPADRAO, R.CODPROD, "
        "MAX(R.DESCRPROD) AS DESCRPROD, MIN(IFNULL(TRIM(R.LOCALIZACAO),'')) AS LOCALIZACAO, "
        "CASE WHEN R.TIPCONTEST = 'S' THEN R.CONTROLE ELSE ' ' END AS CONTROLE, "
        "IFNULL(MIN(A.ENVIADO),'N') AS ENVIADO, IFNULL(MAX(A.QTD),0) AS QTD, MAX(A.SEQUENCIABIPE) AS SEQUENCIABIPE, "
        "(SELECT MAX(SEQUENCIABIPE) FROM LIN) AS ULTIMOBIPE "
        "FROM TBINVENTREC R LEFT JOIN AGR A ON A.CODPROD = R.CODPROD AND "
        "A.KIND = (CASE WHEN R.TIPCONTEST = 'S' THEN 1 ELSE 0 END) AND (A.KIND = 0 OR A.CTL = IFNULL(R.CONTROLE,'')) "
        "WHERE R.DTCONTAGEM = :DTCONTAGEM AND R.SEQUENCIA = :SEQUENCIA AND R.CODEMP = :CODEMP AND "
        "R.CODLOCAL = :CODLOCAL";
    sql += kBuscaEsperado;
    // The second half adds products found in LIN with no matching expected row; the control takes
    // part in the match only when the line's TIPCONTEST is 'S'. Those rows have no location or
    // recount mark, so setting either filter removes them all. Both halves must keep the same
    // columns in the same order, because UNION ALL pairs them by position.
    sql +=
        " AND (:LOCALIZACAO IS NULL OR R.LOCALIZACAO = :LOCALIZACAO) AND (:RECONTAR IS NULL OR R.RECONTAR = 'P') "
        "GROUP BY R.DTCONTAGEM, R.SEQUENCIA, R.CODEMP, R.CODLOCAL, R.CODPROD, "
        "CASE WHEN R.TIPCONTEST = 'S' THEN R.CONTROLE ELSE ' ' END "
        "UNION ALL "
        // Counted but not expected.
        "SELECT I.DTCONTAGEM, I.CODEMP, I.SEQUENCIA, I.CODLOCAL, NULL, MAX(I.CODVOLPADRAO), MAX(I.DESCRVOLPADRAO), "
        "I.CODPROD, MAX(I.DESCRPROD), '', CASE WHEN I.TIPCONTEST = 'S' THEN I.CONTROLE ELSE ' ' END, "
        "MIN(IFNULL(I.ENVIADO,'N')), SUM(IFNULL(I.QTD,0)), MAX(I.SEQUENCIABIPE), (SELECT MAX(SEQUENCIABIPE) FROM LIN) "
        "FROM LIN I WHERE NOT EXISTS (SELECT 1 FROM TBINVENTREC R WHERE R.DTCONTAGEM = I.DTCONTAGEM AND "
        "R.SEQUENCIA = I.SEQUENCIA AND R.CODEMP = I.CODEMP AND R.CODLOCAL = I.CODLOCAL AND R.CODPROD = I.CODPROD "
        "AND (IFNULL(I.TIPCONTEST,'') <> 'S' OR IFNULL(R.CONTROLE,'') = IFNULL(I.CONTROLE,''))) "
        "AND (:BUSCA IS NULL OR CAST(I.CODPROD AS TEXT) = :CODIGO OR UPPERU(I.DESCRPROD) LIKE :BUSCA OR "
        "UPPERU(I.CODBARRAS) LIKE :BUSCA) AND :LOCALIZACAO IS NULL AND :RECONTAR IS NULL "
        "GROUP BY I.DTCONTAGEM, I.SEQUENCIA, I.CODEMP, I.CODLOCAL, I.CODPROD, "
        "CASE WHEN I.TIPCONTEST = 'S' THEN I.CONTROLE ELSE ' ' END) X ";
    // NULL sorts lowest in SQLite, so ULTIMOBIPEDESC DESC puts the product scanned last at the top
    // in every order.
    switch (OrdemDe(prefs.orderBy)) {
    case TOrderByListaCteIteSint::CodProd:
        sql += " order by  ULTIMOBIPEDESC DESC, CODPROD, CONTROLE ";
        break;
    case TOrderByListaCteIteSint::DescrProd:
        sql += " order by ULTIMOBIPEDESC DESC, DESCRPROD, CONTROLE ";
        break;
    default:
        // SeqBipagens and Localizacao share this clause: locations ascend and, within one
        // location, the latest scan comes first.
        sql += " order by ULTIMOBIPEDESC DESC, LOCALIZACAO, SEQUENCIABIPE DESC, DESCRPROD, CONTROLE ";
    }
    SqlQuery q(db, sql);
    BindCTE(q, cte);
    q.bind(":CODUSU", codOperador);
    const std::string texto(TrimBlanks(busca));
    // A search of blanks only counts as no search. Both parameters go to NULL together, and the
    // test on :BUSCA alone then lets every row through.
    if (texto.empty()) {
        q.bindNull(":BUSCA");
        q.bindNull(":CODIGO");
    } else {
        const FiltroBusca f = FiltroPesquisa(texto);
        q.bind(":BUSCA", f.filtro);
        q.bind(":CODIGO", f.codigo);
    }
    // Blanks are trimmed for the test only: the value is bound as stored because the SQL compares
    // it with R.LOCALIZACAO exactly. The first row of FiltraLocalizacao has an empty LOCALIZACAO
    // and so means no filter.
    if (TrimBlanks(prefs.filtraLocalizacao).empty())
        q.bindNull(":LOCALIZACAO");
    else
        q.bind(":LOCALIZACAO", prefs.filtraLocalizacao);
    // The SQL tests :RECONTAR only for NULL and compares the column with its own literal 'P'.
    if (FiltraPicking(prefs))
        q.bind(":RECONTAR", "P");
    else
        q.bindNull(":RECONTAR");
    return LinhasDaConsulta(q);
}

// The control is compared only on lines whose TIPCONTEST is 'S'; other lines of the product come
// back whatever controle holds, such as the ' ' the products view gives them. The LEFT JOIN keeps
// scans whose address has no row in TBWEND.
std::vector<Linha> AbreConsultaCteIteAnalitic(TDMConn& db, const TCTE& cte, int codOperador, int codProd,
                                              const std::string& controle)
{
    SqlQuery q(db,
               "SELECT I.DTCONTAGEM, STRFTIME('%d/%m/%Y', I.DTCONTAGEM) AS DTCONTAGEM_datetime, I.SEQUENCIA, I.CODEMP, "
               "I.CODLOCAL, I.CODPROD, I.DESCRPROD, I.CODVOL, I.DESCRVOL, I.CONTROLE, I.QTD, I.QTDVOA, I.ENDERECO, "
               "W.DESCRENDRESUMIDA, I.CODUSU, I.CODVOLPADRAO, I.DESCRVOLPADRAO, I.QUANTIDADEVOA, I.SEQUENCIABIPE, "
               "I.CODBARRAS, I.IDMOBILE, I.DTVAL, STRFTIME('%d/%m/%Y', I.DTVAL) AS DTVAL_DATETIME, "
               "IFNULL(I.ENVIADO,'N') AS ENVIADO, I.ORDEMCARGA, I.PALLET, I.IDPALLET "
               "FROM TBINVENTITE I LEFT JOIN TBWEND W ON W.CODEND = I.ENDERECO "
               "WHERE I.DTCONTAGEM = :DTCONTAGEM AND I.SEQUENCIA = :SEQUENCIA AND I.CODEMP = :CODEMP AND "
               "I.CODLOCAL = :CODLOCAL AND I.CODPROD = :CODPROD AND I.CODUSU = :CODUSU AND "
               "(IFNULL(I.TIPCONTEST,'') <> 'S' OR IFNULL(I.CONTROLE,'') = :CONTROLE) "
               "ORDER BY I.DTCONTAGEM DESC, I.SEQUENCIA DESC, I.CODEMP, I.SEQUENCIABIPE DESC");
    BindCTE(q, cte);
    q.bind(":CODPROD", codProd);
    q.bind(":CODUSU", codOperador);
    q.bind(":CONTROLE", controle);
    return LinhasDaConsulta(q);
}

std::string EnviadoDaBipagem(TDMConn& db, const std::string& idMobile)
{
    SqlQuery q(db, "SELECT IFNULL(ENVIADO,'N') AS ENVIADO FROM TBINVENTITE WHERE IDMOBILE = :IDMOBILE");
    q.bind(":IDMOBILE", idMobile);
    // Empty means no such line, so a stored empty ENVIADO is returned as "N" to keep the two cases
    // apart.
    if (!q.next())
        return {};
    const std::string e = q.asString(0);
    return e.empty() ? std::string("N") : e;
}

// The unsent test is part of the DELETE itself, so a line marked as sent after the list was loaded
// is kept, even if EnviadoDaBipagem had reported it pending.
bool ExcluiBipagem(TDMConn& db, const TCTE& cte, int codProd, int codOperador, int sequenciaBipe,
                   const std::string& idMobile)
{
    bool excluiu = false;
    db.transaction([&] {
        SqlQuery q(db, "DELETE FROM TBINVENTITE WHERE " + CondicaoCTE() +
                           " AND CODPROD = :CODPROD AND CODUSU = :CODUSU AND SEQUENCIABIPE = :SEQUENCIABIPE AND "
                           "IDMOBILE = :IDMOBILE AND IFNULL(ENVIADO,'N') <> 'S'");
        BindCTE(q, cte);
        q.bind(":CODPROD", codProd);
        q.bind(":CODUSU", codOperador);
        q.bind(":SEQUENCIABIPE", sequenciaBipe);
        q.bind(":IDMOBILE", idMobile);
        q.exec();
        // CHANGES() reports the last completed INSERT, UPDATE or DELETE of the connection, so no
        // other write may come between the DELETE and this query.
        SqlQuery n(db, "SELECT CHANGES()");
        excluiu = n.next() && n.asInt(0) > 0;
    });
    return excluiu;
}

std::vector<Linha> FiltraLocalizacao(TDMConn& db, const TCTE& cte)
{
    // ORDENACAO keeps the all-locations row (1) ahead of the real ones (2) whatever their names.
    // UNION and DISTINCT list each location once.
    SqlQuery q(db, "SELECT IDELOCALIZACAO, LOCALIZACAO, ORDENACAO FROM ("
                   "SELECT 'TODAS LOCALIZAÇÕES ' AS IDELOCALIZACAO, '' AS LOCALIZACAO, 1 AS ORDENACAO "
                   "UNION SELECT DISTINCT LOCALIZACAO, LOCALIZACAO, 2 FROM TBINVENTREC WHERE " +
                       CondicaoCTE() + " AND TRIM(IFNULL(LOCALIZACAO,'')) <> '') ORDER BY ORDENACAO, IDELOCALIZACAO");
    BindCTE(q, cte);
    return LinhasDaConsulta(q);
}

// The ' ' that stands for a control not counted apart is trimmed away and adds no line: product 10
// "ARROZ" gives "10-ARROZ", and with control "L1" a second line "L1".
TextosProduto TextosDoProduto(const Linha& row)
{
    TextosProduto t;
    const std::string controle(TrimBlanks(TextoDaLinha(row, "CONTROLE")));
    t.produto = TextoDaLinha(row, "CODPROD") + "-" + TextoDaLinha(row, "DESCRPROD");
    if (!controle.empty())
        t.produto += "\n" + controle;
    const Separadores sep;
    // A weighed count keeps its decimals ("12,5"); a whole one shows none.
    t.quantidade = FormataQuantidade(DecimalDaLinha(row, "QTD"), sep) + "\n" + TextoDaLinha(row, "DESCRVOLPADRAO");
    t.localizacao = std::string(TrimBlanks(TextoDaLinha(row, "LOCALIZACAO")));
    t.enviado = TextoDaLinha(row, "ENVIADO") == "S";
    t.ultimoBipado = TextoDaLinha(row, "ULTIMOBIPEDESC") == "S";
    t.picking = TextoDaLinha(row, "RECONTAR") == "P";
    return t;
}

TextosBipagem TextosDaBipagem(const Linha& row)
{
    TextosBipagem t;
    const Separadores sep;
    t.sequencia = TextoDaLinha(row, "SEQUENCIABIPE");
    t.codBarras = TextoDaLinha(row, "CODBARRAS");
    t.quantidade = FormataQuantidade(DecimalDaLinha(row, "QTDVOA"), sep) + "\n" + TextoDaLinha(row, "DESCRVOL");
    // The pack size is shown only when whole and above 1: QTDVOA 2, DESCRVOL "CX", QUANTIDADEVOA
    // 12 and DESCRVOLPADRAO "UN" give "2", "CX x " and "12 UN" on three lines. A factor of 1 or
    // 2.5 leaves just the first two, without the " x ".
    const double fator = DecimalDaLinha(row, "QUANTIDADEVOA");
    if (fator > 1 && fator == std::floor(fator))
        t.quantidade += " x \n" + FormataQuantidade(fator, sep) + " " + TextoDaLinha(row, "DESCRVOLPADRAO");
    const std::string validade = TextoDaLinha(row, "DTVAL_DATETIME");
    if (!validade.empty())
        t.validade = "Validade: " + validade;
    return t;
}

std::string TituloProduto(int codProd, const std::string& descrProd, const std::string& controle)
{
    std::string t = "[" + std::to_string(codProd) + "]" + descrProd + controle;
    if (!TrimBlanks(controle).empty())
        t += " - ";
    return t;
}

}  // namespace inventory
