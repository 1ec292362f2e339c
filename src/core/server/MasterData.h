#pragma once

#include <cstdint>
#include <string>

#include "core/data/TableDownload.h"

class GetReply;
class TConnWS;
class TDMConn;

// The master-data downloads. Each asks one server method (GET with the status check), then replaces the
// rows of one local table with the reply's data rows, converting each column, in one transaction: a bad
// row leaves the table as it was. Every failure is reported (AppError). The clients must have run
// TConnWS::Execute before.

// "PARAMETERS" into TBPARAMETROS; rows of origin 'M' (kept on the device) survive every download, the
// downloaded rows get origin "S".
struct TParametros {
    static void Execute(TDMConn& db, TConnWS& conn);
    static void Gravar(TDMConn& db, const GetReply& reply);
};

// "USUARIO" with the path user/password/device/token into TBLOGIN. SENHA is stored as the salted hash of
// the text it came in (VerifyPassword checks a typed password against it; a SENHA of digits also takes
// the number without its leading zeros). The hashing runs before the download's transaction opens, on
// every core; a user (CODOPERADOR) who comes with the password it had at the last login keeps its stored
// hash, told by the keyed mark SENHAMARCA. The login's own layer makes the hashes and marks: it passes its
// preparer of the password column (PreparaSenhas).
struct TLogin {
    static void Execute(TDMConn& db, TConnWS& conn, const std::string& AUsuario, const std::string& ASenha,
                        ColumnPreparer senhas);

private:
    static void Gravar(TDMConn& db, const GetReply& reply, ColumnPreparer senhas);
};

// "CFGTEL" into TBCFTEL (screen switches).
struct TCfgTel {
    static void Execute(TDMConn& db, TConnWS& conn);
    static void Gravar(TDMConn& db, const GetReply& reply);
};

// "EMPRESAS" with the operator code into TBEMP.
struct TEmpresas {
    static void Execute(TDMConn& db, TConnWS& conn, std::int64_t ACodoperador);

private:
    static void Gravar(TDMConn& db, const GetReply& reply);
};

// "TRANSFERELOCALTOP" with the operator code into TBTRANFLOCALTOP.
struct TGetTransfLocalTop {
    static void Execute(TDMConn& db, TConnWS& AConnWS, std::int64_t ACodoperador);
    static void Gravar(TDMConn& db, const GetReply& reply);
};

// "TRANSFEREEMPTOP" with the operator code into TBTRANFEMPTOP.
struct TGetTransfEmpTop {
    static void Execute(TDMConn& db, TConnWS& AConnWS, std::int64_t ACodoperador);
    static void Gravar(TDMConn& db, const GetReply& reply);
};

// "ENDERECOARMAZEM" with the path operator/scanned code/ into TBWEND (each look-up replaces the whole
// table). A failure while storing reads "Erro ao Gravar ENDEREÇO ARMAZEM" followed by its text.
struct TEnderecoArmazem {
    static void GetArmazem(TDMConn& db, TConnWS& ConnWS, std::int64_t codOperador, const std::string& ACodBarras);
    static void Gravar(TDMConn& db, const GetReply& reply);
};

// "VERSAO": the latest client version, VERSAOCOLETOR of the first element as a whole number (0 if not).
struct TVerificaVersao {
    static int Execute(TConnWS& conn);
};
