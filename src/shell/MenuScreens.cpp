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

const TMenuScreens::Opener* find(const std::map<MenuEntry, TMenuScreens::Opener>& registry, MenuEntry entry)
{
    auto it = registry.find(entry);
    return it == registry.end() ? nullptr : &it->second;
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

void TMenuScreens::Register(MenuEntry entry, Opener opener, Opener preparer)
{
    openers()[entry] = std::move(opener);
    if (preparer)
        preparers()[entry] = std::move(preparer);
    else
        preparers().erase(entry);
}

const TMenuScreens::Opener* TMenuScreens::Find(MenuEntry entry) { return find(openers(), entry); }

std::vector<MenuEntry> TMenuScreens::WithPreparer()
{
    std::vector<MenuEntry> entries;
    for (const auto& [entry, preparer] : preparers())
        entries.push_back(entry);
    return entries;
}

const TMenuScreens::Opener* TMenuScreens::FindPreparer(MenuEntry entry) { return find(preparers(), entry); }

void TMenuScreens::Clear()
{
    openers().clear();
    preparers().clear();
}
