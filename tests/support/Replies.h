/*
 * Builds the JSON object of one partner for scripted replies, so that a test states only the
 * members it is about. The defaults come first and the members of `extra` are laid over them.
 */
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace testsupport {

// A data row of the server's "PARCEIROS" reply with every member of the partner download; `extra`
// overrides or adds members.
inline nlohmann::ordered_json partnerRow(const std::string& codparc, const std::string& nome,
                                         const nlohmann::ordered_json& extra = nlohmann::ordered_json::object())
{
    // Each inner pair starts with a string, so the library makes an object of the list;
    // ordered_json keeps the members in the order written here. `nome` goes into both NOMEPARC and
    // RAZAOSOCIAL, so overriding one leaves the other.
    nlohmann::ordered_json p = {{"CODPARC", codparc},
                                {"ATIVO", "S"},
                                {"CODVEND", 0},
                                {"NOMEPARC", nome},
                                {"TIPPESSOA", "F"},
                                {"CGC_CPF", "000"},
                                {"IDENTINSCESTAD", ""},
                                {"TELEFONE", ""},
                                {"CODTAB", 0},
                                {"CODEND", 1},
                                {"NOMEEND", "RUA"},
                                {"NUMEND", "1"},
                                {"CODBAI", 1},
                                {"NOMEBAI", "CENTRO"},
                                {"CODCID", 1},
                                {"NOMECID", "CIDADE"},
                                {"CODUF", 1},
                                {"UF", "SP"},
                                {"DESCRICAOUF", "SAO PAULO"},
                                {"GRUPOAUTOR", ""},
                                {"LIMCRED", 0},
                                {"BLOQUEAR", "N"},
                                {"MOTBLOQ", ""},
                                {"CLASSIFICMS", "C"},
                                {"SUGTIPNEGSAID", "0"},
                                {"CODPARCTRANSP", "0"},
                                {"TEMIPI", "N"},
                                {"SIMPLES", "N"},
                                {"CODTIPPARC", 0},
                                {"CODEMPPREF", 0},
                                {"RAZAOSOCIAL", nome},
                                {"CODREG", "0"},
                                {"CLIENTE", "N"},
                                {"TRANSPORTADORA", "N"},
                                {"FORNECEDOR", "N"},
                                {"MOTORISTA", "N"},
                                {"VENDEDOR", "N"}};
    // A name already there keeps its place and takes the new value, whatever its type; a new name
    // goes to the end. With {"ATIVO": "N", "X": 1}, ATIVO stays second and X comes last.
    for (const auto& [k, v] : extra.items())
        p[k] = v;
    return p;
}

}  // namespace testsupport
