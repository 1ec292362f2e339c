// Loaded into the built program (LD_PRELOAD) by the process-end test: once the application object exists it
// walks the program offscreen, as an operator would, to the state the test names, tells the test it is
// there, closes the main window when the test says so and writes the moment of the close. It finds the
// controls by their names only; it links nothing of the program.
//
// COLETOR_FECHO_DIR: the folder of the exchange ("janela" with the main window's id and then "pronto" from
// here; "fecha" from the test, "fechou" with the close's CLOCK_MONOTONIC time in nanoseconds from here; in
// a real window the test closes the window itself, as a window manager does). COLETOR_FECHO_ESTADO: "ocioso" (the count
// screen open, nothing under way), "pedido" (a refresh the server holds), "caixa" (a message box), "folha" (the
// options sheet), "teclado" (the on-screen keyboard) or "confirmado" (a label read and its count confirmed);
// each is reached after an earlier download that the server stalled and whose failure the box told.
// COLETOR_FECHO_LOG: each step of the walk is written to the standard error.
#include <QAbstractItemView>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <time.h>

#include <cstdio>
#include <cstdlib>

namespace {

QString pasta() { return QString::fromLocal8Bit(std::getenv("COLETOR_FECHO_DIR")); }
QString estado() { return QString::fromLocal8Bit(std::getenv("COLETOR_FECHO_ESTADO")); }

void escreve(const char* nome, const QByteArray& texto)
{
    QFile f(pasta() + QLatin1Char('/') + QLatin1String(nome));
    if (f.open(QIODevice::WriteOnly))
        f.write(texto);
}

QWidget* janela()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowType() == Qt::Window && w->findChild<QWidget*>(QStringLiteral("EdLogin")))
            return w;
    return nullptr;
}

// The visible control of that name on the window, or null.
template <class W = QWidget> W* visivel(const char* nome)
{
    QWidget* j = janela();
    if (!j)
        return nullptr;
    for (W* w : j->findChildren<W*>(QString::fromUtf8(nome)))
        if (w->isVisible())
            return w;
    return nullptr;
}

