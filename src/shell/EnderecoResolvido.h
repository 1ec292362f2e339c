#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>
#include <string>

class QLabel;
class QLineEdit;

// What the lookup of an address or dock field answered, tied to the field's text: the code and its
// description count only while the field shows that code. A change of the field's text (a hand's key, a
// read) makes it unresolved until it is looked up again, and its label (the description under the field)
// is emptied then, so that the field and its label always agree. A finish or a confirmation takes
// Resolvido(), never the field's text.
class TEnderecoResolvido : public QObject {
    Q_OBJECT
public:
    TEnderecoResolvido(QLineEdit* campo, QLabel* rotulo);

    struct Endereco {
        std::string codigo;
        std::string descricao;
    };

    // The lookup answered `codigo` (the field's text when it started) with its description, shown in the
    // label; when the field no longer shows that code the answer is stale and nothing changes.
    void Resolve(const std::string& codigo, const std::string& descricao);
    // The lookup found nothing, or the field was emptied.
    void Limpa();
    // The lookup answered that it knows no `codigo` (the field's text when it started): unresolved, and
    // answered until the field's text changes.
    void NaoEncontrado(const std::string& codigo);
    // The field shows a code its lookup has not answered yet (typed or read without its Enter).
    bool Pendente() const;
    // The address the field shows, as its lookup answered it; empty while unresolved.
    std::optional<Endereco> Resolvido() const;
    // The code to store or send: the resolved one, else empty (the operation's own "not informed" check
    // then speaks).
    std::string Codigo() const;
    std::string Descricao() const;

private:
    void mudou(const QString& texto);

    QPointer<QLineEdit> campo_;
    QPointer<QLabel> rotulo_;
    std::optional<Endereco> resolvido_;
    std::optional<std::string> naoEncontrado_;
    bool definindo_ = false;
};
