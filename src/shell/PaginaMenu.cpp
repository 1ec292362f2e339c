/*
 * Shows the main menu and leads a tap to the screen it stands for. A tile flashes in AnimateTile
 * and then either opens the internal-movement panel or calls RunMenuEntry, which opens the entry
 * at once or first connects and checks the version on the form's worker, as the entry's rule says.
 * The drawer and the panel are overlays outside the page's layout, so placeOverlays sizes them by
 * hand. The tileFlashing_ flag and the worker's running state keep a second tile tap from starting
 * anything.
 */
#include "shell/PaginaMenu.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

#include "core/server/MasterData.h"
#include "core/server/TConnWS.h"
#include "platform/AppError.h"
#include "shell/FormWorker.h"
#include "shell/PrincipalUi.h"
#include "shell/BasePrincipal.h"
#include "shell/TelaUi.h"
#include "toolkit/KelmShowMessage.h"
#include "toolkit/Tratador.h"

using namespace principalui;
using telaui::named;

TPaginaMenu::TPaginaMenu(TBasePrincipal& form) : QWidget(nullptr), form_(form)
{
    setObjectName(QStringLiteral("TbMenu"));
    QWidget* page = this;
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    auto* btMenu = named(new QPushButton(QStringLiteral("☰")), "BtMenu");
    btMenu->setFocusPolicy(Qt::NoFocus);
    // headerBar fills LbOperador1 through the pointer, so the label can be named only after this
    // call.
    v->addWidget(headerBar(page, "MenuPrincipalHeader", QStringLiteral("MENU PRINCIPAL"), btMenu, &LbOperador1));
    LbOperador1->setObjectName(QStringLiteral("LbOperador1"));

    auto* fundo = named(new QWidget(page), "RecFundoMenuPrincipal");
    v->addWidget(fundo, 1);
    auto* grid = new QGridLayout(fundo);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setSpacing(14);
    GridPanelLayMenu = fundo;
    struct Tile {
        const char* name;
        const char* caption;
        int row, col;
        MenuEntry entry;
    };
    // Name, caption, place in the grid and entry of each tile. The entry of BtMovInterna is not
    // run from here: that tile opens the sub-menu instead, where the movement is chosen.
    const Tile tiles[] = {
        {"BtMenuRecebimento", "RECEBIMENTO", 0, 0, MenuEntry::Recebimento},
        {"BtMenuArmazenagem", "ARMAZENAGEM", 0, 1, MenuEntry::Armazenagem},
        {"BtMenuSeparacao", "SEPARAÇÃO", 1, 0, MenuEntry::Separacao},
        {"BtMenuExpedicao", "CONFERÊNCIA", 1, 1, MenuEntry::Expedicao},
        {"BtMenuEmbarque", "EMBARQUE", 2, 0, MenuEntry::Embarque},
        {"BtMovInterna", "MOV. INTERNA", 2, 1, MenuEntry::TransfereLocal},
        {"BtMenuInventario", "INVENTÁRIO", 3, 0, MenuEntry::Inventario},
    };
    for (const auto& t : tiles) {
        auto* tile = named(new QPushButton(QString::fromUtf8(t.caption), fundo), t.name);
        tile->setProperty("tile", true);
        tile->setFocusPolicy(Qt::NoFocus);
        tile->setMinimumHeight(110);
        tile->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        grid->addWidget(tile, t.row, t.col);
        const bool movInterna = std::string_view(t.name) == "BtMovInterna";
        // Copied, because the handler outlives the local table that t refers to.
        const MenuEntry entry = t.entry;
        toolkit::LigaGuardado(tile, &QPushButton::clicked, this, [this, tile, entry, movInterna] {
            AnimateTile(tile, [this, entry, movInterna] {
                if (movInterna)
                    ShowMovInterna(true);
                else
                    RunMenuEntry(entry);
            });
        });
    }
    // The tiles fill rows 0 to 3; the fifth row stays empty and takes a share of the height at the
    // foot.
    for (int r = 0; r < 5; ++r)
        grid->setRowStretch(r, 1);

    // Side menu: a drawer under the header, over a dimmed backdrop; a tap on the backdrop, on BtMenu or on
    // an entry closes it.
    MvMenuPrincipalFundo = named(new QPushButton(page), "MvMenuPrincipalFundo");
    MvMenuPrincipalFundo->setFocusPolicy(Qt::NoFocus);
    toolkit::LigaGuardado(static_cast<QPushButton*>(MvMenuPrincipalFundo), &QPushButton::clicked, this,
                          [this] { MostrarMenuLateral(false); });
    MvMenuPrincipal = named(new QWidget(page), "MvMenuPrincipal");
    // A plain child widget paints no background of its own, and the backdrop would show through
    // the list.
    MvMenuPrincipal->setAutoFillBackground(true);
    {
        auto* m = new QVBoxLayout(MvMenuPrincipal);
        m->setContentsMargins(0, 0, 0, 0);
        auto* lista = named(new QListWidget(MvMenuPrincipal), "MvMenuPrincipalLista");
        lista->addItem(QStringLiteral("Atualizar App"));
        lista->addItem(QStringLiteral("Restaurar App"));
        auto* sair = new QListWidgetItem(QStringLiteral("Sair"), lista);
        // The handler knows this entry by its data, so its caption or place in the list can change
        // without breaking the exit.
        sair->setData(Qt::UserRole, QStringLiteral("ListBoxItemSair"));
        // Each entry a finger high.
        for (int i = 0; i < lista->count(); ++i)
            lista->item(i)->setSizeHint(QSize(0, telaui::kAlvoDeToque));
        m->addWidget(lista);
        toolkit::LigaGuardado(lista, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
            MostrarMenuLateral(false);
            if (item->data(Qt::UserRole).toString() == QLatin1String("ListBoxItemSair"))
                Sair();
        });
    }
    MvMenuPrincipal->hide();
    MvMenuPrincipalFundo->hide();
    // Asks the drawer itself whether it shows, so the button stays right after a tap on the
    // backdrop or on an entry has closed it.
    toolkit::LigaGuardado(btMenu, &QPushButton::clicked, this,
                          [this] { MostrarMenuLateral(!MvMenuPrincipal->isVisible()); });

    // Internal-movement sub-menu.
    LayMenuMovInterna = named(new QWidget(page), "LayMenuMovInterna");
    {
        // Fills the whole layer, sized by placeOverlays, so that a tap outside the panel lands on
        // it and closes the sub-menu.
        auto* x = named(new QPushButton(LayMenuMovInterna), "x");
        x->setFocusPolicy(Qt::NoFocus);
        auto* over = new QVBoxLayout(LayMenuMovInterna);
        over->setContentsMargins(0, 0, 0, 0);
        over->setSpacing(0);
        over->addStretch(1);
        RecMenuMovInterna = named(new QWidget(LayMenuMovInterna), "RecMenuMovInterna");
        RecMenuMovInterna->setAttribute(Qt::WA_StyledBackground);
        auto* panel = new QVBoxLayout(RecMenuMovInterna);
        panel->setContentsMargins(16, 16, 16, 20);
        panel->setSpacing(10);
        auto* title = label(RecMenuMovInterna, QStringLiteral("MOVIMENTAÇÃO INTERNA"), nullptr, 16, true);
        title->setAlignment(Qt::AlignCenter);
        panel->addWidget(title);
        struct Entry {
            const char* name;
            const char* caption;
            MenuEntry entry;
        };
        const Entry entries[] = {{"BtTransfLocal", "L   TRANSFERE LOCAL", MenuEntry::TransfereLocal},
                                 {"BtTransfereEmpresa", "E   TRANSFERE EMPRESAS", MenuEntry::TransfereEmpresas},
                                 {"BtRequisicaoAtende", "R   ATENDE REQUISIÇÃO", MenuEntry::AtendeRequisicao}};
        for (const auto& e : entries) {
            auto* b = bigButton(RecMenuMovInterna, e.name, QString::fromUtf8(e.caption), false);
            panel->addWidget(b);
            const MenuEntry entry = e.entry;
            toolkit::LigaGuardado(b, &QPushButton::clicked, this, &form_, [this, entry] { RunMenuEntry(entry); });
        }
        over->addWidget(RecMenuMovInterna);
        // Behind the panel, or it would take the taps meant for the entries.
        x->lower();
        toolkit::LigaGuardado(x, &QPushButton::clicked, this, [this] { ShowMovInterna(false); });
    }
    LayMenuMovInterna->hide();
}

