/*
 * Compares what the receiving notes ordered with what was counted and tells where they differ. The
 * TDivergencia constructor reads items, transfers, counts and occurrences once into Dados, keyed
 * by company, load, note, product and control; the const methods answer from that memory, so a
 * count stored later is seen only by a new object. SolicitadosDe and NaoSolicitadosDe build the
 * comparison lines, from which DivergenciaProduto takes its figure, while LinhasVerificacao builds
 * a finer set for Divergente. The free functions shape a line as JSON, write a title and choose a
 * colour.
 */
#include "receiving/Divergencia.h"

#include <map>
#include <set>
#include <tuple>

#include "core/db/TDMConn.h"

namespace receiving {

namespace {

// Company, load, note, product and control: what ties items, transfers, counts and occurrences.
using ChaveItem = std::tuple<int, int, int, int, std::string>;
using ChaveNota = std::tuple<int, int, int>;  // company, load, note

// Filled by position from the constructor's SELECT, so members and columns must change order
// together. chave() leaves SEQUENCIACOL out, which lets counts of another collection sequence add
// to the same item.
struct Item {
    int CODEMP, ORDEMCARGA, NUNOTA, SEQUENCIACOL, CODPROD;
    std::string DESCRPROD, CONTROLE, CODVOLPRO, CODBARRASPRO;
    double QTDNEG;
    ChaveItem chave() const { return {CODEMP, ORDEMCARGA, NUNOTA, CODPROD, CONTROLE}; }
};

// One stored count, filled by position like Item. The tag stays out of chave(), because totals run
// over all tags and the maps hold the tag as a second level.
struct Contado {
    int CODEMP, ORDEMCARGA, NUNOTA, SEQUENCIACOL, CODPROD;
    std::string DESCRPROD, CONTROLE, CODVOL, CODBARRAS, IDPALLET;
    double QTDNEG;
    ChaveItem chave() const { return {CODEMP, ORDEMCARGA, NUNOTA, CODPROD, CONTROLE}; }
};

// The note filter: the company (and the collection sequence where the table has one), the load when
// not 0, the note when not 0. Only fixed text is put together here.
std::string filtro(const ChaveDocumento& k, bool comSequencia)
{
    // The company condition is always present, so each later part, and what the caller appends,
    // can start with AND. A load or note of 0 drops its condition: with note 0, every note of the
    // load is read.
    std::string where = " WHERE CODEMP = :CODEMP";
    if (comSequencia)
        where += " AND SEQUENCIACOL = :SEQUENCIACOL";
    if (k.ORDEMCARGA != 0)
        where += " AND ORDEMCARGA = :ORDEMCARGA";
    if (k.NUNOTA != 0)
        where += " AND NUNOTA = :NUNOTA";
    return where;
}

// Must follow the same conditions as filtro and receive the same comSequencia, so that a name is
// bound exactly when the text contains it.
void bindFiltro(SqlQuery& q, const ChaveDocumento& k, bool comSequencia)
{
    q.bind("CODEMP", k.CODEMP);
    if (comSequencia)
        q.bind("SEQUENCIACOL", k.SEQUENCIACOL);
    if (k.ORDEMCARGA != 0)
        q.bind("ORDEMCARGA", k.ORDEMCARGA);
    if (k.NUNOTA != 0)
        q.bind("NUNOTA", k.NUNOTA);
}

int inteiro(const SqlQuery& q, int i) { return static_cast<int>(q.asInt(i)); }

}  // namespace

struct TDivergencia::Dados {
    ChaveDocumento chave;
    std::vector<Item> itens;
    std::vector<Contado> contados;  // of the note in any collection sequence
    std::map<ChaveItem, double> contadoTotal;
    // The second level is the tag, with untagged counts gathered under the empty text. A map
    // yields its keys sorted, which fixes the order of the lines per tag.
    std::map<ChaveItem, std::map<std::string, double>> contadoPorEtiqueta;
    std::map<ChaveItem, double> transfTotal;
    std::map<ChaveItem, std::map<std::string, double>> transfPorEtiqueta;
    std::set<ChaveNota> notasComTransf;
    // Signed sum of the occurrences; counted quantity plus this gives QTDCONF.
    std::map<ChaveItem, double> ajuste;
    // Filled from items of the asked collection sequence only, so a count of another sequence is
    // never found in it; callers therefore test daSequencia before semItem.
    std::set<std::tuple<int, int, ChaveItem>> itensDaSequencia;  // CODEMP, SEQUENCIACOL, item key

