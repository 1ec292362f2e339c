/*
 * Fills one occurrence step by step and writes, totals, lists and deletes its rows in
 * TBENTRADASOCO. The loaders share the object's fields: CarregaProduto sets the product that the
 * control, unit, divergence and total methods read, and CarregaUnidade sets the unit
 * InformaQuantidade converts with. The order is therefore product, control, unit, quantity, and
 * after a change of unit InformaQuantidade has to run again. GravarOcorrencia stores the fields as
 * they stand, so VerificaCamposOcorrencia has to be called before it.
 */
#include "receiving/Ocorrencia.h"

#include <sqlcipher/sqlite3.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <random>

#include "core/data/VolumesColetando.h"
#include "core/data/LinhaDados.h"
#include "core/data/RecordJson.h"
#include "core/data/TableDownload.h"
#include "core/db/TDMConn.h"
#include "core/server/TConnWS.h"
#include "platform/AppError.h"
#include "receiving/Divergencia.h"
#include "receiving/LeituraEntrada.h"
#include "core/data/RegraUnidade.h"

namespace receiving {

namespace {

std::string texto(const Linha& row, const char* key) { return TextoDaLinha(row, key); }

// The first row of a reason or action query, as JSON; the text when there is none.
Linha primeiraLinha(SqlQuery& q, const char* semLinha)
{
    // Only the first row is read. With an empty code the query matches many rows, and its ORDER BY
    // decides which one is taken.
    if (!q.next())
        throw AppError(semLinha);
    Linha row = Linha::object();
    RegistroParaJSON(q, row);
    return row;
}

}  // namespace

// For 5 March 2024, 14:07:09, operator 12 and number 345 the key is "240305140709ap12345". The
// part after "ap" has no fixed width, so it cannot be split back into operator and number.
std::string FormataNuoco(const DateTime& agora, int codOperador, int aleatorio)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d%02d%02d%02d%02d%02d", agora.year % 100, agora.month, agora.day,
                  agora.hour, agora.minute, agora.second);
    return std::string(buffer) + "ap" + std::to_string(codOperador) + std::to_string(aleatorio);
}

std::string GeraNuoco(int codOperador)
{
    // localtime_r fills the caller's own struct, so threads making keys at the same time do not
    // share a result buffer.
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&t, &local);
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 2 become 2024 and 3.
    const DateTime agora{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                         local.tm_hour,        local.tm_min,     local.tm_sec};
    // Each thread seeds its generator once and keeps it, so no lock is needed and later calls
    // continue the same sequence.
    thread_local std::mt19937 gerador{std::random_device{}()};
    std::uniform_int_distribution<int> faixa(1, 99999);
    return FormataNuoco(agora, codOperador, faixa(gerador));
}

Linha GetMotivo(TDMConn& db, const std::string& ACodoco)
{
    // An empty :CODIGO makes the bracket true for every row, leaving TIPMOV as the only filter.
    // SQLite treats both uses of the name as one parameter, so one bind fills them.
    SqlQuery q(db, "SELECT CODOCO, DESCOCO, ATIVO, TIPMOV, USADOQUANDO FROM TBMOTIVOOCORRENCIA WHERE TIPMOV = 'C' AND "
                   "(:CODIGO = '' OR CODOCO = :CODIGO) ORDER BY DESCOCO");
    q.bind("CODIGO", ACodoco);
    return primeiraLinha(q, "Motivo de Ocorrência não localizado!");
}

Linha GetAcao(TDMConn& db, const std::string& ACodacao)
{
    SqlQuery q(db, "SELECT CODACAO, DESCACAO, ATIVO, TIPMOV, EXIGEPARC, USADOQUANDO, CODTIPOPER FROM TBACAOOCORRENCIA "
                   "WHERE TIPMOV = 'C' AND (:CODIGO = '' OR CODACAO = :CODIGO) ORDER BY DESCACAO");
    q.bind("CODIGO", ACodacao);
    return primeiraLinha(q, "Acão de Ocorrência não localizado!");
}

// A product code that WholeNumber cannot read is requested as product 0 instead of raising here.
void BaixaProdutoOcorrencia(TConnWS& client, TDMConn& db, int codOperador, const ChaveDocumento& chave,
                            const std::string& ACodprod)
{
    // The scan's own lookup, with an empty code: the rows are stored as a scan stores them.
    GetEntradasCodBarras(client, db, codOperador, chave, {}, static_cast<int>(WholeNumber(ACodprod).value_or(0)));
}

