/*
 * Turns a scanned code into the item a transfer is composing. The server's reply is written to the
 * scratch table TBVOACOLETANDO, and the product, control, unit and address loaders then each read
 * one row back from it into the caller's TProdutoContado. The product loader has to run first,
 * because the other loaders pass the item's TIPCONTEST to their queries to decide whether the
 * control counts. The total label needs the factor set by the unit loader, and the pallet checks
 * need the company and location set by the address step.
 */
#include "transfers/TransfereComposicao.h"

#include "core/addressing/Enderecos.h"

#include <vector>

#include "core/data/VolumesColetando.h"
#include "core/data/LinhaDados.h"
#include "core/addressing/PalletEnderecos.h"
#include "core/server/BuscaDefs.h"
#include "core/data/Conversions.h"
#include "core/data/Parametros.h"
#include "core/data/RecordJson.h"
#include "core/data/TableDownload.h"
#include "core/db/TDMConn.h"
#include "core/data/GetReply.h"
#include "core/server/TConnWS.h"
#include "platform/AppError.h"

namespace transfers {

namespace {

// Compared whole with the stored parameter, so a difference in case or spacing falls through to no
// addressing.
constexpr const char* kAgrupado = "UTILIZA AGRUPADO POR CLIENTE x PRODUTO";

// Says whether a control passed to the queries below narrows them. With type "S" and control "A1"
// only rows of A1 qualify; with type "L" the same control is ignored.
bool controlePorLote(const std::string& tipcontest) { return tipcontest == "N" || tipcontest == "S"; }

double numero(const Linha& row, const char* key) { return DecimalDaLinha(row, key); }

// The scan reply's columns; those marked are written by the location transfer only.
using C = ColumnConversion;
struct ColunaLeitura {
    DownloadColumn coluna;
    // False by default, so an entry without a second value goes into both column sets.
    bool soLocais = false;
};
// The first name in an entry is the scratch-table column, the name the SELECTs further down read,
// so a rename here has to reach their SQL too.
constexpr ColunaLeitura kColunasLeitura[] = {
    {{"CODPROD", C::WholeStrict}},
    {{"DESCRPROD", C::Text}},
    {{"CODVOLPADRAO", C::Text}},
    {{"DESCRVOLPADRAO", C::Text}},
    {{"ATIVOPRO", C::Text}},
    {{"CODPARC", C::WholeStrict}},
    {{"NOMEPARC", C::Text, "RAZAOSOCIAL"}},
    {{"USALOCAL", C::Text}},
    {{"TIPCONTEST", C::Text}},
    {{"USALOTEDTVAL", C::Text}},
    {{"CODPRODMATRIZ", C::WholeStrict}},
    {{"CONTROLE", C::Text}},
    {{"CODVOL", C::Text}},
    {{"DESCRVOLVOA", C::Text}},
    {{"DIVIDEMULTIPLICA", C::Text}},
    // The unit's factor is 1 on every row, whatever the reply holds: the quantity counted is the quantity
    // typed, in the unit scanned.
    {{"QUANTIDADE", C::Constant, {}, "1"}},
    {{"CODBARRA", C::Text}},
    {{"ATIVOVOA", C::Text}},
    {{"FORADELINHA", C::Text}},
    {{"CODEMP", C::Text}},
    {{"CODLOCAL", C::Text}},
    {{"CODEND", C::Text}, true},
    {{"DESCRENDRESUMIDA", C::Text}, true},
    {{"DESCRENDRESUMIDAPAI", C::Text}, true},
    {{"ESTOQUE", C::Text}},
    {{"LASTRO", C::WholeOrZero}},
    {{"CAMADAS", C::WholeOrZero}},
    {{"IDPALLET", C::Text}},
    {{"QTD", C::Decimal, "QTDE"}},
    {{"QTDVOA", C::Decimal, "QTDEVOA"}},
    {{"DTVAL", C::Date}},
    {{"DECQTD", C::WholeOrZero}},
    {{"DECVLR", C::WholeOrZero}},
};

// Keeps the table's order. Without locations the three marked address columns drop out, leaving 30
// of the 33 entries.
std::vector<DownloadColumn> colunasLeitura(bool locais)
{
    std::vector<DownloadColumn> out;
    for (const auto& c : kColunasLeitura)
        if (locais || !c.soLocais)
            out.push_back(c.coluna);
    return out;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------

ModoEnderecamento LerModoEnderecamento(TDMConn& db)
{
    std::string valor;
    // Any AppError from the read counts as not configured; other exception types go on to the
    // caller.
    try {
        valor = LerParametro(db, "UTILIZAENDERECAMENTO").ResultLista;
    } catch (const AppError&) {
        return ModoEnderecamento::NaoUtiliza;  // not configured: no addressing
    }
    if (valor == kAgrupado)
        return ModoEnderecamento::Agrupado;
    if (valor == "UTILIZA")
        return ModoEnderecamento::Utiliza;
    return ModoEnderecamento::NaoUtiliza;
}

// Both Utiliza and Agrupado turn the location rows off. The parameter is read again on each call.
bool LocaisEmUso(TDMConn& db) { return LerModoEnderecamento(db) == ModoEnderecamento::NaoUtiliza; }

// ---------------------------------------------------------------------------------------------------

void GetTransfereLocalCodBarras(TConnWS& client, TDMConn& db, const TransfereVariante& v, int codOperador,
                                std::int64_t ACodLocalOrig, const std::string& ACodBarras)
{
    const std::string codigo(TrimBlanks(ACodBarras));
    client.GetServer(TConnWS::kServerClass, "TRANSFERELOCALCODBARRAS",
                     {codOperador, static_cast<long long>(ACodLocalOrig), codigo, "", ""});
    // Runs only once the request has returned, so a request that throws leaves the rows of the
    // earlier scan in the table.
    GravarVolumesColetando(db, v, client.reply());
}

void GravarVolumesColetando(TDMConn& db, const TransfereVariante& v, const GetReply& reply)
{
    if (reply.rowCount() == 0) {
        // The delete has its own transaction, finished before the throw below, so the error does
        // not roll it back.
        db.transaction([&] { db.execute("DELETE FROM TBVOACOLETANDO"); });
        const auto elementos = reply.elements();
        std::string status;
        // Each object overwrites the status of the one before, so the last one decides. A last
        // status of "Sem saldo" becomes the error text; "OK" or an empty one becomes the general
        // message.
        for (auto e : elementos)
            if (e.is_object())
                status = JsonMemberText(e, "STATUS");
        if (status.empty() || status == "OK")
            status = "Nenhum dado encontrado.";
        throw AppError(status);
    }
    // Built on the first call that gets here and kept. The column lists are declared before the
    // tables made from them, so they are also destroyed after them.
    static const std::vector<DownloadColumn> colunasEmpresas = colunasLeitura(false);
    static const std::vector<DownloadColumn> colunasLocais = colunasLeitura(true);
    static const DownloadTable empresas = TabelaVolumesColetando(colunasEmpresas, MembroAusente::LeVazio);
    static const DownloadTable locais = TabelaVolumesColetando(colunasLocais, MembroAusente::LeVazio);
    try {
        ReplaceTableRows(db, reply, v.enderecoNaLeitura ? locais : empresas);
    } catch (...) {
        // A reply that cannot be stored leaves no rows of an earlier scan to compose from.
        db.transaction([&] { db.execute("DELETE FROM TBVOACOLETANDO"); });
        // Passes the original exception on, so the caller sees why storing failed and not just an
        // empty table.
        throw;
    }
}

std::int64_t LocalOrigemDoCabecalho(const TCabecalho& cab)
{
    if (!cab.FLocalOrig)
        return 0;
    // No location, an empty code and a code that is not a whole number all give 0, so the caller
    // cannot tell them apart.
    return WholeNumber(TrimBlanks(cab.FLocalOrig->CODLOCAL)).value_or(0);
}

// A parameter bound as null switches its filter off; with both null the whole scan competes and
// the highest SOLICITADO wins, then ATIVOPRO, then the description. CODPARC, NOMEPARC and CODEMP
// are not grouped: SQLite takes them from a row holding the group's MAX(SOLICITADO), so removing
// that aggregate would change where they come from.
Linha ConsultaProdutoColetando(TDMConn& db, const std::string& ACodprod, const std::string& AIdPallet)
{
    SqlQuery q(db,
               "SELECT V.CODPROD, TRIM(V.DESCRPROD) DESCRPROD, TRIM(V.CODBARRA) CODBARRA, TRIM(V.USALOCAL) USALOCAL, "
               "TRIM(V.TIPCONTEST) TIPCONTEST, TRIM(V.USALOTEDTVAL) USALOTEDTVAL, TRIM(V.CODVOLPADRAO) CODVOLPADRAO, "
               "V.DESCRVOLPADRAO, V.LASTRO, V.CAMADAS, V.IDPALLET, V.DECQTD, V.DECVLR, V.QTDVOA, V.QTD, "
               "MAX(V.SOLICITADO) SOLICITADO, V.CODPARC, V.NOMEPARC, V.CODEMP FROM TBVOACOLETANDO V "
               "WHERE (V.CODPROD = :CODPROD OR :CODPROD IS NULL) AND (V.IDPALLET = :IDPALLET OR :IDPALLET IS NULL) "
               "GROUP BY V.CODPROD, V.DESCRPROD, V.CODBARRA, V.USALOCAL, V.TIPCONTEST, V.USALOTEDTVAL, V.CODVOLPADRAO, "
               "V.DESCRVOLPADRAO, V.LASTRO, V.CAMADAS, V.IDPALLET, V.DECQTD, V.DECVLR, V.QTDVOA, V.QTD "
               "ORDER BY SOLICITADO DESC, V.ATIVOPRO DESC, DESCRPROD, V.CODPROD");
    BindOuNulo(q, "CODPROD", ACodprod);
    BindOuNulo(q, "IDPALLET", AIdPallet);
    return PrimeiraLinha(q);
}

// Finds the control to propose: highest SOLICITADO first, then the lowest control. For types other
// than "N" and "S" an empty text replaces the control passed in, which opens the filter to rows of
// any control.
Linha ConsultaControlesVolume(TDMConn& db, const std::string& ACodprod, const std::string& AControle,
                              const std::string& ATipContEst)
{
    SqlQuery q(db, "SELECT V.CONTROLE, V.QUANTIDADE, MAX(V.SOLICITADO) SOLICITADO FROM TBVOACOLETANDO V "
                   "WHERE V.CODPROD = :CODPROD AND (V.CONTROLE = :CONTROLE OR :CONTROLE IS NULL) "
                   "GROUP BY V.CONTROLE, V.QUANTIDADE ORDER BY SOLICITADO DESC, V.CONTROLE");
    q.bind("CODPROD", ACodprod);
    BindOuNulo(q, "CONTROLE", controlePorLote(ATipContEst) ? AControle : std::string());
    return PrimeiraLinha(q);
}

// A row with a null CODVOL counts as being in the standard unit. With CODVOLPADRAO "UN" and no
// CODVOL, asking for "UN" finds it and the row returned says CODVOL "UN".
Linha ConsultaUnidadesProduto(TDMConn& db, const std::string& ACodprod, const std::string& AControle,
                              const std::string& ATipContEst, const std::string& ACodVol)
{
    SqlQuery q(db, "SELECT V.CODPROD, TRIM(V.DESCRPROD) DESCRPROD, V.CONTROLE, TRIM(V.CODBARRA) CODBARRA, "
                   "TRIM(V.USALOCAL) USALOCAL, TRIM(V.TIPCONTEST) TIPCONTEST, TRIM(V.USALOTEDTVAL) USALOTEDTVAL, "
                   "TRIM(V.CODVOLPADRAO) CODVOLPADRAO, V.DESCRVOLPADRAO, V.LASTRO, V.CAMADAS, V.IDPALLET, V.DECQTD, "
                   "V.DECVLR, V.QTDVOA, V.QTD, V.QUANTIDADE, ifnull(trim(V.CODVOL),trim(V.CODVOLPADRAO)) CODVOL, "
                   "ifnull(trim(V.DESCRVOLVOA),trim(V.DESCRVOLPADRAO)) DESCRVOL, MAX(V.SOLICITADO) SOLICITADO "
                   "FROM TBVOACOLETANDO V WHERE V.CODPROD = :CODPROD "
                   "AND (V.CONTROLE = :CONTROLE OR :TODOSCONTROLES = 1) "
                   "AND (IFNULL(V.CODVOL, V.CODVOLPADRAO) = :CODVOL OR :CODVOL IS NULL) "
                   "GROUP BY V.CODPROD, V.DESCRPROD, V.CONTROLE, V.CODBARRA, V.USALOCAL, V.TIPCONTEST, V.USALOTEDTVAL, "
                   "V.CODVOLPADRAO, V.DESCRVOLPADRAO, V.LASTRO, V.CAMADAS, V.IDPALLET, V.DECQTD, V.DECVLR, V.QTDVOA, "
                   "V.QTD, V.QUANTIDADE, V.CODVOL, V.DESCRVOLVOA "
                   "ORDER BY SOLICITADO DESC, V.ATIVOPRO DESC, DESCRPROD, V.CODPROD");
    q.bind("CODPROD", ACodprod);
    const bool porLote = controlePorLote(ATipContEst);
    q.bind("CONTROLE", AControle);
    // A separate flag opens the control filter, because an empty control is a real value here:
    // with type "S" and control "" only rows whose control is the empty text match.
    q.bind("TODOSCONTROLES", porLote ? 0 : 1);
    BindOuNulo(q, "CODVOL", ACodVol);
    return PrimeiraLinha(q);
}

// Gives one row per company, of which the first is kept. The location and address codes are not
// grouped, so they come from a single row of that company's group.
Linha ConsultaEnderecoVolume(TDMConn& db, const std::string& ACodprod, const std::string& AControle,
                             const std::string& ATipContEst)
{
    SqlQuery q(db, "SELECT V.CODEMP, V.CODLOCAL, V.EDRCODBARRAS, V.CODEND, V.DESCRENDRESUMIDAPAI, V.DESCRENDRESUMIDA "
                   "FROM TBVOACOLETANDO V WHERE V.CODPROD = :CODPROD AND (V.CONTROLE = :CONTROLE OR :CONTROLE IS NULL) "
                   "GROUP BY V.CODEMP");
    q.bind("CODPROD", ACodprod);
    BindOuNulo(q, "CONTROLE", controlePorLote(ATipContEst) ? AControle : std::string());
    return PrimeiraLinha(q);
}

// ---------------------------------------------------------------------------------------------------

Linha CarregaProdutoBipado(TDMConn& db, TProdutoContado& item, const std::string& ACodprod,
                           const std::string& AIdPallet)
{
    // Only the product's part of the item is replaced. Control, unit and address keep their
    // earlier values until their own loaders run.
    Linha row = ConsultaProdutoColetando(db, ACodprod, AIdPallet);
    // Records whether a row was found; ValidaItem refuses an item without it.
    item.temProduto = !row.empty();
    item.CODPROD = TextoDaLinha(row, "CODPROD");
    item.FCodbarra = TextoDaLinha(row, "CODBARRA");
    item.IDPALLET = TextoDaLinha(row, "IDPALLET");
    item.QTDVOA = numero(row, "QTDVOA");
    item.DESCRPROD = TextoDaLinha(row, "DESCRPROD");
    item.USALOCAL = TextoDaLinha(row, "USALOCAL");
    item.TIPCONTEST = TextoDaLinha(row, "TIPCONTEST");
    item.USALOTEDTVAL = TextoDaLinha(row, "USALOTEDTVAL");
    item.DESCRVOLPADRAO = TextoDaLinha(row, "DESCRVOLPADRAO");
    // A new product starts uncounted. ValidaItem refuses a count of 0, so AtualizaQtdTotal has to
    // run before the item can be stored.
    item.FQtdContadaTela = 0;
    item.FQtdContada = 0;
    return row;
}

Linha CarregaControle(TDMConn& db, TProdutoContado& item, const std::string& ACodprod, const std::string& AControle)
{
    Linha row = ConsultaControlesVolume(db, ACodprod, AControle, item.TIPCONTEST);
    item.FControle = TextoDaLinha(row, "CONTROLE");
    // Where the control does not filter, one made of blanks is stored as empty. For "N" and "S"
    // the blanks stay, since the unit query compares the control exactly as stored.
    if (!controlePorLote(item.TIPCONTEST) && std::string(TrimBlanks(item.FControle)).empty())
        item.FControle.clear();
    return row;
}

// Sets the factor but leaves the counts alone, so after a change of unit AtualizaQtdTotal must run
// again to bring the total into line.
Linha CarregaUnidade(TDMConn& db, TProdutoContado& item, const std::string& ACodprod, const std::string& AControle,
                     const std::string& ACodVol)
{
    Linha row = ConsultaUnidadesProduto(db, ACodprod, AControle, item.TIPCONTEST, ACodVol);
    item.temUnidade = !row.empty();
    item.CODVOL = TextoDaLinha(row, "CODVOL");
    item.DESCRVOL = TextoDaLinha(row, "DESCRVOL");
    item.QUANTIDADE = numero(row, "QUANTIDADE");
    return row;
}

void CarregaEnderecoProduto(TDMConn& db, TProdutoContado& item, const std::string& ACodprod,
                            const std::string& AControle)
{
    const Linha row = ConsultaEnderecoVolume(db, ACodprod, AControle, item.TIPCONTEST);
    // Set even when the query finds no row. Gravar tests the location and address codes for empty
    // or zero as well, so such an item is still stored with "0" and 0.
    item.temEndereco = true;
    // A text that is not a whole number becomes 0, which ChecaEtiqueta reads as a label without a
    // company.
    item.CODEMP = WholeNumber(TrimBlanks(TextoDaLinha(row, "CODEMP"))).value_or(0);
    item.CODEND = WholeNumber(TrimBlanks(TextoDaLinha(row, "CODEND"))).value_or(0);
    item.CODLOCAL = TextoDaLinha(row, "CODLOCAL");
}

std::string FormataQtd(double valor) { return FormataQuantidade(valor, Separadores{}); }

// Compares the unit codes, not the descriptions. Unit CX "CAIXA" on a product with standard unit
// UN "UNIDADE" and factor 1 gives "CAIXA x 1 UNIDADE"; unit UN gives just its description.
std::string TextoUnidadeItem(const Linha& unidade)
{
    std::string descr = TextoDaLinha(unidade, "DESCRVOL");
    if (TextoDaLinha(unidade, "CODVOLPADRAO") != TextoDaLinha(unidade, "CODVOL"))
        return descr + " x " + FormataQtd(numero(unidade, "QUANTIDADE")) + " " +
               TextoDaLinha(unidade, "DESCRVOLPADRAO");
    return descr;
}

// Updates both counts on the item besides building the label. FQtdContadaTela, the quantity as
// typed, is the one Gravar stores. An empty text with factor 1 and standard unit "UNIDADE" gives 1
// and "1 UNIDADE".
std::string AtualizaQtdTotal(TProdutoContado& item, const std::string& textoQtde)
{
    item.FQtdContadaTela = QuantidadeDigitada(textoQtde, 1);
    item.FQtdContada = item.FQtdContadaTela * item.QUANTIDADE;
    return FormataQtd(item.FQtdContada) + " " + item.DESCRVOLPADRAO;
}

FimComposicao ChecaEtiqueta(TDMConn& db, const TransfereVariante& v, const TProdutoContado& item, const TCabecalho& cab,
                            int ACodEmpPreferencial)
{
    if (EtiquetaNoDocumento(db, v, cab.FIDKELM, item.IDPALLET))
        throw AppError("Etiqueta já está separada!");
    // Comes before the origin check, so a label of company 2 read by an operator of company 1 ends
    // here whatever the origin is. A label without a company passes on to the next check.
    if (item.CODEMP != 0 && item.CODEMP != ACodEmpPreferencial)
        return FimComposicao::EmpresaOperador;
    // A missing origin counts as 0. A label with company 0 is therefore refused against origin 5
    // but accepted when the header has no origin company either.
    const std::int64_t origem = cab.FEmpresaOrig ? cab.FEmpresaOrig->FCODEMP : 0;
    if (origem != item.CODEMP)
        throw AppError("Empresa da Etiqueta deve ser a mesma da empresa de origem!");
    if (v.checaLocalAtrelado && item.USALOCAL == "S") {
        const std::string_view local = TrimBlanks(item.CODLOCAL);
        if (local.empty() || local == "0")
            return FimComposicao::SemLocalAtrelado;
    }
    return FimComposicao::Abre;
}

// A control type in none of the three groups leaves controle and lote unset, so the panel keeps
// those rows as they were. Type "V" with AUsaLoteDtVal "S", no pallet and mode Agrupado shows
// control, validity, quantity and address, but not the lot.
ConfiguracaoPainel ConfiguraComposicaoLote(const std::string& ATipContEst, const std::string& AUsaLoteDtVal,
                                           bool pallet, ModoEnderecamento modo)
{
    ConfiguracaoPainel c;
    const std::string& t = ATipContEst;
    if (t == "P" || t == "S" || t == "V" || t == "I") {
        c.controle = true;
        c.lote = false;
    } else if (t == "L" || t == "E") {
        c.controle = false;
        c.lote = true;
    } else if (t == "N" || t == "O" || t == "C") {
        c.controle = false;
        c.lote = false;
    }
    c.validade = AUsaLoteDtVal == "S";
    c.qtdeUnidade = !pallet;
    // Mode Utiliza does not show the address row; only the grouped mode does, and not for a
    // pallet.
    c.endereco = modo == ModoEnderecamento::Agrupado && !pallet;
    return c;
}

// ---------------------------------------------------------------------------------------------------

std::optional<std::string> AplicaEndereco(TDMConn& db, TProdutoContado& item, const std::string& ACodBarras)
{
    nlohmann::ordered_json row = nlohmann::ordered_json::object();
    LerEnderecoJSON(db, row, ACodBarras);
    // Lowered before the result is tested, so a code without an address also cancels the one
    // applied earlier. The old CODEMP, CODEND and CODLOCAL stay in the item, so check this flag
    // before using them, as Gravar does.
    item.temEndereco = false;
    if (row.empty())
        return std::nullopt;
    item.temEndereco = true;
    item.CODEMP = WholeNumber(TrimBlanks(TextoDaLinha(row, "CODEMP"))).value_or(0);
    item.CODEND = WholeNumber(TrimBlanks(TextoDaLinha(row, "CODEND"))).value_or(0);
    item.CODLOCAL = TextoDaLinha(row, "CODLOCAL");
    return TextoDaLinha(row, "DESCRENDRESUMIDAPAI") + " | " + TextoDaLinha(row, "DESCRENDRESUMIDA");
}

}  // namespace transfers
