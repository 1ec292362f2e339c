#pragma once

// The main form as its own pages (configuration, login, menu, update offer) see it: what they reach of
// it, and nothing more. The main form (TFPrincipal) is one; the pages never include it, so that the form
// builds its pages and the pages know only this.

#include <QString>
#include <QWidget>

#include <memory>

#include "shell/MenuScreens.h"
#include "toolkit/Teclado.h"

class FormWorker;
class TConnWS;
class TDMConn;

class TBasePrincipal : public QWidget {
public:
    explicit TBasePrincipal(QWidget* parent = nullptr) : QWidget(parent) {}

    // The on-screen keyboard of the form's pages.
    std::unique_ptr<TTeclado> teclado;

    virtual TDMConn& DMConn() const = 0;
    // The form's worker: its pages' work runs on it.
    virtual FormWorker& Worker() = 0;
    // The shared client, and a new one in its place (safe from a worker while the main thread waits
    // behind the overlay).
    virtual TConnWS& FConnWS() const = 0;
    virtual void NovoFConnWS() = 0;

    // Configuration and enrolment.
    virtual void SalvarConfigServer(const QString& server1, const QString& port1, const QString& server2,
                                    const QString& port2, const QString& token) = 0;
    // Login.
    virtual void EntrarApp(const QString& usuario, const QString& senha) = 0;
    // Menu.
    virtual void AbrirEntrada(MenuEntry entry) = 0;
};
