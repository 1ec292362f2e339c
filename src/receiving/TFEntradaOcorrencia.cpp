// The occurrences of the receiving screen: opening a product's occurrences, their totals and list, deleting
// one, and the editor of a new one with the lookups its fields open.
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

#include <functional>
#include <memory>
#include <utility>

#include "core/data/Conversions.h"
#include "core/db/TDMConn.h"
#include "core/server/TConnWS.h"
#include "receiving/Carga.h"
#include "receiving/ConferenciaItens.h"
#include "receiving/EstadoEntrada.h"
#include "receiving/Ocorrencia.h"
#include "receiving/PaginaComparativo.h"
#include "receiving/PaginaOcorrencia.h"
#include "receiving/ParceiroVC.h"
#include "receiving/TFEntrada.h"
#include "receiving/TelaEntradaUi.h"
#include "shell/PainelLote.h"
#include "shell/lookups/Buscas.h"
#include "toolkit/ActionSheet.h"
#include "toolkit/Funcoes.h"
#include "toolkit/TextoQt.h"
#include "toolkit/Tratador.h"

using namespace receiving;
using namespace receiving::ui;

namespace {

using toolkit::q;

// Runs the action when the watched control is tapped (released) or loses the focus.
class Toque : public QObject {
public:
    // Either action may be left empty. The parent owns the filter, so one created with its field
    // as parent is destroyed together with that field.
    Toque(QObject* parent, std::function<void()> tocado, std::function<void()> saiu = {})
        : QObject(parent), tocado_(std::move(tocado)), saiu_(std::move(saiu))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The test of the function comes with the event type because calling an empty
        // std::function throws.
        if (event->type() == QEvent::MouseButtonRelease && tocado_)
            tocado_();
        else if (event->type() == QEvent::FocusOut && saiu_)
            saiu_();
        // The base filter returns false, so the control still handles the release or the focus
        // change itself, after the action has run.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> tocado_;
    std::function<void()> saiu_;
};

// Reads the JSON row kept in a widget's TagString property. A missing, empty or unreadable tag
// gives an empty object, so callers need one test, empty(), to know that nothing was chosen.
Linha tagDe(QWidget* w)
{
    // A property that was not set reads as an empty string, so it counts the same as a cleared
    // tag.
    const QString tag = w->property("TagString").toString();
    if (tag.isEmpty())
        return Linha::object();
    try {
        return Linha::parse(tag.toStdString());
    } catch (const std::exception&) {
        return Linha::object();
    }
}

}  // namespace

