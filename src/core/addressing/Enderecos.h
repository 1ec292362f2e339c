#pragma once

#include "core/data/LinhaDados.h"

#include <cstdint>
#include <string>
#include <vector>

class TConnWS;
class TDMConn;

// The storage addresses the receiving, transfer and picking screens browse: the grouped suggestion of the
// server stored in TBENDXPALLET, and the warehouses, streets and addresses read back from it.
//
// One rule for a parent: TBENDXPALLET.CODENDPAI is text and CODEND a whole number, so a parent and a code
// are compared as the same whole number whatever the text form ("20", "20.0", " 20 "). A code given by a
// caller that is blank means "every parent"; one that is no whole number matches no parent.
// Failures are AppError.

// GET "ARMAZENAGEMSUGEREAGRUPADOR" with the path operator / pallet / order number / flag / ; the data rows
// replace TBENDXPALLET (GravaEnderecosPallet). A reply of the status record alone suggests nothing: it
// empties TBENDXPALLET. Only a reply that is no array, or an empty array, fails (the texts of GetReply,
// "Nenhum dado encontrado." for the empty one) and leaves TBENDXPALLET as it was.
void BaixaSugestaoEnderecos(TDMConn& db, TConnWS& conn, std::int64_t codOperador, const std::string& idPallet,
                            std::int64_t nunota, const std::string& flag);

// The warehouses (EDRTIPO 'A') of a company, and those of company 0; every company's when codEmp is 0.
// CODEND and DESCRENDRESUMIDA, by description.
std::vector<Linha> ArmazensSugeridos(TDMConn& db, std::int64_t codEmp);

// The streets (EDRTIPO 'R') whose parent is the warehouse; every street when the code is blank.
std::vector<Linha> RuasSugeridas(TDMConn& db, const std::string& codArmazem);

// What an address list is narrowed to. codEmp 0: every company; nunota / codParc 0: no count of the note /
// partner; blank codRua: every address; blank codProd or "0": every product; blank controle: every batch.
struct FiltroEnderecos {
    std::int64_t codEmp = 0;
    std::int64_t nunota = 0;
    std::int64_t codParc = 0;
    std::string codRua;
    std::string codProd;
    std::string controle;
};

// The addresses whose parent is the street or one of its child rows, one per address, by barcode: CODEND,
// DESCRENDRESUMIDA, EDRCODBARRAS, EDRTIPO, DESCRENDRESUMIDAPAI, ALTURA, LARGURA, COMPRIMENTO, and the
// pallets of the note there (QTDPALLETPEDIDO) and of the partner (QTDPALLETCODPARC).
std::vector<Linha> EnderecosSugeridos(TDMConn& db, const FiltroEnderecos& filtro);

// The same addresses one per standard volume, with the summed quantity first (QTD, CODVOLPADRAO), narrowed
// also to the product and batch: the picker's suggestions.
std::vector<Linha> EnderecosSugeridosPorVolume(TDMConn& db, const FiltroEnderecos& filtro);
