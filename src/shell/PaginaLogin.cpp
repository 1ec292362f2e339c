/*
 * Builds the login page and turns what is typed into a call to the form's EntrarApp. Text is put
 * in upper case while it is typed, and trimmed and upper-cased once more when it is sent, by the
 * button or by Return in the password. The page checks no credentials and only signals the wish to
 * open the configuration. Its event filter ties the on-screen keyboard to the two fields: a tap
 * opens it, and losing the focus closes it.
 */
#include "shell/PaginaLogin.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/data/Conversions.h"
#include "core/db/TextRules.h"
#include "shell/PrincipalUi.h"
#include "shell/BasePrincipal.h"
#include "shell/TelaUi.h"
#include "toolkit/Funcoes.h"
#include "toolkit/Tratador.h"

using namespace principalui;
using telaui::named;

namespace {

// An eye, the sign of the button that shows the password.
QPixmap olho()
{
    QPixmap image(48, 48);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x1C, 0x22, 0x33), 3));
    QPainterPath contorno;
    // Two curves that meet at the corners (4,24) and (44,24). A quadratic curve passes halfway to
    // its control point, so the upper one peaks at y = 14, not 4, and the lower one at y = 34: the
    // eye is 40 wide and 20 high, around a pupil of radius 6.
    contorno.moveTo(4, 24);
    contorno.quadTo(24, 4, 44, 24);
    contorno.quadTo(24, 44, 4, 24);
    p.drawPath(contorno);
    p.setBrush(QColor(0x1C, 0x22, 0x33));
    p.drawEllipse(QPointF(24, 24), 6, 6);
    return image;
}

// A cross, the sign of the button that empties the user's field.
QPixmap cruz()
{
    QPixmap image(48, 48);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x1C, 0x22, 0x33), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(12, 12), QPointF(36, 36));
    p.drawLine(QPointF(36, 12), QPointF(12, 36));
    return image;
}

// A finger-sized button of its own beside a field, drawn without a frame.
QToolButton* botaoDoCampo(QWidget* page, const char* name, const QPixmap& sinal, const QString& descricao)
{
    auto* b = named(new QToolButton(page), name);
    b->setIcon(sinal);
    b->setIconSize(QSize(28, 28));
    b->setFixedSize(52, 52);
    // A tap must not take the focus from the field: the FocusOut would make eventFilter close the
    // keyboard in the middle of the typing.
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRaise(true);
    b->setAccessibleName(descricao);
    return b;
}

}  // namespace

