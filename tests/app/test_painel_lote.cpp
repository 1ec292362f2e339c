// The compose-lot panel every screen shows: which rows each operation's variant builds under the names its
// screen's tests find, the unit that never loses its start, the rows a screen adds, the back and confirm
// taps, and the variant the panel owns.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPointer>
#include <QSignalSpy>

#include <memory>
#include <vector>

#include "dispatch/PainelCompoeLote.h"
#include "inventory/PainelCompoeLote.h"
#include "picking/PainelCompoeLote.h"
#include "putaway/PainelCompoeLote.h"
#include "receiving/PaginaOcorrenciaEdicao.h"
#include "receiving/PainelCompoeLote.h"
#include "shell/PainelLote.h"
#include "transfers/PainelCompoeLote.h"
#include "support/Touch.h"

namespace {

// An operation's variant of the panel.
using Variante = TPainelLote::Opcoes (*)();

// Shows the panel at a fixed size and drains the event queue, so that its layout has run and
// visibility and positions can be read on return. The caller owns the panel, which has no parent.
std::unique_ptr<TPainelLote> abre(Variante variante)
{
    // The variant's function is called here, so each panel starts from options built afresh and no
    // case inherits the state of another.
    auto p = std::make_unique<TPainelLote>(nullptr, variante());
    p->resize(480, 800);
    p->show();
    QApplication::processEvents();
    return p;
}

// False both for a name that was never built and for a widget that is hidden or sits inside a
// hidden parent. The test of absent rows therefore searches for the widget itself.
bool visivel(const TPainelLote& p, const char* nome)
{
    // The search covers all descendants, not just direct children. The names are read as UTF-8
    // because some, such as BtBuscarEndereços, hold accented letters.
    auto* w = p.findChild<QWidget*>(QString::fromUtf8(nome));
    return w && w->isVisible();
}

}  // namespace

