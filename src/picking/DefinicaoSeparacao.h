#pragma once

// The picking screen and the requisition screen are one design; this record holds everything in which
// they differ: local tables, server methods, texts and the parts only picking has (loads and their
// orders, the server's picks in the grouped addressing mode, the camera button).

#include <string_view>

namespace picking {

struct DefinicaoSeparacao {
    bool separacao;                    // true: picking (loads and orders); false: requisitions
    std::string_view nomeForm;         // objectName of the screen
    std::string_view tabelaCab;        // headers: the work handed to the operator
    std::string_view tabelaIte;        // items of the open pick
    std::string_view tabelaSeparados;  // journal of picks and cuts
    std::string_view metodoCab;        // GET of the headers
    std::string_view metodoIte;        // GET of the items
    std::string_view tituloLista;      // title of the work list
    std::string_view botaoAtualizar;   // refresh button of the work list

    // Scan, confirmation and sending
    std::string_view metodoInicio;    // POST of the start mark of a pick
    std::string_view metodoEnvio;     // POST of one pending pick line
    std::string_view chaveDoca;       // key of the line's address in that body
    std::string_view codigoEndereco;  // member of an address-list row that holds its code

    // The load number takes part in the pick's key, lists and requests (picking only).
    bool comCarga() const { return separacao; }
};

inline constexpr DefinicaoSeparacao kSeparacao{
    true,
    "FrmSeparacao",
    "TBSEPARAIDPCAB",
    "TBSEPARAITE",
    "TBSEPARAITENSEPARADOS",
    "SEPARACAOCAB",
    "SEPARACAOITE",
    "SEPARAÇÃO",
    "BtAtualizarInventDisponivel",
    "SEPARACAOSETDHINICIO",
    "ENDERECAETQNADOCA",
    "DOCA",
    "CODBARRAS",
};

inline constexpr DefinicaoSeparacao kRequisicao{
    false,
    "FrmAtendeRequisicao",
    "TBATENDEREQCAB",
    "TBATENDEREQITE",
    "TBATENDEREQITENSEPARADOS",
    "ATENDEREQUISICAOCAB",
    "ATENDEREQUISICAOITE",
    "REQUISIÇÃO",
    "BtAtualizaListaTransfLocais",
    "ATENDEREQUISICAOSETDHINICIO",
    "ATENDEREQUISICAOINSERESEPARADOS",
    "EDRCODBARRAS",
    "EDRCODBARRAS",
};

// The values of the addressing parameter UTILIZAENDERECAMENTO. The grouped mode also downloads pallet
// addresses with the product list.
inline constexpr std::string_view kNaoUtiliza = "NÃO UTILIZA";
inline constexpr std::string_view kUtiliza = "UTILIZA";
inline constexpr std::string_view kAgrupadoPorCliente = "UTILIZA AGRUPADO POR CLIENTE x PRODUTO";

}  // namespace picking