TPaginaLogin::TPaginaLogin(TBasePrincipal& form) : QWidget(nullptr), form_(form)
{
    setObjectName(QStringLiteral("TbLogin"));
    QWidget* page = this;
    auto* pagina = new QVBoxLayout(page);
    pagina->setContentsMargins(0, 0, 0, 0);
    pagina->setSpacing(0);
    // The band every page has, without a back button: there is nothing to go back to.
    pagina->addWidget(headerBar(page, "HeaderLogin", QStringLiteral("LOGIN"), nullptr));
    auto* v = new QVBoxLayout;
    v->setContentsMargins(28, 12, 28, 12);
    v->setSpacing(12);
    pagina->addLayout(v, 1);
    IMGLOGO = named(new QLabel(page), "IMGLOGO");
    // Fitted inside a 112-pixel square with its proportions kept: an image of 200 by 100 becomes
    // 112 by 56.
    IMGLOGO->setPixmap(libraryImage(QStringLiteral("ImageBibliotecaLogo1"))
                           .scaled(112, 112, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    IMGLOGO->setAlignment(Qt::AlignCenter);
    v->addWidget(IMGLOGO, 0, Qt::AlignHCenter);
    LbNomeColetor = label(page, QString(), "LbNomeColetor", 16, true);
    LbNomeColetor->setAlignment(Qt::AlignCenter);
    v->addWidget(LbNomeColetor);
    v->addSpacing(12);

    EdLogin = field(page, "EdLogin", QStringLiteral("Usuário"));
    // The user's field is emptied by a finger-sized button beside it (the field's own clear sign is a
    // few pixels wide).
    auto* limpar = botaoDoCampo(page, "BtLimparUsuario", cruz(), QStringLiteral("Limpar usuário"));
    limpar->setEnabled(false);
    // textChanged also fires for setText, so the name Prepara puts back enables the button just as
    // typing does; textEdited would miss it.
    toolkit::LigaGuardado(EdLogin, &QLineEdit::textChanged, limpar,
                          [limpar](const QString& t) { limpar->setEnabled(!t.isEmpty()); });
    toolkit::LigaGuardado(limpar, &QToolButton::clicked, this, [this] {
        EdLogin->clear();
        EdLogin->setFocus();
    });
    EdLogin->setInputMethodHints(Qt::ImhUppercaseOnly);
    EdSenha = field(page, "EdSenha", QStringLiteral("Senha"));
    EdSenha->setEchoMode(QLineEdit::Password);
    EdSenha->setInputMethodHints(Qt::ImhUppercaseOnly | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    // The eye beside the password shows or hides it; a finger-sized button of its own.
    auto* revelar = botaoDoCampo(page, "BtRevelarSenha", olho(), QStringLiteral("Mostrar senha"));
    toolkit::LigaGuardado(revelar, &QToolButton::clicked, this, [this] {
        EdSenha->setEchoMode(EdSenha->echoMode() == QLineEdit::Password ? QLineEdit::Normal : QLineEdit::Password);
    });
    for (QLineEdit* e : {EdLogin, EdSenha}) {
        // textEdited fires for the operator's edits alone, so the setText below does not call this
        // again. setText also moves the cursor to the end, hence the saved position: typing x
        // inside ABC gives ABxC with the cursor at 3, and ABXC keeps it at 3.
        toolkit::LigaGuardado(e, &QLineEdit::textEdited, e, [e](const QString& text) {
            if (text != text.toUpper()) {
                const int pos = e->cursorPosition();
                e->setText(text.toUpper());
                e->setCursorPosition(pos);
            }
        });
        e->installEventFilter(this);
    }
    auto* usuario = new QHBoxLayout;
    usuario->setSpacing(6);
    usuario->addWidget(EdLogin, 1);
    usuario->addWidget(limpar);
    v->addLayout(usuario);
    auto* senha = new QHBoxLayout;
    senha->setSpacing(6);
    senha->addWidget(EdSenha, 1);
    senha->addWidget(revelar);
    v->addLayout(senha);
    auto* entrar = bigButton(page, "BtEntrar", QStringLiteral("LOGIN"));
    v->addSpacing(8);
    v->addWidget(entrar);
    auto* config = named(new QPushButton(QStringLiteral("Configurações"), page), "Rectangle2");
    config->setProperty("link", true);
    config->setMinimumHeight(48);
    config->setFocusPolicy(Qt::NoFocus);
    v->addWidget(config, 0, Qt::AlignHCenter);
    // The version right under the link, above the room the keyboard takes at the bottom.
    auto* versao = new QHBoxLayout;
    versao->addStretch(1);
    versao->addWidget(label(page, QStringLiteral("Versão"), nullptr, 13));
    lbVersao = label(page, QString(), "lbVersao", 13, true);
    lbVersao->setWordWrap(false);
    versao->addWidget(lbVersao);
    versao->addStretch(1);
    v->addLayout(versao);
    v->addStretch(1);

    // Shared by the button and by Return. Upper case is applied again because text set by the
    // program skips the textEdited handler; " maria " goes out as "MARIA". The password gets the
    // same treatment.
    auto entrarClick = [this] {
        form_.EntrarApp(q(UpperText(std::string(TrimBlanks(s(EdLogin->text()))))),
                        q(UpperText(std::string(TrimBlanks(s(EdSenha->text()))))));
    };
    toolkit::LigaGuardado(entrar, &QPushButton::clicked, this, &form_, entrarClick);
    // These kinds and titles repeat the ones eventFilter gives to AbrirTeclado; a change to one
    // place has to be made in the other.
    TecladoDoCampo(EdLogin, ttTexto, QStringLiteral("Usuário"));
    TecladoDoCampo(EdSenha, ttInteger, QStringLiteral("Senha"));
    toolkit::LigaGuardado(EdLogin, &QLineEdit::returnPressed, this, [this] { EdSenha->setFocus(); });
    toolkit::LigaGuardado(EdSenha, &QLineEdit::returnPressed, this, &form_, entrarClick);
    toolkit::LigaGuardado(config, &QPushButton::clicked, this, [this] { emit configurar(); });
}

void TPaginaLogin::MostraColetor(const QString& nome) { LbNomeColetor->setText(nome); }

void TPaginaLogin::MostraVersao(const QString& versao) { lbVersao->setText(versao); }

// With no last user the keyboard opens on the user's field; with one, say ANA, it goes straight to
// the password.
void TPaginaLogin::Prepara(const QString& ultimoLogin)
{
    EdLogin->setText(ultimoLogin);
    MostrarTeclado(EdLogin->text().isEmpty() ? EdLogin : EdSenha);
}

// Both branches only add to what the field does: the base class returns false, so the release
// still places the cursor and the loss of focus is still handled by the field.
bool TPaginaLogin::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == EdLogin)
            AbrirTeclado(form_.teclado, &form_, EdLogin, ttTexto, QStringLiteral("Usuário"), 0);
        else if (watched == EdSenha)
            AbrirTeclado(form_.teclado, &form_, EdSenha, ttInteger, QStringLiteral("Senha"), 0);
    } else if (event->type() == QEvent::FocusOut && (watched == EdLogin || watched == EdSenha)) {
        // A keyboard key never takes the focus, so losing it means the operator left the field.
        FecharTeclado(form_.teclado);
    }
    return QWidget::eventFilter(watched, event);
}
