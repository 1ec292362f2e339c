#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class TBasePrincipal;

// The login page of the main form: the logo, the device's name, user and password, and the way to the
// configuration page. Logging in is the form's (it leads to the menu).
class TPaginaLogin : public QWidget {
    Q_OBJECT
public:
    explicit TPaginaLogin(TBasePrincipal& form);

    QLabel* Logo() const { return IMGLOGO; }
    void MostraColetor(const QString& nome);
    void MostraVersao(const QString& versao);
    // Fills the user with the last one logged in and opens the keyboard on the first empty field.
    void Prepara(const QString& ultimoLogin);

signals:
    void configurar();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TBasePrincipal& form_;
    QLabel* IMGLOGO = nullptr;
    QLabel* LbNomeColetor = nullptr;
    QLineEdit* EdLogin = nullptr;
    QLineEdit* EdSenha = nullptr;
    QLabel* lbVersao = nullptr;
};
