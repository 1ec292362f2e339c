/*
 * Keeps which function opens each menu entry's screen and which prepares it, and states how the
 * menu reaches each one. Registration fills two maps built on first use; Find returns a pointer
 * into the first, valid until Clear.
 */
#include "shell/MenuScreens.h"

#include <map>

namespace {

std::map<MenuEntry, TMenuScreens::Opener>& openers()
{
    static std::map<MenuEntry, TMenuScreens::Opener> registry;
    return registry;
}

std::map<MenuEntry, TMenuScreens::Opener>& preparers()
{
    static std::map<MenuEntry, TMenuScreens::Opener> registry;
    return registry;
}

}  // namespace

MenuEntryRule RegraDaEntrada(MenuEntry entry)
{
    switch (entry) {
    case MenuEntry::Embarque:
    case MenuEntry::Inventario:
        return {true, false};
    case MenuEntry::TransfereLocal:
    case MenuEntry::TransfereEmpresas:
    case MenuEntry::DownloadAtualizacao:
        return {false, false};
    default:
        // An entry not named above, a new one included, gets both the worker and a fresh client.
        return {true, true};
    }
}

void TMenuScreens::Register(MenuEntry entry, Opener opener, Opener preparer)
{
    openers()[entry] = std::move(opener);
    // Registering again without a preparer drops the earlier one, which would otherwise outlive
    // its opener.
    if (preparer)
        preparers()[entry] = std::move(preparer);
    else
        preparers().erase(entry);
}

const TMenuScreens::Opener* TMenuScreens::Find(MenuEntry entry)
{
    auto it = openers().find(entry);
    return it == openers().end() ? nullptr : &it->second;
}

const std::map<MenuEntry, TMenuScreens::Opener>& TMenuScreens::Preparers() { return preparers(); }

void TMenuScreens::Clear()
{
    openers().clear();
    preparers().clear();
}
