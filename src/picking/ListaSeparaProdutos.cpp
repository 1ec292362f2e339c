#include "picking/ListaSeparaProdutos.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include "core/addressing/PalletEnderecos.h"
#include "core/data/Conversions.h"
#include "core/db/TDMConn.h"
#include "picking/RegraControle.h"
#include "picking/TabelasSeparacao.h"

namespace picking {

using ::InteiroDaLinha;
using ::LinhasDaConsulta;
using ::TextoDaLinha;

namespace {

void bindTextoOuNulo(SqlQuery& q, const char* name, const std::string& value)
{
    const std::string_view t = TrimBlanks(value);
    if (t.empty())
        q.bindNull(q.parameterIndex(name));
    else
        q.bind(name, t);
}

// The journal rows of the pick (alias S): its task and company, its load and order when given.
std::string filtroSeparados(const DefinicaoSeparacao& def)
{
    std::string f = "S.SEQUENCIACOL = :SEQUENCIACOL AND S.CODEMP = :CODEMP";
    if (def.comCarga())
        f += " AND (S.ORDEMCARGA = :ORDEMCARGA OR :ORDEMCARGA IS NULL)";
    f += " AND (S.NUNOTA = :NUNOTA OR :NUNOTA IS NULL)";
    return f;
}

}  // namespace

// The sum of the journal rows of the item's product. The pick's terms are written "+S.x" so that the
// product's index is the one used: the pick's task matches every row of the journal.
std::string SomaSeparados(const DefinicaoSeparacao& def, const char* ocorrencia, const char* alias)
{
    std::string filtro = filtroSeparados(def);
    for (std::size_t at = 0; (at = filtro.find("S.", at)) != std::string::npos; at += 3)
        filtro.insert(at, "+");
    return "IFNULL(( SELECT SUM(IFNULL(S.QTDNEG,0)) FROM " + std::string(def.tabelaSeparados) + " S WHERE " + filtro +
           " AND S.CODPROD = I.CODPROD" +
           (ocorrencia ? std::string(" AND IFNULL(S.OCORRENCIA,'N') = '") + ocorrencia + "'" : std::string()) +
           " AND " + RegraControle("S", "I") + " AND (I.LOCALIZACAOPRO = :LOCALIZACAO OR :LOCALIZACAO IS NULL)),0) " + alias;
}

namespace {

// The suggested address of each product and control: among its pallet rows with the smallest IDPALLET,
// the one with the smallest CODEND. One pass over the table for the whole list.
constexpr const char* kEnderecoSugerido =
    "(SELECT X.CODPROD, X.CONTROLE, MIN(X.CODEND) CODEND, X.DESCRENDRESUMIDA, X.DESCRENDRESUMIDAPAI"
    " FROM TBENDXPALLET X JOIN (SELECT CODPROD, CONTROLE, MIN(IDPALLET) MINID FROM TBENDXPALLET"
    " GROUP BY CODPROD, CONTROLE) M ON M.CODPROD = X.CODPROD AND M.CONTROLE = X.CONTROLE AND M.MINID = X.IDPALLET"
    " GROUP BY X.CODPROD, X.CONTROLE)";

std::string consultaProdutos(const DefinicaoSeparacao& def)
{
    std::string sql =
        "SELECT I.CODPROD, I.DESCRPROD, I.CONTROLE, I.CODVOLPRO, I.DESCRVOLPRO, I.CODPRODPAI, I.QTDMISTURA,"
        " I.QTDPALLET, I.NUNOTAORIG, I.SEQUENCIAORIG, SUM(I.QTDNEG) QTDNEG,"
        " CASE WHEN IFNULL(E.DESCRENDRESUMIDA,'') <> '' THEN E.DESCRENDRESUMIDAPAI || ' | '|| E.DESCRENDRESUMIDA"
        " ELSE NULL END DESCRENDRESUMIDA, ";
    sql += SomaSeparados(def, "N", "QTDSEPARADA") + ", " + SomaSeparados(def, "S", "QTDLOG");
    sql += " FROM " + std::string(def.tabelaIte) + " I LEFT JOIN " + kEnderecoSugerido +
           " E ON E.CODPROD = I.CODPROD AND E.CONTROLE = I.CONTROLE"
           " WHERE (I.SEQUENCIACOL = :SEQUENCIACOL) AND (I.CODEMP = :CODEMP)";
    if (def.comCarga())
        sql += " AND (I.ORDEMCARGA = :ORDEMCARGA OR :ORDEMCARGA IS NULL)";
    sql += " AND (I.NUNOTA = :NUNOTA OR :NUNOTA IS NULL) AND (I.LOCALIZACAOPRO = :LOCALIZACAO OR :LOCALIZACAO IS NULL)"
           " GROUP BY I.CODPROD, I.CONTROLE, I.CODVOLPRO, I.DESCRVOLPRO, I.QTDPALLET, I.NUNOTAORIG, I.SEQUENCIAORIG,"
           " I.CODPRODPAI, I.QTDMISTURA";
    // The order is taken over the finished rows, so each sum is made once a row (ordering the grouped
    // query itself made it again for every term that names it). The OFFSET keeps SQLite from merging
    // the inner query into the outer one, which would bring that back.
    return "SELECT * FROM (" + sql +
           " LIMIT -1 OFFSET 0) ORDER BY case when QTDNEG - QTDSEPARADA = 0 THEN 1 ELSE 0 END,"
           " case when QTDSEPARADA <> 0 THEN 0 ELSE 1 END, DESCRPROD, CONTROLE";
}

}  // namespace

void BindPick(SqlQuery& q, const DefinicaoSeparacao& def, const TPedido& pick)
{
    q.bind("SEQUENCIACOL", pick.Sequenciacol);
    q.bind("CODEMP", pick.Codemp);
    if (def.comCarga())
        BindNumeroOuNulo(q, "ORDEMCARGA", pick.OrdemCarga);
    BindNumeroOuNulo(q, "NUNOTA", pick.Nunota);
    bindTextoOuNulo(q, "LOCALIZACAO", pick.Localizacao);
}

namespace {

// A number of the row: a JSON number as it is (the value its text reads back as), anything else read
// from its text (0 when it is none).
double numero(const Linha& row, std::string_view key)
{
    return DecimalDaLinha(row, key);
}

std::string aparado(const Linha& row, std::string_view key)
{
    return std::string(TrimBlanks(TextoDaLinha(row, key)));
}

std::size_t caracteres(const std::string& utf8)
{
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

std::string inteiro(std::int64_t n, const Separadores& sep)
{
    return FormataQuantidade(static_cast<double>(n), sep);
}

}  // namespace

void BaixaListaProdutos(const DefinicaoSeparacao& def, TDMConn& db, TConnWS& client, int GCodOperador,
                        const TPedido& pick, const std::string& AModoEnderecamento, std::chrono::milliseconds pausa)
{
    if (AModoEnderecamento == kAgrupadoPorCliente) {
        if (def.comCarga())
            BaixaEnderecosPallet(db, client, 0, pick.TipoPedido, "", 0, 0, pick.OrdemCarga, pick.Nunota, pick.Nunota);
        else
            BaixaEnderecosPallet(db, client, 0, pick.TipoPedido, "", 0, 0, 0, 0, pick.Nunota);
        if (pausa.count() > 0)
            std::this_thread::sleep_for(pausa);
        if (def.separacao) {
            GetSeparaItensSeparados(db, client, GCodOperador, pick.Codemp, pick.Localizacao, pick.Nunota,
                                    pick.OrdemCarga, pick.Sequenciacol);
            if (pausa.count() > 0)
                std::this_thread::sleep_for(pausa);
        }
    }
    GetSeparaITE(def, db, client, GCodOperador, pick.Codemp, pick.Nunota, pick.OrdemCarga, pick.Sequenciacol);
}

std::vector<Linha> AbreConsultaProdutos(const DefinicaoSeparacao& def, TDMConn& db, const TPedido& pick)
{
    SqlQuery q(db, consultaProdutos(def));
    BindPick(q, def, pick);
    return LinhasDaConsulta(q);
}

// ---------------------------------------------------------------------------------------------------
// Pallet counts

TContagensPallets TContagensPallets::Ler(const DefinicaoSeparacao& def, TDMConn& db, const TPedido& pick)
{
    TContagensPallets out;
    SqlQuery q(db, "SELECT S.CODPROD, S.CONTROLE, S.TIPCONTEST, IFNULL(S.OCORRENCIA,'N') OCORRENCIA, S.QTDNEGVOA,"
                   " COUNT(1) QTDPLT, SUM(IFNULL(S.QTDNEGVOA,0)) TOTAL FROM " +
                       std::string(def.tabelaSeparados) + " S WHERE " + filtroSeparados(def) +
                       " AND (S.LOCALIZACAO = :LOCALIZACAO OR :LOCALIZACAO IS NULL)"
                       " GROUP BY S.CODPROD, S.CONTROLE, S.TIPCONTEST, IFNULL(S.OCORRENCIA,'N'), S.QTDNEGVOA");
    BindPick(q, def, pick);
    while (q.next()) {
        Grupo g;
        g.controle = q.asString(1);
        if (!q.isNull(2))
            g.tipcontest = q.asString(2);
        g.ocorrencia = q.asString(3);
        g.qtdnegvoa = q.asFloat(4);
        g.quantos = q.asInt(5);
        g.total = q.asFloat(6);
        out.grupos_[q.asInt(0)].push_back(std::move(g));
    }
    return out;
}

template <class F>
void TContagensPallets::cada(const std::string& AOcorrencia, const std::string& AControle, std::int64_t ACodprod,
                             F f) const
{
    const auto it = grupos_.find(ACodprod);
    if (it == grupos_.end())
        return;
    for (const Grupo& g : it->second) {
        if (g.ocorrencia != AOcorrencia || !g.tipcontest)
            continue;
        // The rule of the picked quantity (RegraControle): another control type counts for an item without
        // control, or for the item of its own control.
        const bool tipoNS = *g.tipcontest == "N" || *g.tipcontest == "S";
        if ((g.controle == AControle && tipoNS) || (!tipoNS && (AControle.empty() || g.controle == AControle)))
            f(g);
    }
}

TContagensPallets::Pares TContagensPallets::GetPalletsSeparados(const std::string& AOcorrencia,
                                                                const std::string& AControle,
                                                                std::int64_t ACodprod) const
{
    std::map<double, std::int64_t> porQuantidade;
    cada(AOcorrencia, AControle, ACodprod, [&](const Grupo& g) { porQuantidade[g.qtdnegvoa] += g.quantos; });
    std::vector<std::pair<double, std::int64_t>> linhas(porQuantidade.begin(), porQuantidade.end());
    std::stable_sort(linhas.begin(), linhas.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    Pares p;
    for (std::size_t i = 0; i < linhas.size(); ++i) {
        const auto quantidade = static_cast<std::int64_t>(linhas[i].first);
        if (i == 0) {
            p.IQtdPalletsInt = linhas[i].second;
            p.IQdNoPalletInt = quantidade;
        } else {
            p.IQtdPalletsQueb = linhas[i].second;
            p.IQtdNoPalletQueb = quantidade;
        }
    }
    return p;
}

std::int64_t TContagensPallets::GetPalletsTotal(const std::string& AOcorrencia, const std::string& AControle,
                                                std::int64_t ACodprod) const
{
    double total = 0;
    cada(AOcorrencia, AControle, ACodprod, [&](const Grupo& g) { total += g.total; });
    return static_cast<std::int64_t>(total);
}

// ---------------------------------------------------------------------------------------------------
// Badges

TextosProduto TextosDoProduto(const Linha& row, const TContagensPallets& contagens, const Separadores& sep)
{
    TextosProduto t;
    std::string descricao = aparado(row, "DESCRPROD");
    const std::string controle = aparado(row, "CONTROLE");
    if (!controle.empty())
        descricao += " " + controle;
    const std::string referencia = aparado(row, "NUNOTAORIG") + "/" + aparado(row, "SEQUENCIAORIG");
    if (referencia != "0/0")
        descricao += "\r" + referencia;
    t.descricao = std::string(TrimBlanks(descricao));
    t.descricaoLonga = caracteres(t.descricao) > 99;

    const double Q = numero(row, "QTDNEG");
    const double S = numero(row, "QTDSEPARADA");
    const double C = numero(row, "QTDLOG");
    const double P = Q - S - C;
    const int N = InteiroDaLinha(row, "QTDPALLET");
    const std::string unidade = TextoDaLinha(row, "DESCRVOLPRO");
    const std::string textoControle = TextoDaLinha(row, "CONTROLE");
    const std::int64_t codprod = InteiroDaLinha(row, "CODPROD");

    if (S != 0) {
        if (N < 1) {
            t.separados = FormataQuantidade(std::fabs(S), sep) + "\r" + unidade;
        } else {
            const auto p = contagens.GetPalletsSeparados("N", textoControle, codprod);
            if (p.IQtdPalletsInt != 0)
                t.separados = inteiro(p.IQtdPalletsInt, sep) + " x " + inteiro(p.IQdNoPalletInt, sep);
            if (p.IQtdPalletsQueb != 0)
                t.separados += "\r + " + inteiro(p.IQtdPalletsQueb, sep) + " x " + inteiro(p.IQtdNoPalletQueb, sep);
        }
    }
    if (P > 0) {
        if (N < 1) {
            t.pendentes = FormataQuantidade(P, sep) + "\r" + unidade;
        } else {
            const double F = std::trunc(P / N);
            const double R = P - N * F;
            if (F != 0)
                t.pendentes = FormataQuantidade(F, sep) + " x " + inteiro(N, sep);
            if (R != 0)
                t.pendentes += "\r + 1 x " + FormataQuantidade(R, sep);
        }
    }
    if (C != 0) {
        t.mostraCorte = true;
        if (N < 1) {
            t.corte = FormataQuantidade(std::fabs(C), sep) + "\r" + unidade;
        } else {
            const std::int64_t total = contagens.GetPalletsTotal("S", textoControle, codprod);
            if (total != 0)
                t.corte = inteiro(total, sep);
        }
    }
    t.endereco = aparado(row, "DESCRENDRESUMIDA");
    if (const double mistura = numero(row, "QTDMISTURA"); mistura != 0)
        t.mistura = FormataQuantidade(mistura, sep);
    return t;
}

// ---------------------------------------------------------------------------------------------------
// Stored pallets

std::vector<Linha> AbreConsultaProdArmazenados(const DefinicaoSeparacao& def, TDMConn& db, const std::string& AControle,
                                               int ACodprod, const std::string& ATipoPedido, int ANunotaOrig,
                                               int ANunota)
{
    std::string sql =
        "SELECT CODPROD, DESCRPROD, CONTROLE, CODEND, DESCRENDRESUMIDAPAI, DESCRENDRESUMIDA, EDRCODBARRAS, ALTURA,"
        " LARGURA, COMPRIMENTO, NUNOTA, IDPALLET, SUM(QTD) QTD, COUNT(1) QTDEPALLET FROM TBENDXPALLET WHERE ";
    sql += def.separacao
               ? "(NUNOTA = :NUNOTA OR NUNOTA = :NUNOTAORIG OR :NUNOTA IS NULL) AND CODPROD = :CODPROD AND CONTROLE = :CONTROLE"
               : "(CODPROD = :CODPROD OR :CODPROD IS NULL) AND (CONTROLE = :CONTROLE OR :CONTROLE IS NULL)";
    sql += " GROUP BY CODPROD, DESCRPROD, CONTROLE, CODEND, DESCRENDRESUMIDA, EDRCODBARRAS, ALTURA, LARGURA,"
           " COMPRIMENTO, NUNOTA, IDPALLET order by EDRCODBARRAS ";
    SqlQuery q(db, sql);
    if (def.separacao) {
        BindNumeroOuNulo(q, "NUNOTA", ATipoPedido != "K" ? ANunota : 0);
        BindNumeroOuNulo(q, "NUNOTAORIG", ANunotaOrig);
        q.bind("CODPROD", ACodprod);
        q.bind("CONTROLE", AControle);
    } else {
        BindNumeroOuNulo(q, "CODPROD", ACodprod);
        bindTextoOuNulo(q, "CONTROLE", AControle);
    }
    return LinhasDaConsulta(q);
}

TextosArmazenado TextosDoArmazenado(const Linha& row, const Separadores& sep)
{
    return {TextoDaLinha(row, "DESCRENDRESUMIDAPAI") + "\r" + TextoDaLinha(row, "DESCRENDRESUMIDA"),
            TextoDaLinha(row, "IDPALLET"), FormataQuantidade(numero(row, "QTD"), sep) + "\r Unidades ",
            FormataQuantidade(numero(row, "QTDEPALLET"), sep) + "\rPallets"};
}

}  // namespace picking
