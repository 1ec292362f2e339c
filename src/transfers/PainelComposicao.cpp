/*
 * Implements the panel that turns the last scan into an item ready to be stored. CompoeLote fills
 * item_ step by step from the database and mirrors it in the rows; taps open lookups, and
 * ValidaPainel reloads the dependent values once a choice changes a field. Grava completes item_
 * with quantity and validity and stores it. The panel's own writes are marked in escritas_, which
 * keeps the change handlers from reacting to them. Addresses take a separate path: Enter or the
 * picker leads to Atribui, which fetches the address through the screen's Executa and then applies
 * it to item_.
 */
#include "transfers/PainelComposicao.h"

#include <QDate>
#include <QDateEdit>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/server/MasterData.h"
#include "core/db/TDMConn.h"
#include "core/server/TConnWS.h"
#include "shell/Temporizador.h"
#include "shell/TelaOperacao.h"
#include "shell/TelaUi.h"
#include "shell/lookups/Buscas.h"
#include "toolkit/CampoData.h"
#include "toolkit/Funcoes.h"
#include "toolkit/KelmShowMessage.h"
#include "toolkit/KelmUtils.h"

namespace transfers {

using telaui::botao;
using telaui::named;
using telaui::rotulo;
using ui::q;
using ui::s;

// Called while the base class is being constructed, so it must not depend on any state of the
// panel.
TPainelLote::Opcoes OpcoesCompoeLote()
{
    TPainelLote::Opcoes o;
    // One bit for each row the panel offers. The code below uses the widgets of these rows without
    // checking for them, so a row cannot simply be removed here.
    o.linhas = painellote::Produto | painellote::Controle | painellote::Lote | painellote::Quantidade |
               painellote::Validade | painellote::Total | painellote::Endereco | painellote::BuscaEndereco;
    o.nomeTitulo = "LbIdPalletCodBarra";
    o.nomeProduto = "EdDescrProd";
    o.nomeLinhaQtde = "LayQtde";
    o.loteDigitado = true;
    o.validadeComCalendario = true;
    return o;
}

// The inherited rows exist once the base constructor has run; the body gives them this screen's
// names and connects them. tela, variante and timerCodBarras are not copied and have to live
// longer than the panel.
TPainelComposicao::TPainelComposicao(QWidget* parent, TTelaOperacao& tela, const TransfereVariante& variante,
                                     QWidget* layBusca, const QTimer* timerCodBarras)
    : TPainelLote(parent, OpcoesCompoeLote()), tela_(tela), v_(variante), LayBusca(layBusca),
      TimerCodBarras(timerCodBarras)
{
    LbIdPalletCodBarra = Titulo;
    connect(this, &TPainelLote::voltar, this, [this] { RunGuarded(&tela_, [this] { FechaComposicaoLote(); }); });

    EdDescrProd = EdProduto;
    ListBoxItemProduto = LinhaProduto;
    ListBoxItemControle = LinhaControle;
    ListBoxItemLote = LinhaLote;
    LayQtde = LinhaQtde;
    // Field and row are the same widget for the unit, so enabling or disabling one does the same
    // to the other.
    ListBoxItemUnidade = EdUnidade;
    // A lookup field takes no tap of its own: its row does (it opens the row's lookup); what was chosen
    // there reloads the item.
    for (QLineEdit* e : {EdDescrProd, EdControle, EdUnidade}) {
        e->setFocusPolicy(Qt::NoFocus);
        connect(e, &QLineEdit::textChanged, this, [this, e] { RunGuarded(&tela_, [this, e] { ValidaPainel(e); }); });
    }
    // Taps pass through these two fields to the row behind them, which has the event filter. The
    // unit field must keep its mouse events, since it is filtered directly.
    for (QLineEdit* e : {EdDescrProd, EdControle})
        e->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (QWidget* w : {ListBoxItemProduto, ListBoxItemControle, ListBoxItemUnidade}) {
        w->setCursor(Qt::PointingHandCursor);
        w->installEventFilter(this);
    }
    EdQtde->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    tela_.CampoDeQuantidade(EdQtde);
    EdQtde->installEventFilter(this);
    tela_.TecladoAoTocar(EdQtde, ttInteger, QStringLiteral("Qtde."));
    // Only typing recalculates the total. A quantity written by the panel is skipped, because
    // CompoeLote sets the matching total itself.
    connect(EdQtde, &QLineEdit::textChanged, this, [this] {
        if (!escritas_.Em(EdQtde))
            RunGuarded(&tela_, [this] { AtualizaQtdTotal(); });
    });
    connect(EdQtde, &QLineEdit::returnPressed, this, &TPainelComposicao::confirmar);

    LayCompoeLoteValidade = LinhaValidade;
    EdDtVcto = EdDtVctoData;
    tela_.TecladoAoTocar(EdDtVcto, ttData, QStringLiteral("Validade"));

    ListBoxItemEnderecamento = LinhaEndereco;
    EdEnderecamento->setInputMethodHints(Qt::ImhDigitsOnly);
    EdEnderecamento->installEventFilter(this);
    // Addresses hold letters ("A01-R05-N01"): the letter keyboard for them.
    tela_.TecladoAoTocar(EdEnderecamento, ttTexto, QStringLiteral("Endereço de armazenagem"));
    LbEnderecamentoDescrResumida->setText(QStringLiteral("DESCRIÇÃO DO ENDEREÇO"));
    connect(EdEnderecamento, &QLineEdit::returnPressed, this,
            [this] { RunGuarded(&tela_, [this] { EdEnderecamentoValidate(); }); });
    connect(BtBuscarEnderecos, &QPushButton::clicked, this, &TPainelComposicao::buscarEnderecos);

    // Gives the lookup a short delay after Enter and reads the field only when the delay ends. If
    // nothing but blanks is left, the description is cleared and no lookup starts.
    TimerEndereco = telaui::timerUnico(this, "TimerEndereco", telaui::kAtrasoDaLeitura, [this] {
        const QString codigo = EdEnderecamento->text().trimmed();
        if (!codigo.isEmpty())
            Atribui(codigo);
        else
            LbEnderecamentoDescrResumida->clear();
    });
    // With the panel open the storage address is read into it; a read waits for its address's lookup.
    tela_.RegistraLeitura(ListBoxItemEnderecamento, EdEnderecamento, [this] { return TimerEndereco->isActive(); });
}

// Cancels a lookup still in its delay; one that Atribui has already started goes on.
void TPainelComposicao::StopTimers()
{
    TimerEndereco->stop();
}

bool TPainelComposicao::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* w = qobject_cast<QWidget*>(watched);
        // Taps on a disabled row are not consumed here, so a unit that cannot be changed opens no
        // list.
        if (w && w->isEnabled()) {
            if (w == ListBoxItemProduto || w == ListBoxItemControle || w == ListBoxItemUnidade) {
                RunGuarded(&tela_, [this, w] { LinhaPainelClick(w); });
                // The release is consumed, so the widget does not handle the same tap again.
                return true;
            }
        }
    }
    return TPainelLote::eventFilter(watched, event);
}