TEST(PainelLote, EachVariantBuildsItsRowsUnderTheNamesOfItsScreen)
{
    struct Caso {
        Variante variante;
        const char* nome;                  // the panel's object name
        std::vector<const char*> mostra;   // shown when the panel opens
        std::vector<const char*> ausente;  // never built
    };
    // The cut variant suffixes its names with Corte, and its list of absent names includes the
    // plain BtConfirmarLote, so the two dispatch panels cannot be confused by name. Picking's list
    // of absent names is empty, so that check simply does nothing for it.
    const Caso casos[] = {
        {receiving::OpcoesCompoeLote,
         "LayCompoeLote",
         {"LbIdPalletCodBarra", "EdDescrProd", "ListBoxItemControle", "ListBoxItemLote", "BtBuscaLoteSerie", "LayQtde",
          "EdQtde", "EdUnidade", "LayCompoeLoteValidade", "EdDtVcto", "QtdTotal", "ListBoxItemEnderecamento",
          "BtConfirmarLote"},
         {"ListBoxItemParceiro", "RecPedidoxItem", "BtBuscarEndereços", "BtCompoeloteAdvertencia"}},
        {putaway::OpcoesCompoeLote,
         "LayCompoeLote",
         {"BtCompoeloteVoltar", "LbIDPallet", "EdProduto", "ListBoxItemControle", "ListBoxItemParceiro",
          "RecPedidoxItem", "EdQtde", "EdUnidade", "QtdTotal", "EdEnderecamento", "BtBuscarEndereços",
          "BtConfirmarLote"},
         {"ListBoxItemLote", "LayCompoeLoteValidade", "BtCompoeloteAdvertencia"}},
        {picking::ui::OpcoesCompoeLote,
         "LayCompoeLote",
         {"RecCompoeLoteHeader",
          "LbIdPallet",
          "BtCompoeloteAdvertencia",
          "ListBoxItemProduto1",
          "EdProduto",
          "ListBoxItemControle",
          "ListBoxItemParceiro",
          "ListBoxItemLote",
          "BtBuscaLoteSerie",
          "RecPedidoxItem",
          "LbPedidoxItem",
          "EdQtde",
          "EdUnidade",
          "LayCompoeLoteValidade",
          "EdDtVcto",
          "QtdTotal",
          "ListBoxItemEnderecamento",
          "BtBuscarEndereços",
          "LbEnderecamentoDescrResumida",
          "BtConfirmarLote"},
         {}},
        {dispatch::OpcoesCompoeLote,
         "LayCompoeLote",
         {"BtVoltarCompoeLote", "BtCompoeloteAdvertencia", "ListBoxItemProduto1", "ListBoxItemParceiro",
          "ListBoxItemControle", "ListBoxItemLote", "BtBuscaLoteSerie", "RecPedidoxItem", "EdQtde", "EdUnidade",
          "LayCompoeLoteValidade", "BtConfirmarLote"},
         {"QtdTotal", "ListBoxItemEnderecamento"}},
        {dispatch::OpcoesCompoeLoteCorte,
         "LayCompoeLoteCorte",
         {"BtVoltarCompoeLoteCorte", "LbTituloCompoeCorte", "EdDescrProdCorte", "ListBoxItemControleCorte",
          "EdQtdeCorte", "EdUnidadeCorte", "LayCompoeLoteValidadeCorte", "EdDtVctoCorte", "BtConfirmarLoteCorte"},
         {"ListBoxItemLote", "ListBoxItemParceiro", "RecPedidoxItem", "BtConfirmarLote"}},
        {inventory::OpcoesCompoeLote,
         "LayCompoeLote",
         {"BtCompoeLoteVoltar", "LbIdPalletCodBarra", "EdDescrProd", "ListBoxItemLote", "BtBuscaLoteSerie", "EdQtde",
          "EdUnidade", "EdDtVcto", "QtdTotal", "EdEnderecamento", "BtConfirmarLote"},
         {"ListBoxItemParceiro", "BtBuscarEndereços"}},
        {transfers::OpcoesCompoeLote,
         "LayCompoeLote",
         {"LbIdPalletCodBarra", "EdDescrProd", "ListBoxItemControle", "ListBoxItemLote", "LayQtde", "EdQtde",
          "EdUnidade", "EdDtVcto", "QtdTotal", "EdEnderecamento", "BtBuscarEndereços", "BtConfirmarLote"},
         {"BtBuscaLoteSerie", "ListBoxItemParceiro"}},
        {receiving::OpcoesEditorOcorrencia,
         "TbOcoEdicao",
         {"Rectangle35", "LbOcorrenciaTitulo", "EdOcorrenciaProduto", "LbiOcorrenciaControle", "LbiOcorrenciaLote",
          "Button1", "EdQtdeOcorrenciaUnidade", "EdOcorrenciaUnidade", "LbOcorrenciaQtdTotal", "BtSalvaOcorrencia"},
         {"LayCompoeLoteValidade", "EdEnderecamento", "BtConfirmarLote"}},
    };
    for (const Caso& c : casos) {
        // Several variants share the object name LayCompoeLote, so the trace adds the position in
        // the table, taken by pointer difference: picking's failures read "LayCompoeLote / variant
        // 2".
        SCOPED_TRACE(c.nome + std::string(" / variant ") + std::to_string(&c - casos));
        auto p = abre(c.variante);
        EXPECT_EQ(p->objectName(), QString::fromUtf8(c.nome));
        for (const char* nome : c.mostra)
            EXPECT_TRUE(visivel(*p, nome)) << nome;
        // A hidden widget would fail this too: the row must not exist at all, since a screen's
        // test could still find it by name.
        for (const char* nome : c.ausente)
            EXPECT_EQ(p->findChild<QWidget*>(QString::fromUtf8(nome)), nullptr) << nome;
        // Every name of the panel is given once: a test finding a control by name finds that one.
        for (const char* nome : c.mostra)
            EXPECT_EQ(p->findChildren<QWidget*>(QString::fromUtf8(nome)).size(), 1) << nome;
    }
}