TOcorrencia::TOcorrencia(int ACodemp, int AOrdemCarga, int ANunota, int ASequenciaCol, std::string ANuoco,
                         int codOperador)
    : FNuoco(std::move(ANuoco)), FCodemp(ACodemp), FOrdemCarga(AOrdemCarga), FNunota(ANunota),
      FSequenciaCol(ASequenciaCol), FCodOperador(codOperador)
{
    // The member initialisers have already run, so FCodOperador holds the operator that goes into
    // the key.
    if (FNuoco.empty())
        GeraNuoco();
}

// The namespace prefix is required: inside the class the plain name finds this member, which hides
// the free function. The same holds for CarregaControle, CarregaUnidade and UnidadeTexto below.
void TOcorrencia::GeraNuoco() { FNuoco = receiving::GeraNuoco(FCodOperador); }

// Works on the product and control now in FProduto, so those are loaded first. LetraSinal reads
// the result.
void TOcorrencia::CalculaDivergenciaModel(TDMConn& db)
{
    const TDivergencia d(db, {FCodemp, FOrdemCarga, FNunota, FSequenciaCol});
    if (const auto v =
            d.DivergenciaProduto(static_cast<int>(WholeNumber(FProduto.FCodprod).value_or(0)), FProduto.FControle))
        FQTDEDivergencia = *v;
}

void TOcorrencia::CalculaOcorrenciaModel(TDMConn& db)
{
    std::string sql = "SELECT TOTAL(QTDOCO) FROM TBENTRADASOCO WHERE CODEMP = :CODEMP AND CODPROD = :CODPROD";
    // A load or note of 0 means not set and drops its filter. The conditions around the binds
    // below must stay the same as these, because SQLite reads an unbound parameter as NULL and an
    // equality with NULL matches no row.
    if (FOrdemCarga != 0)
        sql += " AND ORDEMCARGA = :ORDEMCARGA";
    if (FNunota != 0)
        sql += " AND NUNOTA = :NUNOTA";
    if (!FProduto.FControle.empty())
        sql += " AND CONTROLE = :CONTROLE";
    // Without GROUP BY the aggregate would return one row of 0 even when nothing matches. With it
    // there is no row, and FQTDEOcorrencia keeps its value.
    sql += " GROUP BY CODEMP, ORDEMCARGA, NUNOTA, CODPROD, DESCRPROD, CONTROLE, CODVOLPADRAO, DESCRVOLPADRAO LIMIT 1";
    SqlQuery q(db, sql);
    q.bind("CODEMP", FCodemp).bind("CODPROD", FProduto.FCodprod);
    if (FOrdemCarga != 0)
        q.bind("ORDEMCARGA", FOrdemCarga);
    if (FNunota != 0)
        q.bind("NUNOTA", FNunota);
    if (!FProduto.FControle.empty())
        q.bind("CONTROLE", FProduto.FControle);
    if (q.next())
        FQTDEOcorrencia = q.asFloat(0);
}

// With 10 ordered and 12 counted the divergence is -2 and gives "S"; with 7 counted it is 3 and
// gives "F". Before CalculaDivergenciaModel has run the field is 0 and the result is empty.
std::string TOcorrencia::LetraSinal() const
{
    if (FQTDEDivergencia < 0)
        return "S";
    if (FQTDEDivergencia > 0)
        return "F";
    return {};
}

void TOcorrencia::CarregaMotivoModel(TDMConn& db, const std::string& ACodoco)
{
    // GetMotivo raises before the assignment, so a failed lookup leaves the earlier reason in
    // place. The values below follow the field order of TMotivoOco; they are all strings, so a
    // swapped pair would still compile.
    const Linha row = GetMotivo(db, ACodoco);
    FMotivoOco = TMotivoOco{row.dump(),          texto(row, "CODOCO"), texto(row, "DESCOCO"),
                            texto(row, "ATIVO"), texto(row, "TIPMOV"), texto(row, "USADOQUANDO")};
}

void TOcorrencia::CarregaAcaoModel(TDMConn& db, const std::string& ACodacao)
{
    const Linha row = GetAcao(db, ACodacao);
    FAcaoOco = TAcaoOco{
        row.dump(),           texto(row, "CODACAO"),   texto(row, "DESCACAO"),    texto(row, "ATIVO"),
        texto(row, "TIPMOV"), texto(row, "EXIGEPARC"), texto(row, "USADOQUANDO"), InteiroDaLinha(row, "CODTIPOPER")};
}

// The lookup fills a temporary item, and the model changes only once it has returned. FUnidade is
// not touched, so the unit is loaded after the product.
Linha TOcorrencia::CarregaProduto(TDMConn& db, const std::string& ACodprod, int ACodEmpPreferencial)
{
    TProdutoContado item;
    Linha row = CarregaProdutoBipado(db, item, ACodprod, {}, ACodEmpPreferencial);
    FProduto = std::move(*item.Produto);
    FIdPallet = item.Pallet.FIdPallet;
    return row;
}

