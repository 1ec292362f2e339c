#include "shell/MenuScreens.h"

#include <map>

namespace {

std::map<MenuEntry, TMenuScreens::Opener>& openers()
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
        return {true, true};
    }
}

void TMenuScreens::Register(MenuEntry entry, Opener opener) { openers()[entry] = std::move(opener); }

const TMenuScreens::Opener* TMenuScreens::Find(MenuEntry entry)
{
    auto it = openers().find(entry);
    return it == openers().end() ? nullptr : &it->second;
}

void TMenuScreens::Clear() { openers().clear(); }
