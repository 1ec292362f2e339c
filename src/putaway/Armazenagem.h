#pragma once

// Put-away services: the pallet QR label, the label lookup and its scratch rows (TBVOACOLETANDO), the
// scan being composed, the address lookup and the put-away post, the operator's pending tasks
// (TBARMAZENTAREFA), today's productivity cards (TBENDXPRODUTIV) and the address browser's lists
// (TBENDXPALLET). Qt-free; the server calls run on a screen's worker with a client made there.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/server/BuscaDefs.h"
#include "core/data/LinhaDados.h"

class GetReply;
class TConnWS;
class TDMConn;

namespace putaway {

using ::Linha;

// The values of the last pallet QR label read (one program-wide set, rewritten by every QR read).
struct TQrCodeBipado {
    std::int64_t ORDEMCARGA = 0;
    std::int64_t NUNOTA = 0;
    std::int64_t PALLET = 0;
    std::int64_t CODPROD = 0;
    std::string DESCPROD;
    std::string CONTROLE;
    std::string LOTE;
    std::string CODPRODFORN;
    double QTDE = 0;
    std::string UNIDADE;
    double QTDEUNDCOMPRA = 0;
    std::string UNIDADECOMPRA;
    std::string CODBARRAS;
    std::string DESCRDANFE;
    std::string VALIDADE;

    void LimpaObjeto() { *this = TQrCodeBipado{}; }
};

// Reads a QR label's JSON text into the values: they are reset first; every character outside 7-bit
// ASCII becomes "?" before the text is parsed. Text that does not parse: "QrCode Inválido"; JSON that is
// no object: "QrCode Inválido: o conteúdo não é um objeto."; a number that does not convert strictly
// (integers whole, decimals with "." or "," as the mark): "'x' não é um valor ... válido (CHAVE)".
void LeQrCode(TQrCodeBipado& qr, std::string_view text);

// The label code of a scanned or typed text: when it holds "{" anywhere it is a QR label and the code is
// its "CODBARRAS" (empty when absent); otherwise the trimmed text. A QR failure is raised (LeQrCode).
std::string CodigoDaLeitura(std::string_view text, TQrCodeBipado& qr);

// GET "ARMAZENAGEMCODETQ" operator / code / and the reply's rows replace TBVOACOLETANDO.
void GetArmazenagemCodEtq(TDMConn& db, TConnWS& conn, int codOperador, const std::string& code);
// Replaces TBVOACOLETANDO with the reply's data rows in one transaction: a failing row (no object, a
// key missing) leaves the rows of the last label as they were. TIPCONTEST alone may be absent.
void GravarVolumesColetando(TDMConn& db, const GetReply& reply);
// The label lookup of a scan: the label's rows, then its address suggestions ("N"). The second request
// starts once the first has been answered and stored.
void BuscaEtiqueta(TDMConn& db, TConnWS& conn, int codOperador, const std::string& code);

// How the control row of the panel is shown for a control type.
enum class EstadoLinhaControle { Mostra, Oculta, Mantem };

// The scan being composed, read from TBVOACOLETANDO, and what the compose panel shows of it.
struct TLeituraArmazenagem {
    std::string CodProd;
    std::string DescrProd;
    std::string CodBarra;
    std::string IdPallet;
    bool Pallet = false;  // the pallet id is neither empty nor "0"
    double Qtd = 0;
    double QtdVoa = 0;
    std::string CodParc;
    std::string RazaoSocial;
    std::int64_t Nunota = 0;
    std::int64_t SeqItem = 0;
    std::string TipContEst;
    std::string DescrVolPadrao;
    std::string Controle;
    double Multiplicador = 0;
    double QtdPostar = 1;
    double QtdMostrada = 0;

    Linha LinhaProduto;
    Linha LinhaControle;
    Linha LinhaUnidade;
    bool MostraParceiro = false;
    std::string TextoPedidoItem;   // note + " / " + item; empty: the note box is hidden
    bool ControleVisivel = false;  // EdControle shows the control (types "N" and "S")
    EstadoLinhaControle RowControle = EstadoLinhaControle::Mantem;
    bool ControleHabilitado = false;
    std::string TextoUnidade;
    std::string TextoQtde;      // EdQtde: the pallet's quantity, else empty
    std::string Cabecalho;      // LbIDPallet; empty keeps its text
    std::string EnderecoAtual;  // LBEnderecoAtual
    std::string Sugestao;       // the suggested address, shown above the address field; empty: none
    bool QtdeEditavel = true;
    bool Enderecamento = false;  // the address row is used ("UTILIZA AGRUPADO POR CLIENTE x PRODUTO")

