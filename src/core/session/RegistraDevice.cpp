/*
 * Enrols the device with the server and keeps the answer in CSERVER, where later checks read it
 * without a request. Execute sends the token and identifier held by the client and sets VALIDADO;
 * the VerificaDeviceValidadoLocal pair reads it back.
 */
#include "core/session/RegistraDevice.h"

#include "core/data/GetReply.h"
#include "core/server/TConnWS.h"
#include "core/db/TDMConn.h"
#include "platform/AppError.h"

std::string TRegistraDevice::Execute(TConnWS& ws, TDMConn& db)
{
    // An empty identifier would register the resource "RegistraDevice/TOKEN/" for no device at all.
    if (ws.device().empty())
        throw AppError("Identificador do dispositivo não encontrado: salve as configurações novamente.");

    ws.GetServer(TConnWS::kServerClass, "RegistraDevice", UrlPath{ws.token(), ws.device()});
    const auto first = ws.reply().first();
    const std::string status = JsonMemberText(first, "STATUS");
    if (status != "OK") {
        // The refusal is committed in its own transaction before the throw, so it outlasts the
        // error. It marks every row of CSERVER, while an acceptance marks only the row of the
        // token.
        db.transaction([&] { db.execute(" UPDATE CSERVER SET VALIDADO = 'N' "); });
        throw AppError(StatusShown(status));
    }
    std::string nomeColetor = JsonMemberText(first, "DESCCOL");
    db.transaction([&] {
        SqlQuery q(db, "UPDATE CSERVER SET VALIDADO = 'S', USUARIO = :USUARIO WHERE TOKEN = :TOKEN");
        q.bind(":USUARIO", nomeColetor).bind(":TOKEN", ws.token());
        q.exec();
    });
    return nomeColetor;
}

bool TRegistraDevice::VerificaDeviceValidadoLocal(TDMConn& db)
{
    std::string nomeColetor;
    return VerificaDeviceValidadoLocal(db, nomeColetor);
}

bool TRegistraDevice::VerificaDeviceValidadoLocal(TDMConn& db, std::string& nomeColetor)
{
    try {
        SqlQuery q(db, "SELECT VALIDADO, USUARIO FROM CSERVER");
        if (!q.next())
            return false;
        // The name is filled in even when VALIDADO is not 'S', so go by the return value.
        nomeColetor = q.asString("USUARIO");
        return q.asString("VALIDADO") == "S";
    } catch (const std::exception&) {
        return false;
    }
}
