/*
 * Stores transfer documents on the device as a header row and its item rows, joined by IDKELM, and
 * sends them to the server. The TransfereVariante passed in names the tables and switches optional
 * columns, so a column switched in a statement must be switched in its bind and its read as well.
 * A new header lives in memory until Gravar writes it together with the first item; after that
 * AtualizaCabecalho changes it for as long as it is unsent. Sending builds the body from unsent
 * rows, posts it, checks that the reply speaks of this document, and only then writes the results
 * to the headers.
 */
#include "transfers/TransfereDocumento.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "core/data/RegraUnidade.h"
#include "core/data/Conversions.h"
#include "core/data/GetReply.h"
#include "core/data/RecordJson.h"
#include "core/db/TDMConn.h"
#include "core/server/TConnWS.h"
#include "platform/AppError.h"

namespace transfers {

namespace {

// Joins the fixed text with the variant's table names, which SQL does not accept as bound
// parameters. Values go through bind instead.
std::string sql(std::initializer_list<std::string_view> parts)
{
    std::string out;
    for (auto p : parts)
        out += p;
    return out;
}

std::string textoQtd(double valor) { return FormataQuantidade(valor, Separadores{}); }

}  // namespace


// Gives an empty object when the query has no row, so callers test row.empty(). Further rows are
// ignored.
Linha PrimeiraLinha(SqlQuery& q) { return PrimeiraLinhaDaConsulta(q).value_or(Linha::object()); }

// Newest first: Gravar stores DHINIC as year, month, day and time, so text order is also time
// order. The DTINIC and HRINIC aliases are what TextosLinhaDocumento and AbreCabecalho read.
std::vector<Linha> ListaDocumentos(TDMConn& db, const TransfereVariante& v)
{
    SqlQuery q(db, sql({"SELECT IDKELM, DHINIC, CODEMPORIG, NOMEFANTASIAORIG, ",
                        v.empresaDestino ? "CODEMPDEST, NOMEFANTASIADEST, " : "",
                        "CODTIPOPER, DESCRTIPOPER, CODLOCALORIG, DESCRLOCALORIG, CODLOCALDEST, DESCRLOCALDEST, "
                        "IFNULL(ENVIADO,'N')ENVIADO, MSGERRO, NUNOTAERP, "
                        "strftime('%d/%m/%Y',DHINIC) DTINIC, strftime('%H:%M:%S',DHINIC) HRINIC FROM ",
                        v.tabelaCab, " ORDER BY DHINIC DESC"}));
    return LinhasDaConsulta(q);
}

TextosDocumento TextosLinhaDocumento(const Linha& row)
{
    TextosDocumento t;
    t.data = TextoDaLinha(row, "DTINIC") + "  " + TextoDaLinha(row, "HRINIC") + "   ";
    t.tipo = TextoDaLinha(row, "DESCRTIPOPER");
    const std::string nota = TextoDaLinha(row, "NUNOTAERP");
    // A note made only of blanks shows as empty; any other text is kept untrimmed, including the
    // "0" a new header is stored with.
    t.nota = std::string(TrimBlanks(nota)).empty() ? std::string() : nota;
    t.enviado = TextoDaLinha(row, "ENVIADO") == "S";
    return t;
}

// ---------------------------------------------------------------------------------------------------
// Header

std::string NovoIDKELM(int codOperador, const std::string& yymmddhhnnss, int aleatorio)
{
    // Operator 7, time text T and number 42 give "u7dhTr42". The letters keep the numbers apart,
    // and the random part separates documents started by one operator within the same second.
    return "u" + std::to_string(codOperador) + "dh" + yymmddhhnnss + "r" + std::to_string(aleatorio);
}

// Only the state and the identifier are filled. Company, type and locations stay unset, and
// bindCabecalho has a stored value for each that is still missing.
TCabecalho NovoCabecalho(int codOperador)
{
    // Seeded once and shared by later calls without a lock, so two threads must not call this at
    // the same time.
    static std::mt19937 gerador{std::random_device{}()};
    // Both ends are included, which gives 9999999 possible numbers.
    std::uniform_int_distribution<int> dist(0, 9999998);
    TCabecalho cab;
    cab.FState = Tstate::ftInserindo;
    cab.FIDKELM = NovoIDKELM(codOperador, Agora("%y%m%d%H%M%S"), dist(gerador));
    return cab;
}

// A null parameter switches its filter off, so without a code the first company by trade name
// comes back. CODEMPNOT keeps one company out of the result. When nothing matches, a default TEmp
// is returned, not an error.
TEmp CarregaEmpresa(TDMConn& db, std::int64_t codigo, std::int64_t excluido)
{
    SqlQuery q(db, "SELECT CODEMP, NOMEFANTASIA, RAZAOSOCIAL, ATIVO FROM TBEMP WHERE CODEMP > -1 "
                   "AND (CODEMP = :CODEMP OR :CODEMP IS NULL) AND (CODEMP <> :CODEMPNOT OR :CODEMPNOT IS NULL) "
                   "ORDER BY NOMEFANTASIA");
    BindOuNulo(q, "CODEMP", codigo);
    BindOuNulo(q, "CODEMPNOT", excluido);
    const Linha row = PrimeiraLinha(q);
    TEmp e;
    if (row.empty())
        return e;
    // Keeps the whole row as JSON, including ATIVO, which is copied to no field of its own here.
    e.TAGSTRING = row.dump();
    e.FCODEMP = Inteiro64DaLinha(row, "CODEMP");
    e.FRAZAOSOCIAL = TextoDaLinha(row, "RAZAOSOCIAL");
    e.FNOMEFANTASIA = TextoDaLinha(row, "NOMEFANTASIA");
    return e;
}

// With the code bound as null the filter is open and the first location by description comes back.
// A caller that means "no location" must therefore not call this, which is why AbreCabecalho tests
// the code first.
TLocal CarregaLocal(TDMConn& db, const std::string& codigo)
{
    SqlQuery q(db, "SELECT CODLOCAL, DESCRLOCAL FROM TBLOC WHERE CODLOCAL <> '' "
                   "AND (CODLOCAL = :CODLOCAL OR :CODLOCAL IS NULL) ORDER BY DESCRLOCAL");
    BindOuNulo(q, "CODLOCAL", codigo);
    const Linha row = PrimeiraLinha(q);
    TLocal l;
    if (row.empty())
        return l;
    l.TAGSTRING = row.dump();
    l.CODLOCAL = TextoDaLinha(row, "CODLOCAL");
    l.DESCRLOCAL = TextoDaLinha(row, "DESCRLOCAL");
    return l;
}

TTipoOpe CarregaTipoOperacao(TDMConn& db, const TransfereVariante& v, const std::string& codigo)
{
    SqlQuery q(db, sql({"SELECT CODTIPOPER, DHALTER, DESCROPER", v.tipmov ? ", TIPMOV" : "", " FROM ", v.tabelaTop,
                        " WHERE DESCROPER <> '' AND CODTIPOPER <> 0 "
                        "AND (CODTIPOPER = :CODTIPOPER OR :CODTIPOPER IS NULL) ORDER BY DESCROPER"}));
    BindOuNulo(q, "CODTIPOPER", codigo);
    const Linha row = PrimeiraLinha(q);
    TTipoOpe t;
    if (row.empty())
        return t;
    t.TAGSTRING = row.dump();
    t.FCODTIPOPER = TextoDaLinha(row, "CODTIPOPER");
    t.FDescricao = TextoDaLinha(row, "DESCROPER");
    // Has to follow the same switch as the SELECT above, which leaves the column out for variants
    // without it.
    if (v.tipmov)
        t.FTIPMOV = TextoDaLinha(row, "TIPMOV");
    return t;
}

namespace {

// The header's values as the stored row holds them.
void bindCabecalho(SqlQuery& q, const TransfereVariante& v, const TCabecalho& cab)
{
    // Serves both the UPDATE and the INSERT, so the two must use the same parameter names. IDKELM
    // and the INSERT's DHINIC are bound by the callers. Parts still missing from the header are
    // stored as empty text or 0.
    q.bind("CODTIPOPER", cab.FTIPO ? cab.FTIPO->FCODTIPOPER : std::string());
    q.bind("DESCRTIPOPER", cab.FTIPO ? cab.FTIPO->FDescricao : std::string());
    if (v.tipmov)
        q.bind("TIPMOV", cab.FTIPO ? cab.FTIPO->FTIPMOV : std::string());
    q.bind("CODEMPORIG", cab.FEmpresaOrig ? cab.FEmpresaOrig->FCODEMP : std::int64_t{0});
    q.bind("NOMEFANTASIAORIG", cab.FEmpresaOrig ? cab.FEmpresaOrig->FNOMEFANTASIA : std::string());
    if (v.empresaDestino) {
        q.bind("CODEMPDEST", cab.FEmpresaDest ? cab.FEmpresaDest->FCODEMP : std::int64_t{0});
        q.bind("NOMEFANTASIADEST", cab.FEmpresaDest ? cab.FEmpresaDest->FNOMEFANTASIA : std::string());
    }
    // A location that is missing or has no code is stored as "0", which AbreCabecalho turns back
    // into no location.
    const auto codigoLocal = [](const std::optional<TLocal>& l) {
        return l && !l->CODLOCAL.empty() ? l->CODLOCAL : std::string("0");
    };
    q.bind("CODLOCALORIG", codigoLocal(cab.FLocalOrig));
    q.bind("DESCRLOCALORIG", cab.FLocalOrig ? cab.FLocalOrig->DESCRLOCAL : std::string());
    q.bind("CODLOCALDEST", codigoLocal(cab.FLocalDestino));
    q.bind("DESCRLOCALDEST", cab.FLocalDestino ? cab.FLocalDestino->DESCRLOCAL : std::string());
}

}  // namespace

// Changes only a header that is stored and not yet sent. For any other the UPDATE matches no row
// and no error is raised; the values of a header not yet stored go in with Gravar.
void AtualizaCabecalho(TDMConn& db, const TransfereVariante& v, const TCabecalho& cab)
{
    db.transaction([&] {
        SqlQuery q(db, sql({"UPDATE ", v.tabelaCab, " SET CODTIPOPER = :CODTIPOPER, DESCRTIPOPER = :DESCRTIPOPER, ",
                            v.tipmov ? "TIPMOV = :TIPMOV, " : "",
                            "CODEMPORIG = :CODEMPORIG, NOMEFANTASIAORIG = :NOMEFANTASIAORIG, ",
                            v.empresaDestino ? "CODEMPDEST = :CODEMPDEST, NOMEFANTASIADEST = :NOMEFANTASIADEST, " : "",
                            "CODLOCALORIG = :CODLOCALORIG, DESCRLOCALORIG = :DESCRLOCALORIG, "
                            "CODLOCALDEST = :CODLOCALDEST, DESCRLOCALDEST = :DESCRLOCALDEST "
                            "WHERE IDKELM = :IDKELM AND IFNULL(ENVIADO,'N') = 'N'"}));
        bindCabecalho(q, v, cab);
        q.bind("IDKELM", cab.FIDKELM);
        q.exec();
    });
}

TCabecalho AbreCabecalho(TDMConn& db, const TransfereVariante& v, const Linha& row)
{
    TCabecalho cab;
    cab.FIDKELM = TextoDaLinha(row, "IDKELM");
    cab.FState = Tstate::ftAlterando;
    cab.FDHINIC = TextoDaLinha(row, "DTINIC") + " " + TextoDaLinha(row, "HRINIC");
    // Company, type and locations are looked up again by their codes, so the names shown are those
    // of the current tables and not the ones stored with the document.
    cab.FEmpresaOrig = CarregaEmpresa(db, Inteiro64DaLinha(row, "CODEMPORIG"), 0);
    // Needs the origin loaded just above, whose code is excluded from the search. A stored
    // destination equal to the origin, say 5 and 5, finds no row and comes back as an empty
    // company.
    if (v.empresaDestino)
        cab.FEmpresaDest = CarregaEmpresa(db, Inteiro64DaLinha(row, "CODEMPDEST"), cab.FEmpresaOrig->FCODEMP);
    cab.FTIPO = CarregaTipoOperacao(db, v, TextoDaLinha(row, "CODTIPOPER"));
    cab.Fenviado = TextoDaLinha(row, "ENVIADO");
    // A stored document without a location keeps it empty: "0" is no location.
    const auto local = [&db](const std::string& codigo) {
        return codigo.empty() || codigo == "0" ? TLocal{} : CarregaLocal(db, codigo);
    };
    cab.FLocalOrig = local(TextoDaLinha(row, "CODLOCALORIG"));
    cab.FLocalDestino = local(TextoDaLinha(row, "CODLOCALDEST"));
    return cab;
}

// ---------------------------------------------------------------------------------------------------
// Items

bool EhPallet(const std::string& idpallet)
{
    // Blanks around the value do not count: " 0 " and "" are no pallet, "15" is one.
    const std::string_view p = TrimBlanks(idpallet);
    return !p.empty() && p != "0";
}

// Stops at the first failing check, so the user sees one message at a time: product, then
// quantity, then unit.
void ValidaItem(const TProdutoContado& item)
{
    if (!item.temProduto || std::string(TrimBlanks(item.CODPROD)).empty())
        throw AppError("Informe o produto antes de confirmar.");
    // Written as a negated comparison so that a quantity that is not a number is refused too.
    if (!(item.FQtdContadaTela > 0))
        throw AppError("Informe uma quantidade maior que zero.");
    if (!item.temUnidade || std::string(TrimBlanks(item.CODVOL)).empty())
        throw AppError("Informe a unidade do produto.");
}

int Gravar(TDMConn& db, const TransfereVariante& v, TCabecalho& cab, const TProdutoContado& item)
{
    // Runs before the transaction, so a refused item writes neither a header nor a number.
    ValidaItem(item);
    int sequencia = 0;
    db.transaction([&] {
        {
            // The next number is the highest one in this document plus one: 1, 2 and 5 give 6, and
            // a document without items gives 1. The cast makes "10" rank above "9" if the numbers
            // are held as text. Reading it in the same transaction as the insert ties the number
            // to the row that uses it.
            SqlQuery q(db, sql({"SELECT MAX(CAST(IFNULL(SEQUENCIA,0) AS INTEGER)) FROM ", v.tabelaIte,
                                " WHERE IDKELM = :IDKELM"}));
            q.bind("IDKELM", cab.FIDKELM);
            sequencia = static_cast<int>((q.next() && !q.isNull(0) ? q.asInt(0) : 0) + 1);
        }
        {
            // The first item creates the header; for later items NOT EXISTS leaves the stored row
            // untouched. Header edits made after the first item are therefore not saved here and
            // need AtualizaCabecalho.
            SqlQuery q(db,
                       sql({"INSERT INTO ", v.tabelaCab, " (DHINIC, IDKELM, CODTIPOPER, DESCRTIPOPER, ",
                            v.tipmov ? "TIPMOV, " : "", "CODEMPORIG, NOMEFANTASIAORIG, ",
                            v.empresaDestino ? "CODEMPDEST, NOMEFANTASIADEST, " : "",
                            "CODLOCALORIG, DESCRLOCALORIG, CODLOCALDEST, DESCRLOCALDEST, ENVIADO, MSGERRO, NUNOTAERP) "
                            "SELECT :DHINIC, :IDKELM, :CODTIPOPER, :DESCRTIPOPER, ",
                            v.tipmov ? ":TIPMOV, " : "", ":CODEMPORIG, :NOMEFANTASIAORIG, ",
                            v.empresaDestino ? ":CODEMPDEST, :NOMEFANTASIADEST, " : "",
                            ":CODLOCALORIG, :DESCRLOCALORIG, :CODLOCALDEST, :DESCRLOCALDEST, 'N', '', '0' "
                            "WHERE NOT EXISTS (SELECT 1 FROM ",
                            v.tabelaCab, " WHERE IDKELM = :IDKELM)"}));
            // Takes effect only when the header is inserted, so DHINIC is the moment the first
            // item was saved, not when NovoCabecalho ran.
            q.bind("DHINIC", Agora("%Y-%m-%d %H:%M:%S"));
            q.bind("IDKELM", cab.FIDKELM);
            bindCabecalho(q, v, cab);
            q.exec();
        }
        {
            SqlQuery q(db,
                       sql({"INSERT INTO ", v.tabelaIte,
                            " (IDKELM, SEQUENCIA, IDPALLET, CODPROD, DESCRPROD, CONTROLE, QTDVOA, CODVOL, DESCRVOL, "
                            "CODPARC, NOMEPARC, CODLOCALORIG, CODENDORIG, DTVAL) VALUES (:IDKELM, :SEQUENCIA, "
                            ":IDPALLET, :CODPROD, :DESCRPROD, :CONTROLE, :QTDVOA, :CODVOL, :DESCRVOL, '', '', "
                            ":CODLOCALORIG, :CODENDORIG, :DTVAL)"}));
            q.bind("IDKELM", cab.FIDKELM);
            q.bind("SEQUENCIA", sequencia);
            q.bind("IDPALLET", item.IDPALLET);
            q.bind("CODPROD", item.CODPROD);
            q.bind("DESCRPROD", item.DESCRPROD);
            q.bind("CONTROLE", item.FControle);
            // The column QTDVOA receives the quantity as typed, in the item's unit, and not the
            // item's own QTDVOA, which came with the scan.
            q.bind("QTDVOA", item.FQtdContadaTela);
            q.bind("CODVOL", item.CODVOL);
            q.bind("DESCRVOL", item.DESCRVOL);
            // The flag is tested as well as the code, because AplicaEndereco lowers only the flag
            // and leaves an older code in the item.
            const bool comLocal = item.temEndereco && !item.CODLOCAL.empty() && item.CODLOCAL != "0";
            q.bind("CODLOCALORIG", comLocal ? item.CODLOCAL : std::string("0"));
            q.bind("CODENDORIG", item.temEndereco && item.CODEND != 0 ? item.CODEND : std::int64_t{0});
            q.bind("DTVAL", item.FDtValidade);
            q.exec();
        }
    });
    // Reached only when the transaction did not throw, so after a failed write the header keeps
    // its previous state.
    cab.FState = Tstate::ftAlterando;
    return sequencia;
}

// Removes the item alone. The header stays even when its last item goes, and the remaining items
// keep their numbers. A number that does not exist deletes nothing and raises no error.
void Excluir(TDMConn& db, const TransfereVariante& v, const std::string& AIDKELM, std::int64_t ASequencia)
{
    db.transaction([&] {
        SqlQuery q(db, sql({"DELETE FROM ", v.tabelaIte, " WHERE IDKELM = :IDKELM AND SEQUENCIA = :SEQUENCIA"}));
        q.bind("IDKELM", AIDKELM);
        q.bind("SEQUENCIA", ASequencia);
        q.exec();
    });
}

// SEQUENCIA is included because Excluir needs it to name the row. The order is by description, not
// the order of entry.
std::vector<Linha> ListaItens(TDMConn& db, const TransfereVariante& v, const std::string& AIDKELM)
{
    SqlQuery q(db, sql({"SELECT IDKELM, IDPALLET, CODPROD, DESCRPROD, CONTROLE, QTDVOA, CODVOL, DESCRVOL, CODPARC, "
                        "NOMEPARC, IFNULL(SEQUENCIA,0) SEQUENCIA FROM ",
                        v.tabelaIte, " WHERE IDKELM = :IDKELM ORDER BY DESCRPROD"}));
    q.bind("IDKELM", AIDKELM);
    return LinhasDaConsulta(q);
}

// Product 12 "ARROZ" with control "L1" reads "12-ARROZ (L1)". The quantity and its unit
// description go on two lines, and the pallet text is filled only when EhPallet accepts the value.
TextosItem TextosLinhaItem(const Linha& row)
{
    TextosItem t;
    t.produto = TextoDaLinha(row, "CODPROD") + "-" + TextoDaLinha(row, "DESCRPROD");
    const std::string controle = TextoDaLinha(row, "CONTROLE");
    if (!controle.empty())
        t.produto += " (" + controle + ")";
    const double qtd = DecimalDaLinha(row, "QTDVOA");
    t.qtde = textoQtd(qtd) + "\n" + TextoDaLinha(row, "DESCRVOL");
    const std::string pallet = TextoDaLinha(row, "IDPALLET");
    if (EhPallet(pallet))
        t.pallet = "PALETE: " + pallet;
    return t;
}

// Looks in the given document only, so a label already used in another document is not found. Both
// values are compared exactly, without trimming.
bool EtiquetaNoDocumento(TDMConn& db, const TransfereVariante& v, const std::string& AIDKELM,
                         const std::string& AIdPallet)
{
    SqlQuery q(db, sql({"SELECT 1 FROM ", v.tabelaIte, " WHERE IDPALLET = :IDPALLET AND IDKELM = :IDKELM"}));
    q.bind("IDPALLET", AIdPallet);
    q.bind("IDKELM", AIDKELM);
    return q.next();
}

// ---------------------------------------------------------------------------------------------------
// Sending

nlohmann::ordered_json MontaEnvio(TDMConn& db, const TransfereVariante& v, const std::string& AIDKELM)
{
    std::vector<Linha> cabecalhos;
    {
        // Takes the header only while ENVIADO is 'N', so a document already accepted ends in the
        // error below and is not sent twice.
        SqlQuery q(db, sql({"SELECT IDKELM, DHINIC, CODTIPOPER, DESCRTIPOPER, ", v.tipmov ? "TIPMOV, " : "",
                            "CODEMPORIG, NOMEFANTASIAORIG, ", v.empresaDestino ? "CODEMPDEST, NOMEFANTASIADEST, " : "",
                            "CODLOCALORIG, CODLOCALDEST, strftime('%d/%m/%Y',DHINIC) DTINIC, "
                            "strftime('%H:%M:%S',DHINIC) HRINIC FROM ",
                            v.tabelaCab, " WHERE IDKELM = :IDKELM AND ENVIADO = 'N' ORDER BY IDKELM"}));
        q.bind("IDKELM", AIDKELM);
        cabecalhos = LinhasDaConsulta(q);
    }
    if (cabecalhos.empty())
        throw AppError("Não possui dados pra envio");
    nlohmann::ordered_json corpo = nlohmann::ordered_json::array();
    for (Linha& cab : cabecalhos) {
        // The aliases keep the item's location and address apart from the header's own
        // CODLOCALORIG in the body sent.
        SqlQuery q(db, sql({"SELECT IDKELM, IDPALLET, CODPROD, DESCRPROD, CONTROLE, QTDVOA, CODVOL, DESCRVOL, CODPARC, "
                            "NOMEPARC, CODLOCALORIG CODLOCALORIGITE, CODENDORIG CODENDORIGITE FROM ",
                            v.tabelaIte, " WHERE IDKELM = :IDKELM ORDER BY DESCRPROD"}));
        q.bind("IDKELM", TextoDaLinha(cab, "IDKELM"));
        nlohmann::ordered_json itens = nlohmann::ordered_json::array();
        DataSetParaJSONArray(q, itens);
        if (itens.size() <= 1)
            continue;
        // The items travel inside their header under ROWSITE, placed after the header's columns
        // because ordered_json keeps insertion order. Both values are moved, so neither is usable
        // afterwards.
        cab["ROWSITE"] = std::move(itens);
        corpo.push_back(std::move(cab));
    }
    // Headers were found, but none of them was added to the body.
    if (corpo.empty())
        throw AppError("Não possui dados pra enviar");
    return corpo;
}

void AtualizaStatusEnvio(TDMConn& db, const TransfereVariante& v, const nlohmann::ordered_json& resultados)
{
    // One transaction covers the whole list, so an exception on one result leaves no header
    // updated.
    db.transaction([&] {
        SqlQuery q(db,
                   sql({"UPDATE ", v.tabelaCab,
                        " SET ENVIADO = :ENVIADO, MSGERRO = :MSGERRO, NUNOTAERP = :NUNOTAERP WHERE IDKELM = :IDKELM"}));
        for (const auto& r : resultados) {
            if (!r.is_object())
                continue;
            const std::int64_t codigo = StatusCodeOf(r);
            const std::string status = TextoDaLinha(r, "STATUS");
            // One prepared statement serves every result, so it has to be reset before the next
            // values are bound.
            q.reset();
            // Code 100 marks the header as sent with no message, and -1 marks it as sent but keeps
            // the status text. Any other code stores "N" with the text, which leaves the document
            // open to editing and another send.
            q.bind("ENVIADO", codigo == 100 || codigo == -1 ? "S" : "N");
            q.bind("MSGERRO", codigo == 100 ? std::string() : status);
            // A result without a note number overwrites the stored one with empty text.
            q.bind("NUNOTAERP", r.contains("NUNOTAERP") ? TextoDaLinha(r, "NUNOTAERP") : std::string());
            // The reply carries the document's IDKELM under the name IDMOBILE. An identifier that
            // matches no header updates nothing.
            q.bind("IDKELM", TextoDaLinha(r, "IDMOBILE"));
            q.exec();
        }
    });
}

ResultadoEnvio EnviaTransferencia(TConnWS& client, TDMConn& db, const TransfereVariante& v, const std::string& AIDKELM)
{
    // Built before connecting, so a document with nothing to send fails without reaching the
    // server.
    const nlohmann::ordered_json corpo = MontaEnvio(db, v, AIDKELM);
    ConectaServidor(client, db);
    const nlohmann::ordered_json resultados = client.PostServerArray(TConnWS::kServerClass, v.metodoEnvio, corpo);
    if (resultados.empty())
        throw AppError(GetReply::kIncompleteReply);
    const nlohmann::ordered_json& primeiro = resultados[0];
    // The first result decides whether the reply is usable at all. Each throw from here down to
    // the status update happens before anything is written, so the header stays unsent and can be
    // sent again.
    if (!RespostaCompleta(primeiro, {"NUNOTAERP"})) {
        // A refusal the server states keeps its text; a first result that neither refuses nor brings the
        // note says nothing of the document.
        const std::string status = TextoDaLinha(primeiro, "STATUS");
        // A first result with code 100 but no note number is reported as an incomplete reply,
        // while code 3 with "Sem saldo" fails with that text.
        if (TrimBlanks(status).empty() || StatusCodeOf(primeiro) == 100)
            throw AppError(GetReply::kIncompleteReply);
        throw AppError(status);
    }
    // A reply without a result about the document sent is taken for nothing.
    const bool sobreODocumento = std::any_of(resultados.begin(), resultados.end(), [&](const auto& res) {
        return RespostaCompleta(res, {"IDMOBILE"}) && TextoDaLinha(res, "IDMOBILE") == AIDKELM;
    });
    if (!sobreODocumento)
        throw AppError(GetReply::kIncompleteReply);
    // Stores all the results received, not only the one for AIDKELM.
    AtualizaStatusEnvio(db, v, resultados);
    ResultadoEnvio r;
    r.aceito = true;
    // If several results name this document, the last one sets the outcome. Code -1 counts as
    // accepted here as it does in AtualizaStatusEnvio, and the two tests must stay the same or the
    // caller's answer would differ from the stored ENVIADO.
    for (const auto& res : resultados) {
        if (res.is_object() && TextoDaLinha(res, "IDMOBILE") == AIDKELM) {
            const std::int64_t codigo = StatusCodeOf(res);
            r.aceito = codigo == 100 || codigo == -1;
            r.status = TextoDaLinha(res, "STATUS");
        }
    }
    return r;
}

}  // namespace transfers
