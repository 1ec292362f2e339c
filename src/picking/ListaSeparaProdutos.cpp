#include "picking/ListaSeparaProdutos.h"

#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <map>
#include <optional>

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
           " AND " + RegraControle("S", "I") + " AND (I.LOCALIZACAOPRO = :LOCALIZACAO OR :LOCALIZACAO IS NULL)),0) " +
           alias;
}

namespace {

// Where the product list's rows (produtosDoPick) hold their members: the columns of the items' query
// (consultaItens), then the three the list adds. A row of another layout finds them by name.
enum LugarNoProduto : std::size_t {
    lCodprod = 0,
    lDescrprod = 1,
    lControle = 2,
    lCodvolpro = 3,
    lDescrvolpro = 4,
    lCodprodpai = 5,
    lQtdmistura = 6,
    lQtdpallet = 7,
    lNunotaorig = 8,
    lSequenciaorig = 9,
    lQtdneg = 10,
    lDescrendresumida = 11,
    lQtdseparada = 12,
    lQtdlog = 13,
};

// The item rows of the pick, in no order: the columns of the list's rows, QTDNEG last but one, and the
// row's ROWID last. The rows are grouped by the list itself (produtosDoPick): a GROUP BY over nine
// terms made SQLite sort every row by all of them.
std::string consultaItens(const DefinicaoSeparacao& def)
{
    std::string sql =
        "SELECT I.CODPROD, I.DESCRPROD, I.CONTROLE, I.CODVOLPRO, I.DESCRVOLPRO, I.CODPRODPAI, I.QTDMISTURA,"
        " I.QTDPALLET, I.NUNOTAORIG, I.SEQUENCIAORIG, I.QTDNEG, I.ROWID FROM " +
        std::string(def.tabelaIte) + " I WHERE (I.SEQUENCIACOL = :SEQUENCIACOL) AND (I.CODEMP = :CODEMP)";
    if (def.comCarga())
        sql += " AND (I.ORDEMCARGA = :ORDEMCARGA OR :ORDEMCARGA IS NULL)";
    sql += " AND (I.NUNOTA = :NUNOTA OR :NUNOTA IS NULL) AND (I.LOCALIZACAOPRO = :LOCALIZACAO OR :LOCALIZACAO IS NULL)";
    return sql;
}

// The columns of consultaItens (LugarNoProduto): those of the list's row, then the ROWID.
constexpr int kColunasDaLinha = lQtdneg + 1;
constexpr int kRowid = kColunasDaLinha;
// The list's grouping terms, in the order the groups come.
constexpr LugarNoProduto kGrupo[] = {lCodprod,    lControle,      lCodvolpro,  lDescrvolpro, lQtdpallet,
                                     lNunotaorig, lSequenciaorig, lCodprodpai, lQtdmistura};

}  // namespace

namespace {

// The terms of filtroSeparados.
void bindFiltro(SqlQuery& q, const DefinicaoSeparacao& def, const TPedido& pick)
{
    q.bind("SEQUENCIACOL", pick.Sequenciacol);
    q.bind("CODEMP", pick.Codemp);
    if (def.comCarga())
        BindNumeroOuNulo(q, "ORDEMCARGA", pick.OrdemCarga);
    BindNumeroOuNulo(q, "NUNOTA", pick.Nunota);
}

}  // namespace

void BindPick(SqlQuery& q, const DefinicaoSeparacao& def, const TPedido& pick)
{
    bindFiltro(q, def, pick);
    bindTextoOuNulo(q, "LOCALIZACAO", pick.Localizacao);
}

