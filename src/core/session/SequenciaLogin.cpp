/*
 * Runs the server steps of a login in a fixed order and collects the announced version, a possible
 * update offer and the notices. Required steps throw out of the function, while optional ones go
 * through Opcional. An update offer ends the run before the companies.
 */
#include "core/session/SequenciaLogin.h"

#include <exception>

#include "core/server/MasterData.h"
#include "core/server/TConnWS.h"
#include "core/session/PasswordHash.h"
#include "core/session/RegistraDevice.h"
#include "platform/AppError.h"

namespace {

// Runs an optional download; its failure becomes a notice.
template <class Download> void Opcional(std::vector<std::string>& avisos, const char* oQue, Download download)
{
    try {
        download();
    } catch (const std::exception& e) {
        avisos.push_back(std::string("Não foi possível atualizar ") + oQue + ": " + e.what());
    }
}

}  // namespace

ResultadoLogin ExecutaSequenciaLogin(TDMConn& db, TConnWS& ws, const std::string& usuario, const std::string& senha,
                                     int versaoApp, std::int64_t codOperador,
                                     const std::function<void(int)>& versaoAnunciada)
{
    ResultadoLogin r;
    ConectaServidor(ws, db);
    TLogin::Execute(db, ws, usuario, senha, PreparaSenhas);
    Opcional(r.avisos, "os parâmetros", [&] { TParametros::Execute(db, ws); });
    Opcional(r.avisos, "as configurações de tela", [&] { TCfgTel::Execute(db, ws); });
    // This reads the local flag and asks the server nothing, so the device must have been enrolled
    // earlier.
    if (!TRegistraDevice::VerificaDeviceValidadoLocal(db))
        throw AppError("Dispositivo Não Validado!");
    r.versaoDisponivel = TVerificaVersao::Execute(ws);
    if (versaoAnunciada)
        versaoAnunciada(r.versaoDisponivel);
    // A lower version is offered too: with versaoApp 10120, an answer of 10119 returns here, while
    // 10120 or 0 goes on to the companies.
    if (r.versaoDisponivel != versaoApp && r.versaoDisponivel != 0) {
        r.ofertaAtualizacao = true;
        return r;
    }
    // The operator code the server receives here is the one held before this login's check.
    TEmpresas::Execute(db, ws, codOperador);
    return r;
}
