/*
 * Takes one item of receiving from a looked-up code to a stored row. CarregaProdutoBipado loads
 * product and pallet tag, CarregaControle or CarregaLotesConferidos settles the control, and
 * CarregaUnidade sets the unit, all writing into the same TProdutoContado or its product.
 * AtualizaQtdTotal turns the typed text into quantities, VerificaCampos checks the composed item
 * and Gravar inserts it. The product must be loaded first, because the control and unit queries
 * filter by its code and its control type decides whether a given control counts. Gravar does not
 * call VerificaCampos, so the caller runs the checks and asks the question beforehand.
 */
#include "receiving/ConferenciaItens.h"

#include <cmath>

#include "core/data/LinhaDados.h"
#include "core/data/Conversions.h"
#include "core/db/TDMConn.h"
#include "platform/AppError.h"
#include "core/data/RegraUnidade.h"

namespace receiving {

namespace {

// The first row of a query, or an object of the given members, all empty.
Linha PrimeiraLinha(SqlQuery& q, std::initializer_list<const char*> vazia)
{
    if (std::optional<Linha> first = PrimeiraLinhaDaConsulta(q))
        return std::move(*first);
    // Callers read the named members without asking whether a row was found, so each is set to an
    // empty text; a member left out of vazia is absent from this fallback row.
    Linha row = Linha::object();
    for (const char* key : vazia)
        row[key] = "";
    return row;
}

std::string Trim(const std::string& text) { return std::string(TrimBlanks(text)); }

}  // namespace

// The result nullopt is not the same as {false, false}: the pair turns both rows off, while
// nullopt, returned for an empty or unlisted type, gives the panel nothing to change.
std::optional<LinhasControle> LinhasDoTipo(const std::string& tipcontest)
{
    // Showing the control row does not mean that the control filters the scratch rows: "P", "V"
    // and "I" show it but ControlePorLinha is false for them, while "N" shows no row and is true
    // there.
    if (tipcontest == "P" || tipcontest == "S" || tipcontest == "V" || tipcontest == "I")
        return LinhasControle{true, false};
    if (tipcontest == "L" || tipcontest == "E")
        return LinhasControle{false, true};
    if (tipcontest == "N" || tipcontest == "O" || tipcontest == "C")
        return LinhasControle{false, false};
    return std::nullopt;
}

bool ControlePorLinha(const std::string& tipcontest) { return tipcontest == "N" || tipcontest == "S"; }

// Clears what is typed for one item. Produto, Unidade, Pallet and FSequenciaColTel keep their
// values, so until the loaders run again they are still those of the previous item.
void TProdutoContado::NovoItem()
{
    FDtValidade.clear();
    FLastroTela = 0;
    FCamadasTela = 0;
    FQtdContadaTela = 0;
    FQtdContada = 0;
}

Linha ConsultaProdutoColetando(TDMConn& db, const std::string& ACodprod, const std::string& AIdPallet,
                               int ACodEmpPreferencial)
{
    // GROUP BY folds scratch rows that differ only in columns left out here, such as control or
    // unit. The highest SOLICITADO comes first, then the highest ATIVOPRO, then name and code.
    // With ACodEmpPreferencial 5, rows of company 5 and of company 0 both pass and compete in that
    // same order.
    SqlQuery q(db, "SELECT TRIM(CODPROD) AS CODPROD, TRIM(DESCRPROD) AS DESCRPROD, TRIM(CODBARRA) AS CODBARRA, "
                   "TRIM(USALOCAL) AS USALOCAL, TRIM(TIPCONTEST) AS TIPCONTEST, TRIM(USALOTEDTVAL) AS USALOTEDTVAL, "
                   "TRIM(CODVOLPADRAO) AS CODVOLPADRAO, DESCRVOLPADRAO, LASTRO, CAMADAS, IDPALLET, DECQTD, DECVLR, "
                   "QTDVOA, QTD, MAX(SOLICITADO) AS SOLICITADO FROM TBVOACOLETANDO "
                   "WHERE (:CODPROD IS NULL OR CODPROD = :CODPROD) AND (:IDPALLET IS NULL OR IDPALLET = :IDPALLET) "
                   "AND (:CODEMP = 0 OR CODEMP = :CODEMP OR CODEMP = 0) "
                   "GROUP BY CODPROD, DESCRPROD, CODBARRA, USALOCAL, TIPCONTEST, USALOTEDTVAL, CODVOLPADRAO, "
                   "DESCRVOLPADRAO, LASTRO, CAMADAS, IDPALLET, DECQTD, DECVLR, QTDVOA, QTD "
                   "ORDER BY MAX(SOLICITADO) DESC, MAX(ATIVOPRO) DESC, DESCRPROD, CODPROD");
    // An empty argument has to arrive as NULL, since that is what turns its condition off; an
    // empty text would be compared with the column instead.
    BindOuNulo(q, "CODPROD", ACodprod);
    BindOuNulo(q, "IDPALLET", AIdPallet);
    q.bind("CODEMP", ACodEmpPreferencial);
    std::vector<Linha> rows = LinhasDaConsulta(q);
    if (rows.empty())
        throw AppError("Produto/Etiqueta não localizado!");
    return std::move(rows.front());
}

// The lookup runs before anything is written, so when it throws for an unknown code the item still
// holds the previous product whole. Unidade is not touched: it belongs to the former product until
// CarregaUnidade runs.
Linha CarregaProdutoBipado(TDMConn& db, TProdutoContado& item, const std::string& ACodprod,
                           const std::string& AIdPallet, int ACodEmpPreferencial)
{
    Linha row = ConsultaProdutoColetando(db, ACodprod, AIdPallet, ACodEmpPreferencial);
    TProduto& p = item.Produto ? *item.Produto : item.Produto.emplace();
    // Reset first, because FControle is not among the columns read here and would otherwise carry
    // the previous product's lot or serial into this one.
    p = TProduto{};
    p.TAGSTRING = row.dump();
    p.FCodprod = TextoDaLinha(row, "CODPROD");
    p.FDescrprod = TextoDaLinha(row, "DESCRPROD");
    p.FUsaLocal = TextoDaLinha(row, "USALOCAL");
    p.FTipContEst = TextoDaLinha(row, "TIPCONTEST");
    p.FUsaLoteDtval = TextoDaLinha(row, "USALOTEDTVAL");
    p.FCodVolPadrao = TextoDaLinha(row, "CODVOLPADRAO");
    p.FDescrVolPadrao = TextoDaLinha(row, "DESCRVOLPADRAO");
    p.FCodbarra = TextoDaLinha(row, "CODBARRA");
    p.FLastro = DecimalDaLinha(row, "LASTRO");
    p.FCamadas = DecimalDaLinha(row, "CAMADAS");
    p.FDecqtd = InteiroDaLinha(row, "DECQTD");
    p.FDecvlr = InteiroDaLinha(row, "DECVLR");
    // The SELECT does not trim IDPALLET; a "0" padded with blanks would pass TIDPallet::etiqueta()
    // as a real tag.
    item.Pallet.FIdPallet = Trim(TextoDaLinha(row, "IDPALLET"));
    item.Pallet.FQtdVoa = DecimalDaLinha(row, "QTDVOA");
    return row;
}

Linha CarregaControle(TDMConn& db, TProduto& produto, const std::string& AControle)
{
    const bool porLinha = ControlePorLinha(produto.FTipContEst);
    SqlQuery q(db, "SELECT CONTROLE, QUANTIDADE, MAX(SOLICITADO) AS SOLICITADO FROM TBVOACOLETANDO "
                   "WHERE CODPROD = :CODPROD AND (:CONTROLE IS NULL OR CONTROLE = :CONTROLE) "
                   "GROUP BY CONTROLE, QUANTIDADE ORDER BY MAX(SOLICITADO) DESC, CONTROLE");
    q.bind("CODPROD", produto.FCodprod);
    // For types other than "N" and "S" the given control is dropped, even when filled, and the
    // product's first scratch row decides.
    BindOuNulo(q, "CONTROLE", porLinha ? AControle : std::string());
    Linha row = PrimeiraLinha(q, {"CONTROLE", "QUANTIDADE", "SOLICITADO"});
    const std::string controle = TextoDaLinha(row, "CONTROLE");
    // The condition is the whole "or": for "N" and "S" the control stays exactly as the row has
    // it, while for the other types one made of blanks becomes empty. A single blank stays " " for
    // "N" and becomes "" for "L".
    produto.FControle = porLinha || !TrimBlanks(controle).empty() ? controle : std::string();
    return row;
}

Linha CarregaLotesConferidos(TDMConn& db, TProduto& produto, int AOrdemCarga, int ANunota, const std::string& AControle)
{
    // The search is by load, note and product, whatever the company or collection sequence of the
    // count. Lots are ordered as text, so "L9" is taken before "L10".
    SqlQuery q(db, "SELECT DISTINCT CONTROLE FROM TBENTRADASITENSCONFERIDOS WHERE ORDEMCARGA = :ORDEMCARGA AND "
                   "NUNOTA = :NUNOTA AND CODPROD = :CODPROD AND (:CONTROLE IS NULL OR CONTROLE = :CONTROLE) "
                   "ORDER BY CONTROLE DESC");
    q.bind("ORDEMCARGA", AOrdemCarga).bind("NUNOTA", ANunota).bind("CODPROD", produto.FCodprod);
    BindOuNulo(q, "CONTROLE", AControle);
    Linha row = PrimeiraLinha(q, {"CONTROLE"});
    // Assigned also when nothing was counted: the fallback row then empties a control set earlier
    // by CarregaControle, so the order of the two calls matters.
    produto.FControle = TextoDaLinha(row, "CONTROLE");
    return row;
}

Linha CarregaUnidade(TDMConn& db, TProdutoContado& item, const std::string& AControle, const std::string& ACodvol)
{
    if (!item.Produto)
        throw AppError("Produto/Etiqueta não localizado!");
    const TProduto& produto = *item.Produto;
    // A row without a unit code stands for the standard unit, in the result and in the CODVOL
    // filter alike, so asking for the standard code finds it too. The table name before CODVOL and
    // DIVIDEMULTIPLICA in GROUP BY makes them the columns and not the aliases of the same name.
    // When the earlier sort keys are equal, the largest QUANTIDADE wins.
    SqlQuery q(db, "SELECT CODPROD, DESCRPROD, CONTROLE, CODBARRA, USALOCAL, TIPCONTEST, USALOTEDTVAL, CODVOLPADRAO, "
                   "DESCRVOLPADRAO, LASTRO, CAMADAS, IDPALLET, DECQTD, DECVLR, QTDVOA, QTD, QUANTIDADE, "
                   "COALESCE(NULLIF(TRIM(CODVOL), ''), TRIM(CODVOLPADRAO)) AS CODVOL, "
                   "COALESCE(NULLIF(TRIM(DESCRVOLVOA), ''), TRIM(DESCRVOLPADRAO)) AS DESCRVOL, "
                   "MAX(SOLICITADO) AS SOLICITADO, "
                   "COALESCE(NULLIF(TRIM(DIVIDEMULTIPLICA), ''), 'M') AS DIVIDEMULTIPLICA "
                   "FROM TBVOACOLETANDO WHERE CODPROD = :CODPROD AND (:CONTROLE IS NULL OR CONTROLE = :CONTROLE) "
                   "AND (:CODVOL IS NULL OR COALESCE(NULLIF(TRIM(CODVOL), ''), TRIM(CODVOLPADRAO)) = :CODVOL) "
                   "GROUP BY CODPROD, DESCRPROD, CONTROLE, CODBARRA, USALOCAL, TIPCONTEST, USALOTEDTVAL, CODVOLPADRAO, "
                   "DESCRVOLPADRAO, LASTRO, CAMADAS, IDPALLET, DECQTD, DECVLR, QTDVOA, QTD, QUANTIDADE, "
                   "TBVOACOLETANDO.CODVOL, DESCRVOLVOA, TBVOACOLETANDO.DIVIDEMULTIPLICA "
                   "ORDER BY MAX(SOLICITADO) DESC, MAX(ATIVOPRO) DESC, DESCRPROD, CODPROD, CONTROLE, QUANTIDADE DESC");
    q.bind("CODPROD", produto.FCodprod);
    BindOuNulo(q, "CONTROLE", ControlePorLinha(produto.FTipContEst) ? AControle : std::string());
    BindOuNulo(q, "CODVOL", ACodvol);
    // With no match the item still receives a unit, with an empty code and an empty
    // DIVIDEMULTIPLICA, so a filled Unidade does not prove that a scratch row was found.
    Linha row = PrimeiraLinha(q, {"CODVOL", "DESCRVOL", "QUANTIDADE", "DIVIDEMULTIPLICA"});
    TUnidade& u = item.Unidade ? *item.Unidade : item.Unidade.emplace();
    u.TAGSTRING = row.dump();
    u.Codvol = TextoDaLinha(row, "CODVOL");
    u.DescrVol = TextoDaLinha(row, "DESCRVOL");
    u.Quantidade = DecimalDaLinha(row, "QUANTIDADE");
    u.DivideMultiplica = TextoDaLinha(row, "DIVIDEMULTIPLICA");
    return row;
}

std::string UnidadeTexto(const TProdutoContado& item, const Separadores& separadores)
{
    if (!item.Produto || !item.Unidade)
        return {};
    const TProduto& p = *item.Produto;
    const TUnidade& u = *item.Unidade;
    // Whether the chosen unit is the standard one is decided by code, not by description.
    return RotuloUnidade(u.Codvol == p.FCodVolPadrao, u.DescrVol, p.FDescrVolPadrao, u.DivideMultiplica, u.Quantidade,
                         separadores);
}

// Load and note are compared exactly, zero included, and the company is not compared. Gravar
// stores FIdPallet as it is, so a "0" would match earlier counts made without a tag; the answer
// has meaning only when TIDPallet::etiqueta() holds.
bool EtiquetaJaConferida(TDMConn& db, const ChaveDocumento& carga, const std::string& AIdPallet)
{
    SqlQuery q(db, "SELECT 1 FROM TBENTRADASITENSCONFERIDOS WHERE NUNOTA = :NUNOTA AND ORDEMCARGA = :ORDEMCARGA AND "
                   "SEQUENCIACOL = :SEQUENCIACOL AND IDPALLET = :IDPALLET LIMIT 1");
    q.bind("NUNOTA", carga.NUNOTA).bind("ORDEMCARGA", carga.ORDEMCARGA).bind("SEQUENCIACOL", carga.SEQUENCIACOL);
    q.bind("IDPALLET", AIdPallet);
    return q.next();
}

std::string AtualizaQtdTotal(TProdutoContado& item, std::string_view ATextoQtde, const Separadores& separadores)
{
    if (!item.Produto) {
        item.FQtdContadaTela = 0;
        item.FQtdContada = 0;
        return {};
    }
    // Stored before the conversion, so the typed figure survives a refused unit; VerificaCampos
    // and Gravar convert again from this field.
    item.FQtdContadaTela = QuantidadeDigitada(ATextoQtde, 1);
    const TUnidade unidade = item.Unidade.value_or(TUnidade{});
    try {
        item.FQtdContada =
            QuantidadeNaUnidadePadrao(item.FQtdContadaTela, unidade.DivideMultiplica, unidade.Quantidade);
    } catch (const AppError&) {
        // The confirmation refuses such a unit with its text; meanwhile there is no total to show.
        item.FQtdContada = 0;
        return {};
    }
    return FormataQuantidade(item.FQtdContada, separadores) + " " + item.Produto->FDescrVolPadrao;
}

std::string CalculaQtdLastroCamada(std::string_view ALastro, std::string_view ACamadas)
{
    const double total = QuantidadeDigitada(ALastro, 0) * QuantidadeDigitada(ACamadas, 0);
    // Rounds to the nearest whole number, halves away from zero, where a plain cast would cut the
    // fraction: a product of 7.5 gives "8". One empty text is enough to give "0".
    return std::to_string(static_cast<long long>(std::llround(total)));
}

Verificacao VerificaCampos(const TProdutoContado& item, bool porPallet)
{
    Verificacao v;
    if (!item.Produto || !item.Unidade)
        throw AppError("Produto/Etiqueta não localizado!");
    const TProduto& p = *item.Produto;
    // A control made of blanks counts as not given. Only "E" and "L" are stopped for lacking one.
    const bool semControle = TrimBlanks(p.FControle).empty();
    if (p.FTipContEst == "E" && semControle)
        throw AppError("Série deve ser informada!");
    if (p.FTipContEst == "L" && semControle)
        throw AppError("Lote deve ser informado!");
    // Called for its exception; the result is dropped. AtualizaQtdTotal swallows the same error,
    // so here a unit with a refused factor is reported before storing.
    QuantidadeNaUnidadePadrao(item.FQtdContadaTela, item.Unidade->DivideMultiplica, item.Unidade->Quantidade);
    if (porPallet) {
        if (item.FLastroTela == 0)
            throw AppError("Quantidade de caixas por lastro não informado.");
        if (item.FCamadasTela == 0)
            throw AppError("Quantidade de caixas por camada não informado.");
        // The quantity must end inside the last layer, which may be partly filled but not empty.
        // With 10 per layer and 5 layers, 41 to 50 pass: 40 fills only four layers and 51 needs a
        // sixth. Both sides are in the typed unit, not the standard one.
        if (item.FQtdContadaTela > item.FLastroTela * item.FCamadasTela ||
            item.FQtdContadaTela < item.FLastroTela * (item.FCamadasTela - 1) + 1)
            throw AppError("Quantidade Lastro x Camada não confere com a informada.");
        // A difference from the registered figure is a question and not an error, and a registered
        // 0 asks nothing. The validity check below still runs and can throw after a question is
        // set.
        if (p.FLastro != 0 && p.FLastro != item.FLastroTela)
            v.pergunta = "Lastro Informado Diferente do Cadastro do Produto\n\r           Deseja Continuar? ";
        if (p.FCamadas != 0 && p.FCamadas != item.FCamadasTela)
            v.pergunta = "Camadas Informada Diferente do Cadastro do Produto\n\r           Deseja Continuar? ";
    }
    if (p.FUsaLoteDtval == "S" && item.FDtValidade.empty())
        throw AppError("Data de validade não informada.");
    return v;
}

int GetSequenciaColtel(TDMConn& db, int ACODEMP, int ANUNOTA, int AORDEMCARGA, int ASEQUENCIACOL, int APALLET)
{
    // COALESCE makes a pallet without items read as 0, giving 1; a highest of 7 gives 8, and gaps
    // below it are not filled. The number is taken only once a row with it is inserted.
    SqlQuery q(db, std::string("SELECT COALESCE(MAX(SEQUENCIACOLTEL), 0) FROM TBENTRADASITENSCONFERIDOS WHERE ") +
                       kDaChave + " AND PALLET = :PALLET");
    // The parameters have the note before the load, while the key has the load before the note;
    // all are plain ints, so a swap would compile and read another document's pallet.
    BindChave(q, {ACODEMP, AORDEMCARGA, ANUNOTA, ASEQUENCIACOL});
    q.bind("PALLET", APALLET);
    return (q.next() ? static_cast<int>(q.asInt(0)) : 0) + 1;
}

int Gravar(TDMConn& db, const TProdutoContado& item, const ChaveDocumento& carga, int APallet)
{
    if (!item.Produto || !item.Unidade)
        throw AppError("Produto/Etiqueta não localizado!");
    const TProduto& p = *item.Produto;
    const TUnidade& u = *item.Unidade;
    // Converted before the transaction opens, so a refused factor throws with nothing written.
    // FQtdContada would not do here: CarregaUnidade changes the unit without updating it.
    const double qtdNeg = QuantidadeNaUnidadePadrao(item.FQtdContadaTela, u.DivideMultiplica, u.Quantidade);
    int sequencia = 0;
    db.transaction([&] {
        sequencia = GetSequenciaColtel(db, carga.CODEMP, carga.NUNOTA, carga.ORDEMCARGA, carga.SEQUENCIACOL, APallet);
        SqlQuery q(db,
                   "INSERT INTO TBENTRADASITENSCONFERIDOS (CODEMP, NUNOTA, ORDEMCARGA, SEQUENCIACOL, PALLET, CODPROD, "
                   "DESCRPROD, CONTROLE, CODVOL, DESCRVOL, QTDMULTIPLICAVOA, CODVOLPADRAO, DESCRVOLPADRAO, DTVAL, "
                   "LASTRO, CAMADAS, CODBARRAS, EDRCODBARRAS, DESCRENDRESUMIDA, QTDNEG, QTDCOLTEL, SEQUENCIACOLTEL, "
                   "ULTIMABIPAGEM, IDPALLET, TIPCONTEST) VALUES (:CODEMP, :NUNOTA, :ORDEMCARGA, :SEQUENCIACOL, "
                   ":PALLET, :CODPROD, :DESCRPROD, :CONTROLE, :CODVOL, :DESCRVOL, :QTDMULTIPLICAVOA, :CODVOLPADRAO, "
                   ":DESCRVOLPADRAO, :DTVAL, :LASTRO, :CAMADAS, '', '', '', :QTDNEG, :QTDCOLTEL, :SEQUENCIACOLTEL, "
                   "'S', :IDPALLET, :TIPCONTEST)");
        BindChave(q, carga);
        // QTDCOLTEL keeps the figure as typed in CODVOL, and QTDNEG the same amount in
        // CODVOLPADRAO; TDivergencia compares by QTDNEG.
        q.bind("PALLET", APallet)
            .bind("CODPROD", p.FCodprod)
            .bind("DESCRPROD", p.FDescrprod)
            .bind("CONTROLE", p.FControle)
            .bind("CODVOL", u.Codvol)
            .bind("DESCRVOL", u.DescrVol)
            .bind("QTDMULTIPLICAVOA", u.Quantidade)
            .bind("CODVOLPADRAO", p.FCodVolPadrao)
            .bind("DESCRVOLPADRAO", p.FDescrVolPadrao)
            .bind("DTVAL", item.FDtValidade.empty() ? std::string(kValidadeAusente) : item.FDtValidade)
            .bind("LASTRO", item.FLastroTela)
            .bind("CAMADAS", item.FCamadasTela)
            .bind("QTDNEG", qtdNeg)
            .bind("QTDCOLTEL", item.FQtdContadaTela)
            .bind("SEQUENCIACOLTEL", sequencia)
            .bind("IDPALLET", item.Pallet.FIdPallet)
            .bind("TIPCONTEST", p.FTipContEst);
        q.exec();
    });
    // Reached only when the transaction call did not throw. The item is const here, so its
    // FSequenciaColTel is left as it was.
    return sequencia;
}

}  // namespace receiving