    double ajusteDe(const ChaveItem& k) const
    {
        // A key without occurrences counts as 0, and find leaves the map unchanged, where
        // operator[] would insert the key and is not allowed on a const map.
        const auto it = ajuste.find(k);
        return it == ajuste.end() ? 0 : it->second;
    }
    double contadoDe(const ChaveItem& k) const
    {
        const auto it = contadoTotal.find(k);
        return it == contadoTotal.end() ? 0 : it->second;
    }
    bool transferido(const ChaveItem& k) const { return transfPorEtiqueta.count(k) != 0; }

    // A counted row of the note's collection sequence that no ordered item matches.
    bool semItem(const Contado& c) const { return itensDaSequencia.count({c.CODEMP, c.SEQUENCIACOL, c.chave()}) == 0; }
    // A counted row whose tag no transfer row of its product matches while its note has transfers.
    bool foraDaTransferencia(const Contado& c) const
    {
        // A note without transfers has no tags to check against, so its counts are never reported
        // by this test.
        if (notasComTransf.count({c.CODEMP, c.ORDEMCARGA, c.NUNOTA}) == 0)
            return false;
        const auto it = transfPorEtiqueta.find(c.chave());
        // True both for a product without transfers in a note that has some and for a transferred
        // product counted under a tag its transfers do not name.
        return it == transfPorEtiqueta.end() || it->second.count(c.IDPALLET) == 0;
    }
    bool daSequencia(const Contado& c) const { return c.SEQUENCIACOL == chave.SEQUENCIACOL; }

