/*
 * Reads the local header tables of picks and requisitions and turns their rows into the lines,
 * texts and choices of the work list. The separacao flag of the definition selects the SQL, and
 * the parameters bound have to follow the same flag. Rows from the list query go to TextosSepara
 * for display, together with the partner map, and to EscolhaDaLinha for their values. SetOCPedido
 * must fill a choice before AcaoDaEscolha can decide from it what opens. Throughout, a number of 0
 * means "not given".
 */
#include "picking/ListaSepara.h"

#include "core/db/TDMConn.h"
#include "platform/AppError.h"

namespace picking {

using ::InteiroDaLinha;
using ::LinhasDaConsulta;
using ::TextoDaLinha;

namespace {

// The first half gives NUNOTA and the partner as constants, so that DISTINCT can fold the orders
// of a load into one line although the GROUP BY keeps them apart. The second half keeps one line
// per order with load 0. A NULL load satisfies neither <> 0 nor = 0 and so appears in no half.
// DHENVIO is selected raw besides its two formatted texts because day-first text would not sort by
// time.
constexpr const char* kListaSeparacao =
    "select * from ("
    " select distinct CODEMP, ORDEMCARGA, 0 AS NUNOTA, SEQUENCIACOL, DOCA, DESCRENDDOCA,"
    " strftime('%d/%m/%Y',DHENVIO) DTENVIO, strftime('%H:%M:%S',DHENVIO) HRENVIO, 0 AS CODPARC, '' AS NOMEPARC,"
    " CODSTATUSCOL, TIPOPEDIDO, TIPOPEDIDODESC, DHENVIO"
    " from TBSEPARAIDPCAB"
    " where ORDEMCARGA <> 0 and (CODOPERADOR = :CODOPERADOR OR IFNULL(CODOPERADOR,0) = 0)"
    " and (ORDEMCARGA = :ORDEMCARGANUNOTA OR :ORDEMCARGANUNOTA IS NULL)"
    " group by TBSEPARAIDPCAB.ORDEMCARGA, TBSEPARAIDPCAB.NUNOTA, DOCA, DESCRENDDOCA,"
    " strftime('%d/%m/%Y',DHENVIO), strftime('%H:%M:%S',DHENVIO), CODSTATUSCOL, TIPOPEDIDO, TIPOPEDIDODESC"
    " UNION ALL"
    " select CODEMP, ORDEMCARGA, NUNOTA, SEQUENCIACOL, DOCA, DESCRENDDOCA,"
    " strftime('%d/%m/%Y',DHENVIO) DTENVIO, strftime('%H:%M:%S',DHENVIO) HRENVIO, CODPARC, NOMEPARC,"
    " CODSTATUSCOL, TIPOPEDIDO, TIPOPEDIDODESC, DHENVIO"
    " from TBSEPARAIDPCAB"
    " where ORDEMCARGA = 0 and (CODOPERADOR = :CODOPERADOR OR IFNULL(CODOPERADOR,0) = 0)"
    " and (NUNOTA = :ORDEMCARGANUNOTA OR :ORDEMCARGANUNOTA IS NULL)"
    ") where ordemcarga is not null and nunota is not null"
    " ORDER BY CODSTATUSCOL DESC, DHENVIO DESC";

constexpr const char* kListaRequisicao =
    "select * from ("
    " select CODEMP, NUNOTA, SEQUENCIACOL, strftime('%d/%m/%Y',DHENVIO) DTENVIO,"
    " strftime('%H:%M:%S',DHENVIO) HRENVIO, CODPARC, NOMEPARC, CODSTATUSCOL, DHENVIO"
    " from TBATENDEREQCAB"
    " where (CODOPERADOR = :CODOPERADOR OR IFNULL(CODOPERADOR,0) = 0) and (NUNOTA = :NUNOTA OR :NUNOTA IS NULL)"
    ") where nunota is not null"
    " ORDER BY CODSTATUSCOL DESC, DHENVIO DESC";

constexpr const char* kStatusSeparacao =
    "select distinct CODSTATUSCOL from TBSEPARAIDPCAB where SEQUENCIACOL = :SEQUENCIACOL"
    " and (CODOPERADOR = :CODOPERADOR OR IFNULL(CODOPERADOR,0) = 0)"
    " and (ORDEMCARGA = :ORDEMCARGA or :ORDEMCARGA IS NULL ) and (NUNOTA = :NUNOTA OR :NUNOTA IS NULL)";

// Has no :ORDEMCARGA parameter, so bindChaveStatus must be called with comCarga false for it.
constexpr const char* kStatusRequisicao =
    "select distinct CODSTATUSCOL from TBATENDEREQCAB where SEQUENCIACOL = :SEQUENCIACOL"
    " and (CODOPERADOR = :CODOPERADOR OR IFNULL(CODOPERADOR,0) = 0) and (NUNOTA = :NUNOTA OR :NUNOTA IS NULL)";

// Descending order with limit 1 reads a row with an order whenever one exists: of rows with NUNOTA
// 0 and 512, the one with 512 is returned. LOCALIZACAO is taken from that same row only.
constexpr const char* kPossuiFilho =
    "select distinct ORDEMCARGA, NUNOTA, LOCALIZACAO from TBSEPARAIDPCAB where SEQUENCIACOL = :SEQUENCIACOL"
    " and (CODOPERADOR = :CODOPERADOR OR IFNULL(CODOPERADOR,0) = 0)"
    " and (ORDEMCARGA = :ORDEMCARGA or :ORDEMCARGA IS NULL ) and (NUNOTA = :NUNOTA OR :NUNOTA IS NULL)"
    " order by NUNOTA desc limit 1";

void bindChaveStatus(SqlQuery& q, bool comCarga, int codOperador, int AOrdemCarga, int ANunota, int ASequenciacol)
{
    q.bind("SEQUENCIACOL", ASequenciacol);
    q.bind("CODOPERADOR", codOperador);
    if (comCarga)
        BindNumeroOuNulo(q, "ORDEMCARGA", AOrdemCarga);
    BindNumeroOuNulo(q, "NUNOTA", ANunota);
}

// The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative, compare below
// the blank, and accented letters at the ends of a text would be cut.
bool controle(char c) { return static_cast<unsigned char>(c) <= ' '; }

}  // namespace

void BindNumeroOuNulo(SqlQuery& q, const char* name, std::int64_t value)
{
    // Since 0 becomes NULL, it widens the filter instead of searching for the value 0. A single
    // order with load 0 is therefore looked up by its other keys, under any load.
    if (value == 0)
        q.bindNull(q.parameterIndex(name));
    else
        q.bind(name, value);
}

// Leaves Localizacao as it was. The neighbouring int parameters are easy to swap without a compile
// error, and their order differs from that of the fields.
void TPedido::SetIDPedido(int AOrdemCarga, int ANunota, int ACodparc, const std::string& ATipoPedido, int ACodemp,
                          int ASequenciacol)
{
    OrdemCarga = AOrdemCarga;
    Nunota = ANunota;
    Codparc = ACodparc;
    TipoPedido = ATipoPedido;
    Codemp = ACodemp;
    Sequenciacol = ASequenciacol;
}

std::string Aparado(const Linha& row, std::string_view key)
{
    std::string t = TextoDaLinha(row, key);
    std::size_t b = 0, e = t.size();
    while (b < e && controle(t[b]))
        ++b;
    // Stops at b, so a text of blanks alone gives an empty result. For " 45\r", b is 1 and e ends
    // at 3, which leaves "45".
    while (e > b && controle(t[e - 1]))
        --e;
    return t.substr(b, e - b);
}

std::vector<Linha> AbreConsultaOCSeparacao(const DefinicaoSeparacao& def, TDMConn& db, int codOperador, int ANumero)
{
    SqlQuery q(db, def.separacao ? kListaSeparacao : kListaRequisicao);
    q.bind("CODOPERADOR", codOperador);
    BindNumeroOuNulo(q, def.separacao ? "ORDEMCARGANUNOTA" : "NUNOTA", ANumero);
    std::vector<Linha> rows = LinhasDaConsulta(q);
    // The SQL drops NULL numbers only; this also removes lines whose number is stored as an empty
    // text.
    std::erase_if(rows, [&](const Linha& r) {
        return TextoDaLinha(r, "NUNOTA").empty() || (def.separacao && TextoDaLinha(r, "ORDEMCARGA").empty());
    });
    return rows;
}

std::map<int, std::vector<std::string>> ParceirosDasCargas(TDMConn& db)
{
    // CODPARC is part of the DISTINCT, so two partners of the same name in one load give that name
    // twice.
    std::map<int, std::vector<std::string>> out;
    SqlQuery q(db, "SELECT DISTINCT ORDEMCARGA, CODPARC, NOMEPARC FROM TBSEPARAIDPCAB WHERE ORDEMCARGA <> 0 "
                   "ORDER BY ORDEMCARGA, NOMEPARC, CODPARC");
    while (q.next())
        out[static_cast<int>(q.asInt(0))].push_back(q.asString(2));
    return out;
}

TextosLinhaSepara TextosSepara(const DefinicaoSeparacao& def, const Linha& row,
                               const std::map<int, std::vector<std::string>>& parceiros)
{
    TextosLinhaSepara t;
    // Requisitions get load 0 here, which also sends them to the NOMEPARC branch below.
    const int carga = def.separacao ? InteiroDaLinha(row, "ORDEMCARGA") : 0;
    t.carga = carga != 0;
    if (!def.separacao)
        t.numero = "REQUISIÇÃO\r" + TextoDaLinha(row, "NUNOTA");
    else if (t.carga)
        t.numero = "CARGA\r" + std::to_string(carga);
    else
        t.numero = "PEDIDO\r" + TextoDaLinha(row, "NUNOTA");
    t.data = "Data: " + TextoDaLinha(row, "DTENVIO");
    t.hora = "Hora: " + TextoDaLinha(row, "HRENVIO");
    if (TextoDaLinha(row, "CODSTATUSCOL") == "2")
        t.status = " EM SEPARAÇÃO ";
    if (t.carga) {
        // A load missing from the map just shows no partners.
        if (const auto it = parceiros.find(carga); it != parceiros.end())
            for (const std::string& nome : it->second)
                t.parceiros += nome + "\r";
    } else {
        t.parceiros = TextoDaLinha(row, "NOMEPARC");
    }
    return t;
}

std::string TOcNunotaLocalizacao::GetStatus(const DefinicaoSeparacao& def, TDMConn& db, int codOperador,
                                            int AOrdemCarga, int ANunota, int ASequenciacol)
{
    SqlQuery q(db, def.separacao ? kStatusSeparacao : kStatusRequisicao);
    bindChaveStatus(q, def.separacao, codOperador, AOrdemCarga, ANunota, ASequenciacol);
    // No matching header is an error here, so callers must expect the exception; SetOCPedido
    // accepts the same case silently.
    if (!q.next())
        throw AppError("Nenhum dado de Carga/Pedido Localizado");
    return q.asString(0);
}

void TOcNunotaLocalizacao::SetOCPedido(const DefinicaoSeparacao& def, TDMConn& db, int codOperador, int AOrdemCarga,
                                       int ANunota, int ASequenciacol, int ACodemp, const std::string& ADoca,
                                       const std::string& ADescrEndDoca)
{
    OrdemCarga = AOrdemCarga;
    Nunota = ANunota;
    Sequenciacol = ASequenciacol;
    Codemp = ACodemp;
    Doca = ADoca;
    DescrEndDoca = ADescrEndDoca;
    // Cleared before the early return, so that an object used again does not keep the flags of the
    // line chosen before.
    PossuiNunota = false;
    PossuiLocalizacao = false;
    if (!def.separacao)
        return;
    SqlQuery q(db, kPossuiFilho);
    bindChaveStatus(q, true, codOperador, AOrdemCarga, ANunota, ASequenciacol);
    if (q.next()) {
        PossuiNunota = q.asInt("NUNOTA") != 0;
        PossuiLocalizacao = !q.asString("LOCALIZACAO").empty();
    }
}

AcaoLinha AcaoDaEscolha(const DefinicaoSeparacao& def, const TOcNunotaLocalizacao& e)
{
    if (!def.separacao)
        return AcaoLinha::AbrePedido;
    // Tested first, so a location blocks the line even when it has a load or an order.
    if (e.PossuiLocalizacao)
        return AcaoLinha::Nada;
    // Load 310 whose header row has order 512 opens the list of orders; a load without order
    // numbers opens directly as one pick.
    if (e.OrdemCarga != 0)
        return e.PossuiNunota ? AcaoLinha::ListaPedidos : AcaoLinha::AbrePedido;
    return e.Nunota != 0 ? AcaoLinha::AbrePedido : AcaoLinha::Nada;
}

EscolhaLinha EscolhaDaLinha(const DefinicaoSeparacao& def, const Linha& row)
{
    EscolhaLinha e;
    // The requisition query selects neither of these columns, so both keep their defaults.
    if (def.separacao) {
        e.OrdemCarga = InteiroDaLinha(row, "ORDEMCARGA");
        e.TipoPedido = TextoDaLinha(row, "TIPOPEDIDO");
    }
    e.Nunota = InteiroDaLinha(row, "NUNOTA");
    e.Sequenciacol = InteiroDaLinha(row, "SEQUENCIACOL");
    e.Codemp = InteiroDaLinha(row, "CODEMP");
    e.Codparc = InteiroDaLinha(row, "CODPARC");
    e.Doca = TextoDaLinha(row, "DOCA");
    e.DescrEndDoca = TextoDaLinha(row, "DESCRENDDOCA");
    e.Nomeparc = TextoDaLinha(row, "NOMEPARC");
    return e;
}

std::string TextoIdePedido(const DefinicaoSeparacao& def, int AOrdemCarga, int ANunota)
{
    // Load 310 with order 512 gives "Ordem de Carga: 310 - Pedido: 512"; without a load the
    // separator is left out, and with both 0 the text is empty.
    std::string t;
    if (def.separacao && AOrdemCarga != 0)
        t = "Ordem de Carga: " + std::to_string(AOrdemCarga);
    if (ANunota != 0) {
        if (!t.empty())
            t += " - ";
        t += "Pedido: " + std::to_string(ANunota);
    }
    return t;
}

std::string TextoIdeParceiro(int ANunota, const std::string& ANomeparc)
{
    return ANunota != 0 ? ANomeparc : std::string();
}

std::vector<Linha> AbreConsultaPedidos(TDMConn& db, int ACodemp, int ASequenciacol, int AOrdemCarga)
{
    SqlQuery q(db,
               "select distinct CAB.CODEMP, CAB.SEQUENCIACOL, CAB.ORDEMCARGA, CAB.NUNOTA, CAB.CODPARC, CAB.NOMEPARC,"
               " CAB.SEQCARGA, TIPOPEDIDO, TIPOPEDIDODESC from TBSEPARAIDPCAB CAB"
               " where SEQUENCIACOL = :SEQUENCIACOL and CAB.ORDEMCARGA = :ORDEMCARGA and CAB.CODEMP = :CODEMP"
               " order by CAB.SEQCARGA DESC, CAB.NUNOTA, CAB.CODPARC ");
    // Bound as plain values, unlike in the work list: a 0 matches only rows holding 0. There is no
    // operator filter either, so orders assigned to others are listed too.
    q.bind("SEQUENCIACOL", ASequenciacol);
    q.bind("ORDEMCARGA", AOrdemCarga);
    q.bind("CODEMP", ACodemp);
    return LinhasDaConsulta(q);
}

TextosLinhaPedido TextosPedido(const Linha& row)
{
    // The values fill TextosLinhaPedido by position, so reordering its fields would silently
    // exchange the texts.
    return {Aparado(row, "TIPOPEDIDODESC"), "Pedido\r" + Aparado(row, "NUNOTA"),
            Aparado(row, "CODPARC") + " - " + Aparado(row, "NOMEPARC"), "Sequência: " + Aparado(row, "SEQCARGA")};
}

}  // namespace picking