// When opening, the overlays are placed before they are raised, and the drawer is raised after the
// backdrop: the other way round the backdrop would cover the entries and take their taps.
void TPaginaMenu::MostrarMenuLateral(bool show)
{
    MvMenuPrincipalFundo->setVisible(show);
    MvMenuPrincipal->setVisible(show);
    if (show) {
        placeOverlays();
        MvMenuPrincipalFundo->raise();
        MvMenuPrincipal->raise();
    }
}

void TPaginaMenu::ShowMovInterna(bool show)
{
    if (!show) {
        LayMenuMovInterna->hide();
        return;
    }
    // No layout sizes this layer, so it gets the page's current size before it shows.
    placeOverlays();
    LayMenuMovInterna->show();
    LayMenuMovInterna->raise();
    // A new animation for each opening; it belongs to the page and deletes itself when it stops.
    // Hiding, above, is immediate.
    auto* slide = new QVariantAnimation(this);
    slide->setObjectName(QStringLiteral("RecMenuMovInternaAnimeY"));
    slide->setDuration(100);
    slide->setStartValue(-300);
    slide->setEndValue(0);
    // The cast relies on the constructor having given this layer a QVBoxLayout.
    auto* layout = static_cast<QVBoxLayout*>(LayMenuMovInterna->layout());
    connect(slide, &QVariantAnimation::valueChanged, this,
            [layout](const QVariant& v) { layout->setContentsMargins(0, 0, 0, v.toInt()); });
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

void TPaginaMenu::AnimateTile(QWidget* tile, std::function<void()> action)
{
    // One entry at a time: a tap while a tile flashes or its worker runs is ignored, so that a double
    // tap never starts two workers on the shared client.
    if (tileFlashing_ || form_.Worker().running())
        return;
    tileFlashing_ = true;
    // The tile's fill flashes dark and back; the entry runs when that ends.
    auto* anime = new QVariantAnimation(tile);
    anime->setObjectName(tile->objectName() + QStringLiteral("Anime"));
    anime->setDuration(100);
    anime->setStartValue(QColor::fromRgba(0xFFE0E0E0));
    anime->setEndValue(QColor::fromRgba(0xFF2D2D2D));
    anime->setLoopCount(1);
    // The dark fill while it flashes is the style sheet's (the property "piscando").
    const auto pisca = [tile](bool escuro) {
        tile->setProperty("piscando", escuro);
        // A style sheet does not look again at a changed property by itself; taking the style off
        // and putting it back makes the rule for "piscando" apply.
        tile->style()->unpolish(tile);
        tile->style()->polish(tile);
        tile->update();
    };
    // Connected before the start at the end of the method, so the change to Running is not missed.
    connect(anime, &QAbstractAnimation::stateChanged, tile, [pisca](QAbstractAnimation::State novo) {
        if (novo == QAbstractAnimation::Running)
            pisca(true);
    });
    auto* back = new QVariantAnimation(tile);
    back->setDuration(100);
    back->setStartValue(QColor::fromRgba(0xFF2D2D2D));
    back->setEndValue(QColor::fromRgba(0xFFE0E0E0));
    connect(anime, &QVariantAnimation::finished, back, [back] { back->start(QAbstractAnimation::DeleteWhenStopped); });
    toolkit::LigaGuardado(back, &QVariantAnimation::finished, this, &form_, [this, pisca, action = std::move(action)] {
        // Freed before the action runs: if the action throws, the menu still answers the next tap.
        tileFlashing_ = false;
        pisca(false);
        action();
    });
    anime->start(QAbstractAnimation::DeleteWhenStopped);
}

void TPaginaMenu::MostraOperador(const QString& nome) { LbOperador1->setText(nome); }

// The overlays do not follow the page's layout, so each new size has to be passed on to them.
void TPaginaMenu::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeOverlays();
}

