#pragma once

// The journal rows of one product of the open pick (its picks or its cuts), what each row shows, and
// the deletion of a row: an unsent row is deleted on the device at once; a sent cut is deleted on the
// server first ("EXCLUIRCORRENCIA") and on the device only after the server accepted; a sent pick is
// never touched.

#include <optional>
#include <string>
#include <vector>

#include "core/data/RegraUnidade.h"
#include "picking/DefinicaoSeparacao.h"
#include "picking/ListaSepara.h"

class TConnWS;
class TDMConn;

namespace picking {

// The product whose journal rows are listed.
struct TITENSSeparados {
    int OrdemCarga = 0;  // picking only
    int Nunota = 0;
    int SequenciaCol = 0;
    int CodEmp = 0;
    std::string Localizacao;
    int NunotaOrig = 0;
    std::string TipoPedido;
    int Codprod = 0;
    std::string Controle;
    std::string Ocorrencia = "N";  // "N": the picks; "S": the cuts
};

// The journal rows of the product: keys ORDEMCARGA (picking), NUNOTA, LOCALIZACAO, CODPROD, DESCRPROD,
// CONTROLE, CODBARRA, CODEND, EDRCODBARRAS, DESCRENDRESUMIDA, IDPALLET, QTDNEG, QTDNEGVOA, CODVOL,
// CODOPERADOR, OPERADOR, IDMOBILE, ENVIADO, MOTIVONAOENVIO, DHBIPAGEM, OCORRENCIA. A load or order 0
// lists every load or order; a serial-controlled product only the rows of its control.
std::vector<Linha> AbreConsultaITENSSeparados(const DefinicaoSeparacao& def, TDMConn& db, const TITENSSeparados& p);

// What a row shows.
struct TextosItemSeparado {
    std::string codigo;       // IDPALLET unless blank or "0", else CODBARRA
    std::string quantidade;   // QTDNEGVOA with the decimals it has + "\r" + CODVOL
    std::string endereco;     // DESCRENDRESUMIDA
    bool enviado = false;     // green "ENVIADO" band, else red "PENDENTE"
    bool ocorrencia = false;  // the "Ocorrência" badge
};
TextosItemSeparado TextosDoItemSeparado(const Linha& row, const Separadores& sep);

// What a tap on a row may do.
enum class AcaoItemSeparado { Nada, ExcluiBipagem, ExcluiOcorrencia };
// The row of the journal with this IDMOBILE and IDPALLET: a cut offers its deletion, an unsent pick its
// deletion, a sent pick nothing. "Bipagem não localizada!" when the row is gone.
AcaoItemSeparado AcaoDoItemSeparado(const DefinicaoSeparacao& def, TDMConn& db, const std::string& AIdMobile,
                                    const std::string& AIdPallet);

// Deletes the unsent pick with this IDMOBILE and IDPALLET in one transaction.
void ExcluiBipagemLOCAL(const DefinicaoSeparacao& def, TDMConn& db, const std::string& AIdPallet,
                        const std::string& AIdMobile);

// True when a row with this IDMOBILE was sent, so that its deletion must go to the server first.
bool OcorrenciaEnviada(const DefinicaoSeparacao& def, TDMConn& db, const std::string& AIdMobile);
// POST of [{"IDMOBILE": id}] to "EXCLUIRCORRENCIA" with a client whose connection test passed. A reply
// without STATUS: "Não foi possível excluir a ocorrência no servidor"; a CODSTATUS other than 100: the
// reply's STATUS.
void ExcluiOcorrenciaSERVER(TConnWS& AConnWS, const std::string& AIdMobile);
// Deletes every journal row with this IDMOBILE in one transaction.
void ExcluiOcorrenciaLOCAL(const DefinicaoSeparacao& def, TDMConn& db, const std::string& AIdMobile);

// The deletion of a cut: a sent one on the server (ExcluiOcorrenciaSERVER, with the client the factory
// gives, only then made) and then on the device; an unsent one on the device alone, with no request.
// Returns whether the server was asked.
template <class NovoCliente>
bool ExcluiOcorrencia(const DefinicaoSeparacao& def, TDMConn& db, const std::string& AIdMobile, NovoCliente novoCliente)
{
    const bool enviada = OcorrenciaEnviada(def, db, AIdMobile);
    if (enviada)
        ExcluiOcorrenciaSERVER(novoCliente(), AIdMobile);
    ExcluiOcorrenciaLOCAL(def, db, AIdMobile);
    return enviada;
}

}  // namespace picking
