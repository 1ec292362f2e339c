#include "receiving/PaginaOcorrencia.h"

#include <algorithm>

#include <QEvent>
#include <QFontMetrics>
#include <QIntValidator>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>

#include "core/data/Conversions.h"
#include "core/db/TDMConn.h"
#include "core/server/TConnWS.h"
#include "receiving/Carga.h"
#include "receiving/EstadoEntrada.h"
#include "receiving/ListasEntrada.h"
#include "receiving/Ocorrencia.h"
#include "receiving/PaginaComparativo.h"
#include "receiving/ParceiroVC.h"
#include "receiving/TFEntrada.h"
#include "receiving/TelaEntradaUi.h"
#include "shell/PaginaLista.h"
#include "shell/PainelLote.h"
#include "shell/Temporizador.h"
#include "shell/lookups/Buscas.h"
#include "toolkit/ActionSheet.h"
#include "toolkit/Funcoes.h"
#include "toolkit/Imagens.h"
#include "toolkit/TextoQt.h"
#include "toolkit/Tratador.h"
#include "toolkit/Widgets.h"

using namespace receiving;
using namespace receiving::ui;

namespace {

using toolkit::q;

// Runs the action when the watched control is tapped (released) or loses the focus.
class Toque : public QObject {
public:
    Toque(QObject* parent, std::function<void()> tocado, std::function<void()> saiu = {})
        : QObject(parent), tocado_(std::move(tocado)), saiu_(std::move(saiu))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease && tocado_)
            tocado_();
        else if (event->type() == QEvent::FocusOut && saiu_)
            saiu_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> tocado_;
    std::function<void()> saiu_;
};

Linha tagDe(QWidget* w)
{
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

namespace receiving {

TDesenhoOcorrencia::TDesenhoOcorrencia(QObject* parent)
    : TDesenhoDeAltura(parent), opcoes_(toolkit::tinted(ImgMaisOpcoes(), 0xFF3C3C3C)),
      raio_(toolkit::tinted(ImgRaio(), 0xFFFFFFFF))
{
}

QString TDesenhoOcorrencia::Textos(const Linha& row)
{
    return QStringList{q(TextoDaLinha(row, "CODPROD")), q(TextoDaLinha(row, "DESCRPROD")), q(TextoDaLinha(row, "DESCOCO")),
                       q(TextoParceiroOcorrencia(row)), q(TextoDaLinha(row, "DESCACAO")),
                       Quantidade(DecimalDaLinha(row, "QTDOCOTELA")) + QLatin1Char(' ') +
                           q(TextoDaLinha(row, "DESCRVOL"))}
        .join(QLatin1Char('\n'));
}

QRect TDesenhoOcorrencia::RetanguloOpcoes(int largura)
{
    return {largura - 4 - 48, 5, 48, 50};  // a finger wide around the ⋮
}

void TDesenhoOcorrencia::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto& modelo = static_cast<const TModeloLinhas&>(*index.model());
    const Linha& row = modelo.linha(index.row());
    const QRect r = option.rect;
    const int W = r.width();
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setClipRect(r);
    p->fillRect(r, index.row() % 2 ? QColor(0xF4, 0xF4, 0xF4) : QColor(Qt::white));
    p->setPen(Qt::NoPen);
    const QRect produto(r.left() + 5, r.top() + 5, 80, 45);
    p->setBrush(QColor::fromRgba(0xFF3C3C3C));
    p->drawRoundedRect(produto, 5, 5);
    pintaTexto(p, produto, QStringLiteral("Produto\n") + q(TextoDaLinha(row, "CODPROD")), 16, Qt::white, true, Qt::AlignCenter);
    pintaTexto(p, QRect(r.left() + 95, r.top() + 5, W - 140, 45), q(TextoDaLinha(row, "DESCRPROD")), 16,
               QColor::fromRgba(0xFF393939), true, Qt::AlignLeft | Qt::AlignVCenter);
    pintaTexto(p, QRect(r.left() + 5, r.top() + 55, 200, 14), QStringLiteral("Ocorrência"), 12, QColor(0x69, 0x69, 0x69),
               false, Qt::AlignLeft);
    pintaTexto(p, QRect(r.left() + 5, r.top() + 70, W - 165, 22), q(TextoDaLinha(row, "DESCOCO")), 13,
               QColor::fromRgba(0xFF393939), true, Qt::AlignLeft);
    pintaTexto(p, QRect(r.left() + 5, r.top() + 95, W - 165, 20), q(TextoParceiroOcorrencia(row)), 13,
               QColor::fromRgba(0xFF393939), false, Qt::AlignLeft);
    const std::string acao = TextoDaLinha(row, "CODACAO");
    if (!acao.empty() && acao != "0") {
        // The badge grows with the action's text up to the quantity box; a longer text ends in "…".
        QFont f = p->font();
        f.setPixelSize(12);
        f.setBold(true);
        const QFontMetrics fm(f);
        const QString descricao = q(TextoDaLinha(row, "DESCACAO"));
        const int largura = std::min(std::max(150, fm.horizontalAdvance(descricao) + 23), W - 165);
        const QRect badge(r.left() + 5, r.top() + 118, largura, 18);
        p->setPen(Qt::NoPen);
        p->setBrush(QColor::fromRgba(0xFF1565C0));
        p->drawRoundedRect(badge, 2, 2);
        p->drawPixmap(QRect(badge.left() + 3, badge.top() + 2, 6, 14), raio_);
        pintaTexto(p, badge.adjusted(13, 0, 0, 0), fm.elidedText(descricao, Qt::ElideRight, badge.width() - 19), 12,
                   Qt::white, true, Qt::AlignCenter);
    }
    const QRect qtd(r.left() + W - 150, r.top() + 70, 100, 45);
    p->setPen(Qt::NoPen);
    p->setBrush(QColor::fromRgba(0xFF177E79));
    p->drawRoundedRect(qtd, 5, 5);
    pintaTexto(p, qtd,
               Quantidade(DecimalDaLinha(row, "QTDOCOTELA")) + QLatin1Char('\n') + q(TextoDaLinha(row, "DESCRVOL")),
               16, Qt::white, true, Qt::AlignCenter);
    const QRect op = RetanguloOpcoes(W).translated(r.topLeft());
    p->drawPixmap(QRect(op.center().x() - 6, op.top() + 10, 12, 30), opcoes_);
    p->restore();
}

}  // namespace receiving

