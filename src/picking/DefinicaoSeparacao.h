#pragma once

// The picking screen and the requisition screen are one design; this record holds everything in which
// they differ: local tables, server methods, texts and the parts only picking has (loads and their
// orders, the server's picks in the grouped addressing mode, the camera button).

#include <string_view>

namespace picking {

struct DefinicaoSeparacao {
    bool separacao;                      // true: picking (loads and orders); false: requisitions
    std::string_view nomeForm;           // objectName of the screen
    std::string_view tabelaCab;          // headers: the work handed to the operator
    std::string_view tabelaIte;          // items of the open pick
    std::string_view tabelaSeparados;    // journal of picks and cuts
    std::string_view metodoCab;          // GET of the headers
    std::string_view metodoIte;          // GET of the items
    std::string_view tituloLista;        // title of the work list
    std::string_view botaoAtualizar;     // refresh button of the work list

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
};

// The value of the addressing parameter that downloads pallet addresses with the product list.
inline constexpr std::string_view kAgrupadoPorCliente = "UTILIZA AGRUPADO POR CLIENTE x PRODUTO";

}  // namespace picking
