/*
 * Leads the operator from the finish button to the sent conference, with the comparison page as a
 * detour when the counts diverge. A confirmation comes first, then the divergence check on the
 * calling thread, and then the upload as work of the screen. The comparison is also read in such
 * work, which fills a shared list that the continuation shows. The entry points return without
 * effect while the screen is busy, except EnviaConferencia, which tests only for a load and relies
 * on its caller for the rest. What happens outside this object, such as opening occurrences, is
 * asked for by signals.
 */
#include "receiving/FinalizacaoEntrada.h"

#include <QStackedWidget>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

#include "core/db/TDMConn.h"
#include "core/server/TConnWS.h"
#include "receiving/Carga.h"
#include "receiving/Divergencia.h"
#include "receiving/EstadoEntrada.h"
#include "receiving/FinalizaEntrada.h"
#include "receiving/PaginaComparativo.h"
#include "receiving/Pallet.h"
#include "receiving/TelaEntradaUi.h"
#include "shell/TelaOperacao.h"
#include "toolkit/ActionSheet.h"
#include "toolkit/KelmShowMessage.h"
#include "toolkit/Tratador.h"

namespace receiving {

TFinalizacaoEntrada::TFinalizacaoEntrada(TTelaOperacao& tela, Estado& estado, std::unique_ptr<TActionSheet>& folha,
                                         QStackedWidget* abas)
    : tela_(tela), estado_(estado), FMenuSheet(folha), tbcEntradas(abas)
{
    // The page is given tela_ as its second argument, and the three connections below turn its
    // signals into this object's own steps.
    comparativo_ = new TPaginaComparativo(tbcEntradas, &tela_);
    toolkit::LigaGuardado(comparativo_, &TPaginaComparativo::voltar, this, &tela_, [this] {
        if (!tela_.Ocupada())
            emit voltar();
    });
    toolkit::LigaGuardado(comparativo_, &TPaginaComparativo::tocado, this, &tela_,
                          [this](int row, QPoint ponto) { lvComparativoItemClickEx(row, ponto); });
    toolkit::LigaGuardado(comparativo_, &TPaginaComparativo::finalizar, this, &tela_,
                          [this] { BtFinalizarComparativoClick(); });
}

TFinalizacaoEntrada::~TFinalizacaoEntrada() = default;

// ---------------------------------------------------------------------------------------------------
// The finish

void TFinalizacaoEntrada::FinalizarConferenciaPrepare()
{
    // A tap while the finish (or any work of the screen) runs is dropped.
    if (tela_.Ocupada() || !estado_.GCarga)
        return;
    // This raises when nothing was counted, and the exception leaves the method, so the question
    // below is not asked.
    VerificaContagem(tela_.DMConn(), estado_.GCarga->chave());
    // The callbacks match the buttons by position: "Não" has none and simply ends, "Sim" goes on
    // to the finish.
    tela_.Contexto().NovaMensagem().KelmShowmsg(tela_.window(), QStringLiteral(" FINALIZAÇÃO "),
                                                QStringLiteral("Deseja finalizar a Conferência?"), {mbNo, mbYes},
                                                {QStringLiteral("Não"), QStringLiteral("Sim")},
                                                {nullptr, [this] { FinalizarConferencia(true); }});
}

void TFinalizacaoEntrada::FinalizarConferencia(bool AAbreComparativo)
{
    // Tested again because the answer to the box comes later, when other work may have started or
    // the load may be gone.
    if (tela_.Ocupada() || !estado_.GCarga)
        return;
    const TCarga& carga = *estado_.GCarga;
    // The current pallet becomes pallet 0 before the check, so it stays 0 even when a divergence
    // stops the finish or the sending fails. In pallet mode the operator then has to choose a
    // pallet before counting again.
    estado_.GPallet.emplace();
    estado_.GPallet->SetId(carga.FCodemp, carga.FNunota, carga.FOrdemcarga, carga.FSequenciaCol, 0);
    // With 10 ordered, 8 counted and no occurrence, the corrected count is 8 and the finish stops
    // here. An occurrence of 2 whose USADOQUANDO is not 'S' brings it to 10, and the note can be
    // sent. With the switch off, the note is sent whatever the counts.
    if (ValidaComparativoDivergente(tela_.DMConn(), carga.chave())) {
        if (AAbreComparativo) {
            ComparativoConferencia(carga.FCodemp, carga.FOrdemcarga, carga.FSequenciaCol, carga.FNunota);
        } else {
            tela_.Contexto().NovaMensagem().KelmShowmsg(
                tela_.window(), QStringLiteral(" VALIDAÇÃO "),
                QStringLiteral("Possui produtos sem Conferência ou Ocorrência."), {mbOk}, {QStringLiteral("OK")}, {});
        }
        return;
    }
    EnviaConferencia(true);
}

void TFinalizacaoEntrada::EnviaConferencia(bool AFinaliza)
{
    if (!estado_.GCarga)
        return;
    TDMConn* db = &tela_.DMConn();
    tela_.Executa(
        [db, chave = estado_.GCarga->chave(), operador = tela_.Contexto().Operador().CodOperador](TTrabalho& t) {
            TConnWS* client = &t.Cliente();
            EnviaContagem(*client, *db, operador, chave);
        },
        [this, AFinaliza] {
            // With false the count is sent just the same, but no confirmation is shown and
            // finalizada is not emitted.
            if (AFinaliza) {
                // A finish the server accepted ends visibly, then the work list shows the note's new state.
                tela_.ConfirmaFinalizacao(QStringLiteral("Conferência finalizada"));
                emit finalizada();
            }
        },
        [this] {
            if (FMenuSheet)
                FMenuSheet->HideMenu();
        });
}

// ---------------------------------------------------------------------------------------------------
// The comparison

void TFinalizacaoEntrada::ComparativoConferencia(int ACodemp, int AOrdemCarga, int ASequenciaCol, int ANunota)
{
    if (tela_.Ocupada())
        return;
    // The page is shown and emptied before the reading starts, so the rows of an earlier note are
    // not left under the new one.
    tbcEntradas->setCurrentWidget(comparativo_->Pagina());
    comparativo_->Limpa();
    // The list is shared because it outlives this call: the worker fills it and the continuation
    // moves it into the page.
    auto linhas = std::make_shared<std::vector<Linha>>();
    TDMConn* db = &tela_.DMConn();
    const ChaveDocumento chave{ACodemp, AOrdemCarga, ANunota, ASequenciaCol};
    tela_.Executa(
        [db, chave, linhas](TTrabalho&) {
            // Both groups come from this one object, so they rest on the same reading of the
            // tables.
            const TDivergencia d(*db, chave);
            const auto solicitados = d.Solicitados();
            const auto naoSolicitados = d.NaoSolicitados();
            // Each group starts with a marker row, added only when the group has rows. Two
            // requested rows and one not requested give five entries: marker, two rows, marker,
            // one row. List positions therefore do not match positions in the two vectors.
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
        [this] { comparativo_->Conclui(GeraOcorrenciaNaoSolicitadoLigado(tela_.DMConn())); });
}

void TFinalizacaoEntrada::lvComparativoItemClickEx(int row, QPoint ponto)
{
    if (tela_.Ocupada())
        return;
    if (!comparativo_->NasOpcoes(row, ponto))
        return;
    const Linha& linha = comparativo_->Comparado(row);
    TActionSheet& folha = ui::NovoMenuSheet(FMenuSheet, tela_.Contexto().Janela());
    // The handler holds its own copy of the row, so it stays valid if the list is filled again
    // while the sheet is open.
    folha.AddItem(
        QStringLiteral("Ocorrência"), [this, linha](QObject*) { emit ocorrencia(linha); }, kCorOpcaoDestrutiva, 17);
    folha.ShowMenu();
}

void TFinalizacaoEntrada::BtFinalizarComparativoClick()
{
    if (tela_.Ocupada() || !estado_.GCarga)
        return;
    // Here the failure is caught and shown in a box, unlike in FinalizarConferenciaPrepare. Any
    // other error of the check gives the same text.
    try {
        VerificaContagem(tela_.DMConn(), estado_.GCarga->chave());
    } catch (const std::exception&) {
        tela_.Contexto().NovaMensagem().KelmShowmsg(tela_.window(), QStringLiteral("ATENÇÃO"),
                                                    QStringLiteral("Conferência não realizada"), {mbOk},
                                                    {QStringLiteral("OK")}, {});
        return;
    }
    // The comparison is already on screen, so false is passed: a divergence then warns and does
    // not build the page again.
    tela_.Contexto().NovaMensagem().KelmShowmsg(tela_.window(), QStringLiteral(" FINALIZAÇÃO "),
                                                QStringLiteral("Deseja finalizar a Conferência?"), {mbNo, mbYes},
                                                {QStringLiteral("Não"), QStringLiteral("Sim")},
                                                {nullptr, [this] { FinalizarConferencia(false); }});
}

}  // namespace receiving
