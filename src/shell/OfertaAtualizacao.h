#pragma once

#include <QWidget>

class QLabel;
class TFPrincipal;

// The offer of a new version, over the whole form: where to download it, and ATUALIZAR AGORA.
class TOfertaAtualizacao : public QWidget {
    Q_OBJECT
public:
    explicit TOfertaAtualizacao(TFPrincipal& form);

    // Slides in over the form, its parts fading in one after the other.
    void Mostrar(int versao);

private:
    TFPrincipal& form_;
    QLabel* LbURLVERSAO = nullptr;
};
