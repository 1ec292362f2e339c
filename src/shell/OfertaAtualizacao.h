#pragma once

#include <QWidget>

#include <string>

class QLabel;
class QPushButton;
class TBasePrincipal;

// The address of the manual download of a version, shown by the update offer.
std::string UrlAtualizacao(const std::string& site, int versao);

// The offer of a new version, over the whole form: what to do, where to download it (a link to copy, where
// the update site is set), ATUALIZAR AGORA, and the way back to the menu.
class TOfertaAtualizacao : public QWidget {
    Q_OBJECT
public:
    explicit TOfertaAtualizacao(TBasePrincipal& form);

    // Slides in over the form, its parts fading in one after the other.
    void Mostrar(int versao);

private:
    TBasePrincipal& form_;
    QLabel* lbl_texto = nullptr;
    QLabel* LbURLVERSAO = nullptr;
    QPushButton* BtCopiarLink = nullptr;
};
