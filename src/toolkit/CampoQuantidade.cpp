#include "toolkit/CampoQuantidade.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "toolkit/Teclado.h"

namespace toolkit {

namespace {

// Whatever the operator types stays as typed (no key is dropped so that the digits around it join into
// another number, be it a decimal mark or a letter); whether it is a quantity its unit takes is told where
// the quantity is taken (RecusaDaQuantidade).
QRegularExpression padrao() { return QRegularExpression(QStringLiteral("^.{0,15}$")); }

}  // namespace

TCampoQuantidade* TCampoQuantidade::Instala(QLineEdit* campo, int casasDecimais)
{
    if (!campo)
        return nullptr;
    if (auto* existente = campo->findChild<TCampoQuantidade*>(QString(), Qt::FindDirectChildrenOnly)) {
        existente->SetCasasDecimais(casasDecimais);
        return existente;
    }
    return new TCampoQuantidade(campo, casasDecimais);
}

bool TCampoQuantidade::Eh(const QWidget* w) { return w && w->property("campoQuantidade").toBool(); }

TCampoQuantidade::TCampoQuantidade(QLineEdit* campo, int casasDecimais) : QObject(campo), campo_(campo)
{
    campo_->setProperty("campoQuantidade", true);
    campo_->setInputMethodHints(Qt::ImhDigitsOnly);
    campo_->setValidator(new QRegularExpressionValidator(padrao(), campo_));
    SetCasasDecimais(casasDecimais);
    campo_->installEventFilter(this);
}

void TCampoQuantidade::SetCasasDecimais(int casasDecimais)
{
    casas_ = qMax(0, casasDecimais);
    campo_->setProperty("casasDecimais", casas_);
}

const QString& TCampoQuantidade::TextoRecusa()
{
    static const QString texto =
        QStringLiteral("Código lido no campo de quantidade: a quantidade não foi alterada. Leia o código no campo de "
                       "leitura.");
    return texto;
}

bool TCampoQuantidade::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != campo_ || event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const bool comando = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (casas_ > 0 && !comando && !TeclaDaTela() && key->text() == QLatin1String(".")) {
        // A point typed for a weighed quantity is its decimal comma.
        QKeyEvent virgula(QEvent::KeyPress, Qt::Key_Comma, key->modifiers(), QStringLiteral(","));
        QCoreApplication::sendEvent(campo_, &virgula);
        return true;
    }
    return false;
}

}  // namespace toolkit