namespace {

// A member of the row as text (TextoDaLinha) without a copy: a view of the member's text, or of `buffer`
// holding any other value's text as TextoDaLinha gives it; empty when the row has no such member.
std::string_view textoDe(const Linha* value, std::string& buffer)
{
    if (!value || value->is_null())
        return {};
    if (value->is_string())
        return value->get_ref<const std::string&>();
    buffer = TextoDoValor(*value);
    return buffer;
}

// A number of the row: a JSON number as it is (the value its text reads back as), anything else read
// from its text (0 when it is none).
double numero(const Linha& row, std::string_view key) { return DecimalDaLinha(row, key); }

// text + "\r" + more
std::string emDuasLinhas(std::string text, std::string_view more)
{
    text += '\r';
    text += more;
    return text;
}

std::size_t caracteres(const std::string& utf8)
{
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string inteiro(std::int64_t n, const Separadores& sep) { return FormataQuantidade(static_cast<double>(n), sep); }

}  // namespace

void BaixaListaProdutos(const DefinicaoSeparacao& def, TDMConn& db, TConnWS& client, int codOperador,
                        const TPedido& pick, const std::string& AModoEnderecamento)
{
    if (AModoEnderecamento == kAgrupadoPorCliente) {
        if (def.comCarga())
            BaixaEnderecosPallet(db, client, codOperador, 0, pick.TipoPedido, "", 0, 0, pick.OrdemCarga, pick.Nunota,
                                 pick.Nunota);
        else
            BaixaEnderecosPallet(db, client, codOperador, 0, pick.TipoPedido, "", 0, 0, 0, 0, pick.Nunota);
        if (def.separacao)
            GetSeparaItensSeparados(db, client, codOperador, pick.Codemp, pick.Localizacao, pick.Nunota,
                                    pick.OrdemCarga, pick.Sequenciacol);
    }
    GetSeparaITE(def, db, client, codOperador, pick.Codemp, pick.Nunota, pick.OrdemCarga, pick.Sequenciacol);
}

namespace {

// A column of the current row as the file holds it, compared the way SQLite compares two values of the
// BINARY collation: NULL first, then numbers by value, then texts, then blobs, each by its bytes. The
// product list groups the items and matches the journal and the pallet addresses to them in one pass,
// with the outcome the GROUP BY and the joins of the database would give. `Bytes` holds a text or a
// blob: a string of its own (Valor), or a view of one held elsewhere (Termo).
template <class Bytes> struct ValorComo {
    int tipo = SQLITE_NULL;
    std::int64_t inteiro = 0;  // the value read as a whole number (sqlite3_column_int64)
    double real = 0;           // the value read as a floating-point number (sqlite3_column_double)
    Bytes bytes;               // a text or a blob

    bool nulo() const { return tipo == SQLITE_NULL; }
    // A text column's value; nothing for NULL.
    std::optional<std::string_view> texto() const
    {
        return nulo() ? std::nullopt : std::optional<std::string_view>(bytes);
    }
};
using Valor = ValorComo<std::string>;
using Termo = ValorComo<std::string_view>;

// The column's value; `conversoes`: also what SQLite reads a text or a floating-point value as, as a
// whole number and as a floating-point number (for the sums and the counts' product key).
Valor valorDe(const SqlQuery& q, int coluna, bool conversoes = false)
{
    Valor v;
    v.tipo = q.columnType(coluna);  // read before any conversion
    switch (v.tipo) {
    case SQLITE_NULL:
        break;
    case SQLITE_INTEGER:
        v.inteiro = q.asInt(coluna);
        v.real = static_cast<double>(v.inteiro);
        break;
    case SQLITE_FLOAT:
        v.real = q.asFloat(coluna);
        if (conversoes)
            v.inteiro = q.asInt(coluna);
        break;
    default:
        v.bytes = v.tipo == SQLITE_BLOB ? q.asBlob(coluna) : q.asString(coluna);
        if (conversoes) {
            v.inteiro = q.asInt(coluna);
            v.real = q.asFloat(coluna);
        }
        break;
    }
    return v;
}

// The value as RegistroParaJSON writes a column.
Linha jsonDe(const Valor& v)
{
    switch (v.tipo) {
    case SQLITE_NULL:
        return "";
    case SQLITE_INTEGER:
        return v.inteiro;
    case SQLITE_FLOAT:
        return RealParaJSON(v.real);
    case SQLITE_BLOB:
        return Base64EncodeLines(v.bytes);
    default:
        return v.bytes;
    }
}

template <class V> int classe(const V& v)
{
    switch (v.tipo) {
    case SQLITE_NULL:
        return 0;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return 1;
    case SQLITE_TEXT:
        return 2;
    default:
        return 3;
    }
}

template <class A, class B> int compara(const A& a, const B& b)
{
    const int ca = classe(a), cb = classe(b);
    if (ca != cb)
        return ca < cb ? -1 : 1;
    switch (ca) {
    case 0:
        return 0;
    case 1:
        if (a.tipo == SQLITE_INTEGER && b.tipo == SQLITE_INTEGER)
            return a.inteiro < b.inteiro ? -1 : a.inteiro > b.inteiro ? 1 : 0;
        return a.real < b.real ? -1 : a.real > b.real ? 1 : 0;
    default: {
        const int c = a.bytes.compare(b.bytes);
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    }
}

// SUM of the file's SQLite: whole while every term is a whole number, otherwise the running
// floating-point sum in the order the terms came; NULL terms left out.
struct Soma {
    std::int64_t termos = 0;
    std::int64_t inteiro = 0;
    double real = 0;
    bool aproximada = false;

    void mais(const Valor& v)
    {
        if (v.nulo())
            return;
        ++termos;
        real += v.real;
        if (v.tipo != SQLITE_INTEGER || __builtin_add_overflow(inteiro, v.inteiro, &inteiro))
            aproximada = true;
    }
    // IFNULL(SUM(...), 0) as RegistroParaJSON writes it.
    Linha json() const
    {
        if (aproximada)
            return RealParaJSON(real);
        return inteiro;
    }
    bool zero() const { return aproximada ? real == 0 : inteiro == 0; }
    // The sum as SUM gives it: NULL without a term, whole or floating-point.
    Valor valor() const
    {
        Valor v;
        if (termos == 0)
            return v;
        v.tipo = aproximada ? SQLITE_FLOAT : SQLITE_INTEGER;
        v.inteiro = inteiro;
        v.real = aproximada ? real : static_cast<double>(inteiro);
        return v;
    }
};

}  // namespace

// A journal row of the pick.
struct SeparadoLido {
    Valor codprod, controle, tipcontest, ocorrencia, qtdneg, qtdnegvoa, localizacao;
};

namespace {

// The journal rows of the pick, in the order of the file.
std::vector<SeparadoLido> lerSeparados(const DefinicaoSeparacao& def, TDMConn& db, const TPedido& pick)
{
    SqlQuery q(db, "SELECT S.CODPROD, S.CONTROLE, S.TIPCONTEST, IFNULL(S.OCORRENCIA,'N'), IFNULL(S.QTDNEG,0),"
                   " S.QTDNEGVOA, S.LOCALIZACAO FROM " +
                       std::string(def.tabelaSeparados) + " S WHERE " + filtroSeparados(def) + " ORDER BY S.ROWID");
    bindFiltro(q, def, pick);
    std::vector<SeparadoLido> out;
    while (q.next())
        out.push_back({valorDe(q, 0, true), valorDe(q, 1), valorDe(q, 2), valorDe(q, 3), valorDe(q, 4, true),
                       valorDe(q, 5, true), valorDe(q, 6)});
    return out;
}

// The suggested address of each product and control of the pallet-address table: among its rows with
// the smallest IDPALLET, the one with the smallest CODEND (as MIN picks the row of its other columns:
// the first row holding the minimum, or while every CODEND so far is NULL the last such row). Its text
// is DESCRENDRESUMIDAPAI + " | " + DESCRENDRESUMIDA; none when the address has no short description.
// A product and control's suggested address.
struct EnderecoSugerido {
    Valor codprod, controle;
    std::string texto;
};

// The key of a row: its product, then its control.
template <class A, class B> int comparaChave(const A& a, const B& b)
{
    const int c = compara(a.codprod, b.codprod);
    return c != 0 ? c : compara(a.controle, b.controle);
}

// The suggested address of each product and control of the pallet-address table, in the order of
// their keys: among its rows with the smallest IDPALLET, the one with the smallest CODEND (as MIN picks
// the row of its other columns: the first row holding the minimum, or while every CODEND so far is NULL
// the last such row). Its text is DESCRENDRESUMIDAPAI + " | " + DESCRENDRESUMIDA; none when the address
// has no short description.
std::vector<EnderecoSugerido> enderecosSugeridos(TDMConn& db)
{
    struct Pallet {
        Valor codprod, controle, idpallet, codend, descr, pai;
    };
    std::vector<Pallet> pallets;
    {
        SqlQuery q(db,
                   "SELECT CODPROD, CONTROLE, IDPALLET, CODEND, DESCRENDRESUMIDA, DESCRENDRESUMIDAPAI FROM TBENDXPALLET"
                   " ORDER BY ROWID");
        while (q.next())
            pallets.push_back(
                {valorDe(q, 0), valorDe(q, 1), valorDe(q, 2), valorDe(q, 3), valorDe(q, 4), valorDe(q, 5)});
    }
    // The rows with a product, a control and a pallet, by key and in the order of the file within one.
    std::vector<Pallet*> linhas;
    linhas.reserve(pallets.size());
    for (Pallet& p : pallets)
        if (!p.codprod.nulo() && !p.controle.nulo() && !p.idpallet.nulo())
            linhas.push_back(&p);
    std::stable_sort(linhas.begin(), linhas.end(),
                     [](const Pallet* a, const Pallet* b) { return comparaChave(*a, *b) < 0; });
    std::vector<EnderecoSugerido> out;
    for (std::size_t inicio = 0, fim = 0; inicio < linhas.size(); inicio = fim) {
        const Valor* menorId = &linhas[inicio]->idpallet;
        for (fim = inicio; fim < linhas.size() && comparaChave(*linhas[inicio], *linhas[fim]) == 0; ++fim)
            if (compara(linhas[fim]->idpallet, *menorId) < 0)
                menorId = &linhas[fim]->idpallet;
        const Pallet* escolhido = nullptr;
        const Valor* menorCodend = nullptr;
        for (std::size_t i = inicio; i < fim; ++i) {
            const Pallet& p = *linhas[i];
            if (compara(p.idpallet, *menorId) != 0)
                continue;
            if (!menorCodend || (!p.codend.nulo() && compara(p.codend, *menorCodend) < 0)) {
                escolhido = &p;
                if (!p.codend.nulo())
                    menorCodend = &p.codend;
            }
        }
        // CASE WHEN IFNULL(DESCRENDRESUMIDA,'') <> '' THEN DESCRENDRESUMIDAPAI || ' | ' || DESCRENDRESUMIDA
        const Pallet& p = *escolhido;
        if (p.descr.nulo() || (p.descr.tipo == SQLITE_TEXT && p.descr.bytes.empty()) || p.pai.nulo())
            continue;
        out.push_back({p.codprod, p.controle, p.pai.bytes + " | " + p.descr.bytes});
    }
    return out;
}

// The column as RegistroParaJSON writes it (ColunaParaJSON) into `json`, and as it compares: a text a
// view of the JSON's own string, a blob a view of its bytes kept in `blobs`.
Termo lerColuna(const SqlQuery& q, int coluna, Linha& json, std::deque<std::string>& blobs)
{
    Termo t;
    t.tipo = q.columnType(coluna);  // read before any conversion
    switch (t.tipo) {
    case SQLITE_NULL:
        json = "";
        break;
    case SQLITE_INTEGER:
        t.inteiro = q.asInt(coluna);
        t.real = static_cast<double>(t.inteiro);
        json = t.inteiro;
        break;
    case SQLITE_FLOAT:
        t.real = q.asFloat(coluna);
        json = RealParaJSON(t.real);
        break;
    case SQLITE_BLOB:
        t.bytes = blobs.emplace_back(q.asBlob(coluna));
        json = Base64EncodeLines(t.bytes);
        break;
    default:
        json = q.asString(coluna);
        t.bytes = json.get_ref<const std::string&>();
        break;
    }
    return t;
}

// An item row of the pick as read (consultaItens): its JSON row, each column as it compares, and the
// terms of its SUM.
struct ItemLido {
    Linha linha = Linha::object();
    std::array<Termo, kColunasDaLinha> termo;  // but QTDNEG
    Valor qtdneg;
    std::int64_t rowid = 0;
};

// An item row of the product list, with what its order is made from (views of the row's texts).
struct ItemDaLista {
    Linha linha;
    Termo descrprod, controle;
    int semPendencia = 0;  // 1 when the requested quantity is all picked
    int semSeparado = 0;   // 1 when nothing is picked
};

// The product rows of the pick: the grouped items, what the journal holds of each (RegraControle), the
// suggested address; still to pick first, then with something picked, then by description and control,
// rows alike in all four kept in the order of the grouping.
std::vector<Linha> produtosDoPick(const DefinicaoSeparacao& def, TDMConn& db, const TPedido& pick,
                                  const std::vector<SeparadoLido>& separados)
{
    // The journal rows with a product, by product and in the order of the file within one.
    std::vector<const SeparadoLido*> porProduto;
    porProduto.reserve(separados.size());
    for (const SeparadoLido& s : separados)
        if (!s.codprod.nulo())
            porProduto.push_back(&s);
    std::stable_sort(porProduto.begin(), porProduto.end(),
                     [](const SeparadoLido* a, const SeparadoLido* b) { return compara(a->codprod, b->codprod) < 0; });
    const std::vector<EnderecoSugerido> enderecos = enderecosSugeridos(db);

    // The pick's item rows, each made into its JSON row once.
    std::deque<std::string> blobs;
    std::vector<ItemLido> lidos;
    std::vector<std::string> nomes;
    {
        SqlQuery q(db, consultaItens(def));
        BindPick(q, def, pick);
        while (q.next()) {
            if (nomes.empty())
                for (int c = 0; c < kColunasDaLinha; ++c)
                    nomes.push_back(q.columnName(c));
            ItemLido& l = lidos.emplace_back();
            auto& membros = l.linha.get_ref<Linha::object_t&>();
            membros.reserve(nomes.size() + 3);
            for (int c = 0; c < kColunasDaLinha; ++c) {
                Linha& valor = membros.emplace_back(nomes[static_cast<std::size_t>(c)], nullptr).second;
                if (c == lQtdneg)
                    l.qtdneg = valorDe(q, c, true);
                else
                    l.termo[static_cast<std::size_t>(c)] = lerColuna(q, c, valor, blobs);
            }
            l.rowid = q.asInt(kRowid);
        }
    }
    // GROUP BY the grouping terms ORDER BY the same: the rows in the order of their terms, and of their
    // ROWID among equal terms. A group's columns are those of its last row, its QTDNEG the SUM of its rows'.
    const auto comparaGrupo = [](const ItemLido& a, const ItemLido& b) {
        for (LugarNoProduto c : kGrupo)
            if (const int r = compara(a.termo[c], b.termo[c]); r != 0)
                return r;
        return 0;
    };
    std::vector<std::size_t> porGrupo(lidos.size());
    for (std::size_t i = 0; i < porGrupo.size(); ++i)
        porGrupo[i] = i;
    std::sort(porGrupo.begin(), porGrupo.end(), [&](std::size_t a, std::size_t b) {
        const int r = comparaGrupo(lidos[a], lidos[b]);
        return r != 0 ? r < 0 : lidos[a].rowid < lidos[b].rowid;
    });

    std::vector<ItemDaLista> itens;
    itens.reserve(lidos.size());
    for (std::size_t inicio = 0, fim = 0; inicio < porGrupo.size(); inicio = fim) {
        Soma soma;
        for (fim = inicio; fim < porGrupo.size() && comparaGrupo(lidos[porGrupo[inicio]], lidos[porGrupo[fim]]) == 0;
             ++fim)
            soma.mais(lidos[porGrupo[fim]].qtdneg);
        ItemLido& ultimo = lidos[porGrupo[fim - 1]];
        ItemDaLista item;
        // CODPROD, DESCRPROD and CONTROLE order and match the row, QTDNEG says whether all is picked.
        const Termo& codprod = ultimo.termo[lCodprod];
        item.descrprod = ultimo.termo[lDescrprod];
        item.controle = ultimo.termo[lControle];
        const Valor qtdneg = soma.valor();

        Soma separada, corte;
        for (auto s = std::lower_bound(porProduto.begin(), porProduto.end(), codprod,
                                       [](const SeparadoLido*a, const Termo&b) { return compara(a->codprod, b) < 0; });
             s != porProduto.end() && compara((*s)->codprod, codprod) == 0; ++s) {
            const SeparadoLido& lido = **s;
            if (!ContaPeloControle(lido.tipcontest.texto(), lido.controle.texto(), item.controle.texto()))
                continue;
            if (lido.ocorrencia.bytes == "N")
                separada.mais(lido.qtdneg);
            else if (lido.ocorrencia.bytes == "S")
                corte.mais(lido.qtdneg);
        }
        struct Chave {
            const Termo &codprod, &controle;
        } const chave{codprod, item.controle};
        std::string endereco;
        if (const auto e =
                std::lower_bound(enderecos.begin(), enderecos.end(), chave,
                                 [](const EnderecoSugerido& a, const Chave& b) { return comparaChave(a, b) < 0; });
            e != enderecos.end() && comparaChave(*e, chave) == 0)
            endereco = e->texto;
        item.linha = std::move(ultimo.linha);
        auto& membros = item.linha.get_ref<Linha::object_t&>();
        (membros.begin() + lQtdneg)->second = jsonDe(qtdneg);
        membros.emplace_back("DESCRENDRESUMIDA", std::move(endereco));
        membros.emplace_back("QTDSEPARADA", separada.json());
        membros.emplace_back("QTDLOG", corte.json());

        // QTDNEG - QTDSEPARADA = 0 (NULL when the items have no quantity at all)
        if (qtdneg.tipo == SQLITE_INTEGER && !separada.aproximada)
            item.semPendencia = qtdneg.inteiro == separada.inteiro;
        else if (!qtdneg.nulo())
            item.semPendencia =
                qtdneg.real - (separada.aproximada ? separada.real : static_cast<double>(separada.inteiro)) == 0;
        item.semSeparado = separada.zero() ? 1 : 0;
        itens.push_back(std::move(item));
    }
    std::vector<std::size_t> ordem(itens.size());
    for (std::size_t i = 0; i < ordem.size(); ++i)
        ordem[i] = i;
    std::stable_sort(ordem.begin(), ordem.end(), [&](std::size_t a, std::size_t b) {
        const ItemDaLista& x = itens[a];
        const ItemDaLista& y = itens[b];
        if (x.semPendencia != y.semPendencia)
            return x.semPendencia < y.semPendencia;
        if (x.semSeparado != y.semSeparado)
            return x.semSeparado < y.semSeparado;
        if (const int c = compara(x.descrprod, y.descrprod); c != 0)
            return c < 0;
        return compara(x.controle, y.controle) < 0;
    });
    std::vector<Linha> out;
    out.reserve(itens.size());
    for (std::size_t i : ordem)
        out.push_back(std::move(itens[i].linha));
    return out;
}

}  // namespace

std::vector<Linha> AbreConsultaProdutos(const DefinicaoSeparacao& def, TDMConn& db, const TPedido& pick)
{
    return produtosDoPick(def, db, pick, lerSeparados(def, db, pick));
}

std::vector<ProdutoDaLista> ListaDeProdutos(const DefinicaoSeparacao& def, TDMConn& db, const TPedido& pick,
                                            const Separadores& sep)
{
    const std::vector<SeparadoLido> separados = lerSeparados(def, db, pick);
    const TContagensPallets contagens = TContagensPallets::Dos(separados, pick);
    std::vector<Linha> linhas = produtosDoPick(def, db, pick, separados);
    std::vector<ProdutoDaLista> out;
    out.reserve(linhas.size());
    for (Linha& l : linhas) {
        TextosProduto t = TextosDoProduto(l, contagens, sep);
        out.push_back({std::move(l), std::move(t)});
    }
    return out;
}

// ---------------------------------------------------------------------------------------------------
// Pallet counts

TContagensPallets TContagensPallets::Ler(const DefinicaoSeparacao& def, TDMConn& db, const TPedido& pick)
{
    return Dos(lerSeparados(def, db, pick), pick);
}

// The journal rows of the pick's location (every row when the pick names none), grouped by product,
// control, control type, occurrence and typed quantity, each product's groups in that order.
TContagensPallets TContagensPallets::Dos(const std::vector<SeparadoLido>& separados, const TPedido& pick)
{
    const std::string_view localizacao = TrimBlanks(pick.Localizacao);
    std::vector<const SeparadoLido*> linhas;
    linhas.reserve(separados.size());
    for (const SeparadoLido& s : separados)
        if (localizacao.empty() || (s.localizacao.tipo == SQLITE_TEXT && s.localizacao.bytes == localizacao))
            linhas.push_back(&s);
    auto chave = [](const SeparadoLido& a, const SeparadoLido& b) {
        for (auto campo : {&SeparadoLido::codprod, &SeparadoLido::controle, &SeparadoLido::tipcontest,
                           &SeparadoLido::ocorrencia, &SeparadoLido::qtdnegvoa})
            if (const int c = compara(a.*campo, b.*campo); c != 0)
                return c;
        return 0;
    };
    std::stable_sort(linhas.begin(), linhas.end(),
                     [&](const SeparadoLido* a, const SeparadoLido* b) { return chave(*a, *b) < 0; });
    TContagensPallets out;
    for (std::size_t i = 0; i < linhas.size();) {
        const SeparadoLido& s = *linhas[i];
        Grupo g;
        g.controle = s.controle.bytes;
        if (!s.tipcontest.nulo())
            g.tipcontest = s.tipcontest.bytes;
        g.ocorrencia = s.ocorrencia.bytes;
        g.qtdnegvoa = s.qtdnegvoa.real;
        Soma total;  // SUM(IFNULL(QTDNEGVOA,0))
        for (; i < linhas.size() && chave(s, *linhas[i]) == 0; ++i) {
            ++g.quantos;
            Valor termo = linhas[i]->qtdnegvoa;
            if (termo.nulo())
                termo.tipo = SQLITE_INTEGER;  // inteiro and real are 0
            total.mais(termo);
        }
        g.total = total.aproximada ? total.real : static_cast<double>(total.inteiro);
        out.grupos_[s.codprod.inteiro].push_back(std::move(g));
    }
    return out;
}

template <class F>
void TContagensPallets::cada(std::string_view AOcorrencia, std::string_view AControle, std::int64_t ACodprod, F f) const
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

TContagensPallets::Pares TContagensPallets::GetPalletsSeparados(std::string_view AOcorrencia,
                                                                std::string_view AControle, std::int64_t ACodprod) const
{
    // The count of each typed quantity, the quantities in ascending order.
    std::vector<std::pair<double, std::int64_t>> linhas;
    cada(AOcorrencia, AControle, ACodprod, [&](const Grupo& g) {
        auto at = std::lower_bound(linhas.begin(), linhas.end(), g.qtdnegvoa,
                                   [](const auto& l, double q) { return l.first < q; });
        if (at != linhas.end() && !(g.qtdnegvoa < at->first))
            at->second += g.quantos;
        else
            linhas.insert(at, {g.qtdnegvoa, g.quantos});
    });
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

std::int64_t TContagensPallets::GetPalletsTotal(std::string_view AOcorrencia, std::string_view AControle,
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
    std::string b1, b2, b3, b4, b5;
    const std::string_view textoControle = textoDe(MembroNoLugar(row, "CONTROLE", lControle), b1);
    const std::string_view controle = TrimBlanks(textoControle);
    const std::string_view nunotaOrig = TrimBlanks(textoDe(MembroNoLugar(row, "NUNOTAORIG", lNunotaorig), b2));
    const std::string_view sequenciaOrig = TrimBlanks(textoDe(MembroNoLugar(row, "SEQUENCIAORIG", lSequenciaorig), b3));
    std::string& descricao = t.descricao;
    descricao = TrimBlanks(textoDe(MembroNoLugar(row, "DESCRPROD", lDescrprod), b4));
    if (!controle.empty()) {
        descricao += ' ';
        descricao += controle;
    }
    // The order and sequence of origin, unless both are "0".
    if (nunotaOrig != "0" || sequenciaOrig != "0") {
        descricao += '\r';
        descricao += nunotaOrig;
        descricao += '/';
        descricao += sequenciaOrig;
    }
    if (const std::string_view aparada = TrimBlanks(descricao); aparada.size() != descricao.size())
        descricao = std::string(aparada);
    t.descricaoLonga = caracteres(t.descricao) > 99;

    const double Q = DecimalDoMembro(MembroNoLugar(row, "QTDNEG", lQtdneg), "QTDNEG");
    const double S = DecimalDoMembro(MembroNoLugar(row, "QTDSEPARADA", lQtdseparada), "QTDSEPARADA");
    const double C = DecimalDoMembro(MembroNoLugar(row, "QTDLOG", lQtdlog), "QTDLOG");
    const double P = Q - S - C;
    const int N = InteiroDoMembro(MembroNoLugar(row, "QTDPALLET", lQtdpallet), "QTDPALLET");
    const std::string_view unidade = textoDe(MembroNoLugar(row, "DESCRVOLPRO", lDescrvolpro), b5);
    const std::int64_t codprod = InteiroDoMembro(MembroNoLugar(row, "CODPROD", lCodprod), "CODPROD");

    if (S != 0) {
        if (N < 1) {
            t.separados = emDuasLinhas(FormataQuantidade(std::fabs(S), sep), unidade);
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
            t.pendentes = emDuasLinhas(FormataQuantidade(P, sep), unidade);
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
            t.corte = emDuasLinhas(FormataQuantidade(std::fabs(C), sep), unidade);
        } else {
            const std::int64_t total = contagens.GetPalletsTotal("S", textoControle, codprod);
            if (total != 0)
                t.corte = inteiro(total, sep);
        }
    }
    std::string b6;
    t.endereco = TrimBlanks(textoDe(MembroNoLugar(row, "DESCRENDRESUMIDA", lDescrendresumida), b6));
    if (const double mistura = DecimalDoMembro(MembroNoLugar(row, "QTDMISTURA", lQtdmistura), "QTDMISTURA");
        mistura != 0)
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
    sql += def.separacao ? "(NUNOTA = :NUNOTA OR NUNOTA = :NUNOTAORIG OR :NUNOTA IS NULL) AND CODPROD = :CODPROD AND "
                           "CONTROLE = :CONTROLE"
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
