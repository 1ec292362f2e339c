#pragma once

#include <QPointer>
#include <QString>

#include <memory>
#include <string>
#include <vector>

#include "core/server/BuscaDefs.h"
#include "toolkit/Widgets.h"

class FormWorker;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class TAguarde;
class TContextoTela;
class TTeclado;
class TTelaOperacao;

// What a lookup frame uses of its screen: the screen context (the local database, new server clients,
// the operator logged in, the sound player) and the screen's wait overlay, shown while the server is
// asked (none: no overlay).
struct TBuscaAmbiente {
    TBuscaAmbiente(const TContextoTela& contexto, TAguarde* aguarde) : contexto(contexto), aguarde(aguarde) {}
    // The screen's context and its wait overlay.
    explicit TBuscaAmbiente(TTelaOperacao& tela);

    const TContextoTela& contexto;
    TAguarde* aguarde;
};

// One lookup frame, shown in a screen's lookup area (LayBusca) and filling it: the screens' header band
// with the back arrow and the title (in the frame's own colour), on frames with a search a search row
// under it, and the list of rows with the not-found text over it. A load that asks the server runs on a worker behind
// the screen's wait overlay; a failure shows its text and leaves the list as it was.
//
// Choosing a row writes the row's JSON text into the target's "TagString" property, then the chosen
// text into the target's text (for an edit, its validation), hides the area and frees the frame. The
// back arrow does the same without touching the target. Main thread only.
class TFBusca : public toolkit::ParentFollower {
    Q_OBJECT
public:
    // Builds the frame of the description in the lookup area, not shown yet.
    TFBusca(QWidget* AOwner, BuscaDef def, const TBuscaAmbiente& ambiente);
    ~TFBusca() override;

    // Keeps the target, styles the frame when its description says so, shows the area in front of the
    // screen, then loads with no search text and fills the list.
    void Abrir(QWidget* APai);

    const BuscaDef& Def() const { return *def_; }
    QWidget* FOwner() const { return FOwner_.data(); }
    QWidget* FPai() const { return FPai_.data(); }
    FormWorker& Worker() { return *worker_; }

protected:
    void placeInParent() override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildHeader();
    void BuildSearchRow(QWidget* pai);
    void CarregaDados(const QString& pesquisa);
    void PreencheLista(const std::vector<std::string>& linhas);
    void ItemClick(QListWidgetItem* item);
    void Pesquisar();
    void ClearEdPesquisaClick();
    void Fechar();

    std::shared_ptr<const BuscaDef> def_;
    const TContextoTela& contexto_;
    TAguarde* aguarde_ = nullptr;
    Separadores separadores_;

    QPointer<QWidget> FOwner_;
    QPointer<QWidget> FPai_;
    FormWorker* worker_ = nullptr;
    QListWidget* lista_ = nullptr;
    QLabel* naoLocalizado_ = nullptr;
    QLineEdit* pesquisa_ = nullptr;
    std::unique_ptr<TTeclado> teclado;
};