// Clears only what is shown. item_ is reset separately by CompoeLote, which does so just before
// calling this.
void TPainelComposicao::LimpaComposicaoLote()
{
    for (QLineEdit* e : {EdDescrProd, EdControle, EdLote, EdQtde, EdUnidade, EdEnderecamento})
        escritas_.Preenche(e, {}, {});
    // Today is the starting date. Durante marks the field for the length of the lambda, covering
    // the tag and the date together.
    escritas_.Durante(EdDtVcto, [this] {
        EdDtVcto->setProperty("TagString", QString());
        EdDtVcto->setDate(QDate::currentDate());
    });
    QtdTotal->clear();
    QtdTotal->setProperty("TagString", QString());
    LbEnderecamentoDescrResumida->clear();
    LbIdPalletCodBarra->clear();
}

// Call it after the loader has updated item_, which supplies the text; the row is kept as the
// field's tag for later use. CODPROD 75 and DESCRPROD ARROZ give "75 - ARROZ".
void TPainelComposicao::MostraProduto(const Linha& row)
{
    escritas_.Preenche(EdDescrProd, row.empty() ? std::string() : row.dump(), q(item_.CODPROD + " - " + item_.DESCRPROD));
    LbIdPalletCodBarra->setText(q(EhPallet(item_.IDPALLET) ? item_.IDPALLET : item_.FCodbarra));
}

