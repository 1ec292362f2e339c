#pragma once

// Scanning in a transfer: the barcode lookup and its scratch rows (TBVOACOLETANDO), the composition of the
// item from them (product, control, unit, address, the pallet checks, which rows the panel shows), the
// addressing mode, and the storage-address lookups and picker lists. Qt-free.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "transfers/TransfereDocumento.h"

class GetReply;
class TConnWS;
class TDMConn;

namespace transfers {

// ---------------------------------------------------------------------------------------------------
// Addressing mode (parameter UTILIZAENDERECAMENTO, compared exactly; a missing parameter is "no addressing")

enum class ModoEnderecamento { NaoUtiliza, Utiliza, Agrupado };
ModoEnderecamento LerModoEnderecamento(TDMConn& db);
// The location rows of the header are used when the device does no addressing.
bool LocaisEmUso(TDMConn& db);

// ---------------------------------------------------------------------------------------------------
// Scan lookup

// GET "TRANSFERELOCALCODBARRAS" with operator / origin location / code / / (the code trimmed, one
// segment), then the writer. Runs on the worker with the worker's own client, after its connection test.
void GetTransfereLocalCodBarras(TConnWS& client, TDMConn& db, const TransfereVariante& v, int codOperador,
                                std::int64_t ACodLocalOrig, const std::string& ACodBarras);
// Replaces the scratch rows with the reply's data rows in one transaction; a reply with no data row
// empties them and fails with its STATUS. QUANTIDADE is the unit's factor the reply gives (1 when it
// gives none).
void GravarVolumesColetando(TDMConn& db, const TransfereVariante& v, const GetReply& reply);

// The origin location of a header as the path carries it: its code as a whole number, 0 when none.
std::int64_t LocalOrigemDoCabecalho(const TCabecalho& cab);

// The scratch-table read-backs: the first row as JSON (empty object when none).
Linha ConsultaProdutoColetando(TDMConn& db, const std::string& ACodprod, const std::string& AIdPallet);
Linha ConsultaControlesVolume(TDMConn& db, const std::string& ACodprod, const std::string& AControle,
                              const std::string& ATipContEst);
Linha ConsultaUnidadesProduto(TDMConn& db, const std::string& ACodprod, const std::string& AControle,
                              const std::string& ATipContEst, const std::string& ACodVol);
Linha ConsultaEnderecoVolume(TDMConn& db, const std::string& ACodprod, const std::string& AControle,
                             const std::string& ATipContEst);

// ---------------------------------------------------------------------------------------------------
// Composition

// Loaders: each fills its part of the item and returns the row the panel's edit keeps.
Linha CarregaProdutoBipado(TDMConn& db, TProdutoContado& item, const std::string& ACodprod,
                           const std::string& AIdPallet);
Linha CarregaControle(TDMConn& db, TProdutoContado& item, const std::string& ACodprod, const std::string& AControle);
Linha CarregaUnidade(TDMConn& db, TProdutoContado& item, const std::string& ACodprod, const std::string& AControle,
                     const std::string& ACodVol);
void CarregaEnderecoProduto(TDMConn& db, TProdutoContado& item, const std::string& ACodprod,
                            const std::string& AControle);

// The unit edit's text: DESCRVOL + " x " + factor + " " + DESCRVOLPADRAO when the unit is not the
// product's standard one, else DESCRVOL.
std::string TextoUnidadeItem(const Linha& unidade);
// "###,##0.###" with "." for thousands and "," for decimals.
std::string FormataQtd(double valor);

// The quantity typed (StrParaFloat, 1 when empty or no number) and the total label: quantity × factor +
// " " + DESCRVOLPADRAO.
std::string AtualizaQtdTotal(TProdutoContado& item, const std::string& textoQtde);

// How a composition ends.
enum class FimComposicao {
    Abre,              // the panel opens
    EmpresaOperador,   // toast "Etiqueta não consta na empresa do operador!": panel closed
    SemLocalAtrelado,  // box "VALIDAÇÃO" "Produto sem Local atrelado": panel closed
};

// The pallet checks (only for a pallet row); "Etiqueta já está separada!" and "Empresa da Etiqueta deve
// ser a mesma da empresa de origem!" are failures.
FimComposicao ChecaEtiqueta(TDMConn& db, const TransfereVariante& v, const TProdutoContado& item, const TCabecalho& cab,
                            int ACodEmpPreferencial);

// Which rows of the panel show.
struct ConfiguracaoPainel {
    std::optional<bool> controle;  // control row enabled and visible; nothing: as before
    std::optional<bool> lote;      // lot row
    bool validade = false;         // validity date
    bool qtdeUnidade = true;       // quantity and unit editable (not on a pallet row)
    bool endereco = false;         // storage-address row
};
ConfiguracaoPainel ConfiguraComposicaoLote(const std::string& ATipContEst, const std::string& AUsaLoteDtVal,
                                           bool pallet, ModoEnderecamento modo);

// ---------------------------------------------------------------------------------------------------
// Storage addresses

// The suggestions and the picker's lists are the address service's (core/addressing/Enderecos.h).

// The address found for a code after its download (TBWEND): applied to the item and described as
// DESCRENDRESUMIDAPAI + " | " + DESCRENDRESUMIDA. Nothing, and the item without address, when none.
std::optional<std::string> AplicaEndereco(TDMConn& db, TProdutoContado& item, const std::string& ACodBarras);

}  // namespace transfers