    std::int64_t CodParcNumero() const;
};

// Composes the scan from the first row of TBVOACOLETANDO: "Produto/Etiqueta não localizado!" when it
// holds none. The suggestion is that of EnderecoSugerido for the company, partner and note.
TLeituraArmazenagem CompoeLote(TDMConn& db, std::int64_t codEmpPreferencial, const Separadores& sep);

// The quantity the put-away posts: a pallet's QTD; without a pallet the typed whole number of volumes
// (1 when nothing is typed). Anything else typed: "Quantidade inválida: informe um número inteiro maior
// que zero.".
double QuantidadeAPostar(const TLeituraArmazenagem& leitura, std::string_view textoQtde);

// A storage address the server knows, as TBWEND holds it.
struct TEnderecoLocalizado {
    std::string CodBarras;
    std::string Descricao;  // DESCRENDRESUMIDAPAI + " | " + DESCRENDRESUMIDA, empty when one is missing
};

extern const char* const kEnderecoVazio;
// Downloads the address rows of the code (ENDERECOARMAZEM) and reads the row of that barcode: nothing
// when the download holds no such row. An empty code is refused (kEnderecoVazio) before any request.
std::optional<TEnderecoLocalizado> BuscaEndereco(TDMConn& db, TConnWS& conn, int codOperador, const std::string& code);

// The address the scanned pallet is stored at now: EDRCODBARRAS of the first scratch row with a pallet
// id (not null, "0" or blank); empty when none.
std::string EnderecoArmazenadoDoPalete(TDMConn& db);

// Refuses a confirmation that lacks an address the lookup found for the text now in the address edit.
// found: the address of the last successful lookup; typed: the edit's text.
void ValidaEnderecoConfirmacao(const std::optional<TEnderecoLocalizado>& found, std::string_view typed);

// The address the put-away posts. With the address row in use (leitura.Enderecamento) only an address the
// lookup found for the edit's text (ValidaEnderecoConfirmacao); without it the edit's text as it stands,
// usually empty, since the server then stores the volume without an address.
std::string EnderecoAPostar(const TLeituraArmazenagem& leitura, const std::optional<TEnderecoLocalizado>& found,
                            const std::string& typed);

// What a put-away left: the productivity download's failure text after a successful post (empty: none).
struct TResultadoArmazenagem {
    std::string FalhaProdutividade;
};

// Posts the put-away (ENDERECAMENTOPALLET) of the scan to the address (an empty one is refused only
// while the address row is in use), then downloads today's
// productivity (date "yyyymmdd"). A refused post raises; a failing download after a good post does not:
// its text is returned, since the put-away is recorded.
TResultadoArmazenagem ConfirmarLote(TDMConn& db, TConnWS& conn, int codOperador, const TLeituraArmazenagem& leitura,
                                    const std::string& endereco, double qtdNeg, const std::string& hoje);

// GET "ARMAZENAGEMTAREFADISPONIVEL" operator / and the reply's rows replace TBARMAZENTAREFA in one
// transaction; a failed refresh keeps the tasks of the last one.
void BuscaTarefas(TDMConn& db, TConnWS& conn, int codOperador);

// The summary of the pending tasks: the group (company, operator, product, control, address) with most
// pallets, ties by product and address.
struct TResumoTarefas {
    std::int64_t QtdPallet = 0;
    std::string DescrProd;
    std::string DescrEnd;
    std::string TextoQtd() const { return std::to_string(QtdPallet) + " PALETES"; }
};
std::optional<TResumoTarefas> ResumoTarefas(TDMConn& db);

// Today's movements, newest first, the entry row of each with the address it left beside it.
std::vector<Linha> ConsultaProdutividade(TDMConn& db);

// The texts of one productivity card.
struct TCartaoProdutividade {
    std::string Pallet;   // "PALETE " + id, empty for no pallet
    std::string Produto;  // description and control
    std::string Parceiro;
    std::string PedidoItem;  // note + "/" + item, empty without a note
    bool Entrou = false;
    std::string EnderecoEntrada;  // parent and address, on two lines
    bool Saiu = false;
    std::string EnderecoSaida;
    std::string Quantidade;  // quantity and unit, on two lines
};
TCartaoProdutividade CartaoProdutividade(const Linha& row, const Separadores& sep);

// One row of the address list as drawn (the lists themselves come from core/addressing/Enderecos.h).
struct TLinhaEndereco {
    bool Grupo = false;  // EDRTIPO "P": a header bar, not an address
    std::string Texto;
    int QtdPedido = 0;
    int QtdParceiro = 0;
    std::string CodBarras;
};
TLinhaEndereco LinhaEndereco(const Linha& row);

}  // namespace putaway
