/*
 * Builds the labelled rows of a transfer header and turns what is picked in them into the parts of
 * a TCabecalho. A tap on a row enters through eventFilter and leaves as linhaTocada; AbreBusca
 * opens the lookup for that row, a text change from outside leaves as escolhido, and Valida loads
 * the record behind the edit's tag. A tap beside the rows, or on the button, toggles the block,
 * and the rows are shown or hidden only when its animation has ended. Writes made here go through
 * escritas_, which keeps them from being reported as choices.
 */
#include "transfers/CabecalhoDocumento.h"

#include <QEvent>
#include <QFrame>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/TelaOperacao.h"
#include "shell/TelaUi.h"
#include "shell/lookups/Buscas.h"
#include "transfers/TransfereComposicao.h"
#include "transfers/TransfereVariante.h"
#include "toolkit/Tratador.h"

namespace transfers {

using ui::q;

TCabecalhoDocumento::TCabecalhoDocumento(QWidget* parent, TTelaOperacao& tela, const TransfereVariante& variante,
                                         QWidget* layBusca)
    : QWidget(parent), tela_(tela), v_(variante), LayBusca(layBusca)
{
    setObjectName(QStringLiteral("LayCab"));
    auto* cabV = new QVBoxLayout(this);
    cabV->setContentsMargins(0, 0, 0, 0);
    cabV->setSpacing(2);
    LayCabHeader = new TBlocoCabecalho(this, QStringLiteral("LayCabHeader"));
    toolkit::LigaGuardado(LayCabHeader, &TBlocoCabecalho::fimDaAnimacao, this, &tela_,
                          [this] { LayCabHeaderAnimeFinish(); });
    // A tap on the block outside its rows toggles it.
    installEventFilter(this);
    // Both widgets are watched, because a release on the block's free area goes to the block and
    // one beside it goes to this widget.
    LayCabHeader->installEventFilter(this);
    auto* rows = new QVBoxLayout(LayCabHeader);
    rows->setContentsMargins(4, 4, 4, 4);
    rows->setSpacing(0);
    // The row takes the tap: it opens the row's lookup.
    auto linha = [this, rows](const char* nome, const char* nomeEdit, const QString& prompt, QLineEdit*& edit) {
        QFrame* f = ui::linhaRotulada(LayCabHeader, nome, nomeEdit, prompt, edit, true);
        f->installEventFilter(this);
        QLineEdit* e = edit;
        // textChanged also fires when code sets the text. Without the test, filling the rows from
        // Novo or Mostra would be reported as choices of the operator.
        toolkit::LigaGuardado(edit, &QLineEdit::textChanged, this, [this, e] {
            if (!escritas_.Em(e))
                emit escolhido(e);
        });
        rows->addWidget(f);
        return f;
    };
    LbiEmpresaOrig = linha("LbiEmpresaOrig", "EdEmpresaOrig", QStringLiteral("Empresa Origem"), EdEmpresaOrig);
    // On a variant without a destination company this row and its edit stay null, so code that
    // walks over the rows has to test for it.
    if (v_.empresaDestino)
        LbiEmpresaDest = linha("LbiEmpresaDest", "EdEmpresaDest", QStringLiteral("Empresa Destino"), EdEmpresaDest);
    LbiTipoOperacao = linha("LbiTipoOperacao", "EdTipOper", QStringLiteral("Tipo de Operação"), EdTipOper);
    LbiLocalOrigem = linha("LbiLocalOrigem", "EdLocalOrigem", QStringLiteral("Local de Origem"), EdLocalOrigem);
    LbiLocalDestino = linha("LbiLocalDestino", "EdLocalDestino", QStringLiteral("Local de Destino"), EdLocalDestino);
    rows->addStretch(1);
    cabV->addWidget(LayCabHeader);
    img_borda = telaui::botao(this, "img_borda", QStringLiteral("▲"));
    img_borda->setFixedHeight(telaui::kAlvoDeToque);
    cabV->addWidget(img_borda);
    toolkit::LigaGuardado(img_borda, &QPushButton::clicked, this, &tela_, [this] { AlternaCabecalho(); });
}

// Acts on releases over enabled widgets only, so a row switched off by Habilita reports nothing. A
// handled release returns true and goes no further.
bool TCabecalhoDocumento::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && w->isEnabled()) {
            if (w == this || w == LayCabHeader) {
                // Global coordinates, because the tap can come from this widget or from the block,
                // and LayCabClick maps it into each row.
                const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
                toolkit::ExecutaTratador(&tela_, [this, global] { LayCabClick(global); });
                return true;
            }
            if (w == LbiEmpresaOrig || w == LbiEmpresaDest || w == LbiTipoOperacao || w == LbiLocalOrigem ||
                w == LbiLocalDestino) {
                emit linhaTocada(w);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TCabecalhoDocumento::Novo(TCabecalho& cab)
{
    TDMConn& db = tela_.DMConn();
    // The origin comes first: its FCODEMP goes into the destination's load below, so that the
    // first other company is taken and not the same one.
    cab.FEmpresaOrig = CarregaEmpresa(db, tela_.Contexto().Operador().CodEmpPreferencial, 0);
    escritas_.Preenche(EdEmpresaOrig, cab.FEmpresaOrig->TAGSTRING, q(cab.FEmpresaOrig->FNOMEFANTASIA));
    if (v_.empresaDestino) {
        cab.FEmpresaDest = CarregaEmpresa(db, 0, cab.FEmpresaOrig->FCODEMP);
        escritas_.Preenche(EdEmpresaDest, cab.FEmpresaDest->TAGSTRING, q(cab.FEmpresaDest->FNOMEFANTASIA));
    }
    cab.FTIPO = CarregaTipoOperacao(db, v_, {});
    escritas_.Preenche(EdTipOper, cab.FTIPO->TAGSTRING, q(cab.FTIPO->FDescricao));
    cab.FLocalOrig.reset();
    cab.FLocalDestino.reset();
    escritas_.Preenche(EdLocalOrigem, {}, {});
    escritas_.Preenche(EdLocalDestino, {}, {});
    // Expande() runs no animation, so LayCabHeaderAnimeFinish is not called; the arrow and the
    // rows a collapse had hidden are put back here.
    LayCabHeader->Expande();
    img_borda->setText(QStringLiteral("▲"));
    LbiEmpresaOrig->show();
    if (LbiEmpresaDest)
        LbiEmpresaDest->show();
    LbiTipoOperacao->show();
}

// Every part shown is dereferenced, so cab must hold the origin company, the operation type and
// both locations, and also the destination company when the variant has one.
void TCabecalhoDocumento::Mostra(const TCabecalho& cab)
{
    escritas_.Preenche(EdEmpresaOrig, cab.FEmpresaOrig->TAGSTRING, q(cab.FEmpresaOrig->FNOMEFANTASIA));
    if (v_.empresaDestino)
        escritas_.Preenche(EdEmpresaDest, cab.FEmpresaDest->TAGSTRING, q(cab.FEmpresaDest->FNOMEFANTASIA));
    escritas_.Preenche(EdTipOper, cab.FTIPO->TAGSTRING, q(cab.FTIPO->FDescricao));
    escritas_.Preenche(EdLocalOrigem, cab.FLocalOrig->TAGSTRING, q(cab.FLocalOrig->DESCRLOCAL));
    escritas_.Preenche(EdLocalDestino, cab.FLocalDestino->TAGSTRING, q(cab.FLocalDestino->DESCRLOCAL));
}

void TCabecalhoDocumento::Habilita(bool habilita)
{
    for (QFrame* f : {LbiEmpresaOrig, LbiEmpresaDest, LbiTipoOperacao, LbiLocalOrigem, LbiLocalDestino})
        if (f)
            f->setEnabled(habilita);
}

void TCabecalhoDocumento::IniciaLocais(bool locais)
{
    LbiLocalOrigem->setVisible(locais);
    // On location transfers the destination row is left as it is here; LayCabHeaderAnimeFinish
    // sets it after the first toggle.
    if (v_.empresaDestino)
        LbiLocalDestino->setVisible(locais);
}

// Compares linha with the row frames, so it expects the pointer that linhaTocada carries and not
// the edit inside the row. The lookup gets the edit itself, and the operation types offered depend
// on whether the variant has a destination company.
void TCabecalhoDocumento::AbreBusca(QWidget* linha)
{
    const TBuscaAmbiente amb(tela_);
    if (linha == LbiEmpresaOrig)
        TFBuscaEmpresa1::ShowListaEmpresa(LayBusca, EdEmpresaOrig, tela_.Contexto().Operador().CodEmpPreferencial, 0,
                                          amb);
    else if (linha == LbiEmpresaDest)
        TFBuscaEmpresa1::ShowListaEmpresa(LayBusca, EdEmpresaDest, 0, tela_.Contexto().Operador().CodEmpPreferencial,
                                          amb);
    else if (linha == LbiTipoOperacao) {
        if (v_.empresaDestino)
            TFBuscaTopTransfEmpresas::ShowListaMaster(LayBusca, EdTipOper, amb);
        else
            TFBuscaTopTransfLocal::ShowListaMaster(LayBusca, EdTipOper, amb);
    } else if (linha == LbiLocalOrigem)
        TFBuscaLocal::ShowListaMaster(LayBusca, EdLocalOrigem, amb);
    else if (linha == LbiLocalDestino)
        TFBuscaLocal::ShowListaMaster(LayBusca, EdLocalDestino, amb);
}

// Works from the edit's tag, not its text. An empty tag clears that part of cab; otherwise the
// code in the tag loads the record and the edit is written again from it. The part is reset before
// the load, so a load that throws leaves it empty and not with the previous choice.
void TCabecalhoDocumento::Valida(QLineEdit* edit, TCabecalho& cab)
{
    TDMConn& db = tela_.DMConn();
    const Linha tag = ui::Tag(edit);
    const bool vazio = tag.empty();
    if (edit == EdEmpresaOrig) {
        cab.FEmpresaOrig.reset();
        if (!vazio) {
            cab.FEmpresaOrig = CarregaEmpresa(db, Inteiro64DaLinha(tag, "CODEMP"), 0);
            escritas_.Preenche(edit, cab.FEmpresaOrig->TAGSTRING, q(cab.FEmpresaOrig->FNOMEFANTASIA));
        }
    } else if (edit == EdEmpresaDest) {
        cab.FEmpresaDest.reset();
        if (!vazio) {
            // The origin's code goes along as in Novo; 0 is passed while no origin is chosen.
            cab.FEmpresaDest =
                CarregaEmpresa(db, Inteiro64DaLinha(tag, "CODEMP"), cab.FEmpresaOrig ? cab.FEmpresaOrig->FCODEMP : 0);
            escritas_.Preenche(edit, cab.FEmpresaDest->TAGSTRING, q(cab.FEmpresaDest->FNOMEFANTASIA));
        }
    } else if (edit == EdTipOper) {
        cab.FTIPO.reset();
        if (!vazio) {
            cab.FTIPO = CarregaTipoOperacao(db, v_, TextoDaLinha(tag, "CODTIPOPER"));
            escritas_.Preenche(edit, cab.FTIPO->TAGSTRING, q(cab.FTIPO->FDescricao));
        }
    } else {
        // One branch serves both locations through this reference: an edit other than
        // EdLocalOrigem is taken to be the destination's.
        std::optional<TLocal>& local = edit == EdLocalOrigem ? cab.FLocalOrig : cab.FLocalDestino;
        local.reset();
        if (!vazio) {
            local = CarregaLocal(db, TextoDaLinha(tag, "CODLOCAL"));
            escritas_.Preenche(edit, local->TAGSTRING, q(local->DESCRLOCAL));
        }
    }
    // Only a header in state ftAlterando is written to the tables at once; in other states the
    // choice stays in cab.
    if (cab.FState == Tstate::ftAlterando)
        AtualizaCabecalho(db, v_, cab);
}

void TCabecalhoDocumento::AlternaCabecalho()
{
    // Read before Alterna() starts, so an expanded block gets ▼ because it is about to collapse.
    // Alterna() tests the height the same way, so arrow and direction agree even in the middle of
    // an animation.
    img_borda->setText(LayCabHeader->Expandido() ? QStringLiteral("▼") : QStringLiteral("▲"));
    LayCabHeader->Alterna();
}

// Qt passes the mouse events of a disabled widget on to its parent, so a tap on a disabled row
// arrives here as a tap on the block; the test of the rows keeps it from toggling. Hidden rows are
// left out, as their old rectangles would swallow taps on the collapsed block.
void TCabecalhoDocumento::LayCabClick(QPoint global)
{
    // A row takes its own taps (a disabled one takes none).
    for (QFrame* linha : {LbiEmpresaOrig, LbiEmpresaDest, LbiTipoOperacao, LbiLocalOrigem, LbiLocalDestino})
        if (linha && linha->isVisible() && linha->rect().contains(linha->mapFromGlobal(global)))
            return;
    // The flag holds back only taps on the block: img_borda calls AlternaCabecalho directly and so
    // can still expand it.
    if (tocavel_)
        AlternaCabecalho();
}

void TCabecalhoDocumento::LayCabHeaderAnimeFinish()
{
    // Read again after each animation, so that the rows below and Completo() go by the current
    // setting.
    locais_ = LocaisEmUso(tela_.DMConn());
    const bool expandido = LayCabHeader->Expandido();
    // On location transfers the block takes taps only while it is expanded.
    if (!v_.empresaDestino)
        tocavel_ = expandido;
    // Collapsed to 130, the block keeps just the operation type row; expanded, the location rows
    // come back only when locations are in use.
    if (expandido) {
        LbiEmpresaOrig->show();
        if (LbiEmpresaDest)
            LbiEmpresaDest->show();
        LbiTipoOperacao->show();
        LbiLocalOrigem->setVisible(locais_);
        LbiLocalDestino->setVisible(locais_);
    } else {
        LbiEmpresaOrig->hide();
        if (LbiEmpresaDest)
            LbiEmpresaDest->hide();
        LbiLocalOrigem->hide();
        LbiLocalDestino->hide();
        LbiTipoOperacao->show();
    }
    // Emitted last, so receivers find the rows, locais_ and tocavel_ already in the new state.
    emit alternado(expandido);
}

// A part counts as chosen by its TagString, so text without a tag is not enough. With locais_
// false the company and the operation type suffice.
bool TCabecalhoDocumento::Completo() const
{
    const auto tem = [](QWidget* e) { return !e->property("TagString").toString().isEmpty(); };
    return !LayCabHeader->Expandido() && tem(EdEmpresaOrig) && tem(EdTipOper) &&
           (!locais_ || (tem(EdLocalOrigem) && tem(EdLocalDestino)));
}

}  // namespace transfers