// ---------------------------------------------------------------------------------------------------
// The page

namespace {

// A field of the editor the operator fills from a list.
QLineEdit* escolha(const char* nome, const QString& prompt)
{
    auto* e = named(new QLineEdit, nome);
    e->setPlaceholderText(prompt);
    e->setReadOnly(true);
    return e;
}

}  // namespace

namespace receiving {

// The grid and what holds it.
TPaginaOcorrencia::TPaginaOcorrencia(QStackedWidget* abas, QObject* parent) : QObject(parent)
{
    QWidget* page = nullptr;
    QVBoxLayout* externo = novaPagina(abas, "TbOcorrencia", page);
    TbOcorrencia = page;
    externo->setContentsMargins(0, 0, 0, 0);
    auto* area = new QWidget(page);
    auto* sobre = new QGridLayout(area);
    sobre->setContentsMargins(0, 0, 0, 0);
    externo->addWidget(area);
    TbcOcorrencia = named(new QStackedWidget(area), "TbcOcorrencia");
    sobre->addWidget(TbcOcorrencia, 0, 0);
    LayBusca = named(new QWidget(area), "LayBusca");
    LayBusca->hide();
    sobre->addWidget(LayBusca, 0, 0);

    TbOcoGrid = TPaginaLista::NovaPagina(TbcOcorrencia, "TbOcoGrid");
    auto* voltarBt = botao(nullptr, "BtVoltarOcoGrid", QStringLiteral("‹"));
    QWidget* textos = duasLinhas(LbOcorrenciaProduto, "LbOcorrenciaProduto", LbOcorrenciaControle, "LbOcorrenciaControle");
    // The totals under the band, side by side.
    auto* totais = new QWidget(TbOcoGrid);
    auto* th = new QHBoxLayout(totais);
    th->setContentsMargins(0, 0, 0, 0);
    th->setSpacing(6);
    LbOcorrenciaDivergencia = rotulo(totais, "LbOcorrenciaDivergencia", 15, true);
    LbOcorrenciaOco = rotulo(totais, "LbOcorrenciaOco", 15, true);
    for (QLabel* l : {LbOcorrenciaDivergencia, LbOcorrenciaOco}) {
        l->setAlignment(Qt::AlignCenter);
        th->addWidget(l, 1);
    }
    LvOcorrencia = new TListaLinhas(nullptr, QStringLiteral("LvOcorrencia"), TDesenhoOcorrencia::kAltura);
    LvOcorrencia->setAlternatingRowColors(false);
    LvOcorrencia->setItemDelegate(new TDesenhoOcorrencia(LvOcorrencia));
    LvOcorrencia->modelo().setTextos(&TDesenhoOcorrencia::Textos);
    pagina_ = new TPaginaLista(TbOcoGrid,
                               {"RecCabecalhoOcorrencia", "LbOcorrenciaNaoLocalizada",
                                QStringLiteral("Não Possui Ocorrência desse Produto")},
                               {voltarBt, textos}, LvOcorrencia, {totais});
    auto* adicionarBt = botao(nullptr, "BtAddOcorrencia", QStringLiteral("OCORRÊNCIA"));
    pagina_->Layout()->addWidget(rodape(TbOcoGrid, adicionarBt));
    connect(pagina_, &TPaginaLista::voltar, this, &TPaginaOcorrencia::voltar);
    connect(adicionarBt, &QPushButton::clicked, this, &TPaginaOcorrencia::adicionar);
    connect(pagina_, &TPaginaLista::tocado, this, &TPaginaOcorrencia::tocado);
}

void TPaginaOcorrencia::MostraGrade()
{
    TbcOcorrencia->setCurrentWidget(TbOcoGrid);
}

void TPaginaOcorrencia::Produto(const QString& descricao, const QString& controle, const QString& tagControle)
{
    LbOcorrenciaProduto->setText(descricao);
    LbOcorrenciaControle->setProperty("TagString", tagControle);
    LbOcorrenciaControle->setText(controle);
}

void TPaginaOcorrencia::Totais(double divergencia, double ocorrencia)
{
    LbOcorrenciaDivergencia->setText(QStringLiteral("Divergência: ") + Quantidade(divergencia));
    Ocorrencia(ocorrencia);
}

void TPaginaOcorrencia::Ocorrencia(double ocorrencia)
{
    LbOcorrenciaOco->setText(QStringLiteral("Ocorrência: ") + Quantidade(ocorrencia));
}

void TPaginaOcorrencia::Limpa()
{
    pagina_->Limpa();
}

void TPaginaOcorrencia::Mostra(std::vector<Linha> linhas)
{
    pagina_->Mostra(std::move(linhas));
}

const Linha& TPaginaOcorrencia::Item(int row) const
{
    return pagina_->Item(row);
}

bool TPaginaOcorrencia::NasOpcoes(QPoint ponto) const
{
    return TDesenhoOcorrencia::RetanguloOpcoes(LvOcorrencia->viewport()->width()).contains(ponto);
}

}  // namespace receiving

