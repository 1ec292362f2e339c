#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

#include "shell/FormWorker.h"
#include "toolkit/Aguarde.h"
#include "toolkit/Teclado.h"

class QLineEdit;
class TFPrincipal;
class TRotaLeitura;

// An operation screen. It is shown inside the main form's content column in place of the menu, never in
// a nested event loop: the opener returns at once and the menu comes back when the screen closes. The
// screen has its own worker (one at a time), wait overlay and on-screen keyboard.
class TTelaOperacao : public QWidget {
    Q_OBJECT
public:
    // What happens to the screen once it has closed: freed, or kept hidden for the next opening.
    enum class Vida { Libera, Mantem };

    TTelaOperacao(TFPrincipal& principal, Vida vida, const QString& nome, FalhaWorker falha);
    ~TTelaOperacao() override;

    TFPrincipal& Principal() const { return principal_; }
    FormWorker& Worker() { return *worker_; }
    Vida vida() const { return vida_; }

    // The screen's wait overlay and keyboard stand on the main form, over the whole window, so that they
    // never scroll away with the content column.
    TAguarde FAguarde;
    std::unique_ptr<TTeclado> teclado;
    QWidget* HostTeclado() const;
    // Whether the screen's on-screen keyboard is on screen (one closed by its own keys stays allocated).
    bool TecladoVisivel() const { return teclado && teclado->Visivel(); }

    // The scan field of a page: it keeps the focus while the page shows, and reads typed at the window
    // reach it (TRotaLeitura).
    void RegistraLeitura(QWidget* pagina, QLineEdit* campo);
    TRotaLeitura& Leitura() const { return *leitura_; }
    // Makes the edit a quantity field (toolkit::CampoQuantidade): numbers only, a read landing in it
    // refused with a red toast.
    void CampoDeQuantidade(QLineEdit* campo, int casasDecimais = 0);
    // A tap on the field opens the screen's keyboard on it with the format (a quantity field with
    // decimals gets the pad with its comma; a date field the pad, on its text, not on its calendar arrow).
    void TecladoAoTocar(QWidget* campo, TTecTypeFormat formato, const QString& descricao);

    // Shows the screen in the main form's content column (FormShow runs on every showing).
    void Abrir();
    // Closes the screen: FormClose runs (it stops the screen's timers), the keyboard goes, the menu comes
    // back. A worker still running keeps the screen until it has ended.
    void Fechar();
    bool aberta() const { return aberta_; }

signals:
    void fechada();

protected:
    virtual void FormShow() {}
    virtual void FormClose() {}

private:
    TFPrincipal& principal_;
    Vida vida_;
    FormWorker* worker_;
    TRotaLeitura* leitura_;
    bool aberta_ = false;
};
