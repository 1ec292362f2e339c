/*
 * Gives the screens shared helpers for feedback sounds, base64 images, database error texts, QR
 * codes, status labels and colours, focus and scrolling. What lasts between calls is kept outside
 * the functions: sound files written to a folder, the keyboard's automatic showing, and a property
 * on a scroll area. RevelaJunto writes that property and RevelaControle reads it, so a companion
 * counts only for reveals made after it was registered.
 */
#include "toolkit/KelmUtils.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPointer>
#include <QScrollArea>
#include <QThread>
#include <QUrl>
#include <QWidget>

#include <qrencode.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <system_error>

#include "platform/AppError.h"
#include "platform/DeviceIdentifier.h"
#include "platform/ExecutablePath.h"
#include "toolkit/Som.h"
#include "toolkit/VirtualKeyboard.h"

namespace {

// File name of a sound in the program folder; empty for qnull.
QString ArquivoSom(TTipoSireneKelm som)
{
    switch (som) {
    case qSuccess:
        return QStringLiteral("SoundSuccess.wav");
    case qUnsuccess:
        return QStringLiteral("SoundUnsuccess.wav");
    case qSirene:
        return QStringLiteral("SoundSirene.wav");
    case qnull:
        break;
    }
    return {};
}

// Embedded copy of a sound: its file name without ".wav", in upper case; none for the alarm.
QString embeddedSound(const QString& fileName)
{
    // "SoundSuccess.wav" loses its last four characters and becomes ":/sounds/SOUNDSUCCESS"; a
    // name with an extension of another length would be cut wrongly.
    QString name = fileName;
    name.chop(4);
    const QString resource = QStringLiteral(":/sounds/") + name.toUpper();
    return QFile::exists(resource) ? resource : QString();
}

}  // namespace

void TocaSom(TSom* player, TTipoSireneKelm som) { TocaSom(player, som, platform::executableFolder()); }

void TocaSom(TSom* player, TTipoSireneKelm som, const std::filesystem::path& folder)
{
    if (som == qnull)
        return;
    const QString fileName = ArquivoSom(som);
    const QString path = QString::fromStdString((folder / fileName.toStdString()).string());
    QUrl source = QUrl::fromLocalFile(path);
    if (!QFile::exists(path)) {
        const QString resource = embeddedSound(fileName);
        if (resource.isEmpty())
            return;  // the alarm plays only from its own file
        // QFile::copy refuses an existing target, and QFile::exists also answers false for a link
        // to nowhere, so such a leftover is cleared first. A file copied out of the resources
        // comes out read-only, hence the permissions set after the copy.
        QFile::remove(path);
        if (QFile::copy(resource, path))
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        else
            source = QUrl(QStringLiteral("qrc") + resource);  // a folder that takes no file: the embedded copy plays
    }
    // Tested only here, so a call without a player still writes the missing sound file.
    if (!player)
        return;
    player->Toca(source);
}

QByteArray DecodificaBase64(const QString& text) { return QByteArray::fromBase64(text.toLatin1()); }

QPixmap Base64ParaBitmap(const QString& text)
{
    QPixmap bitmap;
    if (text.trimmed().isEmpty())
        return bitmap;
    bitmap.loadFromData(DecodificaBase64(text));
    return bitmap;
}

namespace {

QString removeFirst(QString text, const QString& part)
{
    const qsizetype at = text.indexOf(part, 0, Qt::CaseInsensitive);
    if (at >= 0)
        text.remove(at, part.size());
    return text;
}

// Position of the first database error code ("ORA-" followed by a digit, upper case), or -1.
qsizetype databaseErrorCode(const QString& text)
{
    // Case-sensitive, unlike removeFirst; an "ORA-" without a digit after it is passed over and
    // the search resumes one character further on.
    for (qsizetype at = text.indexOf(u"ORA-"); at >= 0; at = text.indexOf(u"ORA-", at + 1)) {
        const qsizetype digit = at + 4;
        if (digit < text.size() && text[digit] >= u'0' && text[digit] <= u'9')
            return at;
    }
    return -1;
}

}  // namespace

QString LimpaMensagemErro(const QString& text)
{
    QString result = removeFirst(text, QStringLiteral("[FireDAC]"));
    result = removeFirst(result, QStringLiteral("[Phys]"));
    // Must go before the cut below, which would otherwise stop at this very code and lose the
    // message after it. "[FireDAC][Phys][Ora]ORA-20210: Sem saldo ORA-06512: x" becomes "[Ora] Sem
    // saldo ORA-06512: x", is cut to "[Ora] Sem saldo " and ends as " Sem saldo "; the blanks
    // around it stay.
    result = removeFirst(result, QStringLiteral("ORA-20210:"));
    if (const qsizetype at = databaseErrorCode(result); at >= 0)
        result.truncate(at);
    return removeFirst(result, QStringLiteral("[Ora]"));
}