// TIPCONTEST decides where FControle appears. For "L" it is a lot: it goes to the lot field, and
// both fields become read-only. For "N" and "S" it goes to the control field and the lot is
// emptied. Other values change nothing.
void TPainelComposicao::MostraControle(const Linha& row)
{
    const std::string& t = item_.TIPCONTEST;
    if (t == "N" || t == "S") {
        escritas_.Preenche(EdControle, row.empty() ? std::string() : row.dump(), q(item_.FControle));
        escritas_.Preenche(EdLote, {}, {});
    } else if (t == "L") {
        escritas_.Preenche(EdControle, {}, {});
        EdControle->setReadOnly(true);
        escritas_.Preenche(EdLote, row.empty() ? std::string() : row.dump(), q(item_.FControle));
        EdLote->setReadOnly(true);
    }
}

void TPainelComposicao::MostraUnidade(const Linha& row)
{
    escritas_.Preenche(EdUnidade, row.empty() ? std::string() : row.dump(), q(TextoUnidadeItem(row)));
}

void TPainelComposicao::AtualizaQtdTotal()
{
    // The qualifier selects the free function, which the member of the same name would hide. It
    // works on item_ as well as on the typed text, so this call is more than a display update.
    QtdTotal->setText(q(transfers::AtualizaQtdTotal(item_, s(EdQtde->text()))));
}

void TPainelComposicao::AplicaConfiguracao(const ConfiguracaoPainel& c)
{
    // An absent optional means "leave as is", which differs from false, which disables the field
    // and hides its row.
    if (c.controle) {
        EdControle->setEnabled(*c.controle);
        ListBoxItemControle->setVisible(*c.controle);
    }
    if (c.lote) {
        EdLote->setEnabled(*c.lote);
        ListBoxItemLote->setVisible(*c.lote);
    }
    EdDtVcto->setEnabled(c.validade);
    LayCompoeLoteValidade->setVisible(c.validade);
    // The quantity row is never hidden here, so a fixed quantity can still be read although it
    // cannot be edited.
    EdQtde->setEnabled(c.qtdeUnidade);
    EdUnidade->setEnabled(c.qtdeUnidade);
    ListBoxItemUnidade->setEnabled(c.qtdeUnidade);
    EdEnderecamento->setEnabled(c.endereco);
    ListBoxItemEnderecamento->setVisible(c.endereco);
}

