#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TConnWS;
class TDMConn;

// The server side of a login, run on a worker: connection test, the user's rows, parameters, screen
// switches, the enrolment check, the available version and, unless another version is announced, the
// companies. The parameters and the screen switches are conveniences: when one of them cannot be
// downloaded or stored, the device keeps the rows it had, the login goes on and the failure comes back
// as a notice for the operator. Every other failure ends the login (AppError).
struct ResultadoLogin {
    int versaoDisponivel = 0;        // the version the server announces (0: none)
    bool ofertaAtualizacao = false;  // another version is announced: the companies were not downloaded
    std::vector<std::string> avisos;
};

// `versaoAnunciada` is called as soon as the server has answered the version (before the companies).
ResultadoLogin ExecutaSequenciaLogin(TDMConn& db, TConnWS& ws, const std::string& usuario, const std::string& senha,
                                     int versaoApp, std::int64_t codOperador,
                                     const std::function<void(int)>& versaoAnunciada = {});
