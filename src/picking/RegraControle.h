#pragma once

// The one rule by which a pick line (journal row) counts for a requested item row through its control.
// The product list, the quantity check at confirmation and the finalisation all use it, so a quantity the
// check lets through is the same quantity the finalisation balances.

#include <optional>
#include <string>
#include <string_view>

namespace picking {

// SQL condition: the journal row aliased `separado` counts for the item row aliased `item`.
// A serial- or no-control product (TIPCONTEST "S"/"N") needs the same CONTROLE; any other control type
// counts when the item asks for no control, or when it asks for the control the line carries.
inline std::string RegraControle(const std::string& separado, const std::string& item)
{
    const std::string s = separado + ".", i = item + ".";
    return "((" + s + "CONTROLE = " + i + "CONTROLE AND " + s +
           "TIPCONTEST IN ('N','S'))"
           " OR (" +
           s + "TIPCONTEST NOT IN ('N','S') AND IFNULL(" + i +
           "CONTROLE,'') = '')"
           " OR (" +
           s + "TIPCONTEST NOT IN ('N','S') AND " + s + "CONTROLE = " + i + "CONTROLE AND IFNULL(" + i +
           "CONTROLE,'') <> ''))";
}

// The same rule on the values of one journal row and one item row, NULL as no value: what the SQL
// condition above selects, for the lists that match the journal to the items in one pass.
inline bool ContaPeloControle(std::optional<std::string_view> tipcontest,
                              std::optional<std::string_view> controleSeparado,
                              std::optional<std::string_view> controleItem)
{
    if (!tipcontest)
        return false;
    const bool mesmoControle = controleSeparado && controleItem && *controleSeparado == *controleItem;
    if (*tipcontest == "N" || *tipcontest == "S")
        return mesmoControle;
    return !controleItem || controleItem->empty() || mesmoControle;
}

}  // namespace picking