void toca(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

// The walk: each step waits for what it needs, acts once, and hands on to the next.
class Roteiro : public QObject {
public:
    Roteiro() : QObject(qApp)
    {
        auto* t = new QTimer(this);
        connect(t, &QTimer::timeout, this, [this] { passo(); });
        t->start(20);
    }

private:
    void passo()
    {
        if (std::getenv("COLETOR_FECHO_LOG") && etapa_ != logada_) {
            logada_ = etapa_;
            std::fprintf(stderr, "[driver] etapa %d\n", etapa_);
        }
        switch (etapa_) {
        case 0:
            if (auto* login = visivel<QLineEdit>("EdLogin"); login && visivel("BtEntrar")) {
                QTest::keyClicks(login, QStringLiteral("MARIA"));
                QTest::keyClicks(visivel<QLineEdit>("EdSenha"), QStringLiteral("0042"));
                toca(visivel("BtEntrar"));
                ++etapa_;
            }
            break;
        case 1:
            if (QWidget* b = visivel("BtMenuInventario")) {
                toca(b);
                etapa_ = falhou_ ? 3 : 2;
                espera_ = 0;
            } else if (visivel("BtEntrar") && !visivel("KELMSHOWBTN0") && ++espera_ % 500 == 0) {
                // A tap the busy login page dropped (nothing after 10 s): the login is entered again.
                visivel<QLineEdit>("EdLogin")->clear();
                visivel<QLineEdit>("EdSenha")->clear();
                etapa_ = 0;
            }
            break;
        case 2:
            // The first download stalls: its failure is told in a box. A tap the busy menu dropped (no
            // screen opened) is tapped again.
            if (QWidget* b = visivel("BtMenuInventario");
                b && !visivel("KELMSHOWBTN0") && !janela()->findChild<QWidget*>(QStringLiteral("lvCTEDisponivel"))) {
                if (++espera_ % 100 == 0)
                    toca(b);
                break;
            }
            if (QWidget* ok = visivel("KELMSHOWBTN0")) {
                if (estado() == QLatin1String("caixa")) {
                    pronto();
                    break;
                }
                toca(ok);
                falhou_ = true;
                ++etapa_;
            }
            break;
        case 3:
            // A box here is a later refresh's failure on a busy machine: it is answered, and the refresh
            // below is tapped again.
            if (QWidget* ok = visivel("KELMSHOWBTN0")) {
                if (++espera_ % 25 == 0)
                    toca(ok);
                break;
            }
            // The failed first listing may have closed the screen, or the session: it is opened again.
            if (visivel("BtEntrar") && visivel<QLineEdit>("EdLogin")) {
                visivel<QLineEdit>("EdLogin")->clear();
                visivel<QLineEdit>("EdSenha")->clear();
                etapa_ = 0;
                break;
            }
            if (QWidget* b = visivel("BtMenuInventario")) {
                toca(b);
                break;
            }
            if (!visivel("BtAtualizarInventDisponivel"))
                break;
            if (estado() == QLatin1String("pedido")) {
                toca(visivel("BtAtualizarInventDisponivel"));
                pronto();
            } else if (auto* lista = visivel<QAbstractItemView>("lvCTEDisponivel");
                       lista && lista->model()->rowCount() > 0) {
                QTest::mouseClick(lista->viewport(), Qt::LeftButton, {},
                                  lista->visualRect(lista->model()->index(0, 0)).center());
                ++etapa_;
            } else if (lista && ++espera_ % 100 == 0) {
                toca(visivel("BtAtualizarInventDisponivel"));
            }
            break;
        case 4:
            if (QWidget* menu = visivel("BtMenu"); menu && !visivel("KELMSHOWBTN0")) {
                if (estado() == QLatin1String("ocioso")) {
                    pronto();
                } else if (estado() == QLatin1String("confirmado")) {
                    // The screen takes no read while its work runs (its wait shows): read once it has ended.
                    if (visivel("PFundoAguarde"))
                        break;
                    // A pallet's label read as the scanner gives it: its quantity comes with it.
                    auto* campo = visivel<QLineEdit>("EdCodBarras");
                    QTest::keyClicks(campo, QString::fromLocal8Bit(std::getenv("COLETOR_FECHO_ETIQUETA")));
                    QTest::keyClick(campo, Qt::Key_Return);
                    espera_ = 0;
                    etapa_ = 7;
                } else {
                    toca(estado() == QLatin1String("folha") ? menu : visivel("BtTecladoCodBarras"));
                    ++etapa_;
                }
            }
            break;
        case 5:
            // A tap while the screen's worker ran was dropped: it is tapped again a moment later.
            if (visivel(estado() == QLatin1String("folha") ? "lblItem" : "LayFundoH"))
                pronto();
            else if (++espera_ % 50 == 0)
                etapa_ = 4;
            break;
        case 6:
            if (QFile::exists(pasta() + QStringLiteral("/fecha"))) {
                timespec agora{};
                clock_gettime(CLOCK_MONOTONIC, &agora);
                escreve("fechou", QByteArray::number(qint64(agora.tv_sec) * 1000000000 + agora.tv_nsec));
                ++etapa_;
                if (QWidget* j = janela())
                    j->close();
            }
            break;
        case 7:
            // The compose panel of the label: its count confirmed.
            if (QLabel* aviso = visivel<QLabel>("ToastLabel"); aviso && aviso->text() != recusa_) {
                recusa_ = aviso->text();
                if (std::getenv("COLETOR_FECHO_LOG"))
                    std::fprintf(stderr, "[driver] aviso: %s\n", qPrintable(recusa_));
            }
            if (QWidget* confirma = visivel("BtConfirmarLote")) {
                toca(confirma);
                etapa_ = 8;
            } else if (++espera_ % 250 == 0) {
                // The read was refused by a busy screen (its toast said why): it is read again.
                etapa_ = 4;
            }
            break;
        case 8:
            if (!visivel("LayCompoeLote") && visivel("BtMenu") && !visivel("KELMSHOWBTN0"))
                pronto();
            break;
        default:
            break;
        }
    }

    void pronto()
    {
        // The window's own id, for a close that comes as a window manager's would.
        if (QWidget* j = janela())
            escreve("janela", QByteArray::number(qulonglong(j->winId())));
        escreve("pronto", estado().toUtf8());
        etapa_ = 6;
    }

    int etapa_ = 0;
    int logada_ = -1;
    bool falhou_ = false;
    int espera_ = 0;
    QString recusa_;
};

void inicia()
{
    if (std::getenv("COLETOR_FECHO_DIR"))
        QTimer::singleShot(0, [] { new Roteiro; });
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(inicia)
