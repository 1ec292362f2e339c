#include "toolkit/CampoQuantidade.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "toolkit/Teclado.h"

namespace toolkit {

namespace {

QRegularExpression padrao(int casas)
{
    if (casas <= 0)
        return QRegularExpression(QStringLiteral("^\\d{0,9}$"));
    return QRegularExpression(QStringLiteral("^\\d{0,9}(,\\d{0,%1})?$").arg(casas));
}

}  // namespace

CampoQuantidade* CampoQuantidade::Instala(QLineEdit* campo, int casasDecimais,
                                          std::function<void(const QString&)> recusa)
{
    if (!campo)
        return nullptr;
    if (auto* existente = campo->findChild<CampoQuantidade*>(QString(), Qt::FindDirectChildrenOnly)) {
        existente->recusa_ = std::move(recusa);
        existente->SetCasasDecimais(casasDecimais);
        return existente;
    }
    return new CampoQuantidade(campo, casasDecimais, std::move(recusa));
}

CampoQuantidade::CampoQuantidade(QLineEdit* campo, int casasDecimais, std::function<void(const QString&)> recusa)
    : QObject(campo), campo_(campo), recusa_(std::move(recusa))
{
    campo_->setProperty("campoQuantidade", true);
    campo_->setInputMethodHints(Qt::ImhDigitsOnly);
    SetCasasDecimais(casasDecimais);
    campo_->installEventFilter(this);
}

void CampoQuantidade::SetCasasDecimais(int casasDecimais)
{
    casas_ = qMax(0, casasDecimais);
    campo_->setValidator(new QRegularExpressionValidator(padrao(casas_), campo_));
    campo_->setProperty("casasDecimais", casas_);
}

const QString& CampoQuantidade::TextoRecusa()
{
    static const QString texto =
        QStringLiteral("Código lido no campo de quantidade: a quantidade não foi alterada. Leia o código no campo de "
                       "leitura.");
    return texto;
}

void CampoQuantidade::reinicia()
{
    recusou_ = false;
    rajada_.Reinicia();
}

bool CampoQuantidade::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != campo_)
        return false;
    if (event->type() == QEvent::FocusIn) {
        reinicia();
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        const bool leitura = rajada_.EmLeitura() && (recusou_ || rajada_.Rajada());
        const QString antes = antes_;
        reinicia();
        if (!leitura)
            return false;
        devolve(antes);
        if (recusa_)
            recusa_(TextoRecusa());
        return true;
    }
    const QString typed = key->text();
    const bool comando = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (typed.isEmpty() || !typed.at(0).isPrint() || TeclaDaTela() || comando)
        return false;
    if (casas_ > 0 && typed == QLatin1String(".")) {
        // A point typed for a weighed quantity is its decimal comma.
        QKeyEvent virgula(QEvent::KeyPress, Qt::Key_Comma, key->modifiers(), QStringLiteral(","));
        QCoreApplication::sendEvent(campo_, &virgula);
        return true;
    }
    // A read is the keys since the last Enter, or since a pause no scanner makes.
    if (rajada_.Pausa(key->timestamp()))
        recusou_ = false;
    if (rajada_.Tecla(key->timestamp()))
        antes_ = campo_->text();
    for (QChar c : typed)
        if (!c.isDigit() && !(casas_ > 0 && c == u','))
            recusou_ = true;
    if (rajada_.Rajada()) {
        // A scanner's burst, known before its end: the field is given back now and takes no more of it.
        devolve(antes_);
        return true;
    }
    return false;
}

void CampoQuantidade::devolve(const QString& antes)
{
    if (campo_->text() == antes)
        return;
    campo_->setText(antes);
    // The field's owner follows what the operator edits: the text given back is such an edit.
    emit campo_->textEdited(antes);
}

}  // namespace toolkit
