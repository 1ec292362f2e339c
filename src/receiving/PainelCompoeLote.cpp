#include "receiving/PainelCompoeLote.h"

#include "receiving/FinalizaEntrada.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <tuple>

#include "core/data/Conversions.h"
#include "core/data/Parametros.h"
#include "core/db/TDMConn.h"
#include "platform/AppError.h"
#include "receiving/Carga.h"
#include "receiving/EstadoEntrada.h"
#include "shell/FormWorker.h"
#include "shell/TelaOperacao.h"
#include "shell/lookups/Buscas.h"
#include "toolkit/CampoData.h"
#include "toolkit/Funcoes.h"
#include "toolkit/KelmShowMessage.h"
#include "toolkit/KelmUtils.h"
#include "toolkit/TextoQt.h"
#include "shell/TelaUi.h"
#include "receiving/TelaEntradaUi.h"
#include "toolkit/Tratador.h"

using namespace receiving;

namespace {

enum QualBusca { AbreProduto, AbreControle, AbreLote, AbreUnidade };

using telaui::named;

using toolkit::q;
using toolkit::s;

// A field the operator taps to pick a value from a lookup; it never takes the focus.
void escolhaPorToque(QLineEdit* e)
{
    e->setFocusPolicy(Qt::NoFocus);
    e->setCursor(Qt::PointingHandCursor);
}

// Code updates of a control: its typing and validation handlers see atualizando_ and ignore them.
using Atualizando = entradaui::TemporariamenteAtualizando;

void setTag(QWidget* w, const std::string& tag)
{
    w->setProperty("TagString", q(tag));
}

std::string tag(const QWidget* w)
{
    return s(w->property("TagString").toString());
}

void setRow(QWidget* row, bool visivel, QWidget* edit)
{
    row->setVisible(visivel);
    edit->setEnabled(visivel);
}

}  // namespace

TPainelLote::Opcoes receiving::OpcoesCompoeLote()
{
    TPainelLote::Opcoes o;
    o.linhas = painellote::Produto | painellote::Controle | painellote::Lote | painellote::BuscaLote |
               painellote::Quantidade | painellote::Validade | painellote::Total | painellote::Endereco;
    o.nomeTitulo = "LbIdPalletCodBarra";
    o.nomeLinhaProduto = "ListBoxItemProduto";
    o.nomeProduto = "EdDescrProd";
    o.nomeLinhaQtde = "LayQtde";
    o.tituloQtde = QStringLiteral("Qtde.");
    o.loteDigitado = true;
    o.validadeComCalendario = true;
    return o;
}

TPainelCompoeLote::TPainelCompoeLote(TTelaOperacao& tela, Estado& estado, QWidget* pagina)
    : TPainelLote(pagina, OpcoesCompoeLote()), tela_(tela), estado_(estado)
{
    Build();
    pagina->installEventFilter(this);
    setGeometry(pagina->rect());
    hide();
}

TPainelCompoeLote::~TPainelCompoeLote() = default;