TPainelLote::Opcoes receiving::OpcoesEditorOcorrencia()
{
    TPainelLote::Opcoes o;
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

receiving::TPainelCompoeLoteOcorrencia::TPainelCompoeLoteOcorrencia(QStackedWidget* abas) : TVariantePainelLote(abas, OpcoesEditorOcorrencia())
{
    abas->addWidget(painel_);
    EdOcorrenciaMotivo = escolha("EdOcorrenciaMotivo", QStringLiteral("MOTIVO DA OCORRÊNCIA"));
    painel_->AdicionaLinha("LbiOcorrenciaMotivo", QStringLiteral("Motivo"), {EdOcorrenciaMotivo});
    EdOcorrenciaAcao = escolha("EdOcorrenciaAcao", QStringLiteral("AÇÃO SOBRE A OCORRÊNCIA"));
    painel_->AdicionaLinha("LbiOcorrenciaAcao", QStringLiteral("Ação"), {EdOcorrenciaAcao});
    EdOcorrenciaParceiro = escolha("EdOcorrenciaParceiro", QStringLiteral("PARCEIRO"));
    LbiOcorrenciaParceiro =
        painel_->AdicionaLinha("LbiOcorrenciaParceiro", QStringLiteral("Parceiro"), {EdOcorrenciaParceiro});
}

// The editor, built into the page's stack.
void TFEntrada::BuildOcorrenciaEdicao()
{
    // Editor.
    auto* variante = new TPainelCompoeLoteOcorrencia(ocorrencias_->Abas());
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

    for (QLineEdit* ed : {EdOcorrenciaProduto, EdOcorrenciaControle, EdOcorrenciaUnidade, EdOcorrenciaMotivo,
                          EdOcorrenciaAcao, EdOcorrenciaParceiro}) {
        ed->installEventFilter(
            new Toque(ed, [this, ed] { toolkit::ExecutaTratador(this, [this, ed] { CampoOcorrenciaTocado(ed); }); }));
        toolkit::LigaGuardado(ed, &QLineEdit::textChanged, this, [this, ed] { CampoOcorrenciaEscolhido(ed); });
    }
    connect(EdOcorrenciaLote, &QLineEdit::textChanged, this, [this] {
        if (!atualizandoOcorrencia_ && GOcorrencia)
            GOcorrencia->FProduto.FControle = EdOcorrenciaLote->text().toStdString();
    });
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
    toolkit::LigaGuardado(EdQtdeOcorrenciaUnidade, &QLineEdit::textChanged, this,
                          [this] { QuantidadeOcorrenciaDigitada(); });
}

// ---------------------------------------------------------------------------------------------------
// Opening, totals and the list

void TFEntrada::InformarOcorrencia(const Linha& linha)
{
    if (!FechaFolhaLivre(FMenuSheet.get()) || !estado_.GCarga)
        return;
    const int sequencia = estado_.GCarga->FSequenciaCol;
    GOcorrencia = std::make_unique<TOcorrencia>(InteiroDaLinha(linha, "CODEMP"), InteiroDaLinha(linha, "ORDEMCARGA"),
                                                InteiroDaLinha(linha, "NUNOTA"), sequencia, std::string(), Contexto().Operador().CodOperador);
    GOcorrencia->FProduto.FCodprod = TextoDaLinha(linha, "CODPROD");
    const std::string controle = TextoDaLinha(linha, "CONTROLE");
    GOcorrencia->FProduto.FControle = controle;
    TDMConn* db = &DMConn();
    const ChaveEntrada chave{GOcorrencia->FCodemp, GOcorrencia->FOrdemCarga, GOcorrencia->FNunota, sequencia};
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

void TFEntrada::MostraUnidadeOcorrencia()
{
    const TemporariamenteAtualizando atualizando(atualizandoOcorrencia_);
    EdOcorrenciaUnidade->setProperty("TagString", q(GOcorrencia->FUnidade.TAGSTRING));
    EdOcorrenciaUnidade->setText(q(GOcorrencia->UnidadeTexto()));
    EdOcorrenciaUnidade->setCursorPosition(0);  // a unit longer than the field shows its start
}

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
    FMenuSheet->AddItem(
        q(ocorrencias_->Item(row).dump()), QStringLiteral("Excluir Ocorrência"),
        [this](QObject*) { ExcluirOcorrencia(Linha::parse(FMenuSheet->TagString.toStdString())); },
        kCorOpcaoDestrutiva, 17);
    FMenuSheet->ShowMenu();
}

void TFEntrada::ExcluirOcorrencia(const Linha& linha)
{
    if (!FechaFolhaLivre(FMenuSheet.get()))
        return;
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
    const std::string controle = GOcorrencia->FProduto.FControle;
    const Linha produto = GOcorrencia->CarregaProduto(db, GOcorrencia->FProduto.FCodprod, Contexto().Operador().CodEmpPreferencial);
    ocorrencias_->Abas()->setCurrentWidget(TbOcoEdicao);
    GOcorrencia->NovaOcorrencia();
    const TemporariamenteAtualizando atualizando(atualizandoOcorrencia_);
    EdQtdeOcorrenciaUnidade->clear();
    EdOcorrenciaProduto->setProperty("TagString", q(produto.dump()));
    EdOcorrenciaProduto->setText(q(GOcorrencia->FProduto.FDescrprod));
    const std::string& tipo = GOcorrencia->FProduto.FTipContEst;
    if (tipo == "S") {
        const Linha linha = GOcorrencia->CarregaControle(db, controle);
        EdOcorrenciaControle->setProperty("TagString", q(linha.dump()));
        EdOcorrenciaControle->setText(q(TextoDaLinha(linha, "CONTROLE")));
    } else if (tipo == "L") {
        // The lot is the operator's: the field keeps what was typed, and what it shows is what is stored.
        GOcorrencia->CarregaControle(db, {});
        const std::string lote = EdOcorrenciaLote->text().trimmed().toStdString();
        if (!lote.empty())
            GOcorrencia->FProduto.FControle = lote;
    }
    for (QLineEdit* ed : {EdOcorrenciaMotivo, EdOcorrenciaAcao, EdOcorrenciaParceiro}) {
        ed->setProperty("TagString", QString());
        ed->clear();
    }
    LbOcorrenciaQtdTotal->clear();
    MostraCamposOcorrencia();
}

void TFEntrada::MostraCamposOcorrencia()
{
    const std::string& tipo = GOcorrencia->FProduto.FTipContEst;
    LbiOcorrenciaLote->setVisible(tipo == "L");
    LbiOcorrenciaControle->setVisible(tipo == "S");
    LbiOcorrenciaParceiro->setVisible(GOcorrencia->MostraParceiro());
}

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
        GOcorrencia->CalculaDivergenciaModel(DMConn());
        const QString letra = q(GOcorrencia->LetraSinal());
        if (campo == EdOcorrenciaMotivo)
            TFBuscaMotivoOcorrencia::ShowListaMaster(ocorrencias_->Busca(), campo, tipmov, letra, ambiente);
        else
            TFBuscaAcaoOcorrencia::ShowListaMaster(ocorrencias_->Busca(), campo, tipmov, letra, ambiente);
    } else if (campo == EdOcorrenciaParceiro && GOcorrencia->FAcaoOco) {
        TFBuscaParceiros::ShowListaParceiros(ocorrencias_->Busca(), campo, q(GOcorrencia->FAcaoOco->FEXIGEPARC), true, ambiente);
    }
}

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
            campo->setProperty("TagString", QString());
            campo->setText(q(GOcorrencia->FProduto.FDescrprod));
            throw;
        }
        {
            const TemporariamenteAtualizando atualizando(atualizandoOcorrencia_);
            campo->setText(q(GOcorrencia->FProduto.FDescrprod));
            const Linha linha = GOcorrencia->CarregaControle(db, {});
            const bool porLinha = ControlePorLinha(GOcorrencia->FProduto.FTipContEst);
            EdOcorrenciaControle->setProperty("TagString", porLinha ? q(linha.dump()) : QString());
            EdOcorrenciaControle->setText(porLinha ? q(TextoDaLinha(linha, "CONTROLE")) : QString());
        }
        GOcorrencia->CarregaUnidade(db, {});
        MostraUnidadeOcorrencia();
        QuantidadeOcorrenciaDigitada();
        MostraCamposOcorrencia();
    } else if (campo == EdOcorrenciaControle) {
        GOcorrencia->FProduto.FControle = campo->text().toStdString();
    } else if (campo == EdOcorrenciaUnidade) {
        if (vazio) {
            GOcorrencia->FUnidade.Codvol.clear();
            return;
        }
        GOcorrencia->CarregaUnidade(db, TextoDaLinha(tag, "CODVOL"));
        MostraUnidadeOcorrencia();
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
        MostraCamposOcorrencia();
    } else if (campo == EdOcorrenciaParceiro) {
        if (vazio) {
            GOcorrencia->FParc.reset();
            return;
        }
        const TemporariamenteAtualizando atualizando(atualizandoOcorrencia_);
        try {
            CarregaParceiroVC(FParcOcorrencia, db, campo, TextoDaLinha(tag, "CODPARC"));
        } catch (...) {
            // The field goes back to the partner the occurrence still has (none, or the last one loaded).
            const bool tem = GOcorrencia->FParc && FParcOcorrencia;
            campo->setProperty("TagString", tem ? q(FParcOcorrencia->TAGSTRING) : QString());
            campo->setText(tem ? q(FParcOcorrencia->NOMEPARC) : QString());
            throw;
        }
        GOcorrencia->FParc = TOcorrencia::TParceiro{static_cast<int>(WholeNumber(FParcOcorrencia->CODPARC()).value_or(0)),
                                                    FParcOcorrencia->NOMEPARC};
    }
}

