// Renders the on-screen keyboard's layouts and the row icons offscreen on a phone-sized portrait screen and
// writes one PNG file per picture into the folder given as the only argument (default: "screenshots" in the
// working folder). The toasts, boxes, the action sheet, the wait overlay and the calendar are rendered over
// the program's own window and style sheet by shell_screenshots.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cstdio>
#include <memory>

#include "toolkit/ActionSheet.h"
#include "toolkit/Aguarde.h"
#include "toolkit/CampoData.h"
#include "toolkit/Funcoes.h"
#include "toolkit/Imagens.h"
#include "toolkit/KelmShowMessage.h"
#include "toolkit/KelmUtils.h"
#include "toolkit/Notificacao.h"
#include "toolkit/Widgets.h"

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 800;

// Pumps the event loop for at least ms milliseconds, so that layouts, timers and animations get
// their turns. It keeps looping after the queue runs empty, because one processEvents call returns
// as soon as nothing is pending. The do-while guarantees one pass even for 0.
void settle(int ms)
{
    QElapsedTimer t;
    t.start();
    do
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    while (t.elapsed() < ms);
}

// A stand-in operation screen: a title bar, a field with its caption, a few list rows and, when asked,
// a confirm button at the bottom.
struct Screen {
    // Owns the whole widget tree. edit is a plain pointer into that tree and is valid just as long
    // as the form lives.
    std::unique_ptr<QWidget> form = std::make_unique<QWidget>();
    QLineEdit* edit = nullptr;

    // Builds, shows and settles the form, so its geometry is final before a keyboard is opened
    // over it. An empty fieldText leaves the field empty.
    explicit Screen(const QString& fieldText = {}, int width = kWidth, bool bottomButton = false)
    {
        form->setObjectName("TelaExemplo");
        form->resize(width, kHeight);
        form->setAutoFillBackground(true);
        QPalette pal = form->palette();
        pal.setColor(QPalette::Window, QColor(0xEE, 0xF1, 0xF6));
        form->setPalette(pal);
        auto* root = new QVBoxLayout(form.get());
        // The root keeps no margins, so the title bar reaches the edges; the body below sets its
        // own 16 px.
        root->setContentsMargins(0, 0, 0, 0);
        root->setSpacing(0);

        auto* bar = new toolkit::RoundRect(form.get(), 0xFF00008B);
        bar->setFixedHeight(56);
        bar->addCaption("Conferência de Entrada", toolkit::pixelFont(19, true), 0xFFFFFFFF);
        root->addWidget(bar);

        auto* body = new QWidget(form.get());
        auto* col = new QVBoxLayout(body);
        col->setContentsMargins(16, 16, 16, 16);
        col->setSpacing(8);
        auto* caption = new QLabel("Código de barras", body);
        caption->setFont(toolkit::pixelFont(15, true));
        col->addWidget(caption);
        edit = new QLineEdit(fieldText, body);
        edit->setObjectName("EdCodBarras");
        edit->setFont(toolkit::pixelFont(20));
        edit->setFixedHeight(48);
        col->addWidget(edit);
        col->addSpacing(8);
        const char* rows[] = {"7891000100103  CAIXA 12 UN", "7891000055120  FARDO 6 UN", "7896004000015  UNIDADE"};
        for (const char* text : rows) {
            auto* row = new toolkit::RoundRect(body, 0xFFFFFFFF, 8);
            row->setFixedHeight(56);
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(14, 0, 10, 0);
            auto* l = new QLabel(QString::fromUtf8(text), row);
            l->setFont(toolkit::pixelFont(15));
            line->addWidget(l, 1);
            auto* more = new QLabel(row);
            // The mark is tinted first and then shrunk. make_icons draws it 12 x 64, so 6 x 32 is
            // exactly half and ignoring the aspect ratio distorts nothing.
            more->setPixmap(toolkit::tinted(ImgMaisOpcoes(), 0xFF4682B4).scaled(6, 32, Qt::IgnoreAspectRatio,
                                                                              Qt::SmoothTransformation));
            line->addWidget(more);
            col->addWidget(row);
        }
        // The stretch takes the spare height: the rows stay together at the top and the optional
        // button lands on the bottom edge, where an opening keyboard has to make it move.
        col->addStretch(1);
        if (bottomButton) {
            auto* confirm = new QPushButton("Confirmar", body);
            confirm->setFixedHeight(56);
            confirm->setFont(toolkit::pixelFont(17, true));
            col->addWidget(confirm);
        }
        root->addWidget(body, 1);
        form->show();
        settle(50);
    }
};