// The editor, built into the page's stack.
void TFEntrada::BuildOcorrenciaEdicao()
{
    // Editor.
    auto* variante = new TPainelCompoeLoteOcorrencia(ocorrencias_->Abas());
    // The members set below are shortcuts to widgets the panel has already built: the lot fields
    // come from its inner panel, while the reason, action and partner come from the variant around
    // it. The other methods use these shortcuts, so this must run before an occurrence is opened.
    TPainelLote* editor = &variante->Painel();
    TbOcoEdicao = editor;
    EdOcorrenciaProduto = editor->EdProduto;
    LbiOcorrenciaControle = editor->LinhaControle;
    EdOcorrenciaControle = editor->EdControle;
    LbiOcorrenciaLote = editor->LinhaLote;
    EdOcorrenciaLote = editor->EdLote;
    QPushButton* buscaLote = editor->BtBuscaLoteSerie;
    EdQtdeOcorrenciaUnidade = editor->EdQtde;
    CampoDeQuantidade(EdQtdeOcorrenciaUnidade);
    EdOcorrenciaUnidade = editor->EdUnidade;
    LbOcorrenciaQtdTotal = editor->QtdTotal;
    EdOcorrenciaMotivo = variante->EdOcorrenciaMotivo;
    EdOcorrenciaAcao = variante->EdOcorrenciaAcao;
    EdOcorrenciaParceiro = variante->EdOcorrenciaParceiro;
    LbiOcorrenciaParceiro = variante->LbiOcorrenciaParceiro;
    toolkit::LigaGuardado(editor, &TPainelLote::confirmar, this, [this] { BtSalvaOcorrenciaClick(); });
    toolkit::LigaGuardado(editor, &TPainelLote::voltar, this, [this] { VoltarParaGradeOcorrencias(); });

    // These fields work in two steps: a tap opens a lookup in CampoOcorrenciaTocado, and a change
    // of text applies the choice in CampoOcorrenciaEscolhido. The second step reads the field's
    // TagString at once, so whoever fills a field must set the tag before the text. Lot and
    // quantity are typed, and are connected separately below.
    for (QLineEdit* ed : {EdOcorrenciaProduto, EdOcorrenciaControle, EdOcorrenciaUnidade, EdOcorrenciaMotivo,
                          EdOcorrenciaAcao, EdOcorrenciaParceiro}) {
        ed->installEventFilter(
            new Toque(ed, [this, ed] { toolkit::ExecutaTratador(this, [this, ed] { CampoOcorrenciaTocado(ed); }); }));
        toolkit::LigaGuardado(ed, &QLineEdit::textChanged, this, [this, ed] { CampoOcorrenciaEscolhido(ed); });
    }
    // The lot shares FControle with the control of other products, so each change typed here
    // replaces the product's control in the model. The flag keeps out texts written by the code.
    connect(EdOcorrenciaLote, &QLineEdit::textChanged, this, [this] {
        if (!atualizandoOcorrencia_ && GOcorrencia)
            GOcorrencia->FProduto.FControle = EdOcorrenciaLote->text().toStdString();
    });
    // The lookup gets the lot field itself as its target, so a lot written there reaches the model
    // through the connection above. Product, load and note limit the search, hence the need for
    // both an occurrence and a load.
    toolkit::LigaGuardado(buscaLote, &QPushButton::clicked, this, [this] {
        if (!GOcorrencia || !estado_.GCarga)
            return;
        TFBuscaLoteDefVenda::ShowListaLoteDefVenda(ocorrencias_->Busca(), EdOcorrenciaLote, estado_.GCarga->FOrdemcarga,
                                                   estado_.GCarga->FNunota, q(GOcorrencia->FProduto.FCodprod),
                                                   QStringLiteral("ENTRADAS"),
                                                   TBuscaAmbiente(*this));
    });
    TecladoAoTocar(EdQtdeOcorrenciaUnidade, ttInteger, QStringLiteral("Usuário"));
    EdQtdeOcorrenciaUnidade->installEventFilter(this);  // leaving it closes the keyboard
    // The total is worked out again at each change of the text, not when the field is left.
    toolkit::LigaGuardado(EdQtdeOcorrenciaUnidade, &QLineEdit::textChanged, this,
                          [this] { QuantidadeOcorrenciaDigitada(); });
}

// ---------------------------------------------------------------------------------------------------
// Opening, totals and the list

void TFEntrada::InformarOcorrencia(const Linha& linha)
{
    if (!FechaFolhaLivre(FMenuSheet.get()) || !estado_.GCarga)
        return;
    // The sequence is taken from the current load; the other parts of the key come from the row.
    const int sequencia = estado_.GCarga->FSequenciaCol;
    GOcorrencia = std::make_unique<TOcorrencia>(InteiroDaLinha(linha, "CODEMP"), InteiroDaLinha(linha, "ORDEMCARGA"),
                                                InteiroDaLinha(linha, "NUNOTA"), sequencia, std::string(), Contexto().Operador().CodOperador);
    GOcorrencia->FProduto.FCodprod = TextoDaLinha(linha, "CODPROD");
    const std::string controle = TextoDaLinha(linha, "CONTROLE");
    // The control is also kept in a local because the loaders after the download work on the
    // model's own product, and the row's value is needed again there.
    GOcorrencia->FProduto.FControle = controle;
    TDMConn* db = &DMConn();
    const ChaveEntrada chave{GOcorrencia->FCodemp, GOcorrencia->FOrdemCarga, GOcorrencia->FNunota, sequencia};
    // The job gets copies of the key, product and operator and leaves GOcorrencia alone; the model
    // is touched only in the second function, once the download is done.
    Executa(
        [db, chave, codprod = GOcorrencia->FProduto.FCodprod, operador = Contexto().Operador().CodOperador](TTrabalho& t) {
            TConnWS* client = &t.Cliente();
            BaixaProdutoOcorrencia(*client, *db, operador, chave, codprod);
        },
        [this, controle] {
            // The panel's loaders; a product the lookup did not bring fails before the page changes.
            TDMConn& db = DMConn();
            GOcorrencia->CarregaProduto(db, GOcorrencia->FProduto.FCodprod, Contexto().Operador().CodEmpPreferencial);
            const Linha linhaControle = GOcorrencia->CarregaControle(db, controle);
            // The occurrences are those of the comparison row: its control stays when the rows name none.
            if (GOcorrencia->FProduto.FControle.empty())
                GOcorrencia->FProduto.FControle = controle;
            // No unit is asked for by code here, in contrast to the operator's choice in
            // CampoOcorrenciaEscolhido, which passes CODVOL.
            GOcorrencia->CarregaUnidade(db, {});
            tbcEntradas->setCurrentWidget(ocorrencias_->Pagina());
            ocorrencias_->MostraGrade();
            ocorrencias_->Produto(q(GOcorrencia->FProduto.FDescrprod), q(GOcorrencia->FProduto.FControle),
                                  q(linhaControle.dump()));
            MostraUnidadeOcorrencia();
            MostraTotaisOcorrencia();
            TimerListaOcorrencia->start();
        });
}

