/*
 * Runs a download and then a local query on a screen's worker and moves the rows into a list when
 * the work has ended, passing them through a shared vector.
 */
#include "dispatch/TelaComum.h"

#include <QTimer>

#include "core/server/TConnWS.h"
#include "dispatch/ExpedicaoComum.h"
#include "dispatch/ListasTelaExpedicao.h"
#include "shell/Estilo.h"
#include "shell/FormWorker.h"
#include "shell/TelaOperacao.h"
#include "shell/TelaUi.h"

namespace dispatch {

bool BaixaELista(TTelaOperacao& tela, TListaExpedicao* lista, std::function<void(TConnWS&, TDMConn&)> baixa,
                 std::function<std::vector<Linha>(TDMConn&)> consulta, std::function<void()> depois)
{
    if (tela.Ocupada())
        return false;
    lista->modelo().Limpa();
    auto linhas = std::make_shared<std::vector<Linha>>();
    return tela.Executa(
        [linhas, baixa = std::move(baixa), consulta = std::move(consulta)](TTrabalho& t) {
            // A failed download still lists the rows the device holds.
            BaixaEListaLocal(
                [&] {
                    baixa(t.Cliente(), t.DMConn());
                    t.LiberaCliente();
                },
                [&] { *linhas = consulta(t.DMConn()); });
        },
        {},
        [lista, linhas, depois = std::move(depois)] {
            // This is the end step; the success step is empty. If the query failed, the vector is
            // still empty and so is the list. The list is a bare pointer and must outlive the
            // worker.
            lista->modelo().Preenche(std::move(*linhas));
            if (depois)
                depois();
        });
}

}  // namespace dispatch