void TPaginaMenu::placeOverlays()
{
    if (LayMenuMovInterna) {
        LayMenuMovInterna->setGeometry(rect());
        // Found by the object name given in the constructor, as the header is below; renaming
        // either there means renaming it here.
        if (auto* x = LayMenuMovInterna->findChild<QWidget*>(QStringLiteral("x")))
            x->setGeometry(LayMenuMovInterna->rect());
    }
    if (MvMenuPrincipal) {
        // Under the header, so that BtMenu stays within reach.
        const QWidget* header = findChild<QWidget*>(QStringLiteral("MenuPrincipalHeader"));
        // The point just under the header, in the page's coordinates; without a header the drawer
        // starts at the top.
        const int top = header ? header->mapTo(this, QPoint(0, header->height())).y() : 0;
        // Three quarters of the page, at most 300 pixels: a width of 360 gives 270, while 480
        // would give 360 and is held to 300. The backdrop takes the full width.
        MvMenuPrincipal->setGeometry(0, top, std::min(300, width() * 3 / 4), height() - top);
        MvMenuPrincipalFundo->setGeometry(0, top, width(), height() - top);
    }
}

void TPaginaMenu::RunMenuEntry(MenuEntry entry)
{
    const MenuEntryRule rule = RegraDaEntrada(entry);
    // Shared by both ways below. The sub-menu closes before the company transfer opens, but after
    // the other two entries: if AbrirEntrada throws for those, it stays on the screen. Closing it
    // when it was not open does no harm.
    auto open = [this, entry] {
        if (entry == MenuEntry::TransfereEmpresas)
            ShowMovInterna(false);
        form_.AbrirEntrada(entry);
        if (entry == MenuEntry::TransfereLocal || entry == MenuEntry::AtendeRequisicao)
            ShowMovInterna(false);
    };
    // Without server work the entry opens right here; otherwise open is handed to the worker as
    // the step to follow.
    if (!rule.worker) {
        open();
        return;
    }
    FormWorker& worker = form_.Worker();
    worker.start(
        QStringLiteral("Aguarde..."),
        [this, rule, &worker] {
            if (rule.freshClient)
                form_.NovoFConnWS();
            // Taken after NovoFConnWS, so that the connection, the cancelling and the version
            // check all use the client the form holds from then on.
            TConnWS& ws = form_.FConnWS();
            // Set up before the connection and kept to the end of the block, so it spans both the
            // connection and the version check.
            CancelGuard cancel(&worker, [&ws] { ws.Cancel(); });
            // The version check uses this same client, so the connection has to come first.
            ConectaServidor(ws, form_.DMConn());
            TVerificaVersao::Execute(ws);
        },
        open);
}

void TPaginaMenu::Sair()
{
    // The program's message box over the window; Enter and Escape say "Não", "Sim" closes the form.
    delete sair_.data();
    // The previous box is deleted just above, so repeated taps leave one box at most; deleting a
    // null pointer does nothing.
    sair_ = new TKelmShowMessage(this);
    sair_->setObjectName(QStringLiteral("ConfirmaSair"));
    // Buttons, captions and actions are matched by position: the first has no action and just
    // closes the box, the second closes the form. Reordering one list means reordering all three.
    sair_->KelmShowmsg(&form_, QStringLiteral("SAIR"), QStringLiteral("Deseja sair do Aplicativo?"), {mbNo, mbYes},
                       {QStringLiteral("Não"), QStringLiteral("Sim")}, {nullptr, [this] { form_.close(); }}, 0);
}