// Writes the model's unit into its field, tag first. Callers must have an occurrence, as it is not
// tested here.
void TFEntrada::MostraUnidadeOcorrencia()
{
    // Without the flag, setText would look like a choice by the operator, and
    // CampoOcorrenciaEscolhido would load the unit again.
    const TemporariamenteAtualizando atualizando(atualizandoOcorrencia_);
    EdOcorrenciaUnidade->setProperty("TagString", q(GOcorrencia->FUnidade.TAGSTRING));
    EdOcorrenciaUnidade->setText(q(GOcorrencia->UnidadeTexto()));
    EdOcorrenciaUnidade->setCursorPosition(0);  // a unit longer than the field shows its start
}

// Both totals are computed again from the database into the model and then shown. Opening,
// deleting and saving call this, since each of them can change what the totals must show.
void TFEntrada::MostraTotaisOcorrencia()
{
    if (!GOcorrencia)
        return;
    TDMConn& db = DMConn();
    GOcorrencia->CalculaDivergenciaModel(db);
    GOcorrencia->CalculaOcorrenciaModel(db);
    ocorrencias_->Totais(GOcorrencia->FQTDEDivergencia, GOcorrencia->FQTDEOcorrencia);
}

void TFEntrada::listaOcorrenciaProduto(const std::string& ACodprod, const std::string& AControle)
{
    if (Ocupada() || !GOcorrencia)
        return;
    ocorrencias_->Limpa();
    auto linhas = std::make_shared<std::vector<Linha>>();
    TDMConn* db = &DMConn();
    // The worker lists from a copy of the model, so the screen may recompute or replace
    // GOcorrencia while the job runs. VoltarParaGradeOcorrencias relies on this.
    const TOcorrencia modelo = *GOcorrencia;
    Executa([db, modelo, linhas, ACodprod, AControle](TTrabalho&) { *linhas = modelo.ListaOcorrencias(*db, ACodprod, AControle); },
           [this, linhas] {
               ocorrencias_->Mostra(std::move(*linhas));
           });
}

void TFEntrada::LvOcorrenciaItemClickEx(int row, QPoint ponto)
{
    if (Ocupada() || !ocorrencias_->NasOpcoes(ponto))
        return;
    NovoMenuSheet();
    // The occurrence travels as JSON text in the menu item, as in the comparison's menu, and is
    // parsed when the option is chosen.
    FMenuSheet->AddItem(
        q(ocorrencias_->Item(row).dump()), QStringLiteral("Excluir Ocorrência"),
        [this](QObject*) { ExcluirOcorrencia(Linha::parse(FMenuSheet->TagString.toStdString())); },
        kCorOpcaoDestrutiva, 17);
    FMenuSheet->ShowMenu();
}

// Deletes the chosen occurrence directly in the database, without a job on the worker. An
// exception from the deletion skips the success toast, the totals and the reload of the list.
void TFEntrada::ExcluirOcorrencia(const Linha& linha)
{
    if (!FechaFolhaLivre(FMenuSheet.get()))
        return;
    // The namespace is needed: inside the class the plain name finds this method first and hides
    // the function.
    receiving::ExcluirOcorrencia(DMConn(), InteiroDaLinha(linha, "CODEMP"), InteiroDaLinha(linha, "ORDEMCARGA"),
                                 InteiroDaLinha(linha, "NUNOTA"), TextoDaLinha(linha, "NUOCO"));
    Contexto().ToastSucesso(QStringLiteral("Ocorrência excluída"), 0xFF1A8656);
    MostraTotaisOcorrencia();
    TimerListaOcorrencia->start();
}