// Each step relies on the one before: the product gives CODPROD, the control gives FControle, and
// unit and address are loaded with both. Calling the loaders in another order would query with
// empty keys, since item_ has just been reset.
void TPainelComposicao::CompoeLote(const TCabecalho& cabecalho)
{
    TDMConn& db = tela_.DMConn();
    item_ = TProdutoContado{};
    LimpaComposicaoLote();
    // Undoes the lock that MostraControle puts on the lot field for items of type "L".
    EdLote->setReadOnly(false);
    EdControle->setReadOnly(true);
    MostraProduto(CarregaProdutoBipado(db, item_, {}, {}));
    MostraControle(CarregaControle(db, item_, item_.CODPROD, {}));
    MostraUnidade(CarregaUnidade(db, item_, item_.CODPROD, item_.FControle, {}));
    CarregaEnderecoProduto(db, item_, item_.CODPROD, item_.FControle);
    const bool pallet = EhPallet(item_.IDPALLET);
    if (pallet) {
        // A refused label ends here, before the panel is shown; only Abre goes on to the
        // quantities.
        switch (ChecaEtiqueta(db, v_, item_, cabecalho, tela_.Contexto().Operador().CodEmpPreferencial)) {
        case FimComposicao::EmpresaOperador:
            ui::Toast(tela_, QStringLiteral("Etiqueta não consta na empresa do operador!"));
            return;
        case FimComposicao::SemLocalAtrelado:
            tela_.Contexto().NovaMensagem().KelmShowmsg(&tela_.Contexto().Janela(), QStringLiteral("VALIDAÇÃO"),
                                                        QStringLiteral("Produto sem Local atrelado"), {mbOk},
                                                        {QStringLiteral("OK")}, {TMsgProc{}});
            return;
        case FimComposicao::Abre:
            break;
        }
        // QTDVOA counts units on the label and QUANTIDADE is the factor for the total: 5 and 20
        // put 5 in the field and 100 in FQtdContada.
        item_.FQtdContadaTela = item_.QTDVOA;
        item_.FQtdContada = item_.QTDVOA * item_.QUANTIDADE;
        escritas_.Preenche(EdQtde, {}, q(FormataQtd(item_.QTDVOA)));
        QtdTotal->setText(q(FormataQtd(item_.FQtdContada) + " " + item_.DESCRVOLPADRAO));
    } else {
        AtualizaQtdTotal();
    }
    // Needs the loaded item and the pallet flag, so it comes after the checks; it precedes show()
    // so that rows do not change in view.
    AplicaConfiguracao(
        ConfiguraComposicaoLote(item_.TIPCONTEST, item_.USALOTEDTVAL, pallet, LerModoEnderecamento(db)));
    show();
    raise();
}

// The lookup writes its choice into the field passed to it, and the textChanged connection carries
// it on to ValidaPainel. The unit list depends on both product and control, so these must be
// current in item_.
void TPainelComposicao::LinhaPainelClick(QWidget* linha)
{
    if (tela_.Ocupada() || !isVisible())
        return;
    const TBuscaAmbiente amb(tela_);
    if (linha == ListBoxItemProduto)
        TFBuscaProd::ShowListaProd(LayBusca, EdDescrProd, amb);
    else if (linha == ListBoxItemControle && EdControle->isEnabled())
        TFBuscaControle::ShowListaControle(LayBusca, EdControle, q(item_.CODPROD), amb);
    else if (linha == ListBoxItemUnidade && EdUnidade->isEnabled())
        TFBuscaUnid::ShowListaUnid(LayBusca, EdUnidade, q(item_.CODPROD), q(item_.FControle), amb);
}

void TPainelComposicao::ValidaPainel(QLineEdit* edit)
{
    // Stops the reload from feeding itself, as MostraProduto, MostraControle and MostraUnidade
    // write to the fields watched here.
    if (escritas_.Em(edit))
        return;
    TDMConn& db = tela_.DMConn();
    const Linha tag = ui::Tag(edit);
    if (edit == EdDescrProd) {
        // A field without a row behind it drops the matching value from item_; the values that
        // depend on it are not reloaded.
        if (tag.empty()) {
            item_.CODPROD.clear();
            item_.temProduto = false;
            return;
        }
        // The reload runs downwards from the field that changed: product, control, unit, total.
        // Values above it are kept, so choosing another unit leaves product and control alone.
        MostraProduto(CarregaProdutoBipado(db, item_, TextoDaLinha(tag, "CODPROD"), {}));
        MostraControle(CarregaControle(db, item_, item_.CODPROD, {}));
        MostraUnidade(CarregaUnidade(db, item_, item_.CODPROD, item_.FControle, {}));
        AtualizaQtdTotal();
    } else if (edit == EdControle) {
        if (tag.empty()) {
            item_.FControle.clear();
            return;
        }
        MostraControle(CarregaControle(db, item_, item_.CODPROD, TextoDaLinha(tag, "CONTROLE")));
        MostraUnidade(CarregaUnidade(db, item_, item_.CODPROD, item_.FControle, {}));
        AtualizaQtdTotal();
    } else if (edit == EdUnidade) {
        if (tag.empty()) {
            item_.CODVOL.clear();
            item_.temUnidade = false;
            return;
        }
        MostraUnidade(CarregaUnidade(db, item_, item_.CODPROD, item_.FControle, TextoDaLinha(tag, "CODVOL")));
        AtualizaQtdTotal();
    }
}

