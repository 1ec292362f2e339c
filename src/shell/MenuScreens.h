#pragma once

#include <functional>
#include <map>

class TContextoTela;

// The entries of the main menu that open a screen, and the update download screen of the update offer.
enum class MenuEntry {
    Recebimento,
    Armazenagem,
    Separacao,
    Expedicao,
    Embarque,
    Inventario,
    TransfereLocal,
    TransfereEmpresas,
    AtendeRequisicao,
    DownloadAtualizacao,
};

// How the menu reaches an entry's screen: whether a worker first tests the server and asks for the
// version, and whether that worker gives the main form a fresh shared client.
struct MenuEntryRule {
    bool worker;
    bool freshClient;
};
MenuEntryRule RegraDaEntrada(MenuEntry entry);

// The screen openers, one per entry. Each operation registers its opener once at start-up; the menu
// runs it on the main thread after the entry's worker. An entry without an opener opens nothing.
// An entry whose screen is slow to build also registers a preparer (TContextoTela::PreparaTela), which
// the main form runs while the menu shows and nothing else waits. The openers and preparers are the
// program's; the screens they build are the main form's screen context's, and a screen built ahead lasts
// only as long as the operator's session (TContextoTela::DescartaPreparadas).
class TMenuScreens {
public:
    using Opener = std::function<void(TContextoTela& contexto)>;

    static void Register(MenuEntry entry, Opener opener, Opener preparer = {});
    static const Opener* Find(MenuEntry entry);
    static const std::map<MenuEntry, Opener>& Preparers();
    static void Clear();
};