// ---------------------------------------------------------------------------------------------------
// The editor

void TFEntrada::NovaOcorrenciaVC()
{
    if (Ocupada() || !GOcorrencia)
        return;
    TDMConn& db = DMConn();
    // The control is read before the model is reloaded and reset, so that the product's present
    // control can be looked up again further down.
    const std::string controle = GOcorrencia->FProduto.FControle;
    const Linha produto = GOcorrencia->CarregaProduto(db, GOcorrencia->FProduto.FCodprod, Contexto().Operador().CodEmpPreferencial);
    ocorrencias_->Abas()->setCurrentWidget(TbOcoEdicao);
    GOcorrencia->NovaOcorrencia();
    // The flag stays up to the end of the method. Each setText or clear below that changes a text
    // signals it, and the handlers would otherwise reload the product or reset parts of the model
    // halfway through filling the editor.
    const TemporariamenteAtualizando atualizando(atualizandoOcorrencia_);
    EdQtdeOcorrenciaUnidade->clear();
    EdOcorrenciaProduto->setProperty("TagString", q(produto.dump()));
    EdOcorrenciaProduto->setText(q(GOcorrencia->FProduto.FDescrprod));
    const std::string& tipo = GOcorrencia->FProduto.FTipContEst;
    // Type S takes its control from a lookup and L from the typed lot. With another type neither
    // field is filled, and MostraCamposOcorrencia hides both.
    if (tipo == "S") {
        const Linha linha = GOcorrencia->CarregaControle(db, controle);
        EdOcorrenciaControle->setProperty("TagString", q(linha.dump()));
        EdOcorrenciaControle->setText(q(TextoDaLinha(linha, "CONTROLE")));
    } else if (tipo == "L") {
        // The lot is the operator's: the field keeps what was typed, and what it shows is what is stored.
        GOcorrencia->CarregaControle(db, {});
        const std::string lote = EdOcorrenciaLote->text().trimmed().toStdString();
        // An empty lot field leaves the control as the loader set it. Spaces at the ends are
        // dropped, so " A12 " is stored as "A12".
        if (!lote.empty())
            GOcorrencia->FProduto.FControle = lote;
    }
    for (QLineEdit* ed : {EdOcorrenciaMotivo, EdOcorrenciaAcao, EdOcorrenciaParceiro}) {
        // The tag is cleared along with the text, because the tag is what a later change reads; a
        // leftover one would bring back the previous occurrence's choice.
        ed->setProperty("TagString", QString());
        ed->clear();
    }
    LbOcorrenciaQtdTotal->clear();
    MostraCamposOcorrencia();
}

// The lot row shows for type L, the control row for S, and neither for other types. Whether the
// partner row shows is up to the model, so this must run again after a change of product or
// action. It expects an occurrence to exist.
void TFEntrada::MostraCamposOcorrencia()
{
    const std::string& tipo = GOcorrencia->FProduto.FTipContEst;
    LbiOcorrenciaLote->setVisible(tipo == "L");
    LbiOcorrenciaControle->setVisible(tipo == "S");
    LbiOcorrenciaParceiro->setVisible(GOcorrencia->MostraParceiro());
}