void TPainelCompoeLote::Build()
{
    LbIdPalletCodBarra = Titulo;
    connect(this, &TPainelLote::voltar, this, [this] {
        RunGuarded(this, [this] {
            hide();
            if (Voltou)
                Voltou();
        });
    });
    EdDescrProd = EdProduto;
    ListBoxItemControle = LinhaControle;
    ListBoxItemLote = LinhaLote;
    for (QLineEdit* e : {EdDescrProd, EdControle, EdUnidade})
        escolhaPorToque(e);
    LayCompoeLoteValidade = LinhaValidade;
    EdDtVcto = EdDtVctoData;
    tela_.TecladoAoTocar(EdDtVcto, ttData, QStringLiteral("Validade"));
    CbDtVcto = named(new QCheckBox(QStringLiteral("Informada")), "CbDtVcto");
    CbDtVcto->setMinimumHeight(48);  // the box and its caption a finger high
    AdicionaNaLinha(LayCompoeLoteValidade, CbDtVcto);
    EdLastro = named(new QLineEdit, "EdLastro");
    EdCamadas = named(new QLineEdit, "EdCamadas");
    LayLastroCamada = named(new QWidget, "LayLastroCamada");
    {
        auto* h = new QHBoxLayout(LayLastroCamada);
        h->setContentsMargins(0, 0, 0, 0);
        for (auto [nome, titulo, e] : {std::tuple{"ListBoxItemLastro", QStringLiteral("Lastro"), EdLastro},
                                       std::tuple{"ListBoxItemCamadas", QStringLiteral("Camadas"), EdCamadas}}) {
            e->setInputMethodHints(Qt::ImhDigitsOnly);
            h->addWidget(telaui::linhaPainel(LayLastroCamada, nome, titulo, {e}));
        }
    }
    AdicionaWidget(LayLastroCamada, LinhaQtde);
    LayQtde = LinhaQtde;
    // Addresses hold letters ("A01-R05-N01").
    tela_.TecladoAoTocar(EdEnderecamento, ttTexto, QStringLiteral("Endereço de armazenagem"));
    ListBoxItemEnderecamento = LinhaEndereco;
    BtConfirmarLote = BtConfirmar;

    LayBusca = named(new QWidget(this), "LayBusca");
    LayBusca->hide();

    for (QLineEdit* e : {EdDescrProd, EdControle, EdUnidade, EdLastro, EdCamadas, EdQtde})
        e->installEventFilter(this);

    toolkit::LigaGuardado(EdDescrProd, &QLineEdit::textChanged, this, [this] { EdDescrProdValidate(); });
    toolkit::LigaGuardado(EdControle, &QLineEdit::textChanged, this, [this] { EdControleValidate(); });
    toolkit::LigaGuardado(EdUnidade, &QLineEdit::textChanged, this, [this] { EdUnidadeValidate(); });
    connect(EdLote, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!atualizando_ && item_.Produto)
            item_.Produto->FControle = s(text);
    });
    toolkit::LigaGuardado(EdLastro, &QLineEdit::textChanged, this, [this] { LastroCamadasValidate(); });
    toolkit::LigaGuardado(EdCamadas, &QLineEdit::textChanged, this, [this] { LastroCamadasValidate(); });
    connect(EdQtde, &QLineEdit::textChanged, this, [this] {
        if (!atualizando_)
            RunGuarded(this, [this] { AtualizaQtdTotal(); });
    });
    tela_.TecladoAoTocar(EdLastro, ttInteger, QStringLiteral("Lastro"));
    tela_.TecladoAoTocar(EdCamadas, ttInteger, QStringLiteral("Camadas"));
    tela_.TecladoAoTocar(EdQtde, ttInteger, QStringLiteral("Quantidade"));
    toolkit::LigaGuardado(EdLastro, &QLineEdit::returnPressed, this, [this] { EnterLastro(); });
    toolkit::LigaGuardado(EdCamadas, &QLineEdit::returnPressed, this, [this] { EnterCamadas(); });
    toolkit::LigaGuardado(EdQtde, &QLineEdit::returnPressed, this, [this] { EnterQtde(); });
    for (QLineEdit* e : {EdLastro, EdCamadas, EdQtde})
        tela_.CampoDeQuantidade(e);
    tela_.RegistraLeitura(this, EdEnderecamento);
    connect(EdDtVcto, &QDateEdit::dateChanged, this, [this](QDate d) {
        if (!atualizando_) {
            item_.FDtValidade = s(d.toString(QStringLiteral("yyyy-MM-dd")));
            const QSignalBlocker b(CbDtVcto);
            CbDtVcto->setChecked(true);
        }
    });
    connect(CbDtVcto, &QCheckBox::toggled, this, [this](bool marcada) {
        if (atualizando_)
            return;
        {
            // A ticked date shows (today's, when none was picked); an unticked one shows no date.
            const Atualizando a(atualizando_);
            if (marcada && qobject_cast<toolkit::TCampoData*>(EdDtVctoData)->SemData())
                EdDtVcto->setDate(QDate::currentDate());
            else if (!marcada)
                qobject_cast<toolkit::TCampoData*>(EdDtVctoData)->MostraSemData();
        }
        item_.FDtValidade = marcada ? s(EdDtVcto->date().toString(QStringLiteral("yyyy-MM-dd"))) : std::string();
    });
    connect(BtBuscaLoteSerie, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { AbreBusca(AbreLote); }); });
    toolkit::LigaGuardado(this, &TPainelLote::confirmar, this, [this] { ConfirmarLote(); });
}

