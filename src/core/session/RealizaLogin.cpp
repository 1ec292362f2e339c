/*
 * Checks a typed name and password against the rows of TBLOGIN and keeps the operator found.
 * Execute fills operador_, and GravaUltimoLogin stores that operator's name, so Execute has to
 * succeed before it. CarregarUltimoLogin reads the name back without an instance.
 */
#include "core/session/RealizaLogin.h"

#include "core/db/TDMConn.h"
#include "core/db/TextRules.h"
#include "platform/AppError.h"

namespace {
const char* const kInvalido = "Usuário/Senha Inválido!";
}

TRealizaLogin::TRealizaLogin(TDMConn& db, PasswordCheck check) : db_(db), check_(std::move(check)) {}

TOperador TRealizaLogin::Execute(const std::string& ANOMEUSU, const std::string& ASenha)
{
    const std::string name = UpperText(ANOMEUSU);
    SqlQuery q(db_, "SELECT CODOPERADOR, NOMEUSU, SENHA, ATIVO, CODLOCALPADRAO, CODEMPPREFERENCIAL FROM TBLOGIN "
                    "ORDER BY NOMEUSU");
    while (q.next()) {
        // The password is compared only on rows whose name matches. A mismatch moves on to the
        // next row, so a second user with the same name can still be found.
        if (UpperText(q.asString("NOMEUSU")) != name || !check_(ASenha, q.asString("SENHA")))
            continue;
        if (q.asString("ATIVO") == "N")
            continue;
        operador_.CodOperador = static_cast<int>(q.asInt("CODOPERADOR"));
        operador_.NomeUsuario = q.asString("NOMEUSU");
        operador_.CodLocalPadrao = static_cast<int>(q.asInt("CODLOCALPADRAO"));
        operador_.CodEmpPreferencial = static_cast<int>(q.asInt("CODEMPPREFERENCIAL"));
        return operador_;
    }
    throw AppError(kInvalido);
}

void TRealizaLogin::GravaUltimoLogin()
{
    db_.transaction([&] {
        // Emptying the table first keeps it at one row, which is why the read needs no filter.
        SqlQuery(db_, "DELETE FROM TB_ULTIMOLOGIN").exec();
        SqlQuery ins(db_, "INSERT INTO TB_ULTIMOLOGIN (NOME) VALUES (:NOME)");
        ins.bind(":NOME", operador_.NomeUsuario);
        ins.exec();
    });
}

std::string TRealizaLogin::CarregarUltimoLogin(TDMConn& db)
{
    SqlQuery q(db, "SELECT NOME FROM TB_ULTIMOLOGIN");
    return q.next() ? q.asString("NOME") : std::string();
}