// Grabs the form with its children, so a keyboard strip parented to it is in the picture. The
// folder must already exist, which main sees to. A failed write is reported on stderr and returned
// as false, while a written path goes to stdout.
bool save(QWidget* form, const QString& folder, const QString& name)
{
    settle(50);
    const QString file = folder + "/" + name + ".png";
    if (!form->grab().save(file, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return false;
    }
    std::printf("%s\n", qPrintable(file));
    return true;
}

// Takes one picture of the keyboard open over a fresh Screen. The screen is declared before
// teclado, so the keyboard is gone before its host is, even if the explicit closing were skipped.
bool keyboard(const QString& folder, TTecTypeFormat format, const QString& text, const QString& name,
              int width = kWidth, bool bottomButton = false)
{
    Screen s(text, width, bottomButton);
    std::unique_ptr<TTeclado> teclado;
    AbrirTeclado(teclado, s.form.get(), s.edit, format, "Código de barras", 0);
    const bool ok = save(s.form.get(), folder, name);
    FecharTeclado(teclado);
    return ok;
}







bool images(const QString& folder)
{
    QWidget sheet;
    sheet.resize(kWidth, kHeight);
    sheet.setAutoFillBackground(true);
    QPalette pal = sheet.palette();
    pal.setColor(QPalette::Window, Qt::white);
    sheet.setPalette(pal);
    auto* row = new QGridLayout(&sheet);
    row->setContentsMargins(20, 20, 20, 20);
    row->setSpacing(24);
    int cell = 0;
    // Fills the grid four to a row: cell 5 goes to row 1, column 1. The lambda advances cell, so
    // the order of the calls is the order in the picture.
    auto add = [&](const QPixmap& p) {
        auto* l = new QLabel(&sheet);
        l->setPixmap(p);
        row->addWidget(l, cell / 4, cell % 4);
        ++cell;
    };
    add(ImgRaio());
    add(ImgMaisOpcoes());
    add(ImgAlerta());
    // The OK and delete drawings are white and would vanish on this white sheet, so they are
    // tinted dark grey. The black ones are added as they are.
    add(toolkit::tinted(IconeOK(), 0xFF383838));
    add(toolkit::tinted(IconeApagar(), 0xFF383838));
    add(IconeEspaco());
    auto* qr = new QLabel(&sheet);
    qr->setFixedSize(116, 116);
    GeraQRCode(qr, "{\"PALLET\":\"120045\",\"CODPROD\":\"1001\"}");
    // After six icons cell is 6, so the code sits in row 1 at column 2 and spans columns 2 and 3.
    // With a seventh icon it would start at column 3 and spill into a fifth column.
    row->addWidget(qr, cell / 4, cell % 4, 1, 2);
    // Row 2, the first one below the content, takes the spare height and keeps the pictures at the
    // top.
    row->setRowStretch(cell / 4 + 1, 1);
    sheet.show();
    return save(&sheet, folder, "images");
}

}  // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication, which picks its platform plugin while being constructed. A
    // platform already set in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    QDir().mkpath(folder);
    bool ok = true;
    // The &= evaluates each call whatever ok holds, so one failed picture does not stop the later
    // ones; it just turns the exit code into 1.
    ok &= keyboard(folder, ttInteger, "12", "keyboard_numeric");
    ok &= keyboard(folder, ttTexto, "PALLET ", "keyboard_letters");
    ok &= keyboard(folder, ttInteger, "12", "keyboard_numeric_480_button", 480, true);
    ok &= keyboard(folder, ttTexto, "PALLET ", "keyboard_letters_480_button", 480, true);
    ok &= keyboard(folder, ttFloat, "", "keyboard_decimal_480", 480);
    ok &= keyboard(folder, ttTexto, "A01-R05-N01", "keyboard_address_480", 480);
    ok &= images(folder);
    return ok ? 0 : 1;
}
