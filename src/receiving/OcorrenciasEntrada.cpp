/*
 * Drives the occurrences of one compared product, from the list of existing ones to the editor
 * that adds another. Everything hangs on one shared draft, GOcorrencia: InformarOcorrencia creates
 * it, the editor's signals write into it field by field, and saving checks and stores that same
 * object. Signal handlers that use the draft return early while it is null, because the pages
 * exist before a row has been opened. After a save or a deletion the totals are recomputed at
 * once, while the list is asked for again through a short timer.
 */
#include "receiving/OcorrenciasEntrada.h"

#include <QLatin1Char>
#include <QStackedWidget>
#include <QTimer>

#include <utility>
#include <vector>

#include "core/data/Conversions.h"
#include "core/db/TDMConn.h"
#include "core/server/TConnWS.h"
#include "receiving/Carga.h"
#include "receiving/ConferenciaItens.h"
#include "receiving/EstadoEntrada.h"
#include "receiving/Ocorrencia.h"
#include "receiving/PaginaComparativo.h"
#include "receiving/PaginaOcorrencia.h"
#include "receiving/PaginaOcorrenciaEdicao.h"
#include "receiving/Parceiro.h"
#include "receiving/TelaEntradaUi.h"
#include "shell/TelaOperacao.h"
#include "shell/Temporizador.h"
#include "toolkit/ActionSheet.h"
#include "toolkit/TextoQt.h"
#include "toolkit/Tratador.h"