bool TPainelCompoeLote::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
    } else if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == EdDescrProd)
            RunGuarded(this, [this] { AbreBusca(AbreProduto); });
        else if (watched == EdControle && EdControle->isEnabled())
            RunGuarded(this, [this] { AbreBusca(AbreControle); });
        else if (watched == EdUnidade && EdUnidade->isEnabled())
            RunGuarded(this, [this] { AbreBusca(AbreUnidade); });
    } else if (watched == EdQtde && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            FecharTeclado(tela_.teclado);
    }
    return TPainelLote::eventFilter(watched, event);
}

void TPainelCompoeLote::resizeEvent(QResizeEvent* event)
{
    TPainelLote::resizeEvent(event);
    LayBusca->setGeometry(rect());
}

// ---------------------------------------------------------------------------------------------------

void TPainelCompoeLote::CompoeLote()
{
    TDMConn& db = tela_.DMConn();
    if (!estado_.GCarga)
        throw AppError("Nenhuma entrada selecionada.");
    const TCarga& carga = *estado_.GCarga;
    LimpaComposicaoLote();
    item_.NovoItem();
    {
        const Atualizando a(atualizando_);
        const Linha produto = CarregaProdutoBipado(db, item_, {}, {}, tela_.Contexto().Operador().CodEmpPreferencial);
        setTag(EdDescrProd, produto.dump());
        EdDescrProd->setText(q(item_.Produto->FDescrprod));
    }
    if (item_.Pallet.etiqueta() && EtiquetaJaConferida(db, carga.chave(), item_.Pallet.FIdPallet))
        throw AppError("Etiqueta já está separada!");
    MostraControle(CarregaControle(db, *item_.Produto, {}));
    CarregaUnidade(db, item_, item_.Produto->FControle, {});
    MostraUnidade();
    {
        const Atualizando a(atualizando_);
        if (item_.Pallet.etiqueta()) {
            EdQtde->setText(q(FormataQuantidade(item_.Pallet.FQtdVoa, {})));
            LbIdPalletCodBarra->setText(q(item_.Pallet.FIdPallet));
        } else {
            LbIdPalletCodBarra->setText(q(item_.Produto->FCodbarra));
        }
    }
    AtualizaQtdTotal();
    const std::string& tipo = item_.Produto->FTipContEst;
    if (tipo == "E" || tipo == "L") {
        const bool temControle = !item_.Produto->FControle.empty();
        BtBuscaLoteSerie->setEnabled(!temControle);
        if (!temControle) {
            const Linha lote = CarregaLotesConferidos(db, *item_.Produto, carga.FOrdemcarga, carga.FNunota);
            const Atualizando a(atualizando_);
            setTag(EdLote, lote.dump());
            EdLote->setText(q(item_.Produto->FControle));
        }
    }
    ConfiguraComposicaoLote();
    QtdTotal->setVisible(item_.Unidade && item_.Unidade->Quantidade != 1);
    setGeometry(parentWidget()->rect());
    show();
    raise();
}

void TPainelCompoeLote::LimpaComposicaoLote()
{
    const Atualizando a(atualizando_);
    for (QLineEdit* e : {EdDescrProd, EdControle, EdLote, EdLastro, EdCamadas, EdQtde, EdUnidade, EdEnderecamento}) {
        e->clear();
        setTag(e, {});
    }
    setTag(EdDtVcto, {});
    // No date shows until the operator picks or types one, or ticks "Informada".
    qobject_cast<toolkit::TCampoData*>(EdDtVctoData)->MostraSemData();
    CbDtVcto->setChecked(false);
    QtdTotal->clear();
    setTag(QtdTotal, {});
    LbEnderecamentoDescrResumida->clear();
    setTag(LbEnderecamentoDescrResumida, {});
    LbIdPalletCodBarra->clear();
}

