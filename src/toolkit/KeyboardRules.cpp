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

QString TextoComTecla(TTecTypeFormat format, const QString& text, const QString& key)
{
    if (format == ttTexto)
        return text + key;
    return SomenteNumeros(text + key);
}

QString TextoApagado(TTecTypeFormat format, const QString& text)
{
    const QString shorter = text.left(text.size() - 1);
    if (format == ttTexto)
        return shorter;
    return SomenteNumeros(shorter);
}

QString TextoAoAbrir(TTecTypeFormat format, const QString& text, int casasDecimais, const QString& separador)
{
    if (format != ttFloat || text.trimmed().isEmpty() || separador.isEmpty())
        return text;
    const qsizetype at = text.indexOf(separador);
    if (at < 0)
        return text + separador + CompletaZeros(QString(), casasDecimais);
    return text.left(at) + separador + CompletaZeros(text.mid(at + separador.size()), casasDecimais);
}
