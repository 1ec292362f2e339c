#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "shell/ContextoTela.h"
#include "shell/FormWorker.h"
#include "shell/RotaLeitura.h"
#include "toolkit/Aguarde.h"
#include "toolkit/Teclado.h"

class TActionSheet;
class TConnWS;
class TDMConn;

// What the body of a screen's work gets, on the worker's thread: the local database and a server client
// of the worker's own. The client is made on first use, passes the connection test then ("Não foi
// possível realizar conexão" when no server answers) and is freed when the body ends; closing the window
// breaks off its requests, the connection-test retries included.
class TTrabalho {
public:
    TTrabalho(const TContextoTela& contexto, std::atomic<bool>* atualizando = nullptr);
    ~TTrabalho();
    TTrabalho(const TTrabalho&) = delete;
    TTrabalho& operator=(const TTrabalho&) = delete;

    TDMConn& DMConn() const;
    // The worker's client, connected.
    TConnWS& Cliente();
    // The worker's client made but not yet tested, for a service that runs the connection test itself.
    TConnWS& ClienteSemTeste();
    // Frees the client (a body that goes on with local work only); the next Cliente() makes a new one.
    void LiberaCliente();
    // A new client of the worker's own, for a service that makes its clients itself.
    std::unique_ptr<TConnWS> NovoCliente() const;
    // Marks the screen busy (Atualizando) from the body; cleared when the worker has ended.
    void MarcaAtualizando() const;

private:
    const TContextoTela& contexto_;
    std::atomic<bool>* atualizando_;
    std::unique_ptr<TConnWS> cliente_;
    bool conectado_ = false;
};

// A refresh of a list whose rows the device keeps, on a worker: the download, then the listing of the rows
// the device holds, also when the download failed. The download's failure is raised after the listing,
// so it is shown once and the list goes on showing the rows. A download broken off by the close of the
// screen or the program lists nothing.
void BaixaEListaLocal(const std::function<void()>& baixa, const std::function<void()>& lista);

// An operation screen. It is shown inside the main form's content column in place of the menu, never in
// a nested event loop: the opener returns at once and the menu comes back when the screen closes. The
// screen has its own worker (one at a time), wait overlay and on-screen keyboard, and reaches the main
// form only through its context.
class TTelaOperacao : public TTelaDaRota {
    Q_OBJECT
public:
    // What happens to the screen once it has closed: freed, or kept hidden for the next opening.
    enum class Vida { Libera, Mantem };

    TTelaOperacao(TContextoTela& contexto, Vida vida, const QString& nome, FalhaWorker falha);
    ~TTelaOperacao() override;

    TContextoTela& Contexto() const { return contexto_; }
    TDMConn& DMConn() const { return contexto_.DMConn(); }
    FormWorker& Worker() { return *worker_; }
    Vida vida() const { return vida_; }

    // The screen's work, the only way a screen starts one: the body runs on the screen's worker
    // (TTrabalho: the database and the worker's own client), then on the main thread `depois` after a
    // normal end and `sempre` after every end; a failure is shown as the screen's kind says (`excecao`
    // is what the "VALIDAÇÃO" box's OK runs). With `marca` the screen is marked busy (Atualizando) for the
    // run. False, and nothing runs, while the screen's worker runs, while what the screen gave to
    // OcupadaTambemQuando holds, or while the program is closing. A continuation may start the next
    // worker: the marks then belong to that worker and stay until its own end.
    bool Executa(std::function<void(TTrabalho&)> corpo, std::function<void()> depois = {},
                 std::function<void()> sempre = {}, bool marca = false,
                 const QString& texto = QStringLiteral("Aguarde..."), std::function<void()> excecao = {});

    // What else keeps the screen busy besides its worker and its marks (a timer that stands for the
    // worker between two steps, say): asked by Ocupada() and by Executa.
    void OcupadaTambemQuando(std::function<bool()> condicao) { ocupadaTambem_ = std::move(condicao); }

    // The screen's one busy state, asked by every tap, scan and timer: its worker runs, the run has
    // marked it, or what the screen gave to OcupadaTambemQuando holds. A second mark, for work that goes
    // on in the background, is SegundoPlano. Both belong to the run that set them and are cleared when
    // the screen's last worker has ended (a worker a continuation started keeps its own until its end).
    bool Ocupada() const override { return worker_->running() || atualizando_ || (ocupadaTambem_ && ocupadaTambem_()); }
    bool Atualizando() const override { return atualizando_; }
    void MarcaAtualizando(bool v) { atualizando_ = v; }
    bool SegundoPlano() const override { return segundoPlano_; }
    void MarcaSegundoPlano(bool v) { segundoPlano_ = v; }

