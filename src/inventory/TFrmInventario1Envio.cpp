// The inventory screen's bottom menu: sending the pending lines of the count and finishing the count.
#include "inventory/TFrmInventario1.h"

#include <QLabel>
#include <QStackedWidget>
#include <QTimer>

#include "core/db/TDMConn.h"
#include "core/server/TConnWS.h"
#include "toolkit/ActionSheet.h"
#include "toolkit/KelmUtils.h"
#include "inventory/InventarioEnvio.h"
#include "inventory/InventarioListas.h"
#include "inventory/InventarioProdutos.h"
#include "inventory/PaginaContagens.h"
#include "inventory/PaginaProdutos.h"
#include "inventory/TelaInventarioUi.h"

using namespace inventory;
using namespace inventory::ui;

// Offers sending and finishing of the current count, and runs both on the worker. Each copies the
// count and operator into the work, lets it talk to the server and then reread a list, and passes
// the rows back through a shared pointer for the screen to show. Finishing is refused while the
// count has pending lines, so those have to be sent first.
void TFrmInventario1::BtMenuClick()
{
    if (Worker().running())
        return;
    NovoMenuSheet();
    FMenuSheet->AddItem(QString(), QStringLiteral("Enviar Contagem"),
                        [this](QObject*) { EnviaInventario(); }, kCorOpcao, 17);
    FMenuSheet->AddItem(QString(), QStringLiteral("Finalizar Contagem"),
                        [this](QObject*) { Finalizar(); }, kCorOpcao, 17);
    FMenuSheet->ShowMenu();
}

void TFrmInventario1::EnviaInventario()
{
    if (Worker().running() || !FCTE)
        return;
    // The products page is brought forward before the work starts, since the refreshed rows and
    // the focus go there.
    tbcInventario->setCurrentWidget(tbProdutos);
    // Shared pointers keep the results alive between the work that fills them and the later step
    // that shows them.
    auto resultado = std::make_shared<ResultadoEnvio>();
    auto linhas = std::make_shared<std::vector<Linha>>();
    Executa(
        [resultado, linhas, cte = *FCTE, operador = Contexto().Operador().CodOperador](TTrabalho& t) {
            TDMConn& db = t.DMConn();
            TConnWS* client = &t.Cliente();
            *resultado = inventory::EnviaInventario(*client, db, cte);
            *linhas = AbreConsultaCteIteSint(db, cte, operador, {}, LePreferencias(db, operador));
        },
        [this, resultado, linhas] {
            // Emptiness is tested before the rows are moved into the model; after the move the
            // vector's content can't be relied on.
            mostraAviso(LayProdutosGERAL->LbCteIteSintNaoLocalizado, linhas->empty());
            LayProdutosGERAL->lvCTEIteSint->modelo().Preenche(std::move(*linhas));
            FocaCodBarras();
            // An empty text means nothing was refused and no message appears. Otherwise it comes
            // last, over a list that is already up to date.
            const std::string recusas = TextoRecusas(*resultado);
            if (!recusas.empty())
                MostraMensagemSimples(this, q(recusas));
        },
        [this] {
            if (FMenuSheet)
                FMenuSheet->HideMenu();
            TimerEnviaCTG->start();
        });
}

void TFrmInventario1::Finalizar()
{
    if (Worker().running() || !FCTE)
        return;
    // Checked before any work is started, so a count with pending lines causes no server call.
    if (PossuiPendentes(DMConn(), *FCTE)) {
        if (FMenuSheet)
            FMenuSheet->HideMenu();
        MostraMensagemSimples(this, QStringLiteral("Não foi possível finalizar a contagem"));
        return;
    }
    auto linhas = std::make_shared<std::vector<Linha>>();
    Executa(
        [linhas, cte = *FCTE, operador = Contexto().Operador().CodOperador](TTrabalho& t) {
            TDMConn& db = t.DMConn();
            TConnWS* client = &t.Cliente();
            // Finishing comes before the query, so the list is read after its effects, and an
            // exception here skips the query.
            FinalizaContagem(*client, db, cte, operador);
            *linhas = AbreConsultaCTEDisponivel(db);
        },
        [this, linhas] {
            tbcInventario->setCurrentWidget(TbContagensDisponiveis);
            mostraAviso(TbContagensDisponiveis->LbCTEDisponivelNaoLocalizado, linhas->empty());
            TbContagensDisponiveis->lvCTEDisponivel->modelo().Preenche(std::move(*linhas));
            // The first count is preselected only when there is one; an empty list has no row 0 to
            // select.
            if (TbContagensDisponiveis->lvCTEDisponivel->modelo().rowCount() > 0)
                TbContagensDisponiveis->lvCTEDisponivel->setCurrentIndex(TbContagensDisponiveis->lvCTEDisponivel->modelo().index(0, 0));
        },
        [this] {
            if (FMenuSheet)
                FMenuSheet->HideMenu();
        });
}
