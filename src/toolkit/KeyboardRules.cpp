/*
 * Holds the text rules of the on-screen keyboard as pure functions; TextoAoAbrir builds its
 * decimals with CompletaZeros.
 */
#include "toolkit/KeyboardRules.h"

QString SomenteNumeros(const QString& text)
{
    QString digits;
    for (QChar c : text)
        if (c >= u'0' && c <= u'9')
            digits += c;
    return digits;
}

QString CompletaZeros(const QString& text, int count)
{
    if (count <= 0)
        return {};
    return text.left(count).leftJustified(count, u'0');
}

QString TextoAoAbrir(TTecTypeFormat format, const QString& text, int casasDecimais, const QString& separador)
{
    if (format != ttFloat || text.trimmed().isEmpty() || separador.isEmpty())
        return text;
    const qsizetype at = text.indexOf(separador);
    if (at < 0)
        return text + separador + CompletaZeros(QString(), casasDecimais);
    // With "," and 2 places, "12,5" becomes "12,50" and "12,567" becomes "12,56"; with 0 places
    // the separator stays, as "12,".
    return text.left(at) + separador + CompletaZeros(text.mid(at + separador.size()), casasDecimais);
}
