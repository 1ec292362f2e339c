#pragma once

#include <cstdint>
#include <string>

class GetReply;
class TConnWS;
class TDMConn;

// The master data of the receiving occurrences, downloaded when a lookup asks for it: the reasons, the
// actions taken on an occurrence and the partners. Each Execute asks one server method (GET with the
// status check; the client must have run TConnWS::Execute) and hands the reply to Gravar, which replaces
// local rows in one transaction: a bad row (a strict column without a whole number, a row that is no
// object or lacks a member of the map, a database error) leaves the table as it was. Every path value is one
// percent-encoded segment.

// "MOTIVOOCORRENCIA" with the path operator/movement type into TBMOTIVOOCORRENCIA. The table keeps only
// the reasons of the last download, whatever their movement type.
struct TGetMotivoOcorrencia {
    static void Execute(TDMConn& db, TConnWS& AConnWS, const std::string& ATipmov, std::int64_t ACodoperador);
    static void Gravar(TDMConn& db, const GetReply& reply);
};

// "ACAOSOBREOCORRENCIA" with the path operator/movement type into TBACAOOCORRENCIA. Only the actions of
// that movement type are replaced; those of other movement types stay.
struct TGetAcaoOcorrencia {
    static void Execute(TDMConn& db, TConnWS& AConnWS, const std::string& ATipmov, std::int64_t ACodoperador);
    static void Gravar(TDMConn& db, const GetReply& reply, const std::string& ATipmov);
};

// "PARCEIROS" with the path operator/seller/type/filter, followed by "/0" unless partial, into TBPARC.
//
// The partners in the reply replace the rows of the same CODPARC, whatever role those had. Only a
// complete download of one role (not partial, no filter, and a type letter of a role: "C" CLIENTE,
// "F" FORNECEDOR, "M" MOTORISTA, "T" TRANSPORTADORA, "V" VENDEDOR) first removes every partner with that
// role. A filtered search brings only the partners that match, and an action's partner requirement
// ("S") names no role: neither ever removes partners the reply does not carry.
struct TGetParceiro {
    static void Execute(TDMConn& db, TConnWS& AConnWS, std::int64_t ACodoperador, std::int64_t ACodVend,
                        const std::string& ATipo, const std::string& AFiltro, bool AParcial);
    // ASubstituiTipo: the reply is every partner of the role of ATipo (ignored for a letter of no role).
    static void Gravar(TDMConn& db, const GetReply& reply, const std::string& ATipo, bool ASubstituiTipo);
};