void TFEntrada::QuantidadeOcorrenciaDigitada()
{
    if (atualizandoOcorrencia_ || !GOcorrencia)
        return;
    GOcorrencia->InformaQuantidade(EdQtdeOcorrenciaUnidade->text().toStdString());
    const std::string& tipo = GOcorrencia->FUnidade.DivideMultiplica;
    if (tipo == "M" || tipo == "D")
        LbOcorrenciaQtdTotal->setText(Quantidade(GOcorrencia->FQtdContada) + QLatin1Char(' ') +
                                      q(GOcorrencia->FProduto.FDescrVolPadrao));
}

void TFEntrada::BtSalvaOcorrenciaClick()
{
    if (Ocupada() || !GOcorrencia)
        return;
    GOcorrencia->VerificaCamposOcorrencia();
    GOcorrencia->GravarOcorrencia(DMConn());
    ocorrencias_->MostraGrade();
    MostraTotaisOcorrencia();
    TimerListaOcorrencia->start();
}

void TFEntrada::VoltarParaGradeOcorrencias()
{
    if (Ocupada() || !GOcorrencia)
        return;
    ocorrencias_->MostraGrade();
    listaOcorrenciaProduto({}, {});
    GOcorrencia->CalculaOcorrenciaModel(DMConn());
    ocorrencias_->Ocorrencia(GOcorrencia->FQTDEOcorrencia);
}