void TPainelCompoeLote::ConfiguraComposicaoLote()
{
    TDMConn& db = tela_.DMConn();
    if (const auto linhas = LinhasDoTipo(item_.Produto->FTipContEst)) {
        setRow(ListBoxItemControle, linhas->controle, EdControle);
        setRow(ListBoxItemLote, linhas->lote, EdLote);
    }
    setRow(LayCompoeLoteValidade, item_.Produto->FUsaLoteDtval == "S", EdDtVcto);
    CbDtVcto->setEnabled(EdDtVcto->isEnabled());
    const bool etiqueta = item_.Pallet.etiqueta();
    EdQtde->setEnabled(!etiqueta);
    EdUnidade->setEnabled(!etiqueta);
    bool enderecamento = false;
    try {
        enderecamento = LerParametro(db, "UTILIZAENDERECAMENTOENTRADA").ResultLista ==
                        "UTILIZA AGRUPADO POR CLIENTE x PRODUTO";
    } catch (const std::exception&) {
        enderecamento = false;  // not configured: no address row
    }
    setRow(ListBoxItemEnderecamento, enderecamento, EdEnderecamento);
    LayLastroCamada->setVisible(RecebePorPallet(db));
}

void TPainelCompoeLote::MostraControle(const Linha& linha)
{
    const Atualizando a(atualizando_);
    if (ControlePorLinha(item_.Produto->FTipContEst)) {
        setTag(EdControle, linha.dump());
        EdControle->setText(q(TextoDaLinha(linha, "CONTROLE")));
        setTag(EdLote, {});
        EdLote->clear();
        return;
    }
    setTag(EdControle, {});
    EdControle->clear();
    setTag(EdLote, linha.dump());
    EdLote->setText(q(TextoDaLinha(linha, "CONTROLE")));
}

void TPainelCompoeLote::MostraUnidade()
{
    const Atualizando a(atualizando_);
    setTag(EdUnidade, item_.Unidade ? item_.Unidade->TAGSTRING : std::string());
    EdUnidade->setText(q(UnidadeTexto(item_)));
    EdUnidade->setCursorPosition(0);  // a unit longer than the field shows its start
}

void TPainelCompoeLote::AtualizaQtdTotal()
{
    QtdTotal->setText(q(receiving::AtualizaQtdTotal(item_, s(EdQtde->text()))));
}

// ---------------------------------------------------------------------------------------------------
// Field events

void TPainelCompoeLote::EdDescrProdValidate()
{
    if (atualizando_)
        return;
    const std::string t = tag(EdDescrProd);
    if (t.empty()) {
        item_.Produto.reset();
        return;
    }
    TDMConn& db = tela_.DMConn();
    const Linha linha = Linha::parse(t, nullptr, false);
    CarregaProdutoBipado(db, item_, TextoDaLinha(linha, "CODPROD"), {}, tela_.Contexto().Operador().CodEmpPreferencial);
    {
        const Atualizando a(atualizando_);
        setTag(EdDescrProd, t);
        EdDescrProd->setText(q(item_.Produto->FDescrprod));
    }
    MostraControle(CarregaControle(db, *item_.Produto, {}));
    CarregaUnidade(db, item_, item_.Produto->FControle, {});
    MostraUnidade();
    AtualizaQtdTotal();
}

void TPainelCompoeLote::EdControleValidate()
{
    if (atualizando_ || !item_.Produto)
        return;
    const std::string t = tag(EdControle);
    if (t.empty()) {
        item_.Produto->FControle.clear();
        return;
    }
    TDMConn& db = tela_.DMConn();
    MostraControle(CarregaControle(db, *item_.Produto, TextoDaLinha(Linha::parse(t, nullptr, false), "CONTROLE")));
    CarregaUnidade(db, item_, item_.Produto->FControle, {});
    MostraUnidade();
    AtualizaQtdTotal();
}

void TPainelCompoeLote::EdUnidadeValidate()
{
    if (atualizando_ || !item_.Produto)
        return;
    const std::string t = tag(EdUnidade);
    if (t.empty()) {
        if (item_.Unidade)
            item_.Unidade->Codvol.clear();
        return;
    }
    CarregaUnidade(tela_.DMConn(), item_, item_.Produto->FControle,
                   TextoDaLinha(Linha::parse(t, nullptr, false), "CODVOL"));
    MostraUnidade();
    AtualizaQtdTotal();
    QtdTotal->setVisible(item_.Unidade->Quantidade != 1);
}

