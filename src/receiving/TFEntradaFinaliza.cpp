// The finish of the receiving screen: the count check and confirmation, the divergence check, and the
// upload on the screen's one worker with a client of its own.

#include <QTimer>

#include "core/db/TDMConn.h"
#include "core/server/TConnWS.h"
#include "core/session/LoginValues.h"
#include "receiving/Carga.h"
#include "receiving/EstadoEntrada.h"
#include "receiving/FinalizaEntrada.h"
#include "receiving/Pallet.h"
#include "receiving/TFEntrada.h"
#include "shell/TFPrincipal.h"
#include "toolkit/ActionSheet.h"
#include "toolkit/KelmShowMessage.h"

using namespace receiving;

void TFEntrada::FinalizarConferenciaPrepare()
{
    // A tap while the finish (or any work of the screen) runs is dropped.
    if (Ocupada() || !estado_.GCarga)
        return;
    VerificaContagem(DMConn(), estado_.GCarga->chave());
    Contexto().NovaMensagem().KelmShowmsg(window(), QStringLiteral(" FINALIZAÇÃO "), QStringLiteral("Deseja finalizar a Conferência?"),
                                  {mbNo, mbYes}, {QStringLiteral("Não"), QStringLiteral("Sim")},
                                  {nullptr, [this] { RunGuarded(this, [this] { FinalizarConferencia(true); }); }});
}

void TFEntrada::FinalizarConferencia(bool AAbreComparativo)
{
    if (Ocupada() || !estado_.GCarga)
        return;
    const TCarga& carga = *estado_.GCarga;
    estado_.GPallet.emplace();
    estado_.GPallet->SetId(carga.FCodemp, carga.FNunota, carga.FOrdemcarga, carga.FSequenciaCol, 0);
    if (ValidaComparativoDivergente(DMConn(), carga.chave())) {
        if (AAbreComparativo) {
            ComparativoConferencia(carga.FCodemp, carga.FOrdemcarga, carga.FSequenciaCol, carga.FNunota);
        } else {
            Contexto().NovaMensagem().KelmShowmsg(window(), QStringLiteral(" VALIDAÇÃO "),
                                          QStringLiteral("Possui produtos sem Conferência ou Ocorrência."), {mbOk},
                                          {QStringLiteral("OK")}, {});
        }
        return;
    }
    EnviaConferencia(true);
}

void TFEntrada::EnviaConferencia(bool AFinaliza)
{
    if (!estado_.GCarga)
        return;
    TDMConn* db = &DMConn();
    Inicia(
        [db, chave = estado_.GCarga->chave(), operador = GCodOperador](TTrabalho& t) {
            TConnWS* client = &t.Cliente();
            EnviaContagem(*client, *db, operador, chave);
        },
        [this, AFinaliza] {
            if (AFinaliza)
                TimerOCPedidoDisponivel->start();
        },
        [this] {
            if (FMenuSheet)
                FMenuSheet->HideMenu();
        });
}
