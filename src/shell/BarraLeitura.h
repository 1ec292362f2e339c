#pragma once

// The scan bar of an operation screen: a white bar of one button's height with the scan field taking the
// room and the buttons the screen asks for (on-screen keyboard, camera, product search by name, clear,
// send). The bar registers its field with the screen's scan routing; the scanner's reader hands it each
// read whole (its keys and Enter at once), and a hand types into it as into any field. A code is taken at
// its Enter and handed on once, a pause (telaui::kAtrasoDaLeitura) later, never while the screen's
// on-screen keyboard is open; the send button hands the code on at once. While the pause runs the read is
// pending: the screen refuses the next one. At the pause's end a screen busy with work in the background
// keeps the read waiting for it; one busy with the operator's work refuses it with a red toast. What is
// done with a code is the screen's.

#include <QFrame>
#include <QString>

#include <functional>

#include "shell/Temporizador.h"

class QIcon;
class QLineEdit;
class QPushButton;
class QTimer;
class TDMConn;
class TTelaOperacao;

class TBarraLeitura : public QFrame {
    Q_OBJECT
public:
    // What starts the pause: Enter only, or also every change of the field's text (the pause starts again
    // with each one, so a code typed key by key is handed on once).
    enum class Pausa { AoConfirmar, AoMudar };

    // The controls the screen asks for, by the object names its tests find them by; a button without a
    // name is not built.
    struct Opcoes {
        const char* nome = "RecCodBarras";
        const char* campo = "EdCodBarras";
        QString dica = QStringLiteral(" Código de barras");
        const char* teclado = nullptr;
        QString tituloTeclado = QStringLiteral("Código de barras");
        // The camera reads nothing on this device; it shows while the logical parameter reads true.
        const char* camera = nullptr;
        const char* parametroCamera = "MODOCELULAR";
        const char* pesquisa = nullptr;
        const char* limpar = nullptr;
        const char* enviar = nullptr;
        const char* timer = "TimerCodBarras";
        // The pause, in ms, where a screen's scanner needs another.
        int atraso = telaui::kAtrasoDaLeitura;
        Pausa pausa = Pausa::AoConfirmar;
        // The field is emptied as the code is handed on (otherwise the screen empties it after the lookup).
        bool limpaAoEntregar = true;
        // The field losing the focus to another control closes the on-screen keyboard.
        bool fechaTecladoAoSair = false;
        // Asked when the send button is tapped (none: the code goes); false: the code is not handed on now.
        std::function<bool()> aoEnviar;
    };

    // Builds the bar in `parent`; its field is the scan field of `pagina` (none: not registered).
    TBarraLeitura(TTelaOperacao& tela, QWidget* parent, QWidget* pagina, const Opcoes& opcoes);

    QLineEdit* Campo() const { return campo_; }
    QTimer* Timer() const { return timer_; }
    QPushButton* Camera() const { return camera_; }
    QPushButton* Botao(const char* nome) const;

    // Empties the field without validating it.
    void Limpa();
    // (Re)starts the pause; Aguardando while it runs.
    void Aguarda();
    bool Aguardando() const;
    // A read taken at its Enter waits for its pause (or for the screen's work in the background).
    bool LeituraPendente() const;
    void Para();
    // Hands the code on now: the read taken at its Enter, else the field's code (the field emptied first
    // unless the screen empties it itself).
    void Entrega();

    // Shows the camera button as its parameter reads (a parameter that cannot be read counts as false).
    void MostraCamera(TDMConn& db);
    static bool CameraLigada(TDMConn& db, const char* parametro);

    // The drawings of a bar's buttons, for the other bars of the screens (a search bar) as well. Every
    // bar (the property "barra") has one look in the program's style sheet: white, its buttons dark, the
    // send button green.
    enum class Desenho { Teclado, Camera, Pesquisa, Limpar, Enviar };

    // The buttons of a bar, each optional (one not given is absent), in the order a bar shows them: the
    // keyboard on the left of the field; clear, send (what hands the typed text on: a code, a search),
    // camera and the search by name on its right.
    struct Botoes {
        QPushButton* teclado = nullptr;
        QPushButton* limpar = nullptr;
        QPushButton* enviar = nullptr;
        QPushButton* camera = nullptr;
        QPushButton* pesquisa = nullptr;
    };
    // The one design of every bar of the program, the scan bar's and the search bars' of lists, lookups
    // and the product search: one button high with kMargemDaBarra around and between its controls, the
    // field taking the room, left-aligned, a finger high; each button a finger square with its drawing.
    static void Monta(QFrame* barra, QLineEdit* campo, const Botoes& botoes);
    // A new bar of that design in `parent`, named `nome`.
    static QFrame* Nova(QWidget* parent, const char* nome, QLineEdit* campo, const Botoes& botoes);

    // The search bar of a list of work, by the object names its screen's tests find: a field for the
    // number of a load or an order, the keyboard button on its left, the clear button ("Limpar a busca")
    // and the search button (the send button's drawing, "Buscar") on its right; a button without a name
    // is not built.
    struct OpcoesBusca {
        const char* nome = "RecBuscaOC";
        const char* campo = "EdBuscaOCPedidoDisponivel";
        QString dica = QStringLiteral("Busca de cargas/pedidos");
        const char* teclado = nullptr;
        const char* limpar = nullptr;
        const char* buscar = nullptr;
        // The buttons show the pointing hand, as the screen's other buttons do.
        bool maoNosBotoes = false;
    };
    struct Busca {
        QFrame* barra = nullptr;
        QLineEdit* campo = nullptr;
        QPushButton* teclado = nullptr;
        QPushButton* limpar = nullptr;
        QPushButton* buscar = nullptr;
    };
    static Busca NovaBusca(QWidget* parent, const OpcoesBusca& opcoes);
    static constexpr int kMargemDaBarra = 5;
    // The frame the style sheet draws round every bar (so that a bar on a white page still reads as one).
    static constexpr int kBordaDaBarra = 1;
    static QIcon Icone(Desenho desenho);
    // Gives a button of another bar the drawing in place of its glyph (the glyphs read too small).
    static void Desenha(QPushButton* botao, Desenho desenho);
    static constexpr int kIcone = 30;

signals:
    // Each code, once.
    void lido(const QString& codigo);
    // The product search button.
    void pesquisar();
    // The clear button, after the field was emptied.
    void limpou();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void validado();
    void aoEnter();
    void captura();
    void recusa(const QString& texto);

    TTelaOperacao& tela_;
    Opcoes opcoes_;
    QLineEdit* campo_ = nullptr;
    QTimer* timer_ = nullptr;
    QPushButton* camera_ = nullptr;
    bool limpando_ = false;
    // The read taken at its Enter.
    QString pendente_;
    bool temPendente_ = false;
};
