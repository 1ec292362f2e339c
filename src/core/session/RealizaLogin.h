#pragma once

#include <functional>
#include <string>

#include "core/session/Sessao.h"

class TDMConn;

// The credential check of the login against the users downloaded into TBLOGIN.
class TRealizaLogin {
public:
    // How a typed password is compared with the stored SENHA.
    using PasswordCheck = std::function<bool(const std::string& typed, const std::string& stored)>;

    TRealizaLogin(TDMConn& db, PasswordCheck check);

    // Finds the user whose NOMEUSU, upper-cased, equals the given name upper-cased and whose password
    // matches; the operator of the first such row. A user whose ATIVO is 'N' is refused like a wrong
    // password: "Usuário/Senha Inválido!".
    TOperador Execute(const std::string& ANOMEUSU, const std::string& ASenha);

    // Keeps the name of the user Execute found last (never the password) in TB_ULTIMOLOGIN.
    void GravaUltimoLogin();

    // The last user's name, or empty.
    static std::string CarregarUltimoLogin(TDMConn& db);

private:
    TDMConn& db_;
    PasswordCheck check_;
    TOperador operador_;
};