    // Fills the ordered side; callers add the counted quantities and, for lines per transferred
    // tag, replace the ordered quantity and set the tag.
    LinhaComparativo deItem(const Item& i) const
    {
        LinhaComparativo l;
        l.CODEMP = i.CODEMP;
        l.ORDEMCARGA = i.ORDEMCARGA;
        l.NUNOTA = i.NUNOTA;
        l.CODPROD = i.CODPROD;
        l.DESCRPROD = i.DESCRPROD;
        l.CONTROLE = i.CONTROLE;
        l.CODVOLPRO = i.CODVOLPRO;
        l.CODBARRASPRO = i.CODBARRASPRO;
        l.QTDNEG = i.QTDNEG;
        return l;
    }
    // The tag is a parameter because a count without an item is listed with an empty tag, and one
    // outside the transfers with its own.
    LinhaComparativo deContado(const Contado& c, const std::string& etiqueta) const
    {
        LinhaComparativo l;
        l.CODEMP = c.CODEMP;
        l.ORDEMCARGA = c.ORDEMCARGA;
        l.NUNOTA = c.NUNOTA;
        l.CODPROD = c.CODPROD;
        l.DESCRPROD = c.DESCRPROD;
        l.CONTROLE = c.CONTROLE;
        l.CODVOLPRO = c.CODVOL;
        l.CODBARRASPRO = c.CODBARRAS;
        l.QTDNEG = 0;
        l.QTDCONSEMOCO = c.QTDNEG;
        // The adjustment belongs to the whole key and is added in full to the row: 5 counted with
        // an adjustment of -2 gives 3.
        l.QTDCONF = c.QTDNEG + ajusteDe(c.chave());
        l.IDPALLET = etiqueta;
        l.solicitado = false;
        return l;
    }
    // An item without transfers, per tag it was counted under, or once when it was not counted.
    void porEtiquetaContada(const Item& i, std::vector<LinhaComparativo>& out) const
    {
        const ChaveItem k = i.chave();
        const auto it = contadoPorEtiqueta.find(k);
        if (it == contadoPorEtiqueta.end()) {
            // An uncounted item still takes its occurrences: 10 ordered and an adjustment of +10
            // give QTDCONF 10.
            LinhaComparativo l = deItem(i);
            l.QTDCONF = ajusteDe(k);
            out.push_back(std::move(l));
            return;
        }
        for (const auto& [etiqueta, qtd] : it->second) {
            // Each tag's line holds the item's full ordered quantity and full adjustment beside
            // that tag's own count: 10 ordered and counted as 6 and 4 gives two lines, both with
            // QTDNEG 10.
            LinhaComparativo l = deItem(i);
            l.QTDCONSEMOCO = qtd;
            l.QTDCONF = qtd + ajusteDe(k);
            out.push_back(std::move(l));
        }
    }
};

TDivergencia::TDivergencia(TDMConn& db, const ChaveDocumento& chave) : d_(std::make_unique<Dados>())
{
    d_->chave = chave;
    {
        // Rows without a product are left out. COALESCE puts a null and an empty control under one
        // key, as in the three queries below, or they would not meet. The rowid order carries
        // through to the lists, and DivergenciaProduto depends on which line is first.
        SqlQuery q(db, "SELECT CODEMP, ORDEMCARGA, NUNOTA, SEQUENCIACOL, CODPROD, DESCRPROD, COALESCE(CONTROLE, ''), "
                       "CODVOLPRO, CODBARRASPRO, COALESCE(QTDNEG, 0) FROM TBENTRADASITE" +
                           filtro(chave, true) + " AND COALESCE(CODPROD, 0) <> 0 ORDER BY rowid");
        bindFiltro(q, chave, true);
        while (q.next()) {
            Item i{inteiro(q, 0), inteiro(q, 1), inteiro(q, 2), inteiro(q, 3), inteiro(q, 4),
                   q.asString(5), q.asString(6), q.asString(7), q.asString(8), q.asFloat(9)};
            // Done before the move below, after which CONTROLE could no longer be relied on to
            // build the key.
            d_->itensDaSequencia.insert({i.CODEMP, i.SEQUENCIACOL, i.chave()});
            d_->itens.push_back(std::move(i));
        }
    }
    {
        SqlQuery q(db, "SELECT CODEMP, ORDEMCARGA, NUNOTA, CODPROD, COALESCE(CONTROLE, ''), COALESCE(IDPALLET, ''), "
                       "COALESCE(QTDNEG, 0) FROM TBENTRADASXTRANSF" +
                           filtro(chave, false));
        bindFiltro(q, chave, false);
        while (q.next()) {
            const ChaveItem k{inteiro(q, 0), inteiro(q, 1), inteiro(q, 2), inteiro(q, 3), q.asString(4)};
            const double qtd = q.asFloat(6);
            d_->transfTotal[k] += qtd;
            d_->transfPorEtiqueta[k][q.asString(5)] += qtd;
            // Noted even for a quantity of 0: the presence of a transfer row is what switches its
            // note to checking tags.
            d_->notasComTransf.insert({inteiro(q, 0), inteiro(q, 1), inteiro(q, 2)});
        }
    }
    {
        // Read for all collection sequences, so the totals cover them all; daSequencia later
        // narrows only the lists of unmatched counts, which keep this order.
        SqlQuery q(db, "SELECT CODEMP, ORDEMCARGA, NUNOTA, SEQUENCIACOL, CODPROD, DESCRPROD, COALESCE(CONTROLE, ''), "
                       "CODVOL, CODBARRAS, COALESCE(IDPALLET, ''), COALESCE(QTDNEG, 0) FROM TBENTRADASITENSCONFERIDOS" +
                           filtro(chave, false) + " ORDER BY PALLET, SEQUENCIACOLTEL, rowid");
        bindFiltro(q, chave, false);
        while (q.next()) {
            Contado c{inteiro(q, 0), inteiro(q, 1), inteiro(q, 2), inteiro(q, 3), inteiro(q, 4), q.asString(5),
                      q.asString(6), q.asString(7), q.asString(8), q.asString(9), q.asFloat(10)};
            d_->contadoTotal[c.chave()] += c.QTDNEG;
            d_->contadoPorEtiqueta[c.chave()][c.IDPALLET] += c.QTDNEG;
            d_->contados.push_back(std::move(c));
        }
    }
    {
        SqlQuery q(db, "SELECT CODEMP, ORDEMCARGA, NUNOTA, CODPROD, COALESCE(CONTROLE, ''), COALESCE(QTDOCO, 0), "
                       "COALESCE(USADOQUANDO, '') FROM TBENTRADASOCO" +
                           filtro(chave, false));
        bindFiltro(q, chave, false);
        while (q.next()) {
            const ChaveItem k{inteiro(q, 0), inteiro(q, 1), inteiro(q, 2), inteiro(q, 3), q.asString(4)};
            const double qtd = q.asFloat(5);
            // "S" takes the occurrence off the count, and any other value, null included, adds it:
            // 5 with "S" and 2 without leave -3.
            d_->ajuste[k] += q.asString(6) == "S" ? -qtd : qtd;
        }
    }
}

// Defined here because unique_ptr can destroy Dados only where the struct is complete.
TDivergencia::~TDivergencia() = default;

std::vector<LinhaComparativo> TDivergencia::SolicitadosDe(int ACodprod, const std::string* AControle) const
{
    std::vector<LinhaComparativo> out;
    for (const Item& i : d_->itens) {
        // Product 0 takes all items and AControle is then ignored. A null AControle accepts any
        // control, while a pointer to an empty text accepts only items without one.
        if (ACodprod != 0 && (i.CODPROD != ACodprod || (AControle && i.CONTROLE != *AControle)))
            continue;
        const ChaveItem k = i.chave();
        if (d_->transferido(k)) {
            LinhaComparativo l = d_->deItem(i);
            // The transferred sum replaces the ordered quantity, so 10 ordered, 8 transferred and
            // 8 counted show no difference. at() cannot throw, since the constructor fills both
            // transfer maps from the same rows.
            l.QTDNEG = d_->transfTotal.at(k);
            l.QTDCONSEMOCO = d_->contadoDe(k);
            l.QTDCONF = l.QTDCONSEMOCO + d_->ajusteDe(k);
            out.push_back(std::move(l));
        } else {
            d_->porEtiquetaContada(i, out);
        }
    }
    return out;
}

std::vector<LinhaComparativo> TDivergencia::NaoSolicitadosDe(int ACodprod, const std::string* AControle) const
{
    std::vector<LinhaComparativo> out;
    for (const Contado& c : d_->contados) {
        if (!d_->daSequencia(c))
            continue;
        if (ACodprod != 0 && (c.CODPROD != ACodprod || (AControle && c.CONTROLE != *AControle)))
            continue;
        // The two tests are independent, so one tagged count can give two lines, the first without
        // its tag and the second with it.
        const bool semItem = d_->semItem(c);
        if (semItem)
            out.push_back(d_->deContado(c, {}));
        // The same row of both kinds (no item and an empty tag) is listed once.
        if (d_->foraDaTransferencia(c) && !(semItem && c.IDPALLET.empty()))
            out.push_back(d_->deContado(c, c.IDPALLET));
    }
    return out;
}

std::vector<LinhaComparativo> TDivergencia::Solicitados() const { return SolicitadosDe(0, nullptr); }

std::vector<LinhaComparativo> TDivergencia::NaoSolicitados() const { return NaoSolicitadosDe(0, nullptr); }

std::vector<LinhaComparativo> TDivergencia::LinhasVerificacao() const
{
    std::vector<LinhaComparativo> out;
    for (const Item& i : d_->itens) {
        const ChaveItem k = i.chave();
        const bool transferido = d_->transferido(k);
        if (!transferido) {
            // Without transfers the item is checked as a whole over all tags, and then again by
            // the lines of porEtiquetaContada.
            LinhaComparativo l = d_->deItem(i);
            l.QTDCONSEMOCO = d_->contadoDe(k);
            l.QTDCONF = l.QTDCONSEMOCO + d_->ajusteDe(k);
            out.push_back(std::move(l));
            d_->porEtiquetaContada(i, out);
            continue;
        }
        const auto contados = d_->contadoPorEtiqueta.find(k);
        // With transfers the check goes down to the tag, so differences that cancel out in the
        // single line of SolicitadosDe show here: tags A and B with 5 each, counted as 6 and 4,
        // agree in total but give two differing lines.
        for (const auto& [etiqueta, qtd] : d_->transfPorEtiqueta.at(k)) {
            LinhaComparativo l = d_->deItem(i);
            l.QTDNEG = qtd;
            l.IDPALLET = etiqueta;
            if (contados != d_->contadoPorEtiqueta.end()) {
                const auto c = contados->second.find(etiqueta);
                // A transferred tag that was not counted reads as 0.
                l.QTDCONSEMOCO = c == contados->second.end() ? 0 : c->second;
            }
            l.QTDCONF = l.QTDCONSEMOCO + d_->ajusteDe(k);
            out.push_back(std::move(l));
        }
    }
    for (const Contado& c : d_->contados) {
        if (!d_->daSequencia(c))
            continue;
        if (d_->semItem(c))
            out.push_back(d_->deContado(c, {}));
        // A count without item and tag can be added twice here; Divergente looks for one differing
        // line, so a repeat does not change its answer.
        if (d_->foraDaTransferencia(c))
            out.push_back(d_->deContado(c, c.IDPALLET));
    }
    return out;
}

bool TDivergencia::Divergente() const
{
    for (const LinhaComparativo& l : LinhasVerificacao())
        if (l.Divergente())
            return true;
    return false;
}

std::optional<double> TDivergencia::DivergenciaProduto(int ACodprod, const std::string& AControle) const
{
    // An empty control means any control here, unlike a pointer to an empty text in the two lists.
    const std::string* controle = AControle.empty() ? nullptr : &AControle;
    const auto solicitados = SolicitadosDe(ACodprod, controle);
    // The first line alone answers, positive when goods are missing: 10 ordered and 7 confirmed
    // give 3. Unordered counts are looked at only when no item matches.
    if (!solicitados.empty())
        return solicitados.front().QTDNEG - solicitados.front().QTDCONF;
    const auto naoSolicitados = NaoSolicitadosDe(ACodprod, controle);
    // Nothing was ordered, so the surplus comes back negative: 4 confirmed give -4. Subtracting
    // from 0 yields a plain 0 where negating 0.0 would give -0.0.
    if (!naoSolicitados.empty())
        return 0 - naoSolicitados.front().QTDCONF;
    // Neither ordered nor counted, which callers can tell from 0, the answer when the quantities
    // agree.
    return std::nullopt;
}

Linha LinhaComparativoJSON(const LinhaComparativo& l)
{
    Linha row = Linha::object();
    row["CODEMP"] = l.CODEMP;
    row["ORDEMCARGA"] = l.ORDEMCARGA;
    row["NUNOTA"] = l.NUNOTA;
    // Only unordered lines carry NUNOTAORIG, and they set IDPALLET before the unit, where ordered
    // lines set it after the quantities.
    if (!l.solicitado)
        row["NUNOTAORIG"] = 0;
    row["CODPROD"] = l.CODPROD;
    row["DESCRPROD"] = l.DESCRPROD;
    row["CONTROLE"] = l.CONTROLE;
    if (!l.solicitado)
        row["IDPALLET"] = l.IDPALLET;
    row["CODVOLPRO"] = l.CODVOLPRO;
    row["CODBARRASPRO"] = l.CODBARRASPRO;
    row["QTDNEG"] = l.QTDNEG;
    row["QTDCONSEMOCO"] = l.QTDCONSEMOCO;
    row["QTDCONF"] = l.QTDCONF;
    if (l.solicitado)
        row["IDPALLET"] = l.IDPALLET;
    row["STATUS"] = l.solicitado ? "SOLICITADO" : "NÃO SOLICITADO";
    return row;
}

std::string TituloComparativo(int AOrdemCarga, int ANunota)
{
    std::string titulo;
    if (AOrdemCarga != 0)
        titulo = "Ordem de Carga: " + std::to_string(AOrdemCarga);
    // Load 12 and note 34 give "Ordem de Carga: 12 - Pedido: 34"; without a load the separator is
    // left out, and with both 0 the title is empty. The std::string around "Pedido: " is needed,
    // as two plain literals cannot be added.
    if (ANunota != 0)
        titulo += (titulo.empty() ? "" : " - ") + std::string("Pedido: ") + std::to_string(ANunota);
    return titulo;
}

CorComparativo CorDaLinha(double QTDNEG, double QTDCONF)
{
    // Tested first, because such a line also differs and would otherwise come out yellow: 0
    // ordered and 4 confirmed is red, 10 and 7 is yellow, 0 and 0 is green. The comparison is
    // exact, with no tolerance for fractions.
    if (QTDNEG == 0 && QTDCONF != 0)
        return CorComparativo::Vermelho;
    return QTDCONF != QTDNEG ? CorComparativo::Amarelo : CorComparativo::Verde;
}

}  // namespace receiving
