#pragma once

#include <string>

#include "core/data/Conversions.h"

class TDMConn;

// The typed value of one downloaded parameter. Fields the type does not set keep their initial value.
struct TResult {
    std::string Tipo;              // the parameter's TIPO
    std::string ResultLista;       // "C": the chosen line of the list
    DateTime ResultData;           // "D"
    double ResultNumber = 0;       // "F" or "I"
    bool ResultLogico = false;     // "L"
    std::string ResultTEXTO;       // "T"
    std::string ResultPARAMTEXTO;  // "C": the parameter's PARAMTEXTO
};

// Reads the TBPARAMETROS row whose CHAVE is the key, trimmed and upper-cased. No row: "Parâmetro " + the
// key as passed + " não configurado ". A list ("C") keeps its options in TEXTO, one a line, and the
// chosen line's number (from 0) in INTEIRO: no options fails with "Lista não configurada", a number
// outside the list with "Índice da lista fora dos limites (n)". A date ("D") that is no date fails with
// "Data inválida no parâmetro " + key + ".".
TResult LerParametro(TDMConn& db, const std::string& chave);

// Whether a screen feature is switched on: the first TBCFTEL row with this screen, control and purpose
// (exact matches) has ATIVO "S" (NULL read as "N"). No row gives false.
bool CfgTelAtiva(TDMConn& db, const std::string& NOMETELA, const std::string& OBJETO, const std::string& OBJETIVO);