TEST(PainelLote, TheUnitShowsItsStartAndEndsWithAnEllipsisWhenLongerThanItsField)
{
    struct Caso {
        QString unidade;
        bool cabe;
    };
    for (const Caso& c : {Caso{QStringLiteral("UN"), true}, Caso{QStringLiteral("CAIXA x 12 UNIDADE"), true},
                          Caso{QStringLiteral("FARDO COM 6 x 2,5KG x 2.5 QUILO - EMBALAGEM DE TRANSPORTE"), false}}) {
        SCOPED_TRACE(c.unidade.toStdString());
        auto p = abre(picking::ui::OpcoesCompoeLote);
        // The cast is unchecked: it holds only while the panel builds EdUnidade as a
        // TCampoTextoLongo. A change of that field's class must change this line too.
        auto* unidade = static_cast<painellote::TCampoTextoLongo*>(p->EdUnidade);
        unidade->setText(c.unidade);
        QApplication::processEvents();
        EXPECT_EQ(unidade->text(), c.unidade) << "the field keeps the whole text";
        // Two texts are compared from here on: text() is what the field holds, TextoVisivel() what
        // it has room to show.
        const QString visto = unidade->TextoVisivel();
        if (c.cabe) {
            EXPECT_EQ(visto, c.unidade);
        } else {
            // Fatal, because the next check drops the last character on the assumption that it is
            // the ellipsis. A visible "FARDO COM…" becomes "FARDO COM", which must be how the full
            // unit begins.
            ASSERT_TRUE(visto.endsWith(QStringLiteral("…"))) << visto.toStdString();
            EXPECT_TRUE(c.unidade.startsWith(visto.chopped(1))) << "its start shows: " << visto.toStdString();
            EXPECT_LT(unidade->fontMetrics().horizontalAdvance(visto), unidade->width());
        }
        // Grabbing renders the widget at once, without waiting for a paint event, so the drawing
        // code is exercised even where no window is really exposed.
        EXPECT_GT(unidade->grab().width(), 0);  // the elided painting runs
    }
}

TEST(PainelLote, ARowTheScreenAddsSitsAboveConfirmOrBeforeTheRowItNames)
{
    auto p = abre(receiving::OpcoesCompoeLote);
    // With no fourth argument the row goes to the default place, between the address row and
    // confirm. The next call names LinhaQtde and must land just above it, below the lot row.
    auto* extra = p->AdicionaLinha("LinhaExtra", QStringLiteral("Extra"), {new QLineEdit});
    auto* antes = p->AdicionaLinha("LinhaAntes", QStringLiteral("Antes"), {new QLineEdit}, p->LinhaQtde);
    auto* informada = new QLabel(QStringLiteral("Informada"));
    p->AdicionaNaLinha(p->LinhaValidade, informada);
    // The added rows get their final positions only when the layout runs, so the y values below
    // mean nothing before this.
    QApplication::processEvents();
    EXPECT_LT(extra->y(), p->BtConfirmar->y());
    EXPECT_GT(extra->y(), p->LinhaEndereco->y());
    EXPECT_LT(antes->y(), p->LinhaQtde->y());
    EXPECT_GT(antes->y(), p->LinhaLote->y());
    // The label was created without a parent. Being a child of the row now, it is shown, hidden
    // and deleted along with it.
    EXPECT_EQ(informada->parentWidget(), p->LinhaValidade);
    EXPECT_TRUE(informada->isVisible());
}

TEST(PainelLote, BackAndConfirmTapsReachTheScreenAndTheCutHeaderShowsItsWarning)
{
    auto p = abre(dispatch::OpcoesCompoeLote);
    // The spies must exist before the taps, as they record only signals emitted after they
    // connect. A count of exactly 1 also catches a tap that is reported twice.
    QSignalSpy voltou(p.get(), &TPainelLote::voltar);
    QSignalSpy confirmou(p.get(), &TPainelLote::confirmar);
    ASSERT_TRUE(testsupport::tap(p->BtVoltar));
    ASSERT_TRUE(testsupport::tap(p->BtConfirmar));
    EXPECT_EQ(voltou.count(), 1);
    EXPECT_EQ(confirmou.count(), 1);
    // On first, then off: the second pass proves that the warning and the header's property are
    // taken back, not merely set.
    for (bool corte : {true, false}) {
        p->MostraCorte(corte);
        EXPECT_EQ(p->Advertencia->isVisible(), corte);
        EXPECT_EQ(p->Cabecalho->property("corte").toBool(), corte);
    }
    // Emptying the panel empties every field and its tag.
    p->EdLote->setText(QStringLiteral("L1"));
    // The field carries data in a dynamic property beside its text. Clearing the text alone would
    // leave the tag of the previous lot, L1 here, attached to an empty field.
    p->EdLote->setProperty("TagString", QStringLiteral("{\"CONTROLE\":\"L1\"}"));
    p->LimpaCampos();
    EXPECT_TRUE(p->EdLote->text().isEmpty());
    EXPECT_TRUE(p->EdLote->property("TagString").toString().isEmpty());
}

