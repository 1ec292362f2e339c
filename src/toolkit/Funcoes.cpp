#include "toolkit/Funcoes.h"

#include <QFrame>
#include <QGraphicsColorizeEffect>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPointer>

#include "toolkit/KelmUtils.h"
#include "toolkit/VirtualKeyboard.h"
#include "toolkit/Widgets.h"

#include <QApplication>
#include <QTimer>
#include <QVariant>

#include <memory>
#include <utility>

namespace {

// The keyboard a field is typed with (TecladoDoCampo).
const char* const kFormatoDoTeclado = "formatoTeclado";
const char* const kDescricaoDoTeclado = "descricaoTeclado";

}  // namespace

void AbrirTeclado(std::unique_ptr<TTeclado>& teclado, QWidget* host, QWidget* control, TTecTypeFormat format,
                  const QString& descricao, int casasDecimais, TProc depois, const TProc& antes)
{
    vkeyboard::setAutoShow(false);
    FecharTeclado(teclado);
    // A quantity field that takes decimals (a weighed quantity) gets the pad with its comma, and the whole
    // value is selected so that the first key replaces it.
    const int casasDoCampo = control ? control->property("casasDecimais").toInt() : 0;
    const bool pesado = format == ttInteger && casasDoCampo > 0;
    if (pesado) {
        format = ttFloat;
        casasDecimais = casasDoCampo;
    }
    if (control && !control->property(kFormatoDoTeclado).isValid())
        TecladoDoCampo(control, format, descricao);
    // OK on a field whose Enter moves the focus to a field with a keyboard of its own goes on typing there.
    auto aoOk = [&teclado, hostGuard = QPointer<QWidget>(host)](QWidget* campo) {
        if (!campo)
            return;
        QTimer::singleShot(0, campo, [&teclado, hostGuard, de = QPointer<QWidget>(campo)] {
            QWidget* foco = QApplication::focusWidget();
            if (!hostGuard || !de || !foco || foco == de || (teclado && teclado->Visivel()))
                return;
            const QVariant formato = foco->property(kFormatoDoTeclado);
            auto* edit = qobject_cast<QLineEdit*>(foco);
            if (!formato.isValid() || !foco->isVisible() || !foco->isEnabled() || (edit && edit->isReadOnly()) ||
                !hostGuard->isAncestorOf(foco))
                return;
            AbrirTeclado(teclado, hostGuard.data(), foco, static_cast<TTecTypeFormat>(formato.toInt()),
                         foco->property(kDescricaoDoTeclado).toString(), 0);
        });
    };
    teclado = std::make_unique<TTeclado>(host, format, std::move(aoOk));
    teclado->SetCasasDecimais(casasDecimais);
    teclado->Open(control, format, descricao, std::move(depois), antes);
    CustomSetFocus(control, false);
    if (auto* edit = qobject_cast<QLineEdit*>(control); edit && format == ttFloat) {
        QPointer<QLineEdit> alvo(edit);
        QMetaObject::invokeMethod(
            edit,
            [alvo] {
                if (alvo)
                    alvo->selectAll();
            },
            Qt::QueuedConnection);
    }
}

void TecladoDoCampo(QWidget* campo, TTecTypeFormat format, const QString& descricao)
{
    if (!campo)
        return;
    campo->setProperty(kFormatoDoTeclado, static_cast<int>(format));
    campo->setProperty(kDescricaoDoTeclado, descricao);
}

void FecharTeclado(std::unique_ptr<TTeclado>& teclado)
{
    // The variable is empty before the keyboard goes, so a closing procedure that closes again is harmless.
    std::unique_ptr<TTeclado> old = std::move(teclado);
    old.reset();
    OcultarTeclado();
}

void MostrarTeclado(QLineEdit* edit)
{
    vkeyboard::setAutoShow(true);
    if (!edit)
        return;
    QPointer<QLineEdit> target(edit);
    QMetaObject::invokeMethod(
        edit,
        [target] {
            if (!target)
                return;
            target->setFocus(Qt::OtherFocusReason);
            vkeyboard::show();
        },
        Qt::QueuedConnection);
}

void OcultarTeclado() {}

void AbrirURL(const QString&) {}

QString MascaraDecimais(int casas)
{
    const int decimals = qBound(0, casas, 10);
    return QStringLiteral("#,###,###,##0.") + QString(decimals, u'0');
}

QString RemovePontos(const QString& text)
{
    QString result = text;
    result.remove(u'.');
    return result;
}

namespace {

// The panel itself (".QFrame": a QFrame, none of the labels and other frames it holds).
const QString kPanelBlueSheet =
    QStringLiteral(".QFrame { background-color: #F4F6FC; border: 1px solid #00008B; border-radius: 8px; }");

}  // namespace

void AplicaEstiloForm(QWidget* form, const QString& estilo)
{
    if (!form)
        return;
    const QList<QWidget*> children = form->findChildren<QWidget*>();
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        QWidget* w = *it;
        // A screen's header band is a drawn rectangle with its own colours, not a panel; nor are its bars
        // and its footer, which have the program's one look on every screen.
        const bool componente =
            w->property("header").toBool() || w->property("barra").toBool() || w->property("footer").toBool();
        if (w->metaObject() == &QFrame::staticMetaObject && !componente) {
            w->setProperty("StyleLookup", estilo);
            w->setStyleSheet(estilo == QLatin1String("PanelBlue") ? kPanelBlueSheet : QString());
            continue;
        }
        auto* effect = qobject_cast<QGraphicsColorizeEffect*>(w->graphicsEffect());
        const bool labelOrRectangle = qobject_cast<QLabel*>(w) || qobject_cast<toolkit::RoundRect*>(w);
        if (effect && labelOrRectangle && estilo == QLatin1String("PanelBlue"))
            effect->setColor(toolkit::argb(0xFF00008B));
    }
}

void AplicaEstiloFrame(QWidget* frame, const QString& estilo) { AplicaEstiloForm(frame, estilo); }
