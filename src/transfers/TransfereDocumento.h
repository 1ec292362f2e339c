#pragma once

// Transfer documents kept on the device: the document list, the header (companies, operation type,
// locations), the items and the sending. Qt-free; every routine takes the variant of its screen. The
// table names come from the variant (fixed schema); every value goes in as a bound parameter.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/data/Carimbos.h"
#include "core/data/LinhaDados.h"
#include "core/data/RecordJson.h"
#include "core/server/TConnWS.h"
#include "transfers/TransfereVariante.h"

class SqlQuery;
class TConnWS;
class TDMConn;

namespace transfers {

using Linha = nlohmann::ordered_json;

// The members of a row are read by the shared row reader (core/data/LinhaDados.h): a value that is no
// whole number where one belongs is refused with a text naming the field.

using ::LinhasDaConsulta;
Linha PrimeiraLinha(SqlQuery& q);
using ::BindOuNulo;

// The current local date and time in the given strftime format.
using ::Agora;

// The document list: every header, newest DHINIC first, with DTINIC ("dd/mm/yyyy") and HRINIC
// ("hh:nn:ss") and ENVIADO null read as "N".
std::vector<Linha> ListaDocumentos(TDMConn& db, const TransfereVariante& v);

// What a document row shows.
struct TextosDocumento {
    std::string data;      // DTINIC + two blanks + HRINIC + three blanks
    std::string tipo;      // DESCRTIPOPER
    std::string nota;      // NUNOTAERP, empty (hidden) when blank
    bool enviado = false;  // ENVIADO "S": the ribbon "ENVIADO" on 0xFF006FDC, else "NÃO ENVIADO" on 0xFFC2410C
};
TextosDocumento TextosLinhaDocumento(const Linha& row);

// ---------------------------------------------------------------------------------------------------
// Header

struct TEmp {
    std::string TAGSTRING;
    std::int64_t FCODEMP = 0;
    std::string FRAZAOSOCIAL;
    std::string FNOMEFANTASIA;
};
struct TLocal {
    std::string TAGSTRING;
    std::string CODLOCAL;
    std::string DESCRLOCAL;
};
struct TTipoOpe {
    std::string TAGSTRING;
    std::string FCODTIPOPER;
    std::string FDescricao;
    std::string FTIPMOV;
};

enum class Tstate { ftInserindo, ftAlterando };

struct TCabecalho {
    std::string FIDKELM;
    Tstate FState = Tstate::ftInserindo;
    std::string FDHINIC;
    std::string Fenviado;
    std::optional<TEmp> FEmpresaOrig;
    std::optional<TEmp> FEmpresaDest;
    std::optional<TTipoOpe> FTIPO;
    std::optional<TLocal> FLocalOrig;
    std::optional<TLocal> FLocalDestino;

    bool enviado() const { return Fenviado == "S"; }
};

// The key of a document made on the device: "u" + operator + "dh" + yymmddhhnnss + "r" + the random
// number (below 9999999).
std::string NovoIDKELM(int codOperador, const std::string& yymmddhhnnss, int aleatorio);
// A new, not yet stored document with its key from the current time and a random number.
TCabecalho NovoCabecalho(int codOperador);

// The loaders of the header's records from the local master tables; no row gives empty texts and code 0.
// Company: CODEMP equal to the code when it is not 0, other than the excluded code when that is not 0,
// first by NOMEFANTASIA. Location: CODLOCAL equal to the code when given, first by DESCRLOCAL. Operation
// type: CODTIPOPER equal to the code when given, first by DESCROPER.
TEmp CarregaEmpresa(TDMConn& db, std::int64_t codigo, std::int64_t excluido);
TLocal CarregaLocal(TDMConn& db, const std::string& codigo);
TTipoOpe CarregaTipoOperacao(TDMConn& db, const TransfereVariante& v, const std::string& codigo);

// Writes the header's companies, operation type and locations to the stored header, while it is not sent.
void AtualizaCabecalho(TDMConn& db, const TransfereVariante& v, const TCabecalho& cab);

// The header of a listed document, reloaded from the master tables (company, destination excluding the
// origin, operation type, locations), in the stored state.
TCabecalho AbreCabecalho(TDMConn& db, const TransfereVariante& v, const Linha& row);

// ---------------------------------------------------------------------------------------------------
// Items

// The item being composed.
struct TProdutoContado {
    // product
    bool temProduto = false;
    std::string CODPROD, DESCRPROD, USALOCAL, TIPCONTEST, USALOTEDTVAL, DESCRVOLPADRAO;
    std::string FCodbarra;
    // pallet
    std::string IDPALLET;
    double QTDVOA = 0;
    // unit
    bool temUnidade = false;
    std::string CODVOL, DESCRVOL;
    double QUANTIDADE = 0;
    // origin address
    bool temEndereco = false;
    std::int64_t CODEMP = 0;
    std::int64_t CODEND = 0;
    std::string CODLOCAL;