    // The start of what an option of the screen's sheet runs: the sheet (when there is one) goes, and the
    // answer is whether the screen is free to act (not Ocupada).
    bool FechaFolhaLivre(TActionSheet* folha);

    // A finish the server accepted: a short green toast with the success sound.
    void ConfirmaFinalizacao(const QString& texto);

    // The screen's wait overlay and keyboard stand on the window of the context, over the whole window,
    // so that they never scroll away with the content column.
    TAguarde FAguarde;
    std::unique_ptr<TTeclado> teclado;
    QWidget* HostTeclado() const;
    // Whether the screen's on-screen keyboard is on screen (one closed by its own keys stays allocated).
    bool TecladoVisivel() const { return teclado && teclado->Visivel(); }

    // The scan field of a page: it keeps the focus while the page shows, and the scanner's reads reach
    // it whole (TLeitor, TRotaLeitura). `pendente` (when given) says the field's last read still waits
    // for its pause or its lookup: a read then is refused.
    void RegistraLeitura(QWidget* pagina, QLineEdit* campo, std::function<bool()> pendente = {});
    TRotaLeitura& Leitura() const { return *leitura_; }
    // Whether the screen takes a read now, and where: the one question the scanner's reader asks at a
    // read's Enter (and a scan bar at a hand's Enter).
    TDestinoLeitura DestinoDaLeitura() const;
    // The scanner's focus key (key-up with key code 0 and no character) gives the focus to the field while
    // it shows uncovered and enabled and `quando` (when given) allows (TRotaLeitura::FocaNaTeclaDoLeitor).
    void FocoNaTeclaDoLeitor(QLineEdit* campo, std::function<bool()> quando = {});
    // What the hardware Back key does on a page of the screen, or on a panel or lookup over it: the first
    // entry, in the order given, whose widget shows and whose `quando` (when given) allows runs `acao`
    // (a null action keeps the key and does nothing). Give what shows over a page before the page. A box,
    // sheet or the on-screen keyboard keeps the key (TRotaLeitura::Voltar).
    void NaTeclaVoltar(QWidget* pagina, std::function<void()> acao, std::function<bool()> quando = {});
    // Makes the edit a quantity field (toolkit::TCampoQuantidade): digits and decimal marks, shown as typed,
    // with `casasDecimais` for its unit. A read while it has the focus is refused with a red toast.
    void CampoDeQuantidade(QLineEdit* campo, int casasDecimais = 0);
    // The quantity fields made by CampoDeQuantidade.
    const std::vector<QPointer<QLineEdit>>& CamposDeQuantidade() const { return quantidades_; }
    // The one check where a screen takes its quantities (its confirmation, whichever way it comes): whether
    // every quantity field of the screen that shows and is enabled holds a quantity its unit takes
    // (RecusaDaQuantidade, with the field's decimals and the unit beside it). The first that does not is
    // refused with a red toast naming the unit's rule and the failure sound, and false is returned: the
    // screen then records and sends nothing, and the field keeps what was typed.
    bool QuantidadesAceitas() const;
    // A tap on the field opens the screen's keyboard on it with the format (a quantity field with
    // decimals gets the pad with its comma; a date field the pad, on its text, not on its calendar arrow).
    void TecladoAoTocar(QWidget* campo, TTecTypeFormat formato, const QString& descricao);

    // Shows the screen in the main form's content column (FormShow runs on every showing).
    void Abrir();
    // Closes the screen: FormClose runs (it stops the screen's timers), the keyboard goes, the menu comes
    // back. A worker still running keeps the screen until it has ended.
    void Fechar();
    bool aberta() const override { return aberta_; }
    bool AguardeVisivel() const override { return FAguarde.FVisible(); }

signals:
    void fechada();

protected:
    virtual void FormShow() {}
    virtual void FormClose() {}

private:
    TContextoTela& contexto_;
    Vida vida_;
    FormWorker* worker_;
    TRotaLeitura* leitura_;
    bool aberta_ = false;
    std::atomic<bool> atualizando_{false};
    std::atomic<bool> segundoPlano_{false};
    std::function<bool()> ocupadaTambem_;
    std::vector<QPointer<QLineEdit>> quantidades_;
};