QImage GeraQRCode(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    // Cleared so that a value left by an earlier call is not reported as the reason for a failure
    // here.
    errno = 0;
    // Version 0 lets the library pick the smallest symbol that holds the text, and the last
    // argument keeps upper and lower case apart. The text is read as a C string, so it ends at the
    // first NUL.
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString(bytes.constData(), 0, QR_ECLEVEL_L, QR_MODE_8, 1), &QRcode_free);
    if (!code) {
        const int err = errno;
        throw AppError("Não foi possível gerar o QR Code: " +
                       (err != 0 ? std::system_category().message(err) : std::string("texto inválido")));
    }
    constexpr int kQuietZone = 4;
    const int modules = code->width;
    // The smallest symbol, 21 modules wide, gives an image of 29 by 29 pixels.
    const int side = modules + 2 * kQuietZone;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(0xFFFFFFFF);
    // Only the lowest bit of each byte tells dark from light; the other bits describe the module's
    // role and must be masked off.
    for (int y = 0; y < modules; ++y)
        for (int x = 0; x < modules; ++x)
            if (code->data[y * modules + x] & 1)
                image.setPixel(x + kQuietZone, y + kQuietZone, 0xFF000000);
    return image;
}

void GeraQRCode(QLabel* image, const QString& text)
{
    const QImage code = GeraQRCode(text);
    image->setScaledContents(false);
    image->setAlignment(Qt::AlignCenter);
    // A label with no area yet gets the code at one pixel per module; it is not scaled again when
    // the label grows, so call this after the layout.
    const QSize area = image->contentsRect().size().isEmpty() ? code.size() : image->contentsRect().size();
    image->setPixmap(QPixmap::fromImage(code.scaled(area, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
}

QString StatusColetaTexto(int codigo)
{
    switch (codigo) {
    case 1:
        return QStringLiteral("Separação Disponível");
    case 2:
        return QStringLiteral("Em Separação");
    case 3:
        return QStringLiteral("Separado");
    case 4:
        return QStringLiteral("Separação Finalizada");
    default:
        break;
    }
    if (codigo < 5 || codigo > 16)
        return {};
    // Codes 5 to 16 are three rounds of the same four stages: 10 gives (10 - 5) % 4 = 1, "Em
    // Conferência", as do 6 and 14.
    switch ((codigo - 5) % 4) {
    case 0:
        return QStringLiteral("Conferência Disponível");
    case 1:
        return QStringLiteral("Em Conferência");
    case 2:
        return QStringLiteral("Conferido");
    default:
        return QStringLiteral("Conferência Finalizado");
    }
}

QRgb StatusColetaCor(int codigo)
{
    if (codigo < 1 || codigo > 16)
        return 0xFFFFFFFF;
    // The same cycle of four, here counted from 1, so separation and checking share their colours:
    // 2 and 6 both give 1. The third and fourth stages have one colour.
    switch ((codigo - 1) % 4) {
    case 0:
        return 0xFF4D72B6;
    case 1:
        return 0xFF800080;
    default:
        return 0xFFC44C36;
    }
}

bool TextoNumerico(const QString& text)
{
    // An empty text would pass the loop below, which only looks for a wrong character. Blanks
    // around digits are not forgiven: " 12" is false.
    if (text.trimmed().isEmpty())
        return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

QString ObtemMacAddress() { return QString::fromStdString(platform::deviceIdentifier()); }

void CustomSetFocus(QWidget* AComponent, bool AChamaTeclado)
{
    if (!AComponent)
        return;
    // Called from another thread, the keyboard is left alone here and the queued call switches it
    // instead.
    if (QThread::currentThread() == AComponent->thread())
        vkeyboard::setAutoShow(false);
    QPointer<QWidget> target(AComponent);
    // Queued even on the control's own thread, so the focus moves after the events now being
    // handled, which could otherwise take it back.
    QMetaObject::invokeMethod(
        AComponent,
        [target, AChamaTeclado] {
            vkeyboard::setAutoShow(false);
            if (!target)
                return;
            if (AChamaTeclado)
                vkeyboard::show();
            else
                vkeyboard::hide();
            target->setFocus(Qt::OtherFocusReason);
            if (auto* edit = qobject_cast<QLineEdit*>(target.data()))
                edit->end(false);
        },
        Qt::QueuedConnection);
}

namespace {
constexpr const char* kRevelaJunto = "revelaJunto";
}  // namespace

void RevelaControle(QWidget* AComponent)
{
    if (!AComponent)
        return;
    // Innermost first: an outer area then brings the already scrolled control into its own sight.
    for (QWidget* w = AComponent->parentWidget(); w; w = w->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(w);
        if (!area)
            continue;
        // The QPointer turns null when the companion is destroyed, and the area then falls back to
        // the plain reveal, as it does for a hidden companion or when the control is itself the
        // companion.
        const QPointer<QWidget> junto = area->property(kRevelaJunto).value<QPointer<QWidget>>();
        if (junto && junto != AComponent && junto->isVisible() && area->widget() &&
            area->widget()->isAncestorOf(AComponent)) {
            // The companion whole first, then the field: where both do not fit, the field wins.
            area->ensureWidgetVisible(junto, 0, 8);
            area->ensureWidgetVisible(AComponent, 50, 8);
        } else {
            area->ensureWidgetVisible(AComponent);
        }
    }
}

void RevelaJunto(QScrollArea* area, QWidget* controle)
{
    // One companion per area: a later call replaces the earlier one, and a null control removes
    // it.
    area->setProperty(kRevelaJunto, QVariant::fromValue(QPointer<QWidget>(controle)));
}
