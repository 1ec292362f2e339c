/*
 * Keeps a looked-up code and its description valid only while the field's trimmed text equals that
 * code. A lookup ends in Resolve or NaoEncontrado, and each checks the text again because it may
 * have changed while the lookup ran. The change signal clears a stale answer, and the getters
 * compare once more, so they hold even when the field's signals were blocked.
 */
#include "shell/EnderecoResolvido.h"
#include "toolkit/Tratador.h"

#include <QLabel>
#include <QLineEdit>

namespace {

std::string aparado(const QString& texto) { return texto.trimmed().toStdString(); }

}  // namespace

TEnderecoResolvido::TEnderecoResolvido(QLineEdit* campo, QLabel* rotulo)
    : QObject(campo), campo_(campo), rotulo_(rotulo)
{
    toolkit::LigaGuardado(campo, &QLineEdit::textChanged, this, [this](const QString& texto) { mudou(texto); });
}

void TEnderecoResolvido::Resolve(const std::string& codigo, const std::string& descricao)
{
    if (!campo_ || aparado(campo_->text()) != codigo || codigo.empty()) {
        Limpa();
        return;
    }
    resolvido_ = Endereco{codigo, descricao};
    if (rotulo_)
        rotulo_->setText(QString::fromStdString(descricao));
}

void TEnderecoResolvido::Limpa()
{
    resolvido_.reset();
    naoEncontrado_.reset();
    if (rotulo_)
        rotulo_->clear();
}

void TEnderecoResolvido::NaoEncontrado(const std::string& codigo)
{
    // Cleared first, because Limpa also resets naoEncontrado_, which is set just after.
    Limpa();
    if (campo_ && !codigo.empty() && aparado(campo_->text()) == codigo)
        naoEncontrado_ = codigo;
}

bool TEnderecoResolvido::Pendente() const
{
    if (!campo_)
        return false;
    const std::string texto = aparado(campo_->text());
    return !texto.empty() && !Resolvido() && naoEncontrado_ != texto;
}

std::optional<TEnderecoResolvido::Endereco> TEnderecoResolvido::Resolvido() const
{
    if (!resolvido_ || !campo_ || aparado(campo_->text()) != resolvido_->codigo)
        return std::nullopt;
    return resolvido_;
}

std::string TEnderecoResolvido::Codigo() const
{
    const auto e = Resolvido();
    return e ? e->codigo : std::string();
}

std::string TEnderecoResolvido::Descricao() const
{
    const auto e = Resolvido();
    return e ? e->descricao : std::string();
}

void TEnderecoResolvido::mudou(const QString& texto)
{
    // Compared trimmed: with "A1" resolved, "A1 " keeps the answer and "A12" clears it.
    if ((resolvido_ && aparado(texto) != resolvido_->codigo) || (naoEncontrado_ && aparado(texto) != *naoEncontrado_))
        Limpa();
}
