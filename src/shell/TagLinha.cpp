/*
 * Stores a row on a widget as JSON text and parses it back into a fresh copy on each read.
 */
#include "shell/TagLinha.h"

#include <QString>
#include <QVariant>
#include <QWidget>

namespace telaui {

void defineTag(QWidget* w, const nlohmann::ordered_json& linha)
{
    // dump() throws on strings that are not valid UTF-8, before the property changes.
    w->setProperty("TagString", linha.is_object() && !linha.empty() ? QString::fromStdString(linha.dump()) : QString());
}

std::optional<nlohmann::ordered_json> tagDe(const QWidget* w)
{
    const QString tag = w->property("TagString").toString();
    if (tag.isEmpty())
        return std::nullopt;
    // With exceptions off, malformed text yields a discarded value, which fails the object test
    // below.
    nlohmann::ordered_json row = nlohmann::ordered_json::parse(tag.toStdString(), nullptr, false);
    if (!row.is_object())
        return std::nullopt;
    return row;
}

}  // namespace telaui
