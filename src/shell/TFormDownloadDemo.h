#pragma once

#include <QWidget>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/update/Atualizacao.h"

class FormWorker;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class TContextoTela;

// The update download screen: a second after it is made it fetches the announced version's archive over
// FTP into the program folder, checks it, moves the running executable to its backup, starts the archiver
// over the program folder and ends the program. It runs once per run; showing it again repeats nothing.
// The transfer runs on a worker, so the screen stays responsive; its first progress row shows the bytes
// received and the speed. Every failure is shown in a plain message and leaves the executable in place.
class TFormDownloadDemo : public QWidget {
    Q_OBJECT
public:
    // What the screen works with.
    struct Ambiente {
        std::function<ContaAtualizacao()> conta;  // the update server's account
        std::filesystem::path executavel;         // the running executable, in the program folder
        std::function<bool()> online;             // whether the device has a network connection
        std::function<int()> versao;              // the announced version
        std::string arquivador = "7z";            // the archiver's program
        std::function<void()> encerra;            // closes the local database and ends the program
    };
    // The running program's: the settings, its own executable, the main form's announced version and
    // database.
    static Ambiente DoPrograma(TContextoTela& contexto);

    explicit TFormDownloadDemo(Ambiente ambiente, QWidget* parent = nullptr);
    ~TFormDownloadDemo() override;

    FormWorker& Worker() { return *worker_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void TimerStep();
    void MostraProgresso(const ProgressoDownload& progresso);

    Ambiente ambiente_;
    FormWorker* worker_ = nullptr;
    QTimer* Timer1 = nullptr;
    QPushButton* BtInstalar = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* LbKBs1 = nullptr;
    std::shared_ptr<std::atomic<bool>> interrompe_ = std::make_shared<std::atomic<bool>>(false);
};

// Registers the opener of the update offer's button: it creates the update screen unless it exists, keeps
// it, and shows it without waiting.
void RegistraTelaAtualizacao();