Linha TOcorrencia::CarregaControle(TDMConn& db, const std::string& AControle)
{
    return receiving::CarregaControle(db, FProduto, AControle);
}

Linha TOcorrencia::CarregaUnidade(TDMConn& db, const std::string& ACodvol)
{
    TProdutoContado item;
    // The shared loader works on a counted item, so it gets a copy. FProduto stays whole even if
    // the lookup raises.
    item.Produto = FProduto;
    Linha row = receiving::CarregaUnidade(db, item, FProduto.FControle, ACodvol);
    FUnidade = std::move(*item.Unidade);
    return row;
}

std::string TOcorrencia::UnidadeTexto() const
{
    TProdutoContado item;
    item.Produto = FProduto;
    item.Unidade = FUnidade;
    return receiving::UnidadeTexto(item);
}

void TOcorrencia::InformaQuantidade(const std::string& texto)
{
    // The typed quantity is stored before the conversion, so a refused factor leaves the new
    // FQtdContadaTela beside the old FQtdContada.
    FQtdContadaTela = QuantidadeDigitada(texto, 1);
    const std::string& tipo = FUnidade.DivideMultiplica;
    if (tipo == "M" || tipo == "D")
        FQtdContada = QuantidadeNaUnidadePadrao(FQtdContadaTela, tipo, FUnidade.Quantidade);
}

// Product, unit, pallet, divergence and total stay, so another occurrence can be entered for the
// same product. The new key keeps its row distinct for ExcluirOcorrencia, which deletes by key.
void TOcorrencia::NovaOcorrencia()
{
    GeraNuoco();
    FMotivoOco.reset();
    FAcaoOco.reset();
    FParc.reset();
    FQtdContadaTela = 0;
    FQtdContada = 0;
}

void TOcorrencia::VerificaCamposOcorrencia() const
{
    if (!FMotivoOco)
        throw AppError("Motivo da Ocorrência não informado!");
    if (!FAcaoOco)
        throw AppError("Ação da Ocorrência não informado!");
    // The action was checked just above, so it can be dereferenced here. Only "S" demands a
    // partner, while MostraParceiro is true for anything but "N", so a partner may be shown and
    // still be optional.
    if (FAcaoOco->FEXIGEPARC == "S" && !FParc)
        throw AppError("Parceiro não informado!");
    const std::string& tipo = FUnidade.DivideMultiplica;
    // The result is dropped; the call is made only for the error it raises on a factor of 0 or
    // below.
    if (tipo == "M" || tipo == "D")
        QuantidadeNaUnidadePadrao(FQtdContadaTela, tipo, FUnidade.Quantidade);
}

void TOcorrencia::GravarOcorrencia(TDMConn& db) const
{
    db.transaction([&] {
        SqlQuery q(db,
                   "INSERT INTO TBENTRADASOCO (NUOCO, CODEMP, ORDEMCARGA, NUNOTA, IDPALLET, CODPROD, DESCRPROD, "
                   "CONTROLE, QTDOCOTELA, QTDOCO, CODVOL, DESCRVOL, QTDMULTIPLICAVOA, CODVOLPADRAO, DESCRVOLPADRAO, "
                   "CODOCO, DESCOCO, CODACAO, DESCACAO, CODPARC, NOMEPARC, USADOQUANDO) VALUES (:NUOCO, :CODEMP, "
                   ":ORDEMCARGA, :NUNOTA, :IDPALLET, :CODPROD, :DESCRPROD, :CONTROLE, :QTDOCOTELA, :QTDOCO, :CODVOL, "
                   ":DESCRVOL, :QTDMULTIPLICAVOA, :CODVOLPADRAO, :DESCRVOLPADRAO, :CODOCO, :DESCOCO, :CODACAO, "
                   ":DESCACAO, :CODPARC, :NOMEPARC, :USADOQUANDO)");
        q.bind("NUOCO", FNuoco).bind("CODEMP", FCodemp).bind("ORDEMCARGA", FOrdemCarga).bind("NUNOTA", FNunota);
        q.bind("IDPALLET", FIdPallet).bind("CODPROD", FProduto.FCodprod).bind("DESCRPROD", FProduto.FDescrprod);
        // QTDOCOTELA is in the chosen unit and QTDOCO in the standard one. CalculaOcorrenciaModel
        // sums QTDOCO, so occurrences entered in different units can be added together.
        q.bind("CONTROLE", FProduto.FControle).bind("QTDOCOTELA", FQtdContadaTela).bind("QTDOCO", FQtdContada);
        q.bind("CODVOL", FUnidade.Codvol)
            .bind("DESCRVOL", FUnidade.DescrVol)
            .bind("QTDMULTIPLICAVOA", FUnidade.Quantidade);
        q.bind("CODVOLPADRAO", FProduto.FCodVolPadrao).bind("DESCRVOLPADRAO", FProduto.FDescrVolPadrao);
        q.bind("CODOCO", FMotivoOco ? FMotivoOco->FCODOCO : std::string());
        q.bind("DESCOCO", FMotivoOco ? FMotivoOco->FDESCOCO : std::string());
        q.bind("CODACAO", FAcaoOco ? FAcaoOco->FCODACAO : std::string());
        q.bind("DESCACAO", FAcaoOco ? FAcaoOco->FDESCACAO : std::string());
        q.bind("CODPARC", FParc ? FParc->CODPARC : 0).bind("NOMEPARC", FParc ? FParc->NOMEPARC : std::string());
        // The reason and the action both carry USADOQUANDO; the row stores the reason's.
        q.bind("USADOQUANDO", FMotivoOco ? FMotivoOco->FUSADOQUANDO : std::string());
        q.exec();
    });
}

