#pragma once

#include <string>

// The operator a login found in TBLOGIN.
struct TOperador {
    int CodOperador = 0;
    std::string NomeUsuario;
    int CodLocalPadrao = 0;
    int CodEmpPreferencial = 0;
};

// What the program knows of the session it runs: the operator of the last login (0 and empty before the
// first one), the device's name given by the server at enrolment, and the ERP's session of the last ERP
// login. The screen context holds it; the login, the enrolment and the ERP login set it on the main thread,
// and a screen's work reads the values it needs before its worker starts.
struct TSessao {
    TOperador Operador;
    std::string NomeColetor;
    std::string SessaoERP;
};