    std::string FControle;
    double FQtdContadaTela = 0;  // in the chosen unit
    double FQtdContada = 0;      // times the unit's factor
    std::string FDtValidade;     // "yyyy-mm-dd", empty when the product has none
};

// A row is a pallet row when its IDPALLET is neither empty nor "0".
bool EhPallet(const std::string& idpallet);

// The checks made before an item is stored: a product, a quantity above 0, a unit.
void ValidaItem(const TProdutoContado& item);

// Stores the item in the document: the header too when it is not stored yet, in the same transaction;
// the item's number is the largest of the document plus 1. The header becomes stored (ftAlterando).
// Returns the item's number. Nothing is stored on a failure.
int Gravar(TDMConn& db, const TransfereVariante& v, TCabecalho& cab, const TProdutoContado& item);
void Excluir(TDMConn& db, const TransfereVariante& v, const std::string& AIDKELM, std::int64_t ASequencia);

// The items of a document, ordered by DESCRPROD.
std::vector<Linha> ListaItens(TDMConn& db, const TransfereVariante& v, const std::string& AIDKELM);

struct TextosItem {
    std::string produto;  // CODPROD-DESCRPROD (CONTROLE)
    std::string qtde;     // QTDVOA + line break + DESCRVOL: the count first, then its unit
    std::string pallet;   // "PALETE: " + IDPALLET; empty for an item without pallet
};
TextosItem TextosLinhaItem(const Linha& row);

// Whether the document holds an item of that pallet.
bool EtiquetaNoDocumento(TDMConn& db, const TransfereVariante& v, const std::string& AIDKELM,
                         const std::string& AIdPallet);

// ---------------------------------------------------------------------------------------------------
// Sending

// The body of the document: its header (not sent yet) with "ROWSITE". "Não possui dados pra envio" when
// the document is not stored or already sent, "Não possui dados pra enviar" when it has no items.
nlohmann::ordered_json MontaEnvio(TDMConn& db, const TransfereVariante& v, const std::string& AIDKELM);

// Records the results: 100 sent, -1 sent with its text, any other code pending with its text; NUNOTAERP
// from the result, emptied when it has none. One transaction.
void AtualizaStatusEnvio(TDMConn& db, const TransfereVariante& v, const nlohmann::ordered_json& resultados);

// The outcome of the open document.
struct ResultadoEnvio {
    bool aceito = false;  // 100 or -1
    std::string status;   // the server's text
};

// Sends the document through the client of the calling worker (its connection test first) and records
// the reply. A first result without NUNOTAERP fails with its STATUS and records nothing; so does a reply
// that lacks what is read from it, with GetReply::kIncompleteReply: no result array, an empty one, a first
// result without NUNOTAERP that states no refusal (no STATUS text, or CODSTATUS 100), or no result about
// the document sent.
ResultadoEnvio EnviaTransferencia(TConnWS& client, TDMConn& db, const TransfereVariante& v, const std::string& AIDKELM);

}  // namespace transfers
