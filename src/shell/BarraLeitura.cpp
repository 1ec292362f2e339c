/*
 * Builds the scan bar and the search bars, draws their icons, and carries a code from the field to
 * the signal lido. An Enter passes through aoEnter, which asks the screen whether this field may
 * take the read; captura then keeps the text in pendente_ and starts the timer. When the timer
 * fires, the code is handed on by Entrega, made to wait again, or refused with a toast. A read
 * counts as pending while temPendente_ is set and the timer runs, which is what the screen learns
 * through the callback registered in the constructor.
 */
#include "shell/BarraLeitura.h"

#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

#include <exception>
#include <utility>

#include "core/data/Parametros.h"
#include "shell/RotaLeitura.h"
#include "shell/TelaOperacao.h"
#include "shell/TelaUi.h"
#include "shell/Temporizador.h"
#include "toolkit/Funcoes.h"
#include "toolkit/KelmUtils.h"
#include "toolkit/Tratador.h"

namespace {

using Desenho = TBarraLeitura::Desenho;

}  // namespace

// The side of a button's drawing (kIcone) is large enough to read at a glance inside its 48 px button.
QIcon TBarraLeitura::Icone(Desenho d)
{
    // The pixmap is 60 x 60 real pixels with a ratio of 2, so the painter still works in
    // coordinates from 0 to 30 and the lines stay sharp on dense displays.
    const qreal escala = 2.0;
    QPixmap pm(int(kIcone * escala), int(kIcone * escala));
    pm.setDevicePixelRatio(escala);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(Qt::white, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    // With kIcone at 30 this is the square from 3 to 27 on both axes; the margin keeps the thick
    // round-capped pen from being cut at the edge.
    const QRectF r(3, 3, kIcone - 6, kIcone - 6);
    switch (d) {
    case Desenho::Teclado: {
        const QRectF corpo(r.left(), r.top() + 5, r.width(), r.height() - 10);
        p.drawRoundedRect(corpo, 3, 3);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        // Two rows of five keys: the body starts at x = 3, so the columns start at 6, 10, 14, 18
        // and 22, and the last key ends at 24.4, inside the right edge at 27.
        for (int linha = 0; linha < 2; ++linha)
            for (int col = 0; col < 5; ++col)
                p.drawRect(QRectF(corpo.left() + 3 + col * 4, corpo.top() + 3 + linha * 4, 2.4, 2.4));
        p.drawRect(QRectF(corpo.left() + 6, corpo.bottom() - 5, corpo.width() - 12, 2.4));
        break;
    }
    case Desenho::Camera: {
        const QRectF corpo(r.left(), r.top() + 6, r.width(), r.height() - 9);
        QPainterPath path;
        path.addRoundedRect(corpo, 3, 3);
        p.drawPath(path);
        // The three lines form the hump on top of the body: from (10, 9) up to (12, 6), across to
        // (18, 6) and down to (20, 9).
        p.drawLine(QPointF(corpo.left() + 7, corpo.top()), QPointF(corpo.left() + 9, corpo.top() - 3));
        p.drawLine(QPointF(corpo.left() + 9, corpo.top() - 3), QPointF(corpo.right() - 9, corpo.top() - 3));
        p.drawLine(QPointF(corpo.right() - 9, corpo.top() - 3), QPointF(corpo.right() - 7, corpo.top()));
        p.drawEllipse(corpo.center(), 5, 5);
        break;
    }
    case Desenho::Pesquisa: {
        pen.setWidthF(3);
        p.setPen(pen);
        p.drawEllipse(QPointF(r.left() + 10, r.top() + 10), 8, 8);
        p.drawLine(QPointF(r.left() + 16, r.top() + 16), QPointF(r.right() - 1, r.bottom() - 1));
        break;
    }
    case Desenho::Limpar: {
        pen.setWidthF(3);
        p.setPen(pen);
        const QRectF x = r.adjusted(3, 3, -3, -3);
        p.drawLine(x.topLeft(), x.bottomRight());
        p.drawLine(x.topRight(), x.bottomLeft());
        break;
    }
    case Desenho::Enviar: {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        QPainterPath seta;
        seta.moveTo(r.left() + 1, r.top() + 1);
        seta.lineTo(r.right(), r.center().y());
        seta.lineTo(r.left() + 1, r.bottom() - 1);
        // This fourth point, at x = 9 while the two rear corners are at x = 4, cuts the notch that
        // turns the triangle into an arrowhead.
        seta.lineTo(r.left() + 6, r.center().y());
        seta.closeSubpath();
        p.drawPath(seta);
        break;
    }
    }
    return QIcon(pm);
}

TBarraLeitura::TBarraLeitura(TTelaOperacao& tela, QWidget* parent, QWidget* pagina, const Opcoes& opcoes)
    : QFrame(parent), tela_(tela), opcoes_(opcoes)
{
    const QString nome = QString::fromUtf8(opcoes_.nome);
    setObjectName(nome);
    // A control without a name becomes a null pointer, which Monta skips.
    const auto novo = [this](const char* nome) {
        return nome ? telaui::botao(this, nome, {}, telaui::Cursor::Padrao) : nullptr;
    };
    QPushButton* teclado = novo(opcoes_.teclado);
    campo_ = telaui::named(new QLineEdit(this), opcoes_.campo);
    campo_->setPlaceholderText(opcoes_.dica);
    campo_->setProperty(TRotaLeitura::kCampoDaBarra, true);
    campo_->installEventFilter(this);
    QPushButton* limpar = novo(opcoes_.limpar);
    QPushButton* enviar = novo(opcoes_.enviar);
    camera_ = novo(opcoes_.camera);
    QPushButton* pesquisa = novo(opcoes_.pesquisa);
    // The buttons are matched to Botoes by position and share one type, so a swapped pair would
    // compile and merely get the wrong drawing and place.
    Monta(this, campo_, {teclado, limpar, enviar, camera_, pesquisa});
    // Must follow Monta, whose call to Desenha has just set the general name "Pesquisar".
    if (pesquisa)
        pesquisa->setAccessibleName(QStringLiteral("Pesquisar produto"));
    // Stays hidden until MostraCamera has read the parameter.
    if (camera_)
        camera_->hide();

    timer_ = telaui::timerUnico(this, opcoes_.timer, opcoes_.atraso, [this] {
        // A read taken at its Enter goes before whatever has been typed into the field since.
        const QString codigo = temPendente_ ? pendente_ : campo_->text().trimmed();
        if (codigo.isEmpty())
            return;
        // What the field holds may be the first keys of a read still coming: the reader tells first.
        if (!temPendente_ && tela_.Contexto().LeituraAberta()) {
            timer_->start();
            return;
        }
        if (tela_.Ocupada()) {
            // Work in the background (not the operator's): the read waits for it.
            if (tela_.SegundoPlano() && !tela_.Atualizando()) {
                // temPendente_ is left as it is, so a read taken at its Enter still counts as
                // pending during this longer wait.
                timer_->start();
                return;
            }
            // The operator's own work took the screen meanwhile: the read is not taken.
            if (std::exchange(temPendente_, false))
                recusa(TRotaLeitura::TextoLeituraEmAndamento());
            // Text that had no Enter stays in the field without a toast; a later Enter or the send
            // button can still hand it on.
            return;
        }
        Entrega();
    });
    if (opcoes_.pausa == Pausa::AoMudar)
        toolkit::LigaGuardado(campo_, &QLineEdit::textChanged, this, [this] { validado(); });
    toolkit::LigaGuardado(campo_, &QLineEdit::returnPressed, this, &tela_, [this] { aoEnter(); });
    if (teclado)
        toolkit::LigaGuardado(teclado, &QPushButton::clicked, this, [this] {
            AbrirTeclado(tela_.teclado, tela_.HostTeclado(), campo_, ttCodigo, opcoes_.tituloTeclado, 0);
        });
    if (enviar)
        toolkit::LigaGuardado(enviar, &QPushButton::clicked, this, &tela_, [this] {
            // A refusal here leaves the field, the timer and a pending read untouched.
            if (opcoes_.aoEnviar && !opcoes_.aoEnviar())
                return;
            // Work in the background: the code waits for its end.
            if (tela_.Ocupada() && tela_.SegundoPlano() && !tela_.Atualizando()) {
                Aguarda();
                return;
            }
            Entrega();
        });
    if (limpar)
        toolkit::LigaGuardado(limpar, &QPushButton::clicked, this, &tela_, [this] {
            // Limpa empties only the field; without Para, a read already taken would still be
            // handed on after the operator cleared the bar.
            Para();
            Limpa();
            emit limpou();
        });
    if (pesquisa)
        toolkit::LigaGuardado(pesquisa, &QPushButton::clicked, this, &tela_, [this] { emit pesquisar(); });
    if (pagina)
        tela_.RegistraLeitura(pagina, campo_, [this] { return LeituraPendente(); });
}

void TBarraLeitura::Monta(QFrame* barra, QLineEdit* campo, const Botoes& botoes)
{
    barra->setAttribute(Qt::WA_StyledBackground);
    barra->setProperty("barra", true);
    barra->setFixedHeight(telaui::kAlturaDaBarra);
    auto* row = new QHBoxLayout(barra);
    // The style sheet's 1 px frame lies inside the margin: the controls stand where every bar has them.
    const int m = kMargemDaBarra - kBordaDaBarra;
    // With the present constants the margin is 5 - 1 = 4 px, which together with the 1 px frame
    // puts the controls 5 px from the bar's outer edge.
    row->setContentsMargins(m, m, m, m);
    row->setSpacing(kMargemDaBarra);
    const auto poe = [&](QPushButton* b, Desenho desenho) {
        if (!b)
            return;
        // NovaBusca creates its buttons without a parent, so this is where the bar takes ownership
        // of them.
        b->setParent(barra);
        Desenha(b, desenho);
        b->setFixedSize(telaui::kAlvoDeToque, telaui::kAlvoDeToque);
        // Tapping a button leaves the focus in the field, so typing can go on and eventFilter sees
        // no focus loss.
        b->setFocusPolicy(Qt::NoFocus);
        row->addWidget(b);
    };
    poe(botoes.teclado, Desenho::Teclado);
    campo->setParent(barra);
    campo->setFixedHeight(telaui::kAlvoDeToque);
    campo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row->addWidget(campo, 1);
    poe(botoes.limpar, Desenho::Limpar);
    poe(botoes.enviar, Desenho::Enviar);
    if (botoes.enviar)
        botoes.enviar->setProperty("envio", true);
    poe(botoes.camera, Desenho::Camera);
    poe(botoes.pesquisa, Desenho::Pesquisa);
}

QFrame* TBarraLeitura::Nova(QWidget* parent, const char* nome, QLineEdit* campo, const Botoes& botoes)
{
    auto* barra = telaui::named(new QFrame(parent), nome);
    Monta(barra, campo, botoes);
    return barra;
}

// Only builds the widgets: no signal is connected and the field is not registered for scans, so
// the caller wires up the returned pointers.
TBarraLeitura::Busca TBarraLeitura::NovaBusca(QWidget* parent, const OpcoesBusca& opcoes)
{
    const telaui::Cursor cursor = opcoes.maoNosBotoes ? telaui::Cursor::Mao : telaui::Cursor::Padrao;
    const auto novo = [cursor](const char* nome) { return nome ? telaui::botao(nullptr, nome, {}, cursor) : nullptr; };
    Busca busca;
    busca.teclado = novo(opcoes.teclado);
    busca.campo = telaui::named(new QLineEdit, opcoes.campo);
    busca.campo->setPlaceholderText(opcoes.dica);
    // This is a hint to input methods and validates nothing: other characters can still arrive in
    // the text.
    busca.campo->setInputMethodHints(Qt::ImhDigitsOnly);
    busca.limpar = novo(opcoes.limpar);
    busca.buscar = novo(opcoes.buscar);
    // The search button goes into the place of enviar, which gives it the arrow; camera and
    // pesquisa stay null.
    busca.barra = Nova(parent, opcoes.nome, busca.campo, {busca.teclado, busca.limpar, busca.buscar});
    if (busca.limpar)
        busca.limpar->setToolTip(QStringLiteral("Limpar a busca"));
    // Nova has already labelled this button "Enviar" through Desenha, so its own texts have to be
    // set afterwards.
    if (busca.buscar) {
        busca.buscar->setAccessibleName(QStringLiteral("Buscar"));
        busca.buscar->setToolTip(QStringLiteral("Buscar"));
    }
    return busca;
}

void TBarraLeitura::Desenha(QPushButton* botao, Desenho desenho)
{
    // Indexed by the value of Desenho, so the order must match the enum: Limpar is 3 and finds
    // "Limpar". A new drawing needs its text at the same position.
    static const char* const kDescricoes[] = {"Teclado", "Câmera", "Pesquisar", "Limpar", "Enviar"};
    const QString descricao = QString::fromUtf8(kDescricoes[static_cast<int>(desenho)]);
    botao->setText(QString());
    botao->setIcon(Icone(desenho));
    botao->setIconSize(QSize(kIcone, kIcone));
    botao->setToolTip(descricao);
    botao->setAccessibleName(descricao);
}

QPushButton* TBarraLeitura::Botao(const char* nome) const
{
    // Gives nullptr for a button that was not built.
    return findChild<QPushButton*>(QString::fromUtf8(nome), Qt::FindDirectChildrenOnly);
}

void TBarraLeitura::validado()
{
    // A change of the text (the pause starts again with each one): a read taken at its Enter keeps its pause.
    if (limpando_ || tela_.TecladoVisivel() || campo_->text().trimmed().isEmpty())
        return;
    if (LeituraPendente())
        return;
    // With Pausa::AoMudar, typing 7, 8 and 9 faster than the pause restarts it each time, and 789
    // is handed on once.
    timer_->stop();
    timer_->start();
}

void TBarraLeitura::aoEnter()
{
    if (limpando_ || tela_.TecladoVisivel() || campo_->text().trimmed().isEmpty())
        return;
    // The screen's one question: a hand's Enter is judged as the reader judges a read.
    const TDestinoLeitura destino = tela_.DestinoDaLeitura();
    // The screen may name another field or none; either way the text is cleared, so that it cannot
    // run together with the next code.
    if (destino.campo != campo_) {
        // Dropped, not queued: the screen is busy or another read waits.
        Limpa();
        recusa(destino.recusa.isEmpty() ? TRotaLeitura::TextoLeituraEmAndamento() : destino.recusa);
        return;
    }
    captura();
}

void TBarraLeitura::captura()
{
    pendente_ = campo_->text().trimmed();
    temPendente_ = !pendente_.isEmpty();
    // The text is already in pendente_, so the field can be emptied at once and keys arriving
    // during the pause start a new text instead of extending this one.
    if (temPendente_ && opcoes_.limpaAoEntregar)
        Limpa();
    timer_->stop();
    timer_->start();
}

void TBarraLeitura::recusa(const QString& texto) { tela_.Contexto().ToastRecusa(texto); }

void TBarraLeitura::Limpa()
{
    // clear() emits textChanged before it returns, and the flag makes validado ignore that change.
    // A pending read is not touched.
    limpando_ = true;
    campo_->clear();
    limpando_ = false;
}

void TBarraLeitura::Aguarda()
{
    // A read already taken waits again; otherwise the field's code is taken now.
    if (temPendente_ && !pendente_.isEmpty()) {
        timer_->stop();
        timer_->start();
        return;
    }
    // With nothing to take, the timer still runs, so Aguardando is true for one pause; the
    // callback then finds no code and ends.
    if (campo_->text().trimmed().isEmpty()) {
        timer_->stop();
        timer_->start();
        return;
    }
    captura();
}

bool TBarraLeitura::Aguardando() const { return timer_->isActive(); }

// Both conditions count: the pause after plain typing runs the timer too, but leaves temPendente_
// false and so is not a pending read.
bool TBarraLeitura::LeituraPendente() const { return temPendente_ && timer_->isActive(); }

void TBarraLeitura::Para()
{
    timer_->stop();
    // The old text may stay in pendente_, since it is read only while this flag is set.
    temPendente_ = false;
}

void TBarraLeitura::Entrega()
{
    // Stopped first, so that a code sent by the button during the pause is not handed on again
    // when the pause ends.
    timer_->stop();
    QString codigo;
    if (temPendente_) {
        codigo = pendente_;
        // Cleared before lido is emitted, so the receivers already find the bar without a pending
        // read. If 789 is pending and the field holds 12, 789 goes out and 12 stays in the field.
        temPendente_ = false;
    } else {
        // Handed on without its Enter (the send button or the pause after a hand's typing).
        codigo = campo_->text().trimmed();
        if (opcoes_.limpaAoEntregar)
            Limpa();
    }
    if (!codigo.isEmpty())
        emit lido(codigo);
}

bool TBarraLeitura::CameraLigada(TDMConn& db, const char* parametro)
{
    try {
        return LerParametro(db, parametro).ResultLogico;
    } catch (const std::exception&) {
        return false;  // a parameter that cannot be read leaves the camera off
    }
}

void TBarraLeitura::MostraCamera(TDMConn& db)
{
    if (!camera_)
        return;
    // Hidden before the parameter is read, so the button cannot stay visible from an earlier
    // reading if this one is interrupted by an exception.
    camera_->hide();
    camera_->setVisible(CameraLigada(db, opcoes_.parametroCamera));
}

bool TBarraLeitura::eventFilter(QObject* watched, QEvent* event)
{
    if (opcoes_.fechaTecladoAoSair && watched == campo_ && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Switching windows or opening a popup also takes the focus, but the operator has not
        // moved to another control, so the keyboard stays open.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            FecharTeclado(tela_.teclado);
    }
    // The event is only observed: the base class decides the result, and the field still handles
    // its own loss of focus.
    return QFrame::eventFilter(watched, event);
}