void TPainelCompoeLote::LastroCamadasValidate()
{
    if (atualizando_)
        return;
    item_.FLastroTela = QuantidadeDigitada(s(EdLastro->text()), 1);
    item_.FCamadasTela = QuantidadeDigitada(s(EdCamadas->text()), 1);
    {
        const Atualizando a(atualizando_);
        EdQtde->setText(q(CalculaQtdLastroCamada(s(EdLastro->text()), s(EdCamadas->text()))));
    }
    AtualizaQtdTotal();
}

bool TPainelCompoeLote::Disponivel(QWidget* linha, QLineEdit* campo) const
{
    return !linha->isHidden() && campo->isEnabled();
}

void TPainelCompoeLote::Foca(QWidget* campo)
{
    CustomSetFocus(campo, false);
    MostraCampo(campo);
}

void TPainelCompoeLote::EnterLastro()
{
    if (Disponivel(LayLastroCamada, EdCamadas))
        Foca(EdCamadas);
    else
        EnterCamadas();
}

void TPainelCompoeLote::EnterCamadas()
{
    if (Disponivel(LayQtde, EdQtde))
        Foca(EdQtde);
    else if (Disponivel(ListBoxItemEnderecamento, EdEnderecamento))
        Foca(EdEnderecamento);
}

void TPainelCompoeLote::EnterQtde()
{
    if (Disponivel(ListBoxItemEnderecamento, EdEnderecamento))
        Foca(EdEnderecamento);
    else
        ConfirmarLote();
}

bool TPainelCompoeLote::FocaPrimeiroCampo()
{
    if (isHidden())
        return false;
    if (Disponivel(ListBoxItemLote, EdLote) && EdLote->text().trimmed().isEmpty())
        Foca(EdLote);
    else if (Disponivel(LayLastroCamada, EdLastro))
        Foca(EdLastro);
    else if (Disponivel(LayLastroCamada, EdCamadas))
        Foca(EdCamadas);
    else if (Disponivel(LayQtde, EdQtde))
        Foca(EdQtde);
    else if (Disponivel(ListBoxItemEnderecamento, EdEnderecamento))
        Foca(EdEnderecamento);
    return true;
}

void TPainelCompoeLote::AbreBusca(int qual)
{
    if (!item_.Produto && qual != AbreProduto)
        return;
    const TBuscaAmbiente ambiente(tela_);
    LayBusca->setGeometry(rect());
    const QString codprod = item_.Produto ? q(item_.Produto->FCodprod) : QString();
    switch (qual) {
    case AbreProduto:
        TFBuscaProd::ShowListaProd(LayBusca, EdDescrProd, ambiente);
        break;
    case AbreControle:
        TFBuscaControle::ShowListaControle(LayBusca, EdControle, codprod, ambiente);
        break;
    case AbreLote:
        if (estado_.GCarga)
            TFBuscaLoteDefVenda::ShowListaLoteDefVenda(LayBusca, EdLote, estado_.GCarga->FOrdemcarga,
                                                       estado_.GCarga->FNunota, codprod, QStringLiteral("ENTRADAS"),
                                                       ambiente);
        break;
    case AbreUnidade:
        TFBuscaUnid::ShowListaUnid(LayBusca, EdUnidade, codprod, q(item_.Produto->FControle), ambiente);
        break;
    }
}

// ---------------------------------------------------------------------------------------------------
// Confirmation

void TPainelCompoeLote::ConfirmarLote()
{
    const bool porPallet = RecebePorPallet(tela_.DMConn());
    // In pallet mode a count always belongs to a pallet: pallet 0 is never sent.
    if (estado_.GPallet)
        VerificaPalletDaContagem(porPallet, *estado_.GPallet);
    const Verificacao v = VerificaCampos(item_, porPallet);
    if (v.pergunta.empty()) {
        Grava();
        return;
    }
    tela_.Contexto().NovaMensagem().KelmShowmsg(&tela_, QStringLiteral("ATENÇÃO"), q(v.pergunta), {mbCancel, mbYes},
                                            {QStringLiteral("Cancelar"), QStringLiteral("Sim")},
                                            {{}, [this] { Grava(); }});
}

void TPainelCompoeLote::Grava()
{
    if (!estado_.GCarga || !estado_.GPallet)
        throw AppError("Nenhum pallet selecionado.");
    Gravar(tela_.DMConn(), item_, estado_.GCarga->chave(), estado_.GPallet->FNuPallet);
    hide();
    if (ItemGravado)
        ItemGravado();
}