// The address's description fills in once the address resolves, after the panel shows: CONFIRMAR under
// it stays where the finger is going.
TEST(PainelLote, ConfirmDoesNotMoveWhenTheAddressDescriptionFillsIn)
{
    for (Variante variante : {&putaway::OpcoesCompoeLote, &receiving::OpcoesCompoeLote}) {
        auto p = abre(variante);
        // Fatal because the pointer is used straight away, and a null one would crash the whole
        // test program.
        ASSERT_NE(p->LbEnderecamentoDescrResumida, nullptr);
        // The starting position is measured with an empty description and a settled layout.
        // Otherwise a text already there could have taken up the space and hidden a shift.
        p->LbEnderecamentoDescrResumida->clear();
        QApplication::processEvents();
        // The position is mapped to the panel because the button's own pos() is relative to its
        // parent and would miss a move of the row that contains it.
        const QPoint antes = p->BtConfirmar->mapTo(p.get(), QPoint(0, 0));
        p->LbEnderecamentoDescrResumida->setText(QStringLiteral("RUA 01 - PRÉDIO 02 - NÍVEL 03"));
        QApplication::processEvents();
        EXPECT_EQ(p->BtConfirmar->mapTo(p.get(), QPoint(0, 0)), antes) << p->objectName().toStdString();
    }
}

namespace {

// A variant as an operation writes one: its hook watches a field of the panel; when it goes, it notes
// whether the panel's fields were still whole.
class VarianteDeTeste : public TVariantePainelLote {
public:
    // The base class is constructed first, so painel_ and its fields already exist when qtde_ and
    // produto_ are initialised from them. Both references must outlive the variant, as its
    // destructor writes through one of them.
    VarianteDeTeste(bool& camposInteiros, int& focoPerdido)
        : TVariantePainelLote(nullptr, dispatch::OpcoesCompoeLote()), camposInteiros_(camposInteiros),
          focoPerdido_(focoPerdido), qtde_(painel_->EdQtde), produto_(painel_->EdProduto)
    {
        qtde_->installEventFilter(this);
    }
    // A QPointer turns null once its object is destroyed, so this tells which went first. If the
    // panel's fields were deleted before the variant, the flag would be written as false.
    ~VarianteDeTeste() override { camposInteiros_ = !qtde_.isNull() && !produto_.isNull(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only counts the event and then passes it on, so the field still handles its own loss of
        // focus.
        if (watched == qtde_.data() && event->type() == QEvent::FocusOut)
            ++focoPerdido_;
        return TVariantePainelLote::eventFilter(watched, event);
    }

private:
    bool& camposInteiros_;
    int& focoPerdido_;
    QPointer<QLineEdit> qtde_;
    QPointer<QLineEdit> produto_;
};

}  // namespace

// A screen holds its variant, never a panel of its own kind: the panel owns the variant and lets it go
// while every field is whole, so that no hook of the variant (a focus-out closing the keyboard, say) runs
// on a field being destroyed when the screen closes.
TEST(PainelLote, TheVariantGoesBeforeThePanelsFieldsAndItsHooksRunNoMore)
{
    // Starts false, so the test also fails if the variant's destructor never runs.
    bool camposInteiros = false;
    int focoPerdido = 0;
    // There is no matching delete: the panel becomes the variant's parent, as checked below, and
    // deletes it.
    auto* variante = new VarianteDeTeste(camposInteiros, focoPerdido);
    QPointer<TPainelLote> painel = &variante->Painel();
    EXPECT_EQ(variante->parent(), painel.data());
    painel->resize(480, 800);
    painel->show();
    painel->activateWindow();
    // The quantity field is given the focus so that closing the panel has a focus to take away,
    // which is the event the variant's filter listens for.
    painel->EdQtde->setFocus();
    QApplication::processEvents();
    // Showing and activating the window may already have moved the focus, so the count is compared
    // with its value here and not with zero.
    const int antes = focoPerdido;
    // This deletes the variant too, leaving the raw pointer dangling. The outcome is therefore
    // read from the two local variables, which outlive both objects.
    delete painel.data();
    EXPECT_TRUE(camposInteiros) << "the variant went after the fields";
    EXPECT_EQ(focoPerdido, antes) << "a hook of the variant ran while the panel went";
}
