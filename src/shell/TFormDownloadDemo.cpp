/*
 * Downloads and applies a program update from its own window, which shows the progress and ends
 * the program afterwards. Opening the menu entry builds the form with an Ambiente, a set of
 * callables that keeps the update steps apart from the settings, the network check and the
 * shutdown. A single-shot timer started in the constructor leads to TimerStep, which checks the
 * connection and hands the work to a FormWorker. Progress travels back as queued calls to
 * MostraProgresso on the form's thread. The form and the running transfer share one interruption
 * flag, which the destructor sets.
 */
#include "shell/TFormDownloadDemo.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "core/db/TDMConn.h"
#include "shell/FormWorker.h"
#include "shell/MenuScreens.h"
#include "shell/ContextoTela.h"
#include "core/db/TDMConn.h"
#include "platform/AppError.h"
#include "platform/AppSettings.h"
#include "platform/Archiver.h"
#include "platform/ExecutablePath.h"
#include "platform/UpdateSupport.h"
#include "toolkit/Tratador.h"
#include "toolkit/Widgets.h"

namespace {

const char* const kSemConexao = "Sem conexão com a internet: a atualização não pode ser baixada.";

// Rounds to whole units: 1234.6 gives "1235 KB/s".
QString velocidade(double kbps) { return QStringLiteral("%1 KB/s").arg(kbps, 0, 'f', 0); }

}  // namespace

// The executable's path is fixed here, while the account, connection and version are looked up
// only when their callables run. Two of the lambdas hold contexto by reference, so it must outlive
// the form that keeps them.
TFormDownloadDemo::Ambiente TFormDownloadDemo::DoPrograma(TContextoTela& contexto)
{
    Ambiente a;
    a.conta = [] { return ContaAtualizacao::DasConfiguracoes(AppSettings::instance()); };
    a.executavel = platform::executableFolder() / platform::executableName();
    a.online = [] { return platform::isOnline(); };
    a.versao = [&contexto] { return contexto.VersaoDisponivel(); };
    // The local database is closed before the event loop is told to quit.
    a.encerra = [&contexto] {
        contexto.DMConn().close();
        QCoreApplication::quit();
    };
    return a;
}

TFormDownloadDemo::TFormDownloadDemo(Ambiente ambiente, QWidget* parent)
    : QWidget(parent, Qt::Window), ambiente_(std::move(ambiente))
{
    setObjectName(QStringLiteral("FormDownloadDemo"));
    setWindowTitle(QStringLiteral("Status do download"));
    setAttribute(Qt::WA_StyledBackground);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 24);
    v->setSpacing(16);
    auto* band = new QWidget(this);
    band->setObjectName(QStringLiteral("LayTitulo"));
    auto* b = new QHBoxLayout(band);
    auto* titulo = new QLabel(QStringLiteral("Status do download"), band);
    titulo->setObjectName(QStringLiteral("LbTitulo"));
    QFont font(QStringLiteral("Calibri"));
    font.setPointSize(30);
    titulo->setFont(font);
    toolkit::setTextColour(titulo, 0xFF4C4C4C);
    titulo->setAlignment(Qt::AlignCenter);
    b->addWidget(titulo);
    v->addWidget(band);

    for (int row = 1; row <= 4; ++row) {
        auto* line = new QWidget(this);
        auto* h = new QHBoxLayout(line);
        h->setContentsMargins(24, 0, 24, 0);
        auto* bar = new QProgressBar(line);
        bar->setObjectName(QStringLiteral("ProgressBar%1").arg(row));
        bar->setRange(0, 100);
        bar->setValue(0);
        bar->setTextVisible(false);
        auto* kbs = new QLabel(velocidade(0), line);
        kbs->setObjectName(QStringLiteral("LbKBs%1").arg(row));
        h->addWidget(bar, 1);
        h->addWidget(kbs);
        v->addWidget(line);
        if (row == 1) {
            ProgressBar1 = bar;
            LbKBs1 = kbs;
        }
    }
    v->addStretch(1);
    BtInstalar = new QPushButton(QStringLiteral("INSTALAR"), this);
    BtInstalar->setObjectName(QStringLiteral("BtInstalar"));
    BtInstalar->setEnabled(false);
    v->addWidget(BtInstalar, 0, Qt::AlignHCenter);

    worker_ = new FormWorker(this);

    // The update runs once per run, a second after the screen is made.
    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(1000);
    toolkit::LigaGuardado(Timer1, &QTimer::timeout, this, [this] { TimerStep(); });
    Timer1->start();
}

