#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/BasePrincipal.h"
#include "shell/ContextoTela.h"
#include "shell/FormWorker.h"
#include "shell/MenuScreens.h"
#include "toolkit/Aguarde.h"
#include "toolkit/Teclado.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class TSom;
class QStackedWidget;
class QTimer;
class QVariantAnimation;
class TConnWS;
class TDMConn;
class TKelmShowMessage;
class TLeitor;
class TOfertaAtualizacao;
class TPaginaConfiguracao;
class TPaginaLogin;
class TPaginaMenu;
class TTelaOperacao;

// The width of the content column: the whole screen width in portrait, half of it (truncated) in
// landscape.
int LarguraConteudo(int screenWidth, int screenHeight);

// The main form: start-up, the flow between its pages (configuration, login, menu, update offer: each a
// class of its own), the host of the operation screens, and what every screen shares (the
// local database, the shared server client, the wait overlay, the sound player, the image library). The
// screens reach these only through Contexto().
class TFPrincipal : public TBasePrincipal {
    Q_OBJECT
public:
    using ClientFactory = std::function<std::unique_ptr<TConnWS>()>;

    // The database is opened by the caller and outlives the form; newClient makes every server client
    // the form and the screens use.
    TFPrincipal(TDMConn& db, ClientFactory newClient, QWidget* parent = nullptr);
    ~TFPrincipal() override;

    // What the operation screens reach of the form.
    TContextoTela& Contexto() const { return *contexto_; }
    // The scanner's one reader.
    TLeitor& Leitor() const { return *leitor_; }
    TDMConn& DMConn() const override { return db_; }
    TConnWS& FConnWS() const override { return *connWS_; }
    // Replaces the shared client; safe from a worker while the main thread waits behind the overlay.
    void NovoFConnWS() override;
    std::unique_ptr<TConnWS> NovoCliente() const;

    TAguarde FAguarde;
    FormWorker& Worker() override { return *worker_; }
    int GVersaoAPP = 0;

    // Configuration and enrolment.
    void SalvarConfigServer(const QString& server1, const QString& port1, const QString& server2, const QString& port2,
                            const QString& token) override;
    void CarregarConfigManual();
    // Login.
    void EntrarApp(const QString& usuario, const QString& senha) override;
    // Menu.
    void MostrarAtualizacao(int versao);
    void AbrirEntrada(MenuEntry entry) override;

    // Operation screens: shown in the content column in place of the menu; the menu comes back when the
    // screen closes, and the screen is freed or kept as its kind says.
    void MostrarTela(TTelaOperacao* tela);
    void FecharTela(TTelaOperacao* tela);
    // The screen shown, or null on the form's own pages.
    TTelaOperacao* TelaAtiva() const;

    // Green or red toast at the top of the form with its sound, as every screen shows short results.
    void ToastSucesso(const QString& text, unsigned color = 0xFF008000);
    void ToastFalha(const QString& text);

signals:
    // The start-up has chosen its first page (login or configuration).
    void inicioConcluido();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void FormShow();
    void ImgLogoAnimeFinish();
    void TbCPrincipalChange();
    void PreparaTelas();
    void BuildImageLibrary();
    void SetActivePage(QWidget* page);
    void ApplyLogo();
    void MostraAvisosBanco(const std::vector<std::string>& avisos);
    void placeOverlays();
    void placeColumn();

    TDMConn& db_;
    ClientFactory newClient_;
    QTimer* TimerPreparaTelas = nullptr;
    std::unique_ptr<TConnWS> connWS_;
    TSom* MediaPlayer1 = nullptr;
    QWidget* LayBibliotecaImages = nullptr;
    std::unique_ptr<TContextoTela> contexto_;
    // The scanner's one reader, on while the window is up.
    TLeitor* leitor_ = nullptr;
    FormWorker* worker_ = nullptr;
    bool shown_ = false;
    bool closeWhenIdle_ = false;

    QScrollArea* VertScrollBox1 = nullptr;
    QStackedWidget* TbCPrincipal = nullptr;
    TPaginaConfiguracao* TbConfig = nullptr;
    TPaginaLogin* TbLogin = nullptr;
    TPaginaMenu* TbMenu = nullptr;
    TOfertaAtualizacao* rect_update = nullptr;
};
