/*
 * Adapts the compose-lot panel into the occurrence editor and turns what the operator does there
 * into signals. A tap on a list field emits campoTocado; the screen can then call the matching
 * Busca method, which hands the field to a lookup. The lookup leaves its row in the field's
 * TagString and its text in the field, and that text change emits the signal of the choice, with
 * the row read back by tagDe. Writes by the program would take the same path, so the methods that
 * fill or empty these fields raise atualizando_ first, and the listeners stay quiet while it is
 * up.
 */
#include "receiving/PaginaOcorrenciaEdicao.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>

#include <functional>
#include <utility>

#include "receiving/ParceiroVC.h"
#include "receiving/TelaEntradaUi.h"
#include "shell/TelaOperacao.h"
#include "shell/lookups/Buscas.h"
#include "toolkit/Funcoes.h"
#include "toolkit/Tratador.h"

using namespace receiving;
using namespace receiving::ui;

namespace {

// A field of the editor the operator fills from a list.
QLineEdit* escolha(const char* nome, const QString& prompt)
{
    auto* e = named(new QLineEdit, nome);
    e->setPlaceholderText(prompt);
    // Read-only stops typing but not taps, and the program can still set the text, which is how a
    // lookup fills the field.
    e->setReadOnly(true);
    return e;
}

// Runs the action when the watched control is tapped (released).
class Toque : public QObject {
public:
    Toque(QObject* parent, std::function<void()> tocado) : QObject(parent), tocado_(std::move(tocado)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Any mouse release on the control counts as the tap. The event is passed on afterwards,
        // so the control still handles it itself.
        if (event->type() == QEvent::MouseButtonRelease && tocado_)
            tocado_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> tocado_;
};

// The row a lookup left in the field, an empty object when it holds none (or no row).
Linha tagDe(QWidget* w)
{
    // A property never set reads as an empty text and gives an empty object. A text that doesn't
    // parse ends the same way: the exception stops here, and the signal still goes out, with
    // nothing in its row.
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

TPainelLote::Opcoes receiving::OpcoesEditorOcorrencia()
{
    TPainelLote::Opcoes o;
    // The constructor takes over the fields of these rows, so the mask and those lines must change
    // together. The reason, the action and the partner are added there as extra rows. The control
    // and the lot are both asked for, and MostraLinhas decides which of them shows.
    o.linhas = painellote::Produto | painellote::Controle | painellote::Lote | painellote::BuscaLote |
               painellote::Quantidade | painellote::Total;
    o.nome = "TbOcoEdicao";
    o.nomeCabecalho = "RecCabecalhoOcoEdicao";
    o.nomeVoltar = "Rectangle35";
    o.nomeTitulo = "LbOcorrenciaTitulo";
    o.titulo = QStringLiteral("NOVA OCORRÊNCIA");
    o.nomeLinhaProduto = "LbiOcorrenciaProduto";
    o.nomeProduto = "EdOcorrenciaProduto";
    o.nomeLinhaControle = "LbiOcorrenciaControle";
    o.nomeControle = "EdOcorrenciaControle";
    o.nomeLinhaLote = "LbiOcorrenciaLote";
    o.nomeLote = "EdOcorrenciaLote";
    o.tituloLote = QStringLiteral("Lote");
    o.loteDigitado = true;
    o.nomeBuscaLote = "Button1";
    o.textoBuscaLote = QStringLiteral("BUSCAR");
    o.nomeLinhaQtde = "LbiOcorrenciaQtde";
    o.nomeQtde = "EdQtdeOcorrenciaUnidade";
    o.nomeUnidade = "EdOcorrenciaUnidade";
    o.nomeTotal = "LbOcorrenciaQtdTotal";
    o.nomeConfirmar = "BtSalvaOcorrencia";
    return o;
}

namespace receiving {

TPaginaOcorrenciaEdicao::TPaginaOcorrenciaEdicao(QStackedWidget* abas, QWidget* layBusca, TTelaOperacao& tela)
    : TVariantePainelLote(abas, OpcoesEditorOcorrencia()), tela_(tela), abas_(abas), LayBusca(layBusca)
{
    abas->addWidget(painel_);
    EdOcorrenciaMotivo = escolha("EdOcorrenciaMotivo", QStringLiteral("MOTIVO DA OCORRÊNCIA"));
    painel_->AdicionaLinha("LbiOcorrenciaMotivo", QStringLiteral("Motivo"), {EdOcorrenciaMotivo});
    EdOcorrenciaAcao = escolha("EdOcorrenciaAcao", QStringLiteral("AÇÃO SOBRE A OCORRÊNCIA"));
    painel_->AdicionaLinha("LbiOcorrenciaAcao", QStringLiteral("Ação"), {EdOcorrenciaAcao});
    EdOcorrenciaParceiro = escolha("EdOcorrenciaParceiro", QStringLiteral("PARCEIRO"));
    LbiOcorrenciaParceiro =
        painel_->AdicionaLinha("LbiOcorrenciaParceiro", QStringLiteral("Parceiro"), {EdOcorrenciaParceiro});

    // The members set from here on are second names for the panel's own widgets, not new ones.
    EdOcorrenciaProduto = painel_->EdProduto;
    LbiOcorrenciaControle = painel_->LinhaControle;
    EdOcorrenciaControle = painel_->EdControle;
    LbiOcorrenciaLote = painel_->LinhaLote;
    EdOcorrenciaLote = painel_->EdLote;
    EdQtdeOcorrenciaUnidade = painel_->EdQtde;
    tela_.CampoDeQuantidade(EdQtdeOcorrenciaUnidade);
    EdOcorrenciaUnidade = painel_->EdUnidade;
    LbOcorrenciaQtdTotal = painel_->QtdTotal;
    toolkit::LigaGuardado(painel_, &TPainelLote::confirmar, this, [this] { emit salvar(); });
    toolkit::LigaGuardado(painel_, &TPainelLote::voltar, this, [this] { emit voltar(); });

    // A tap on a field filled from a list, and the row its lookup left.
    const std::pair<QLineEdit*, CampoOcorrencia> campos[] = {
        {EdOcorrenciaProduto, CampoOcorrencia::Produto}, {EdOcorrenciaControle, CampoOcorrencia::Controle},
        {EdOcorrenciaUnidade, CampoOcorrencia::Unidade}, {EdOcorrenciaMotivo, CampoOcorrencia::Motivo},
        {EdOcorrenciaAcao, CampoOcorrencia::Acao},       {EdOcorrenciaParceiro, CampoOcorrencia::Parceiro}};
    for (const auto& [ed, campo] : campos) {
        // The filter is the field's child and is deleted with it. The lambda copies campo by an
        // explicit initializer, since C++17 can't capture a structured binding by its plain name,
        // and by value, since the array is gone once the constructor returns.
        ed->installEventFilter(new Toque(ed, [this, campo = campo] { emit campoTocado(campo); }));
        // textChanged runs inside setText, so a row has to be in TagString before the text is set;
        // the other way round, tagDe would hand over the previous row.
        toolkit::LigaGuardado(ed, &QLineEdit::textChanged, this, [this, ed = ed, campo = campo](const QString& texto) {
            if (atualizando_)
                return;
            switch (campo) {
            case CampoOcorrencia::Produto:
                emit produtoEscolhido(tagDe(ed));
                break;
            case CampoOcorrencia::Controle:
                // The control goes out as its text; the other fields send the row their lookup
                // left.
                emit controleEscolhido(texto);
                break;
            case CampoOcorrencia::Unidade:
                emit unidadeEscolhida(tagDe(ed));
                break;
            case CampoOcorrencia::Motivo:
                emit motivoEscolhido(tagDe(ed));
                break;
            case CampoOcorrencia::Acao:
                emit acaoEscolhida(tagDe(ed));
                break;
            case CampoOcorrencia::Parceiro:
                emit parceiroEscolhido(tagDe(ed));
                break;
            }
        });
    }
    // The lot can be typed or picked, so this signal comes on each keystroke as well as when
    // BuscaLote's lookup fills the field.
    toolkit::LigaGuardado(EdOcorrenciaLote, &QLineEdit::textChanged, this, [this](const QString& texto) {
        if (!atualizando_)
            emit loteDigitado(texto);
    });
    toolkit::LigaGuardado(painel_->BtBuscaLoteSerie, &QPushButton::clicked, this, [this] { emit buscarLote(); });
    tela_.TecladoAoTocar(EdQtdeOcorrenciaUnidade, ttInteger, QStringLiteral("Usuário"));
    EdQtdeOcorrenciaUnidade->installEventFilter(this);  // leaving it closes the keyboard
    toolkit::LigaGuardado(EdQtdeOcorrenciaUnidade, &QLineEdit::textChanged, this, [this](const QString& texto) {
        if (!atualizando_)
            emit qtdeDigitada(texto);
    });
}

bool TPaginaOcorrenciaEdicao::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == EdQtdeOcorrenciaUnidade && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Losing focus because the window was deactivated or a popup opened doesn't mean the
        // operator left the field, so the keyboard stays; moving to another field by tap or Tab
        // closes it.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            FecharTeclado(tela_.teclado);
    }
    return TVariantePainelLote::eventFilter(watched, event);
}

void TPaginaOcorrenciaEdicao::Mostra() { abas_->setCurrentWidget(painel_); }

// ---------------------------------------------------------------------------------------------------
// The fields as the screen writes them

void TPaginaOcorrenciaEdicao::MostraProduto(const QString& tag, const QString& descricao)
{
    // The guard holds the flag until the method returns, and setText signals before that. Without
    // it this write would go out as produtoEscolhido, as if the operator had picked the product.
    const TemporariamenteAtualizando atualizando(atualizando_);
    EdOcorrenciaProduto->setProperty("TagString", tag);
    EdOcorrenciaProduto->setText(descricao);
}

void TPaginaOcorrenciaEdicao::MostraDescricaoProduto(const QString& descricao)
{
    // Only the text changes: TagString keeps the row stored before.
    const TemporariamenteAtualizando atualizando(atualizando_);
    EdOcorrenciaProduto->setText(descricao);
}

void TPaginaOcorrenciaEdicao::MostraControle(const QString& tag, const QString& controle)
{
    const TemporariamenteAtualizando atualizando(atualizando_);
    EdOcorrenciaControle->setProperty("TagString", tag);
    EdOcorrenciaControle->setText(controle);
}

void TPaginaOcorrenciaEdicao::MostraUnidade(const QString& tag, const QString& unidade)
{
    const TemporariamenteAtualizando atualizando(atualizando_);
    EdOcorrenciaUnidade->setProperty("TagString", tag);
    EdOcorrenciaUnidade->setText(unidade);
    EdOcorrenciaUnidade->setCursorPosition(0);  // a unit longer than the field shows its start
}

void TPaginaOcorrenciaEdicao::MostraParceiro(const QString& tag, const QString& nome)
{
    const TemporariamenteAtualizando atualizando(atualizando_);
    EdOcorrenciaParceiro->setProperty("TagString", tag);
    EdOcorrenciaParceiro->setText(nome);
}

void TPaginaOcorrenciaEdicao::MostraTotal(const QString& total) { painel_->MostraTotal(total); }

void TPaginaOcorrenciaEdicao::LimpaQuantidade()
{
    // No qtdeDigitada follows and the total stays as it was, so a caller that wants it to follow
    // has to use MostraTotal.
    const TemporariamenteAtualizando atualizando(atualizando_);
    EdQtdeOcorrenciaUnidade->clear();
}

void TPaginaOcorrenciaEdicao::LimpaEscolhas()
{
    const TemporariamenteAtualizando atualizando(atualizando_);
    // Tag and text are emptied together, or a later tagDe would still find the old row. Product,
    // control, unit, lot and quantity keep their values.
    for (QLineEdit* ed : {EdOcorrenciaMotivo, EdOcorrenciaAcao, EdOcorrenciaParceiro}) {
        ed->setProperty("TagString", QString());
        ed->clear();
    }
    LbOcorrenciaQtdTotal->clear();
}

void TPaginaOcorrenciaEdicao::MostraLinhas(bool lote, bool controle, bool parceiro)
{
    // Only visibility changes: a hidden row keeps its text, so Lote still returns what was typed
    // before the lot was hidden.
    LbiOcorrenciaLote->setVisible(lote);
    LbiOcorrenciaControle->setVisible(controle);
    LbiOcorrenciaParceiro->setVisible(parceiro);
}

void TPaginaOcorrenciaEdicao::CarregaParceiro(std::unique_ptr<TParceiro>& parceiro, TDMConn& db,
                                              const std::string& codparc)
{
    // Keeps the partner loaded from a code from being reported as parceiroEscolhido.
    const TemporariamenteAtualizando atualizando(atualizando_);
    CarregaParceiroVC(parceiro, db, EdOcorrenciaParceiro, codparc);
}

QString TPaginaOcorrenciaEdicao::Lote() const { return EdOcorrenciaLote->text(); }

// The raw text, possibly empty or half typed; converting it is left to the caller.
QString TPaginaOcorrenciaEdicao::Qtde() const { return EdQtdeOcorrenciaUnidade->text(); }

// ---------------------------------------------------------------------------------------------------
// The lookups

void TPaginaOcorrenciaEdicao::BuscaProduto()
{
    // Nothing is returned: the choice comes back through the field's text change. atualizando_
    // isn't raised here, or the listener would swallow that choice. The same holds for the lookups
    // below.
    TFBuscaProd::ShowListaProd(LayBusca, EdOcorrenciaProduto, TBuscaAmbiente(tela_));
}

void TPaginaOcorrenciaEdicao::BuscaControle(const QString& codprod)
{
    TFBuscaControle::ShowListaControle(LayBusca, EdOcorrenciaControle, codprod, TBuscaAmbiente(tela_));
}

void TPaginaOcorrenciaEdicao::BuscaUnidade(const QString& codprod, const QString& controle)
{
    TFBuscaUnid::ShowListaUnid(LayBusca, EdOcorrenciaUnidade, codprod, controle, TBuscaAmbiente(tela_));
}

void TPaginaOcorrenciaEdicao::BuscaMotivo(const QString& tipmov, const QString& letra)
{
    TFBuscaMotivoOcorrencia::ShowListaMaster(LayBusca, EdOcorrenciaMotivo, tipmov, letra, TBuscaAmbiente(tela_));
}

void TPaginaOcorrenciaEdicao::BuscaAcao(const QString& tipmov, const QString& letra)
{
    TFBuscaAcaoOcorrencia::ShowListaMaster(LayBusca, EdOcorrenciaAcao, tipmov, letra, TBuscaAmbiente(tela_));
}

void TPaginaOcorrenciaEdicao::BuscaParceiro(const QString& tipoParceiro)
{
    TFBuscaParceiros::ShowListaParceiros(LayBusca, EdOcorrenciaParceiro, tipoParceiro, true, TBuscaAmbiente(tela_));
}

void TPaginaOcorrenciaEdicao::BuscaLote(int ordemCarga, int nunota, const QString& codprod)
{
    // The choice lands in the lot field and goes out as loteDigitado, the same as a typed lot.
    TFBuscaLoteDefVenda::ShowListaLoteDefVenda(LayBusca, EdOcorrenciaLote, ordemCarga, nunota, codprod,
                                               QStringLiteral("ENTRADAS"), TBuscaAmbiente(tela_));
}

}  // namespace receiving
