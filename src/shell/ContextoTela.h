#pragma once

#include <QPixmap>
#include <QPointer>
#include <QSoundEffect>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>

#include "shell/MenuScreens.h"

class QWidget;
class TConnWS;
class TDMConn;
class TKelmShowMessage;

// What an operation screen reaches of the main form, and nothing more: the local database, new server
// clients, the sound player, the image library, the message box the screens share, the short toasts.
// The main form owns it; the screens hold a reference.
class TContextoTela {
public:
    using ClientFactory = std::function<std::unique_ptr<TConnWS>()>;

    TContextoTela(QWidget& janela, TDMConn& db, ClientFactory newClient, QSoundEffect* som, QWidget* imagens);
    ~TContextoTela();
    TContextoTela(const TContextoTela&) = delete;
    TContextoTela& operator=(const TContextoTela&) = delete;

    TDMConn& DMConn() const { return db_; }
    // A new client; made on a screen's worker, its requests end when the screen or the program closes.
    std::unique_ptr<TConnWS> NovoCliente() const;
    QSoundEffect* Som() const { return som_; }
    // A picture of the image library by its name (empty when there is none).
    QPixmap Imagem(const char* nome) const;
    // The window the screens stand in (parent of the toasts and boxes, host of the on-screen keyboard).
    QWidget& Janela() const { return janela_; }

    // Where a screen shows: the main form puts it in its content column in place of the menu, and brings
    // the menu back when it closes.
    using PaginaDaTela = std::function<void(QWidget* tela)>;
    void DefineTelas(PaginaDaTela mostra, PaginaDaTela fecha);
    void MostraTela(QWidget* tela) const;
    void FechaTela(QWidget* tela) const;

    // The screen a menu entry opened, kept here while it lives so that the entry shows it again instead of
    // building another. A screen freed when it closes gives its place up on closing (EsqueceTela).
    QWidget* TelaDaEntrada(MenuEntry entrada) const;
    template <class Tela>
    Tela* TelaDaEntrada(MenuEntry entrada) const
    {
        return qobject_cast<Tela*>(TelaDaEntrada(entrada));
    }
    // The entry's kept screen, or the one `nova` builds, kept from then on.
    template <class Tela, class Nova>
    Tela& TelaDaEntrada(MenuEntry entrada, Nova&& nova)
    {
        Tela* tela = TelaDaEntrada<Tela>(entrada);
        if (!tela) {
            tela = nova();
            GuardaTela(entrada, tela);
        }
        return *tela;
    }
    void GuardaTela(MenuEntry entrada, QWidget* tela);
    void EsqueceTela(const QWidget* tela);

    // The message box shared by the screens: a new one takes the place of the one shown before, which
    // goes. Mensagem() is the box shown, while there is one.
    TKelmShowMessage& NovaMensagem();
    TKelmShowMessage* Mensagem() const;
    // The box shown goes (a screen that closes).
    void FechaMensagem();

    // Green (or the colour given) or red toast at the top of the window with its sound.
    void ToastSucesso(const QString& text, unsigned color = 0xFF008000) const;
    void ToastFalha(const QString& text) const;

private:
    QWidget& janela_;
    TDMConn& db_;
    ClientFactory newClient_;
    QPointer<QSoundEffect> som_;
    QPointer<QWidget> imagens_;
    std::unique_ptr<TKelmShowMessage> mensagem_;
    PaginaDaTela mostraTela_;
    PaginaDaTela fechaTela_;
    std::map<MenuEntry, QPointer<QWidget>> telas_;
};
