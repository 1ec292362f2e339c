#pragma once

#include <string>

// Values of the operator logged in, set by the credential check at login and kept until the program
// ends; 0 or empty before the first login. Written on the main thread only; workers started afterwards
// read them.
inline int GCodOperador = 0;
inline int GCodEmpPreferencial = 0;
inline int GCodLocalPadrao = 0;
inline std::string GNomeUsuario;

// The device's name given by the server at enrolment.
inline std::string GNomeColetor;
