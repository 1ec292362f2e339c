#pragma once

// The header block of a transfer document: it holds the header rows and is either expanded (280) or
// collapsed (130). Alterna() resizes it in a short animation of its height; when the animation has
// ended, fimDaAnimacao() is emitted.

#include <QFrame>

class QPropertyAnimation;

namespace transfers {

class TBlocoCabecalho : public QFrame {
    Q_OBJECT
    Q_PROPERTY(int Height READ Altura WRITE DefineAltura)
public:
    static constexpr int kExpandido = 280;
    static constexpr int kRecolhido = 130;

    // objectName: the block's; the animation is named after it + "Anime".
    TBlocoCabecalho(QWidget* parent, const QString& objectName);

    int Altura() const { return maximumHeight(); }
    // The height the animation drives.
    void DefineAltura(int altura) { setFixedHeight(altura); }
    // Expanded at once: a running animation stops without its end.
    void Expande();
    bool Expandido() const { return Altura() != kRecolhido; }
    // From expanded to collapsed when the height is not the collapsed one, else back to expanded.
    void Alterna();
    QPropertyAnimation* Animacao() const { return anime_; }

signals:
    void fimDaAnimacao();

private:
    QPropertyAnimation* anime_;
};

}  // namespace transfers