// Opens the lookup that belongs to the tapped field. The result comes back as a change of the
// field's text, so nothing is stored in the model here. Product and movement type limit the
// lookups, hence the need for an occurrence and a load.
void TFEntrada::CampoOcorrenciaTocado(QLineEdit* campo)
{
    if (Ocupada() || !GOcorrencia || !estado_.GCarga)
        return;
    const TBuscaAmbiente ambiente(*this);
    const QString codprod = q(GOcorrencia->FProduto.FCodprod);
    const QString tipmov = q(estado_.GCarga->FTipmov);
    if (campo == EdOcorrenciaProduto) {
        TFBuscaProd::ShowListaProd(ocorrencias_->Busca(), campo, ambiente);
    } else if (campo == EdOcorrenciaControle) {
        TFBuscaControle::ShowListaControle(ocorrencias_->Busca(), campo, codprod, ambiente);
    } else if (campo == EdOcorrenciaUnidade) {
        TFBuscaUnid::ShowListaUnid(ocorrencias_->Busca(), campo, codprod, q(GOcorrencia->FProduto.FControle), ambiente);
    } else if (campo == EdOcorrenciaMotivo || campo == EdOcorrenciaAcao) {
        // The divergence is computed again before the letter is taken, so the reasons and actions
        // offered go by the present figures and not by those from when the page opened.
        GOcorrencia->CalculaDivergenciaModel(DMConn());
        const QString letra = q(GOcorrencia->LetraSinal());
        if (campo == EdOcorrenciaMotivo)
            TFBuscaMotivoOcorrencia::ShowListaMaster(ocorrencias_->Busca(), campo, tipmov, letra, ambiente);
        else
            TFBuscaAcaoOcorrencia::ShowListaMaster(ocorrencias_->Busca(), campo, tipmov, letra, ambiente);
    } else if (campo == EdOcorrenciaParceiro && GOcorrencia->FAcaoOco) {
        // The partner search depends on the chosen action's FEXIGEPARC, so a tap before an action
        // is chosen does nothing.
        TFBuscaParceiros::ShowListaParceiros(ocorrencias_->Busca(), campo, q(GOcorrencia->FAcaoOco->FEXIGEPARC), true, ambiente);
    }
}

// Takes a lookup's choice from the field's tag into the model; an empty tag means no choice and
// clears that part. Texts written by the code are kept out by atualizandoOcorrencia_, so each
// branch that writes to a field must raise the flag first.
void TFEntrada::CampoOcorrenciaEscolhido(QLineEdit* campo)
{
    if (atualizandoOcorrencia_ || !GOcorrencia)
        return;
    TDMConn& db = DMConn();
    const Linha tag = tagDe(campo);
    const bool vazio = tag.empty();
    if (campo == EdOcorrenciaProduto) {
        if (vazio) {
            GOcorrencia->FProduto = {};
            return;
        }
        try {
            GOcorrencia->CarregaProduto(db, TextoDaLinha(tag, "CODPROD"), Contexto().Operador().CodEmpPreferencial);
        } catch (...) {
            // The field goes back to the product the occurrence still has.
            const TemporariamenteAtualizando atualizando(atualizandoOcorrencia_);
            // The flag matters most here: with the tag emptied, the setText below would run this
            // method again as "no choice" and wipe the product that is being restored.
            campo->setProperty("TagString", QString());
            campo->setText(q(GOcorrencia->FProduto.FDescrprod));
            // Passed on so that the failure is still reported after the field is restored.
            throw;
        }
        {
            // This block ends before the unit and quantity are handled because
            // QuantidadeOcorrenciaDigitada returns at once while the flag is up, and the total
            // would not follow the new product.
            const TemporariamenteAtualizando atualizando(atualizandoOcorrencia_);
            campo->setText(q(GOcorrencia->FProduto.FDescrprod));
            const Linha linha = GOcorrencia->CarregaControle(db, {});
            // When ControlePorLinha is false for the new product's type, the field and its tag are
            // emptied, so the former product's control does not stay on view.
            const bool porLinha = ControlePorLinha(GOcorrencia->FProduto.FTipContEst);
            EdOcorrenciaControle->setProperty("TagString", porLinha ? q(linha.dump()) : QString());
            EdOcorrenciaControle->setText(porLinha ? q(TextoDaLinha(linha, "CONTROLE")) : QString());
        }
        // The order matters: the unit belongs to the product just loaded, and the typed quantity
        // is then worked out with that unit. The visible rows are set last, from the new type.
        GOcorrencia->CarregaUnidade(db, {});
        MostraUnidadeOcorrencia();
        QuantidadeOcorrenciaDigitada();
        MostraCamposOcorrencia();
    } else if (campo == EdOcorrenciaControle) {
        // Unlike the other lookup fields, the control is taken from the text itself, not from the
        // tag.
        GOcorrencia->FProduto.FControle = campo->text().toStdString();
    } else if (campo == EdOcorrenciaUnidade) {
        if (vazio) {
            GOcorrencia->FUnidade.Codvol.clear();
            return;
        }
        GOcorrencia->CarregaUnidade(db, TextoDaLinha(tag, "CODVOL"));
        MostraUnidadeOcorrencia();
        // The quantity already typed is applied again, since its total depends on the unit.
        QuantidadeOcorrenciaDigitada();
    } else if (campo == EdOcorrenciaMotivo) {
        if (vazio)
            GOcorrencia->FMotivoOco.reset();
        else
            GOcorrencia->CarregaMotivoModel(db, TextoDaLinha(tag, "CODOCO"));
    } else if (campo == EdOcorrenciaAcao) {
        if (vazio)
            GOcorrencia->FAcaoOco.reset();
        else
            GOcorrencia->CarregaAcaoModel(db, TextoDaLinha(tag, "CODACAO"));
        // Runs after clearing as well as after loading, because the partner row may have to appear
        // or disappear with the action.
        MostraCamposOcorrencia();
    } else if (campo == EdOcorrenciaParceiro) {
        if (vazio) {
            GOcorrencia->FParc.reset();
            return;
        }
        // The loader is handed the field itself, so the flag covers what it may write there as
        // well as the restoring below.
        const TemporariamenteAtualizando atualizando(atualizandoOcorrencia_);
        try {
            CarregaParceiroVC(FParcOcorrencia, db, campo, TextoDaLinha(tag, "CODPARC"));
        } catch (...) {
            // The field goes back to the partner the occurrence still has (none, or the last one loaded).
            const bool tem = GOcorrencia->FParc && FParcOcorrencia;
            // Both objects are needed for a partner to be shown again. FParcOcorrencia belongs to
            // the screen and can still hold one from an earlier occurrence; if the present
            // occurrence has none, the field is emptied.
            campo->setProperty("TagString", tem ? q(FParcOcorrencia->TAGSTRING) : QString());
            campo->setText(tem ? q(FParcOcorrencia->NOMEPARC) : QString());
            throw;
        }
        // Set only after a successful load, so a failed one leaves the occurrence's former
        // partner. A code that WholeNumber gives no value for becomes 0.
        GOcorrencia->FParc = TOcorrencia::TParceiro{static_cast<int>(WholeNumber(FParcOcorrencia->CODPARC()).value_or(0)),
                                                    FParcOcorrencia->NOMEPARC};
    }
}

