#pragma once

// The stamps the services put on what they record: the local date and time as text, the id a scanned
// item is known by on the device and on the server, and the quantities a scanned item is recorded with.

#include <string>

// The current local date and time in the given strftime format.
std::string Agora(const char* formato);

// The id of a scanned item: "p" product, "c" lot or serial, "u" operator, "dh" local yymmddhhnnss and
// "r" a random number below 9999999.
std::string IdMobileDoItem(const std::string& codprod, const std::string& controle, int codOperador);

// The quantities of one scan: QTDNEGVOA in the unit read, QTDNEG in the product's base unit.
struct QuantidadesDaLeitura {
    double QTDNEGVOA = 0;
    double QTDNEG = 0;
};

// A pallet label brings its own quantities (QTDNEGVOA its QTD, QTDNEG its QTDVOA); any other read counts
// one of the unit read, that is `fator` base units.
QuantidadesDaLeitura QuantidadesLidas(bool etiqueta, double qtd, double qtdVoa, double fator);
