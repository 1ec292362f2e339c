#pragma once

#include <QWidget>

#include <QPointer>

#include <functional>

#include "shell/MenuScreens.h"

class QLabel;
class TBasePrincipal;
class TKelmShowMessage;

// The main menu of the form: the tiles of the operations, the side menu (update, restore, leave) and the
// internal-movement sub-menu. An entry opens its screen through the form.
class TPaginaMenu : public QWidget {
    Q_OBJECT
public:
    explicit TPaginaMenu(TBasePrincipal& form);

    void MostraOperador(const QString& nome);
    void MostrarMenuLateral(bool show);
    void ShowMovInterna(bool show);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void AnimateTile(QWidget* tile, std::function<void()> action);
    void RunMenuEntry(MenuEntry entry);
    void Sair();
    void placeOverlays();

    TBasePrincipal& form_;
    bool tileFlashing_ = false;
    QLabel* LbOperador1 = nullptr;
    QWidget* MvMenuPrincipal = nullptr;
    QWidget* MvMenuPrincipalFundo = nullptr;
    QWidget* GridPanelLayMenu = nullptr;
    QWidget* LayMenuMovInterna = nullptr;
    QWidget* RecMenuMovInterna = nullptr;
    // The question "Deseja sair do Aplicativo?" (a child of the page, named "ConfirmaSair").
    QPointer<TKelmShowMessage> sair_;
};