// Hands the typed text to the model and shows the counted quantity in the product's standard unit.
// It needs the unit loaded first, so a change of product or unit calls it again.
void TFEntrada::QuantidadeOcorrenciaDigitada()
{
    if (atualizandoOcorrencia_ || !GOcorrencia)
        return;
    GOcorrencia->InformaQuantidade(EdQtdeOcorrenciaUnidade->text().toStdString());
    const std::string& tipo = GOcorrencia->FUnidade.DivideMultiplica;
    // The total is written only for units that multiply (M) or divide (D), where it can differ
    // from the number typed.
    if (tipo == "M" || tipo == "D")
        LbOcorrenciaQtdTotal->setText(Quantidade(GOcorrencia->FQtdContada) + QLatin1Char(' ') +
                                      q(GOcorrencia->FProduto.FDescrVolPadrao));
}

void TFEntrada::BtSalvaOcorrenciaClick()
{
    if (Ocupada() || !GOcorrencia)
        return;
    // The check returns nothing, so it can refuse only by throwing; the editor then stays open
    // with its fields and nothing is written. The list comes back only after the occurrence is
    // stored, and its totals and rows are read again to include it.
    GOcorrencia->VerificaCamposOcorrencia();
    GOcorrencia->GravarOcorrencia(DMConn());
    ocorrencias_->MostraGrade();
    MostraTotaisOcorrencia();
    TimerListaOcorrencia->start();
}

// Leaves the editor without storing anything. The list is reloaded on the worker while the
// occurrence total is computed here at the same time, which works because the job has its own copy
// of the model. Only that total is refreshed, not the divergence.
void TFEntrada::VoltarParaGradeOcorrencias()
{
    if (Ocupada() || !GOcorrencia)
        return;
    ocorrencias_->MostraGrade();
    listaOcorrenciaProduto({}, {});
    GOcorrencia->CalculaOcorrenciaModel(DMConn());
    ocorrencias_->Ocorrencia(GOcorrencia->FQTDEOcorrencia);
}
