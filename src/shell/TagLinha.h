#pragma once

// A row kept on a control: its JSON text in the control's "TagString" property, as the lookups leave it.

#include <nlohmann/json.hpp>

#include <optional>

class QWidget;

namespace telaui {

// Keeps the row on the control; an empty row or one that is no object clears the property.
void defineTag(QWidget* w, const nlohmann::ordered_json& linha);

// The row kept on the control; none when the property is empty or holds no JSON object.
std::optional<nlohmann::ordered_json> tagDe(const QWidget* w);

}  // namespace telaui