namespace receiving {

using toolkit::q;

TOcorrenciasEntrada::TOcorrenciasEntrada(TTelaOperacao& tela, const Estado& estado,
                                         std::unique_ptr<TActionSheet>& folha, QStackedWidget* abas)
    : tela_(tela), estado_(estado), FMenuSheet(folha), tbcEntradas(abas)
{
    // The occurrences page has to exist first, since the editor is built on its tab stack and
    // search field.
    ocorrencias_ = new TPaginaOcorrencia(tbcEntradas, &tela_);
    edicao_ = new TPaginaOcorrenciaEdicao(ocorrencias_->Abas(), ocorrencias_->Busca(), tela_);
    toolkit::LigaGuardado(ocorrencias_, &TPaginaOcorrencia::voltar, this, &tela_, [this] { emit voltar(); });
    toolkit::LigaGuardado(ocorrencias_, &TPaginaOcorrencia::adicionar, this, &tela_, [this] { NovaOcorrenciaVC(); });
    toolkit::LigaGuardado(ocorrencias_, &TPaginaOcorrencia::tocado, this, &tela_,
                          [this](int row, QPoint ponto) { LvOcorrenciaItemClickEx(row, ponto); });

    TPaginaOcorrenciaEdicao* e = edicao_;
    toolkit::LigaGuardado(e, &TPaginaOcorrenciaEdicao::salvar, this, &tela_, [this] { BtSalvaOcorrenciaClick(); });
    toolkit::LigaGuardado(e, &TPaginaOcorrenciaEdicao::voltar, this, &tela_, [this] { VoltarParaGradeOcorrencias(); });
    toolkit::LigaGuardado(e, &TPaginaOcorrenciaEdicao::campoTocado, this, &tela_,
                          [this](CampoOcorrencia campo) { CampoOcorrenciaTocado(campo); });
    toolkit::LigaGuardado(e, &TPaginaOcorrenciaEdicao::produtoEscolhido, this, &tela_,
                          [this](const Linha& linha) { ProdutoOcorrenciaEscolhido(linha); });
    toolkit::LigaGuardado(e, &TPaginaOcorrenciaEdicao::controleEscolhido, this, &tela_,
                          [this](const QString& controle) {
                              // Nothing else on the page depends on the chosen control, so it goes
                              // straight into the draft with no handler of its own.
                              if (GOcorrencia)
                                  GOcorrencia->FProduto.FControle = controle.toStdString();
                          });
    toolkit::LigaGuardado(e, &TPaginaOcorrenciaEdicao::unidadeEscolhida, this, &tela_,
                          [this](const Linha& linha) { UnidadeOcorrenciaEscolhida(linha); });
    toolkit::LigaGuardado(e, &TPaginaOcorrenciaEdicao::motivoEscolhido, this, &tela_,
                          [this](const Linha& linha) { MotivoOcorrenciaEscolhido(linha); });
    toolkit::LigaGuardado(e, &TPaginaOcorrenciaEdicao::acaoEscolhida, this, &tela_,
                          [this](const Linha& linha) { AcaoOcorrenciaEscolhida(linha); });
    toolkit::LigaGuardado(e, &TPaginaOcorrenciaEdicao::parceiroEscolhido, this, &tela_,
                          [this](const Linha& linha) { ParceiroOcorrenciaEscolhido(linha); });
    toolkit::LigaGuardado(e, &TPaginaOcorrenciaEdicao::loteDigitado, this, &tela_, [this](const QString& lote) {
        // A typed lot lands in the same FControle that a chosen control fills, so whichever was
        // written last is what gets stored.
        if (GOcorrencia)
            GOcorrencia->FProduto.FControle = lote.toStdString();
    });
    toolkit::LigaGuardado(e, &TPaginaOcorrenciaEdicao::buscarLote, this, &tela_, [this] { BuscaLoteOcorrencia(); });
    toolkit::LigaGuardado(e, &TPaginaOcorrenciaEdicao::qtdeDigitada, this, &tela_,
                          [this](const QString& texto) { QuantidadeOcorrenciaDigitada(texto); });

    // Product and control are read when the timer fires, not when it is started, so the list
    // follows what the draft holds at that moment. Starting it again while it is pending restarts
    // the wait, and changes made close together end in one listing.
    TimerListaOcorrencia = telaui::timerUnico(&tela_, "TimerListaOcorrencia", 50, [this] {
        if (GOcorrencia)
            listaOcorrenciaProduto(GOcorrencia->FProduto.FCodprod, GOcorrencia->FProduto.FControle);
    });
}

// Defaulted here and not in the header, because the unique_ptr members need the full TOcorrencia
// and TParceiro to delete them and the header only declares those types.
TOcorrenciasEntrada::~TOcorrenciasEntrada() = default;

// ---------------------------------------------------------------------------------------------------
// Opening, totals and the list

void TOcorrenciasEntrada::InformarOcorrencia(const Linha& linha)
{
    if (!tela_.FechaFolhaLivre(FMenuSheet.get()) || !estado_.GCarga)
        return;
    const int sequencia = estado_.GCarga->FSequenciaCol;
    // A new draft replaces the previous one, so choices made for another product do not carry
    // over. Company, load and note come from the tapped row, but the sequence comes from GCarga.
    GOcorrencia = std::make_unique<TOcorrencia>(InteiroDaLinha(linha, "CODEMP"), InteiroDaLinha(linha, "ORDEMCARGA"),
                                                InteiroDaLinha(linha, "NUNOTA"), sequencia, std::string(),
                                                tela_.Contexto().Operador().CodOperador);
    GOcorrencia->FProduto.FCodprod = TextoDaLinha(linha, "CODPROD");
    const std::string controle = TextoDaLinha(linha, "CONTROLE");
    GOcorrencia->FProduto.FControle = controle;
    TDMConn* db = &tela_.DMConn();
    // The work gets its own copies of the key, product code and operator, and so never reads the
    // draft from inside the task.
    const ChaveDocumento chave{GOcorrencia->FCodemp, GOcorrencia->FOrdemCarga, GOcorrencia->FNunota, sequencia};
    tela_.Executa(
        [db, chave, codprod = GOcorrencia->FProduto.FCodprod,
         operador = tela_.Contexto().Operador().CodOperador](TTrabalho& t) {
            TConnWS* client = &t.Cliente();
            BaixaProdutoOcorrencia(*client, *db, operador, chave, codprod);
        },
        [this, controle] {
            // The panel's loaders; a product the lookup did not bring fails before the page changes.
            TDMConn& db = tela_.DMConn();
            GOcorrencia->CarregaProduto(db, GOcorrencia->FProduto.FCodprod,
                                        tela_.Contexto().Operador().CodEmpPreferencial);
            // Uses the control captured from the row instead of FProduto.FControle, because
            // CarregaProduto has just filled FProduto.
            const Linha linhaControle = GOcorrencia->CarregaControle(db, controle);
            // The occurrences are those of the comparison row: its control stays when the rows name none.
            if (GOcorrencia->FProduto.FControle.empty())
                GOcorrencia->FProduto.FControle = controle;
            // No unit is named at this point; UnidadeOcorrenciaEscolhida passes a code once the
            // operator picks one.
            GOcorrencia->CarregaUnidade(db, {});
            tbcEntradas->setCurrentWidget(ocorrencias_->Pagina());
            ocorrencias_->MostraGrade();
            ocorrencias_->Produto(q(GOcorrencia->FProduto.FDescrprod), q(GOcorrencia->FProduto.FControle),
                                  q(linhaControle.dump()));
            MostraUnidadeOcorrencia();
            MostraTotaisOcorrencia();
            // Going through the timer lets this callback return first. A direct call would start a
            // second Executa from here, and listaOcorrenciaProduto does nothing while the screen
            // is busy.
            TimerListaOcorrencia->start();
        });
}

// Expects a draft: its callers have either tested for one or just created it.
void TOcorrenciasEntrada::MostraUnidadeOcorrencia()
{
    edicao_->MostraUnidade(q(GOcorrencia->FUnidade.TAGSTRING), q(GOcorrencia->UnidadeTexto()));
}

void TOcorrenciasEntrada::MostraTotaisOcorrencia()
{
    if (!GOcorrencia)
        return;
    TDMConn& db = tela_.DMConn();
    // Both figures are worked out again before they are shown, so a caller that has just stored or
    // deleted an occurrence does no arithmetic of its own.
    GOcorrencia->CalculaDivergenciaModel(db);
    GOcorrencia->CalculaOcorrenciaModel(db);
    ocorrencias_->Totais(GOcorrencia->FQTDEDivergencia, GOcorrencia->FQTDEOcorrencia);
}

void TOcorrenciasEntrada::listaOcorrenciaProduto(const std::string& ACodprod, const std::string& AControle)
{
    if (tela_.Ocupada() || !GOcorrencia)
        return;
    // Emptied before the work starts, so rows of an earlier listing do not stay on screen while
    // the new ones load.
    ocorrencias_->Limpa();
    auto linhas = std::make_shared<std::vector<Linha>>();
    TDMConn* db = &tela_.DMConn();
    // The query runs on a copy, so edits to the draft, or its replacement by another row, cannot
    // reach it halfway. The rows come back through the shared vector, which the first function
    // fills and the second moves into the page.
    const TOcorrencia modelo = *GOcorrencia;
    tela_.Executa([db, modelo, linhas, ACodprod,
                   AControle](TTrabalho&) { *linhas = modelo.ListaOcorrencias(*db, ACodprod, AControle); },
                  [this, linhas] { ocorrencias_->Mostra(std::move(*linhas)); });
}

void TOcorrenciasEntrada::LvOcorrenciaItemClickEx(int row, QPoint ponto)
{
    if (tela_.Ocupada() || !ocorrencias_->NasOpcoes(ponto))
        return;
    TActionSheet& folha = ui::NovoMenuSheet(FMenuSheet, tela_.Contexto().Janela());
    // The row is copied into the action when the sheet is built. The deletion therefore hits the
    // occurrence that was tapped, even if the list is refilled while the sheet is open.
    folha.AddItem(
        QStringLiteral("Excluir Ocorrência"),
        [this, linha = ocorrencias_->Item(row)](QObject*) { ExcluirOcorrencia(linha); }, kCorOpcaoDestrutiva, 17);
    folha.ShowMenu();
}

void TOcorrenciasEntrada::ExcluirOcorrencia(const Linha& linha)
{
    if (!tela_.FechaFolhaLivre(FMenuSheet.get()))
        return;
    // The namespace is spelled out because the member of the same name would otherwise be found
    // first. If this call throws, neither the success message nor the refresh below happens.
    receiving::ExcluirOcorrencia(tela_.DMConn(), InteiroDaLinha(linha, "CODEMP"), InteiroDaLinha(linha, "ORDEMCARGA"),
                                 InteiroDaLinha(linha, "NUNOTA"), TextoDaLinha(linha, "NUOCO"));
    tela_.Contexto().ToastSucesso(QStringLiteral("Ocorrência excluída"), 0xFF1A8656);
    MostraTotaisOcorrencia();
    TimerListaOcorrencia->start();
}

// ---------------------------------------------------------------------------------------------------
// The editor

void TOcorrenciasEntrada::NovaOcorrenciaVC()
{
    if (tela_.Ocupada() || !GOcorrencia)
        return;
    TDMConn& db = tela_.DMConn();
    // Copied before CarregaProduto and NovaOcorrencia work on the draft, because the lookup for
    // type "S" further down still needs the control the list was opened with.
    const std::string controle = GOcorrencia->FProduto.FControle;
    const Linha produto =
        GOcorrencia->CarregaProduto(db, GOcorrencia->FProduto.FCodprod, tela_.Contexto().Operador().CodEmpPreferencial);
    // The editor appears only after the product has loaded, so a failed load leaves the operator
    // on the list.
    edicao_->Mostra();
    GOcorrencia->NovaOcorrencia();
    edicao_->LimpaQuantidade();
    edicao_->MostraProduto(q(produto.dump()), q(GOcorrencia->FProduto.FDescrprod));
    // The control type picks the path: "S" reloads the control the list was opened with and shows
    // it, "L" works with a typed lot, and for other types no control is loaded here.
    const std::string& tipo = GOcorrencia->FProduto.FTipContEst;
    if (tipo == "S") {
        const Linha linha = GOcorrencia->CarregaControle(db, controle);
        edicao_->MostraControle(q(linha.dump()), q(TextoDaLinha(linha, "CONTROLE")));
    } else if (tipo == "L") {
        // The lot is the operator's: the field keeps what was typed, and what it shows is what is stored.
        GOcorrencia->CarregaControle(db, {});
        const std::string lote = edicao_->Lote().trimmed().toStdString();
        if (!lote.empty())
            GOcorrencia->FProduto.FControle = lote;
    }
    edicao_->LimpaEscolhas();
    MostraCamposOcorrencia();
}

// Run again after each change of product or action, since the product's control type decides
// between the lot and control rows and the draft decides about the partner row. Like
// MostraUnidadeOcorrencia, it expects a draft.
void TOcorrenciasEntrada::MostraCamposOcorrencia()
{
    const std::string& tipo = GOcorrencia->FProduto.FTipContEst;
    edicao_->MostraLinhas(tipo == "L", tipo == "S", GOcorrencia->MostraParceiro());
}

void TOcorrenciasEntrada::CampoOcorrenciaTocado(CampoOcorrencia campo)
{
    // GCarga is required for every field, although only the reason and action lookups use its
    // movement type.
    if (tela_.Ocupada() || !GOcorrencia || !estado_.GCarga)
        return;
    const QString codprod = q(GOcorrencia->FProduto.FCodprod);
    const QString tipmov = q(estado_.GCarga->FTipmov);
    switch (campo) {
    case CampoOcorrencia::Produto:
        edicao_->BuscaProduto();
        break;
    case CampoOcorrencia::Controle:
        edicao_->BuscaControle(codprod);
        break;
    case CampoOcorrencia::Unidade:
        edicao_->BuscaUnidade(codprod, q(GOcorrencia->FProduto.FControle));
        break;
    case CampoOcorrencia::Motivo:
    case CampoOcorrencia::Acao: {
        // The divergence is brought up to date before LetraSinal is asked for the letter that both
        // lookups receive along with the movement type.
        GOcorrencia->CalculaDivergenciaModel(tela_.DMConn());
        const QString letra = q(GOcorrencia->LetraSinal());
        if (campo == CampoOcorrencia::Motivo)
            edicao_->BuscaMotivo(tipmov, letra);
        else
            edicao_->BuscaAcao(tipmov, letra);
        break;
    }
    case CampoOcorrencia::Parceiro:
        // The partner lookup takes its argument from the chosen action, so tapping the field
        // before an action is chosen opens nothing.
        if (GOcorrencia->FAcaoOco)
            edicao_->BuscaParceiro(q(GOcorrencia->FAcaoOco->FEXIGEPARC));
        break;
    }
}

void TOcorrenciasEntrada::ProdutoOcorrenciaEscolhido(const Linha& linha)
{
    if (!GOcorrencia)
        return;
    // An empty row means the choice was cleared. The whole product is reset, while unit, reason,
    // action and partner stay in the draft.
    if (linha.empty()) {
        GOcorrencia->FProduto = {};
        return;
    }
    TDMConn& db = tela_.DMConn();
    try {
        GOcorrencia->CarregaProduto(db, TextoDaLinha(linha, "CODPROD"), tela_.Contexto().Operador().CodEmpPreferencial);
    } catch (...) {
        // The field goes back to the product the occurrence still has.
        edicao_->MostraProduto(QString(), q(GOcorrencia->FProduto.FDescrprod));
        throw;
    }
    edicao_->MostraDescricaoProduto(q(GOcorrencia->FProduto.FDescrprod));
    // The empty control keeps the previous product's control from being looked up under the new
    // one.
    const Linha controle = GOcorrencia->CarregaControle(db, {});
    const bool porLinha = ControlePorLinha(GOcorrencia->FProduto.FTipContEst);
    // When the type is not one that ControlePorLinha accepts, the field is blanked so that the
    // former product's control does not remain visible.
    edicao_->MostraControle(porLinha ? q(controle.dump()) : QString(),
                            porLinha ? q(TextoDaLinha(controle, "CONTROLE")) : QString());
    GOcorrencia->CarregaUnidade(db, {});
    MostraUnidadeOcorrencia();
    // The number still in the field is entered again, because the unit behind it has just been
    // reloaded and the counted quantity must follow.
    QuantidadeOcorrenciaDigitada(edicao_->Qtde());
    MostraCamposOcorrencia();
}

void TOcorrenciasEntrada::UnidadeOcorrenciaEscolhida(const Linha& linha)
{
    if (!GOcorrencia)
        return;
    if (linha.empty()) {
        // Only the unit code is cleared; the rest of FUnidade stays as loaded, and neither the
        // unit shown nor the quantity is recalculated.
        GOcorrencia->FUnidade.Codvol.clear();
        return;
    }
    GOcorrencia->CarregaUnidade(tela_.DMConn(), TextoDaLinha(linha, "CODVOL"));
    MostraUnidadeOcorrencia();
    // The same typed number can mean another counted quantity in the new unit, so it is passed
    // through the draft again.
    QuantidadeOcorrenciaDigitada(edicao_->Qtde());
}

void TOcorrenciasEntrada::MotivoOcorrenciaEscolhido(const Linha& linha)
{
    if (!GOcorrencia)
        return;
    if (linha.empty())
        GOcorrencia->FMotivoOco.reset();
    else
        GOcorrencia->CarregaMotivoModel(tela_.DMConn(), TextoDaLinha(linha, "CODOCO"));
}

void TOcorrenciasEntrada::AcaoOcorrenciaEscolhida(const Linha& linha)
{
    if (!GOcorrencia)
        return;
    if (linha.empty())
        GOcorrencia->FAcaoOco.reset();
    else
        GOcorrencia->CarregaAcaoModel(tela_.DMConn(), TextoDaLinha(linha, "CODACAO"));
    // Reached both when an action is loaded and when it is cleared, as either can change whether
    // the partner row is shown.
    MostraCamposOcorrencia();
}

void TOcorrenciasEntrada::ParceiroOcorrenciaEscolhido(const Linha& linha)
{
    if (!GOcorrencia)
        return;
    if (linha.empty()) {
        // Only the draft's partner is dropped; FParcOcorrencia keeps the last one loaded.
        GOcorrencia->FParc.reset();
        return;
    }
    try {
        edicao_->CarregaParceiro(FParcOcorrencia, tela_.DMConn(), TextoDaLinha(linha, "CODPARC"));
    } catch (...) {
        // The field goes back to the partner the occurrence still has (none, or the last one loaded).
        const bool tem = GOcorrencia->FParc && FParcOcorrencia;
        edicao_->MostraParceiro(tem ? q(FParcOcorrencia->TAGSTRING) : QString(),
                                tem ? q(FParcOcorrencia->NOMEPARC) : QString());
        throw;
    }
    // The draft takes only the code and name. A CODPARC that WholeNumber cannot read as a whole
    // number is stored as 0.
    GOcorrencia->FParc = TOcorrencia::TParceiro{static_cast<int>(WholeNumber(FParcOcorrencia->CODPARC()).value_or(0)),
                                                FParcOcorrencia->NOMEPARC};
}

void TOcorrenciasEntrada::BuscaLoteOcorrencia()
{
    if (!GOcorrencia || !estado_.GCarga)
        return;
    // Load and note are taken from the open GCarga, not from the draft, which is why both are
    // required above.
    edicao_->BuscaLote(estado_.GCarga->FOrdemcarga, estado_.GCarga->FNunota, q(GOcorrencia->FProduto.FCodprod));
}

void TOcorrenciasEntrada::QuantidadeOcorrenciaDigitada(const QString& texto)
{
    if (!GOcorrencia)
        return;
    // The draft turns the text into FQtdContada, so this must come before the total is written.
    // ProdutoOcorrenciaEscolhido and UnidadeOcorrenciaEscolhida also call this method with the
    // text already in the field.
    GOcorrencia->InformaQuantidade(texto.toStdString());
    const std::string& tipo = GOcorrencia->FUnidade.DivideMultiplica;
    // A total in the product's standard unit is written only for units marked "M" or "D".
    if (tipo == "M" || tipo == "D")
        edicao_->MostraTotal(Quantidade(GOcorrencia->FQtdContada) + QLatin1Char(' ') +
                             q(GOcorrencia->FProduto.FDescrVolPadrao));
}

void TOcorrenciasEntrada::BtSalvaOcorrenciaClick()
{
    // QuantidadesAceitas comes last, so it is asked only when the screen is free and there is a
    // draft to save.
    if (tela_.Ocupada() || !GOcorrencia || !tela_.QuantidadesAceitas())
        return;
    // This check returns nothing that is tested, so it can stop the save only by throwing. It has
    // to run before GravarOcorrencia, and a throw from either one leaves the editor open with its
    // fields intact.
    GOcorrencia->VerificaCamposOcorrencia();
    GOcorrencia->GravarOcorrencia(tela_.DMConn());
    ocorrencias_->MostraGrade();
    MostraTotaisOcorrencia();
    TimerListaOcorrencia->start();
}

void TOcorrenciasEntrada::VoltarParaGradeOcorrencias()
{
    if (tela_.Ocupada() || !GOcorrencia)
        return;
    ocorrencias_->MostraGrade();
    // Product and control are passed empty here, whereas the timer passes the draft's. The listing
    // works on its own copy of the draft, so the recalculation on the next line does not disturb
    // it.
    listaOcorrenciaProduto({}, {});
    GOcorrencia->CalculaOcorrenciaModel(tela_.DMConn());
    // Only the occurrence total is refreshed on the way back; the divergence shown stays as it
    // was.
    ocorrencias_->Ocorrencia(GOcorrencia->FQTDEOcorrencia);
}

}  // namespace receiving