void TPainelComposicao::Grava(TCabecalho& cabecalho)
{
    // Brings item_ in line with the typed quantity before storing. A disabled field is not read,
    // and the figures set earlier in item_ stand.
    if (EdQtde->isEnabled())
        AtualizaQtdTotal();
    // A disabled date is stored as empty text, so the date left in the hidden row never reaches
    // the item.
    item_.FDtValidade = EdDtVcto->isEnabled() ? s(EdDtVcto->date().toString(QStringLiteral("yyyy-MM-dd"))) : std::string();
    // A refused item keeps the panel open with its values; the text reaches a plain message.
    Gravar(tela_.DMConn(), v_, cabecalho, item_);
    // An exception from Gravar skips these lines, and the panel stays open for correction.
    // fechado() is not emitted, as it stands for closing without storing.
    FecharTeclado(tela_.teclado);
    hide();
}

void TPainelComposicao::FechaComposicaoLote()
{
    FecharTeclado(tela_.teclado);
    hide();
    emit fechado();
}

// ---------------------------------------------------------------------------------------------------
// The storage address

void TPainelComposicao::EdEnderecamentoValidate()
{
    // A scan under way or a lookup already waiting takes precedence over this Enter, which is then
    // ignored.
    if (tela_.Atualizando() || TimerCodBarras->isActive() || TimerEndereco->isActive())
        return;
    EdEnderecamento->clearFocus();
    FecharTeclado(tela_.teclado);
    if (!escritas_.Em(EdEnderecamento) && EdEnderecamento->isEnabled())
        TimerEndereco->start();
}

// Works in three steps: fetch the address from the server, apply it to item_, then report a
// failure. The steps hold their own copy of the code, so they do not depend on the caller's
// string.
void TPainelComposicao::Atribui(const QString& codigo)
{
    if (tela_.Ocupada())
        return;
    TDMConn* db = &tela_.DMConn();
    const std::string code = s(codigo);
    tela_.Executa(
        [db, code, operador = tela_.Contexto().Operador().CodOperador](TTrabalho& t) {
            t.MarcaAtualizando();
            TConnWS* client = &t.Cliente();
            TEnderecoArmazem::GetArmazem(*db, *client, operador, code);
        },
        [this, code] {
            const auto descricao = AplicaEndereco(tela_.DMConn(), item_, code);
            if (!descricao) {
                LbEnderecamentoDescrResumida->clear();
                // Leaves the field empty for the next step, which reads that as "not found".
                escritas_.Preenche(EdEnderecamento, {}, {});
                return;
            }
            LbEnderecamentoDescrResumida->setText(q(*descricao));
        },
        [this] {
            // If a message is already open, the toast and the focus change are skipped so as not
            // to compete with it.
            if (tela_.Contexto().Mensagem())
                return;
            if (EdEnderecamento->text().isEmpty()) {
                CustomSetFocus(EdEnderecamento, false);
                ui::Toast(tela_, QStringLiteral("Endereço não localizado!"));
            }
        },
        false, QStringLiteral("Aguarde..."));
}

// Writes the code first, because the last step of Atribui reads an empty field as a failed lookup.
void TPainelComposicao::SelecionaEndereco(const QString& codigo)
{
    escritas_.Preenche(EdEnderecamento, {}, codigo);
    Atribui(codigo);
}

}  // namespace transfers
