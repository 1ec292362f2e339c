// The finish of the receiving screen: the count check and confirmation, the divergence check, the
// comparison of the note, and the upload on the screen's one worker with a client of its own.

#include <QStackedWidget>
#include <QTimer>

#include "core/db/TDMConn.h"
#include "core/server/TConnWS.h"
#include "receiving/Carga.h"
#include "receiving/Divergencia.h"
#include "receiving/EstadoEntrada.h"
#include "receiving/FinalizaEntrada.h"
#include "receiving/PaginaComparativo.h"
#include "receiving/Pallet.h"
#include "receiving/TFEntrada.h"
#include "toolkit/ActionSheet.h"
#include "toolkit/KelmShowMessage.h"

using namespace receiving;

// First half of a finish asked for from the count. VerificaContagem reports a count that can't be
// finished by throwing, as the catch in BtFinalizarComparativoClick shows; nothing catches it
// here, so the question is not asked and the exception goes on to the caller. Yes continues in
// FinalizarConferencia with true, which lets a divergence open the comparison.
void TFEntrada::FinalizarConferenciaPrepare()
{
    // A tap while the finish (or any work of the screen) runs is dropped.
    if (Ocupada() || !estado_.GCarga)
        return;
    VerificaContagem(DMConn(), estado_.GCarga->chave());
    Contexto().NovaMensagem().KelmShowmsg(window(), QStringLiteral(" FINALIZAÇÃO "), QStringLiteral("Deseja finalizar a Conferência?"),
                                  {mbNo, mbYes}, {QStringLiteral("Não"), QStringLiteral("Sim")},
                                  {nullptr, [this] { FinalizarConferencia(true); }});
}

// Second half of both finish buttons. It repeats the guards because it runs from the answer to a
// message, when the state may have changed since the tap. A divergence stops the upload: with true
// the comparison opens, with false, used from the comparison page itself, a message is enough.
void TFEntrada::FinalizarConferencia(bool AAbreComparativo)
{
    if (Ocupada() || !estado_.GCarga)
        return;
    const TCarga& carga = *estado_.GCarga;
    // The current pallet is replaced by one with the load's key and 0 as its last value. This
    // comes before the divergence check, so the former pallet is gone from the state even when the
    // finish stops there. SetId takes the note before the load, unlike ComparativoConferencia
    // below; all are integers, so a swap would compile.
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
    // The key and the operator are copied into the job, so the worker doesn't read GCarga while
    // the screen may change it. With AFinaliza false the same upload would end without the
    // confirmation and without restarting the work list's timer.
    Executa(
        [db, chave = estado_.GCarga->chave(), operador = Contexto().Operador().CodOperador](TTrabalho& t) {
            TConnWS* client = &t.Cliente();
            EnviaContagem(*client, *db, operador, chave);
        },
        [this, AFinaliza] {
            if (AFinaliza) {
                // A finish the server accepted ends visibly, then the work list shows the note's new state.
                ConfirmaFinalizacao(QStringLiteral("Conferência finalizada"));
                TimerOCPedidoDisponivel->start();
            }
        },
        [this] {
            if (FMenuSheet)
                FMenuSheet->HideMenu();
        });
}

// ---------------------------------------------------------------------------------------------------
// The comparison

void TFEntrada::ComparativoConferencia(int ACodemp, int AOrdemCarga, int ASequenciaCol, int ANunota)
{
    if (Ocupada())
        return;
    // The page is shown and emptied before the job starts, so rows of another note don't stay on
    // view while the comparison is worked out.
    tbcEntradas->setCurrentWidget(comparativo_->Pagina());
    comparativo_->Limpa();
    auto linhas = std::make_shared<std::vector<Linha>>();
    TDMConn* db = &DMConn();
    // The key takes the note before the sequence, the reverse of this method's parameters.
    const ChaveEntrada chave{ACodemp, AOrdemCarga, ANunota, ASequenciaCol};
    Executa(
        [db, chave, linhas](TTrabalho&) {
            const TDivergencia d(*db, chave);
            const auto solicitados = d.Solicitados();
            const auto naoSolicitados = d.NaoSolicitados();
            // A heading row is added only for a group that has rows. Two requested products and
            // one not requested give five rows, with headings at 0 and 3; no products in either
            // group give an empty list.
            if (!solicitados.empty())
                linhas->push_back({{"SOLICITADOS", "SIM"}});
            for (const auto& l : solicitados)
                linhas->push_back(LinhaComparativoJSON(l));
            if (!naoSolicitados.empty())
                linhas->push_back({{"NAOSOLICITADOS", "NÃO"}});
            for (const auto& l : naoSolicitados)
                linhas->push_back(LinhaComparativoJSON(l));
        },
        [this, linhas, AOrdemCarga, ANunota] {
            comparativo_->Mostra(QString::fromStdString(TituloComparativo(AOrdemCarga, ANunota)), std::move(*linhas));
        },
        [this] {
            comparativo_->Conclui(GeraOcorrenciaNaoSolicitadoLigado(DMConn()));
        });
}

void TFEntrada::lvComparativoItemClickEx(int row, QPoint ponto)
{
    if (Ocupada())
        return;
    if (!comparativo_->NasOpcoes(row, ponto))
        return;
    // The row is turned into JSON text for the menu item and parsed again when the option is
    // chosen, so the action doesn't depend on this reference, which a reload of the list could
    // leave dangling.
    const Linha& linha = comparativo_->Comparado(row);
    NovoMenuSheet();
    FMenuSheet->AddItem(
        QString::fromStdString(linha.dump()), QStringLiteral("Ocorrência"),
        [this](QObject*) {
            InformarOcorrencia(Linha::parse(FMenuSheet->TagString.toStdString()));
        },
        kCorOpcaoDestrutiva, 17);
    FMenuSheet->ShowMenu();
}

// Finish from the comparison page. The same count check runs as in FinalizarConferenciaPrepare,
// but its exception becomes a fixed message here. Yes passes false, since the comparison is
// already on screen and opening it again would tell the operator nothing new.
void TFEntrada::BtFinalizarComparativoClick()
{
    if (Ocupada() || !estado_.GCarga)
        return;
    try {
        VerificaContagem(DMConn(), estado_.GCarga->chave());
    } catch (const std::exception&) {
        Contexto().NovaMensagem().KelmShowmsg(window(), QStringLiteral("ATENÇÃO"),
                                                  QStringLiteral("Conferência não realizada"), {mbOk}, {QStringLiteral("OK")}, {});
        return;
    }
    Contexto().NovaMensagem().KelmShowmsg(window(), QStringLiteral(" FINALIZAÇÃO "), QStringLiteral("Deseja finalizar a Conferência?"),
                                  {mbNo, mbYes}, {QStringLiteral("Não"), QStringLiteral("Sim")},
                                  {nullptr, [this] { FinalizarConferencia(false); }});
}
