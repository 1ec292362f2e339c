#pragma once

// The work list of picks (loads and single orders on the picking screen, requisitions on the other),
// the choice of one of its lines, the orders of a load and the pick whose product list opens.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "picking/DefinicaoSeparacao.h"
#include "core/data/LinhaDados.h"
#include "core/data/RecordJson.h"
#include "core/server/TConnWS.h"

class SqlQuery;
class TDMConn;

namespace picking {

using ::Linha;

// The pick whose product list is open (requisitions: OrdemCarga stays 0).
struct TPedido {
    int OrdemCarga = 0;
    int Nunota = 0;
    int Sequenciacol = 0;
    int Codemp = 0;
    std::string TipoPedido;
    int Codparc = 0;
    std::string Localizacao;  // always empty on these screens

    void SetIDPedido(int AOrdemCarga, int ANunota, int ACodparc, const std::string& ATipoPedido, int ACodemp,
                     int ASequenciacol);
    // An order of a load (both numbers given).
    bool PedidoDeCarga() const { return OrdemCarga != 0 && Nunota != 0; }
};

// The work list, from one query: the lines of the operator's work (and of unassigned work), status
// descending, then the newest release first. Picking: one line per load (its orders collapse when they
// share company, task, dock, release, status and order type) and one per order without a load;
// requisitions one per requisition. ANumero 0 lists everything; another number the load of that number
// and the order of that number without a load (requisitions: that requisition). Lines without a number
// are left out. Each line is its query row (RegistroParaJSON).
std::vector<Linha> AbreConsultaOCSeparacao(const DefinicaoSeparacao& def, TDMConn& db, int codOperador, int ANumero);

// The partner names of every load of the header table (any operator), each load's names in name order.
std::map<int, std::vector<std::string>> ParceirosDasCargas(TDMConn& db);

// What a work-list line shows.
struct TextosLinhaSepara {
    bool carga = false;     // a load line (truck image), else an order or requisition (orders image)
    std::string numero;     // "CARGA\r" + load, "PEDIDO\r" + order or "REQUISIÇÃO\r" + requisition
    std::string data;       // "Data: " + DTENVIO
    std::string hora;       // "Hora: " + HRENVIO
    std::string status;     // " EM SEPARAÇÃO " for status "2", else empty
    std::string parceiros;  // load lines: every partner of the load, each followed by "\r"; else NOMEPARC
};
TextosLinhaSepara TextosSepara(const DefinicaoSeparacao& def, const Linha& row,
                               const std::map<int, std::vector<std::string>>& parceiros);

// The line chosen in the work list.
struct TOcNunotaLocalizacao {
    int OrdemCarga = 0;
    int Nunota = 0;
    int Sequenciacol = 0;
    int Codemp = 0;
    std::string Doca;
    std::string DescrEndDoca;
    bool PossuiNunota = false;
    bool PossuiLocalizacao = false;

    // CODSTATUSCOL of the header of that work for the operator (a number 0 matches any);
    // "Nenhum dado de Carga/Pedido Localizado" when there is none.
    static std::string GetStatus(const DefinicaoSeparacao& def, TDMConn& db, int codOperador, int AOrdemCarga,
                                 int ANunota, int ASequenciacol);
    // Stores the line and, on the picking screen, whether its work has orders or a location: the header
    // row with an order comes first.
    void SetOCPedido(const DefinicaoSeparacao& def, TDMConn& db, int codOperador, int AOrdemCarga, int ANunota,
                     int ASequenciacol, int ACodemp, const std::string& ADoca, const std::string& ADescrEndDoca);
};

// What a tap on a work-list line opens.
enum class AcaoLinha { Nada, AbrePedido, ListaPedidos };
AcaoLinha AcaoDaEscolha(const DefinicaoSeparacao& def, const TOcNunotaLocalizacao& escolha);

// The values a tapped line gives (0 or empty when absent).
struct EscolhaLinha {
    int OrdemCarga = 0, Nunota = 0, Sequenciacol = 0, Codemp = 0, Codparc = 0;
    std::string Doca, DescrEndDoca, Nomeparc, TipoPedido;
};
EscolhaLinha EscolhaDaLinha(const DefinicaoSeparacao& def, const Linha& row);

// Header texts of the product list: "Ordem de Carga: n - Pedido: m" (requisitions "Pedido: m"), and the
// partner, shown only for an order.
std::string TextoIdePedido(const DefinicaoSeparacao& def, int AOrdemCarga, int ANunota);
std::string TextoIdeParceiro(int ANunota, const std::string& ANomeparc);

// The orders of a load, from the header table: loading sequence descending, then order, then partner.
std::vector<Linha> AbreConsultaPedidos(TDMConn& db, int ACodemp, int ASequenciacol, int AOrdemCarga);

// What an order line shows.
struct TextosLinhaPedido {
    std::string tipo;       // TIPOPEDIDODESC
    std::string numero;     // "Pedido\r" + NUNOTA
    std::string parceiro;   // CODPARC + " - " + NOMEPARC
    std::string sequencia;  // "Sequência: " + SEQCARGA
};
TextosLinhaPedido TextosPedido(const Linha& row);

// Binds the number, or NULL when it is 0 (a condition "(X = :N OR :N IS NULL)" then matches every row).
void BindNumeroOuNulo(SqlQuery& q, const char* name, std::int64_t value);

// A member of a row as text, with blanks and control characters removed at both ends.
std::string Aparado(const Linha& row, std::string_view key);

}  // namespace picking
