#pragma once

#include <string>

class TConnWS;
class TDMConn;

// Enrolment of the device with the application server, and the local enrolment state.
class TRegistraDevice {
public:
    // Registers the token and device identifier of the client's configuration ("RegistraDevice"), through
    // a client whose Execute has run. Accepted: VALIDADO 'S' and the device name in USUARIO; the name is
    // returned. Refused: VALIDADO 'N' and the server's text.
    static std::string Execute(TConnWS& ws, TDMConn& db);

    // True when CSERVER.VALIDADO is 'S'; the second form also gives the device's name of USUARIO. Any
    // failure reads as False.
    static bool VerificaDeviceValidadoLocal(TDMConn& db);
    static bool VerificaDeviceValidadoLocal(TDMConn& db, std::string& nomeColetor);
};