std::vector<Linha> TOcorrencia::ListaOcorrencias(TDMConn& db, const std::string& ACodprod,
                                                 const std::string& AControle) const
{
    // Both an empty text and "0" mean no filter. The arguments are used instead of FProduto, so
    // the whole note can be listed while a product is loaded.
    const bool produto = !ACodprod.empty() && ACodprod != "0";
    const bool controle = !AControle.empty() && AControle != "0";
    std::string sql = "SELECT NUOCO, CODEMP, ORDEMCARGA, NUNOTA, IDPALLET, CODPROD, DESCRPROD, CONTROLE, QTDOCOTELA, "
                      "QTDOCO, CODVOL, DESCRVOL, QTDMULTIPLICAVOA, CODVOLPADRAO, DESCRVOLPADRAO, CODOCO, DESCOCO, "
                      "CODACAO, DESCACAO, CODPARC, NOMEPARC, USADOQUANDO FROM TBENTRADASOCO WHERE CODEMP = :CODEMP";
    if (FOrdemCarga != 0)
        sql += " AND ORDEMCARGA = :ORDEMCARGA";
    if (FNunota != 0)
        sql += " AND NUNOTA = :NUNOTA";
    if (produto)
        sql += " AND CODPROD = :CODPROD";
    if (controle)
        sql += " AND CONTROLE = :CONTROLE";
    // SQLite normally gives a new row a rowid above the largest one, so the rows come in the order
    // they were entered.
    sql += " ORDER BY rowid";
    SqlQuery q(db, sql);
    q.bind("CODEMP", FCodemp);
    if (FOrdemCarga != 0)
        q.bind("ORDEMCARGA", FOrdemCarga);
    if (FNunota != 0)
        q.bind("NUNOTA", FNunota);
    if (produto)
        q.bind("CODPROD", ACodprod);
    if (controle)
        q.bind("CONTROLE", AControle);
    return LinhasDaConsulta(q);
}

// Unlike in ListaOcorrencias, a load or note of 0 is compared as a value here, which matches the 0
// that GravarOcorrencia stores.
void ExcluirOcorrencia(TDMConn& db, int ACodemp, int AOrdemCarga, int ANunota, const std::string& ANuoco)
{
    db.transaction([&] {
        SqlQuery q(db, "DELETE FROM TBENTRADASOCO WHERE CODEMP = :CODEMP AND ORDEMCARGA = :ORDEMCARGA AND "
                       "NUNOTA = :NUNOTA AND NUOCO = :NUOCO");
        q.bind("CODEMP", ACodemp).bind("ORDEMCARGA", AOrdemCarga).bind("NUNOTA", ANunota).bind("NUOCO", ANuoco);
        q.exec();
        // sqlite3_changes reports the last completed change on this connection, so it has to be
        // read right after exec, before another statement writes.
        if (sqlite3_changes(db.handle()) == 0)
            throw AppError("Ocorrência não encontrada");
    });
}

std::string TextoParceiroOcorrencia(const Linha& row)
{
    const std::string codigo = TextoDaLinha(row, "CODPARC");
    // GravarOcorrencia stores 0 when no partner was chosen, so "0" counts as none just as an empty
    // code does.
    if (codigo.empty() || codigo == "0")
        return "<Nenhum parceiro vinculado>";
    return codigo + "   " + TextoDaLinha(row, "NOMEPARC");
}

}  // namespace receiving
