#pragma once

#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <atomic>
#include <functional>
#include <map>
#include <memory>

#include "core/session/Sessao.h"
#include "shell/MenuScreens.h"
#include "toolkit/Som.h"

class QWidget;
class TConnWS;
class TDMConn;
class TKelmShowMessage;

// What an operation screen reaches of the main form, and nothing more: the local database, new server
// clients, the session, the sound player, the image library, the message box the screens share, the
// short toasts. The main form owns it; the screens and the lookups hold a reference.
class TContextoTela {
public:
    using ClientFactory = std::function<std::unique_ptr<TConnWS>()>;

    TContextoTela(QWidget& janela, TDMConn& db, ClientFactory newClient, TSom* som, QWidget* imagens);
    ~TContextoTela();
    TContextoTela(const TContextoTela&) = delete;
    TContextoTela& operator=(const TContextoTela&) = delete;

    TDMConn& DMConn() const { return db_; }
    // The session: the operator the login found, the device's name, the ERP's session. Set on the main
    // thread; a screen's work takes the values it needs before its worker starts.
    const TSessao& Sessao() const { return sessao_; }
    const TOperador& Operador() const { return sessao_.Operador; }
    // A login: the operator it found starts a session, and the screens built ahead in the one before go
    // (DescartaPreparadas).
    void DefineOperador(TOperador operador);
    void DefineNomeColetor(std::string nome) { sessao_.NomeColetor = std::move(nome); }
    void DefineSessaoERP(std::string sessao) { sessao_.SessaoERP = std::move(sessao); }
    // The version the server announced at the last login (0: none), which the update download fetches;
    // set from the login's worker as soon as the server answers it.
    int VersaoDisponivel() const { return versaoDisponivel_.load(); }
    void DefineVersaoDisponivel(int versao) { versaoDisponivel_ = versao; }
    // A new client; made on a screen's worker, its requests end when the screen or the program closes.
    std::unique_ptr<TConnWS> NovoCliente() const;
    TSom* Som() const { return som_; }
    // A picture of the image library by its name (empty when there is none).
    QPixmap Imagem(const char* nome) const;
    // The window the screens stand in (parent of the toasts and boxes, host of the on-screen keyboard).
    QWidget& Janela() const { return janela_; }

    // Where a screen shows: the main form puts it in its content column in place of the menu, and brings
    // the menu back when it closes. A screen is built inside that column (`coluna`, hidden until it
    // shows), so that showing it restyles nothing.
    using PaginaDaTela = std::function<void(QWidget* tela)>;
    void DefineTelas(QWidget* coluna, PaginaDaTela mostra, PaginaDaTela fecha);
    QWidget* ColunaDasTelas() const { return coluna_; }
    void MostraTela(QWidget* tela) const;
    void FechaTela(QWidget* tela) const;

    // The screen a menu entry opened, kept here while it lives so that the entry shows it again instead of
    // building another. A screen freed when it closes gives its place up on closing (EsqueceTela).
    QWidget* TelaDaEntrada(MenuEntry entrada) const;
    template <class Tela> Tela* TelaDaEntrada(MenuEntry entrada) const
    {
        return qobject_cast<Tela*>(TelaDaEntrada(entrada));
    }
    // The entry's kept screen, or else the one built ahead for it (PreparaTela), or else the one `nova`
    // builds; kept from then on.
    template <class Tela, class Nova> Tela& TelaDaEntrada(MenuEntry entrada, Nova&& nova)
    {
        Tela* tela = TelaDaEntrada<Tela>(entrada);
        if (!tela) {
            QWidget* preparada = TiraPreparada(entrada);
            tela = qobject_cast<Tela*>(preparada);
            if (!tela) {
                if (preparada)
                    preparada->deleteLater();
                tela = nova();
            }
            GuardaTela(entrada, tela);
        }
        return *tela;
    }
    void GuardaTela(MenuEntry entrada, QWidget* tela);
    void EsqueceTela(const QWidget* tela);
    // Builds the entry's next screen ahead of its opening, hidden in the screens' column, so that the tap
    // on the entry does not wait for its pages to be built: the next TelaDaEntrada of the entry takes it.
    // Nothing is built while the entry has a screen kept or built ahead, nor without the column (no main
    // form). A screen built ahead is the session's: it goes when the session changes (DescartaPreparadas).
    template <class Nova> void PreparaTela(MenuEntry entrada, Nova&& nova)
    {
        if (!coluna_ || TelaDaEntrada(entrada) || TemTelaPreparada(entrada))
            return;
        QWidget* tela = nova();
        AprontaOculta(*tela);
        preparadas_[entrada] = tela;
    }
    bool TemTelaPreparada(MenuEntry entrada) const;
    // The session changed (the login page shows again, an operator logs in): the screens built ahead and
    // not taken are deleted, so that nothing built in one operator's session reaches the next; the menu
    // builds the next ones in the new session. A screen an entry opened is no longer one of them.
    void DescartaPreparadas();
    // What makes a screen built ahead cost next to nothing when it shows: hidden (shown only when it
    // opens, never with the column), styled, and laid out at the column's size.
    void AprontaOculta(QWidget& tela) const;

    // The message box shared by the screens: a new one takes the place of the one shown before, which
    // goes. Mensagem() is the box shown, while there is one.
    TKelmShowMessage& NovaMensagem();
    TKelmShowMessage* Mensagem() const;
    // The scanner's reader has a run open: keys that may still be a read's are in the fields, so no field
    // acts on what it holds by itself (a scan bar's own pause waits).
    void DefineLeituraAberta(std::function<bool()> aberta) { leituraAberta_ = std::move(aberta); }
    bool LeituraAberta() const { return leituraAberta_ && leituraAberta_(); }
    // The box shown goes (a screen that closes).
    void FechaMensagem();

    // Green (or the colour given) or red toast at the top of the window with its sound.
    void ToastSucesso(const QString& text, unsigned color = 0xFF008000) const;
    void ToastFalha(const QString& text) const;
    // The reader's refusal of a read: red at once, never replaced unseen (TLoading::ToastRecusa).
    void ToastRecusa(const QString& text) const;

private:
    QWidget& janela_;
    TDMConn& db_;
    TSessao sessao_;
    std::atomic<int> versaoDisponivel_{0};
    ClientFactory newClient_;
    QPointer<TSom> som_;
    QPointer<QWidget> imagens_;
    std::unique_ptr<TKelmShowMessage> mensagem_;
    QPointer<QWidget> coluna_;
    PaginaDaTela mostraTela_;
    PaginaDaTela fechaTela_;
    std::function<bool()> leituraAberta_;
    std::map<MenuEntry, QPointer<QWidget>> telas_;
    std::map<MenuEntry, QPointer<QWidget>> preparadas_;

    QWidget* TiraPreparada(MenuEntry entrada);
};