// The flag has to be raised in this body: the base destructor deletes the worker afterwards, and
// without the flag that wait would last as long as the transfer. Members are already destroyed by
// then, so the worker's lambda keeps its own copy of interrompe_.
TFormDownloadDemo::~TFormDownloadDemo()
{
    // A transfer still running stops; the worker is waited for with the screen's children.
    interrompe_->store(true);
}

void TFormDownloadDemo::showEvent(QShowEvent* event)
{
    BtInstalar->setEnabled(false);
    QWidget::showEvent(event);
}

void TFormDownloadDemo::MostraProgresso(const ProgressoDownload& p)
{
    // With a known total, 50 of 200 bytes gives 50 * 100 / 200 = 25, and 250 of 200 would give
    // 125, capped at 100. With a total of zero or less there is no division: the bar stays where
    // it was and only the byte count and speed change.
    if (p.total > 0) {
        ProgressBar1->setValue(static_cast<int>(std::min<std::int64_t>(100, p.recebidos * 100 / p.total)));
        LbKBs1->setText(QStringLiteral("%1 de %2 bytes - %3").arg(p.recebidos).arg(p.total).arg(velocidade(p.kbps)));
    } else {
        LbKBs1->setText(QStringLiteral("%1 bytes - %2").arg(p.recebidos).arg(velocidade(p.kbps)));
    }
}

void TFormDownloadDemo::TimerStep()
{
    Timer1->stop();
    // Offline, the step ends before any worker starts, so the program keeps running.
    if (!ambiente_.online()) {
        MostraMensagemSimples(this, QString::fromUtf8(kSemConexao));
        return;
    }

    TAtualizacao atualizacao;
    atualizacao.arquivos = ArquivosAtualizacao::Para(ambiente_.executavel);
    atualizacao.versao = ambiente_.versao();
    // Reports reach the screen through its event queue. The screen outlives the worker (its destructor
    // waits for it), and a report still queued when the screen goes is dropped with it.
    auto progresso = [this](const ProgressoDownload& p) {
        QMetaObject::invokeMethod(
            this, [this, p] { MostraProgresso(p); }, Qt::QueuedConnection);
    };
    // The job works on copies taken here, and is mutable because it fills in the account on its
    // own copy of atualizacao.
    worker_->start(
        QString(),
        [atualizacao, conta = ambiente_.conta, arquivador = ambiente_.arquivador, progresso,
         interrompe = interrompe_]() mutable {
            // The account is read inside the worker, and a failure there gets its own prefix,
            // which tells it apart from an error raised by the update itself.
            try {
                atualizacao.conta = conta();
            } catch (const std::exception& e) {
                throw AppError(kErroAcessoAtualizacao + std::string(e.what()));
            }
            atualizacao.Executa(platform::Archiver(arquivador), progresso, interrompe);
        },
        [this] { ambiente_.encerra(); });
}

void RegistraTelaAtualizacao()
{
    TMenuScreens::Register(MenuEntry::DownloadAtualizacao, [](TContextoTela& contexto) {
        // The QPointer turns null when the form is destroyed with its parent window, so the next
        // opening builds a new one. While the form exists, reopening only brings it to the front
        // and does not start the timer again.
        static QPointer<TFormDownloadDemo> form;
        if (!form)
            form = new TFormDownloadDemo(TFormDownloadDemo::DoPrograma(contexto), &contexto.Janela());
        form->showMaximized();
        form->raise();
        form->activateWindow();
    });
}
