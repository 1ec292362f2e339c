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

#include "core/data/MasterData.h"
#include "core/db/TDMConn.h"
#include "core/server/TConnWS.h"
#include "core/session/LoginValues.h"
#include "shell/Temporizador.h"
#include "shell/TFPrincipal.h"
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

TPainelComposicao::TPainelComposicao(QWidget* parent, TTelaOperacao& tela, const TransfereVariante& variante,
                                     QWidget* layBusca, const QTimer* timerCodBarras)
    : QScrollArea(parent), tela_(tela), v_(variante), LayBusca(layBusca), TimerCodBarras(timerCodBarras)
{
    setObjectName(QStringLiteral("LayCompoeLote"));
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* conteudo = named(new QWidget, "LayCompoeLoteConteudo");
    auto* v = new QVBoxLayout(conteudo);
    v->setContentsMargins(6, 6, 6, 6);
    v->setSpacing(6);

    auto* voltar = botao(nullptr, "BtVoltarCompoeLote", QStringLiteral("‹"));
    LbIdPalletCodBarra = rotulo(nullptr, "LbIdPalletCodBarra", 18, true);
    v->addWidget(ui::cabecalho(conteudo, "RecCabecalhoCompoeLote", voltar, LbIdPalletCodBarra, nullptr));
    connect(voltar, &QPushButton::clicked, this, [this] { RunGuarded(&tela_, [this] { FechaComposicaoLote(); }); });

    // A lookup row takes its tap (it opens the row's lookup); what was chosen there reloads the item.
    auto linha = [this, conteudo](const char* nome, const char* nomeEdit, const QString& prompt, QLineEdit*& edit,
                                  bool busca) {
        QFrame* f = ui::linhaRotulada(conteudo, nome, nomeEdit, prompt, edit, busca);
        if (busca) {
            f->installEventFilter(this);
            QLineEdit* e = edit;
            connect(edit, &QLineEdit::textChanged, this, [this, e] { RunGuarded(&tela_, [this, e] { ValidaPainel(e); }); });
        }
        return f;
    };
    ListBoxItemProduto = linha("ListBoxItemProduto", "EdDescrProd", QStringLiteral("Descrição do produto"), EdDescrProd, true);
    v->addWidget(ListBoxItemProduto);
    ListBoxItemControle = linha("ListBoxItemControle", "EdControle", QStringLiteral("Controle"), EdControle, true);
    v->addWidget(ListBoxItemControle);
    ListBoxItemLote = linha("ListBoxItemLote", "EdLote", QStringLiteral("Informe o lote"), EdLote, false);
    v->addWidget(ListBoxItemLote);

    auto* unidadeQtde = new QWidget(conteudo);
    auto* uq = new QHBoxLayout(unidadeQtde);
    uq->setContentsMargins(0, 0, 0, 0);
    uq->setSpacing(6);
    ListBoxItemUnidade = linha("ListBoxItemUnidade", "EdUnidade", QStringLiteral("Unidade"), EdUnidade, true);
    ListBoxItemUnidade->setParent(unidadeQtde);
    uq->addWidget(ListBoxItemUnidade, 3);
    LayQtde = named(new QFrame(unidadeQtde), "LayQtde");
    LayQtde->setProperty("linha", true);
    LayQtde->setFixedHeight(48);
    auto* ql = new QVBoxLayout(LayQtde);
    ql->setContentsMargins(8, 2, 8, 2);
    ql->setSpacing(0);
    auto* lbQtde = new QLabel(QStringLiteral("Qtde."), LayQtde);
    lbQtde->setStyleSheet(ui::RotuloDoPainel());
    ql->addWidget(lbQtde);
    EdQtde = named(new QLineEdit(LayQtde), "EdQtde");
    EdQtde->setStyleSheet(ui::DentroDoPainel() + QStringLiteral("font-size: 18px; font-weight: bold;"));
    EdQtde->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    tela_.CampoDeQuantidade(EdQtde);
    EdQtde->installEventFilter(this);
    ql->addWidget(EdQtde);
    uq->addWidget(LayQtde, 2);
    v->addWidget(unidadeQtde);
    connect(EdQtde, &QLineEdit::textChanged, this, [this] {
        if (!escritas_.Em(EdQtde))
            RunGuarded(&tela_, [this] { AtualizaQtdTotal(); });
    });
    connect(EdQtde, &QLineEdit::returnPressed, this, &TPainelComposicao::confirmar);

    LayCompoeLoteValidade = named(new QFrame(conteudo), "LayCompoeLoteValidade");
    auto* val = new QHBoxLayout(LayCompoeLoteValidade);
    val->setContentsMargins(0, 0, 0, 0);
    auto* lbVal = new QLabel(QStringLiteral("Validade"), LayCompoeLoteValidade);
    lbVal->setStyleSheet(ui::RotuloDoPainel());
    val->addWidget(lbVal);
    EdDtVcto = named(new toolkit::TCampoData(LayCompoeLoteValidade), "EdDtVcto");
    tela_.TecladoAoTocar(EdDtVcto, ttData, QStringLiteral("Validade"));
    EdDtVcto->setStyleSheet(QStringLiteral("border: 1px solid #B0B0B0; background: white; color: #14483B; font-size: 16px;"));
    val->addWidget(EdDtVcto, 1);
    v->addWidget(LayCompoeLoteValidade);
    QtdTotal = rotulo(conteudo, "QtdTotal", 18, true);
    QtdTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    v->addWidget(QtdTotal);

    ListBoxItemEnderecamento = named(new QFrame(conteudo), "ListBoxItemEnderecamento");
    ListBoxItemEnderecamento->setProperty("linha", true);
    auto* en = new QGridLayout(ListBoxItemEnderecamento);
    en->setContentsMargins(8, 2, 4, 2);
    EdEnderecamento = named(new QLineEdit(ListBoxItemEnderecamento), "EdEnderecamento");
    EdEnderecamento->setPlaceholderText(QStringLiteral("Endereço de armazenagem"));
    EdEnderecamento->setInputMethodHints(Qt::ImhDigitsOnly);
    EdEnderecamento->installEventFilter(this);
    en->addWidget(EdEnderecamento, 0, 0);
    LbEnderecamentoDescrResumida = named(new QLabel(QStringLiteral("DESCRIÇÃO DO ENDEREÇO"), ListBoxItemEnderecamento),
                                         "LbEnderecamentoDescrResumida");
    LbEnderecamentoDescrResumida->setWordWrap(true);
    LbEnderecamentoDescrResumida->setStyleSheet(ui::RotuloDoPainel());
    EdEnderecamento->setStyleSheet(ui::DentroDoPainel() + QStringLiteral("font-size: 16px;"));
    en->addWidget(LbEnderecamentoDescrResumida, 1, 0);
    auto* buscar = botao(ListBoxItemEnderecamento, "BtBuscarEndereços", QStringLiteral("Buscar"));
    buscar->setFixedSize(90, 44);
    buscar->setStyleSheet(QStringLiteral("background: #14483B; color: white; border: none; border-radius: 8px; "
                                         "font-size: 14px; font-weight: bold;"));
    en->addWidget(buscar, 0, 1, 2, 1);
    v->addWidget(ListBoxItemEnderecamento);
    connect(EdEnderecamento, &QLineEdit::returnPressed, this,
            [this] { RunGuarded(&tela_, [this] { EdEnderecamentoValidate(); }); });
    // With the panel open the storage address is read into it.
    tela_.RegistraLeitura(ListBoxItemEnderecamento, EdEnderecamento);
    connect(buscar, &QPushButton::clicked, this, &TPainelComposicao::buscarEnderecos);

    auto* confirmarBt = botao(conteudo, "BtConfirmarLote", QStringLiteral("CONFIRMAR"));
    confirmarBt->setMinimumHeight(52);
    v->addWidget(confirmarBt);
    connect(confirmarBt, &QPushButton::clicked, this, &TPainelComposicao::confirmar);
    v->addStretch(1);
    setWidget(conteudo);

    TimerEndereco = telaui::timerUnico(this, "TimerEndereco", telaui::kAtrasoDaLeitura, [this] {
        const QString codigo = EdEnderecamento->text().trimmed();
        if (!codigo.isEmpty())
            Atribui(codigo);
        else
            LbEnderecamentoDescrResumida->clear();
    });
}

void TPainelComposicao::StopTimers()
{
    TimerEndereco->stop();
}

bool TPainelComposicao::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && w->isEnabled()) {
            if (w == ListBoxItemProduto || w == ListBoxItemControle || w == ListBoxItemUnidade) {
                RunGuarded(&tela_, [this, w] { LinhaPainelClick(w); });
                return true;
            }
            // Addresses hold letters ("A01-R05-N01"): the letter keyboard for them, the pad for the quantity.
            if (w == EdQtde)
                AbrirTeclado(tela_.teclado, tela_.HostTeclado(), EdQtde, ttInteger, QStringLiteral("Qtde."), 0);
            else if (w == EdEnderecamento)
                AbrirTeclado(tela_.teclado, tela_.HostTeclado(), EdEnderecamento, ttTexto,
                             QStringLiteral("Endereço de armazenagem"), 0);
        }
    }
    return QScrollArea::eventFilter(watched, event);
}

void TPainelComposicao::LimpaComposicaoLote()
{
    for (QLineEdit* e : {EdDescrProd, EdControle, EdLote, EdQtde, EdUnidade, EdEnderecamento})
        escritas_.Preenche(e, {}, {});
    escritas_.Durante(EdDtVcto, [this] {
        EdDtVcto->setProperty("TagString", QString());
        EdDtVcto->setDate(QDate::currentDate());
    });
    QtdTotal->clear();
    QtdTotal->setProperty("TagString", QString());
    LbEnderecamentoDescrResumida->clear();
    LbIdPalletCodBarra->clear();
}

void TPainelComposicao::MostraProduto(const Linha& row)
{
    escritas_.Preenche(EdDescrProd, row.empty() ? std::string() : row.dump(), q(item_.CODPROD + " - " + item_.DESCRPROD));
    LbIdPalletCodBarra->setText(q(EhPallet(item_.IDPALLET) ? item_.IDPALLET : item_.FCodbarra));
}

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
    QtdTotal->setText(q(transfers::AtualizaQtdTotal(item_, s(EdQtde->text()))));
}

void TPainelComposicao::AplicaConfiguracao(const ConfiguracaoPainel& c)
{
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
    EdQtde->setEnabled(c.qtdeUnidade);
    EdUnidade->setEnabled(c.qtdeUnidade);
    ListBoxItemUnidade->setEnabled(c.qtdeUnidade);
    EdEnderecamento->setEnabled(c.endereco);
    ListBoxItemEnderecamento->setVisible(c.endereco);
}

void TPainelComposicao::CompoeLote(const TCabecalho& cabecalho)
{
    TDMConn& db = tela_.DMConn();
    item_ = TProdutoContado{};
    LimpaComposicaoLote();
    EdLote->setReadOnly(false);
    EdControle->setReadOnly(true);
    MostraProduto(CarregaProdutoBipado(db, item_, {}, {}));
    MostraControle(CarregaControle(db, item_, item_.CODPROD, {}));
    MostraUnidade(CarregaUnidade(db, item_, item_.CODPROD, item_.FControle, {}));
    CarregaEnderecoProduto(db, item_, item_.CODPROD, item_.FControle);
    const bool pallet = EhPallet(item_.IDPALLET);
    if (pallet) {
        switch (ChecaEtiqueta(db, v_, item_, cabecalho, GCodEmpPreferencial)) {
        case FimComposicao::EmpresaOperador:
            ui::Toast(tela_, QStringLiteral("Etiqueta não consta na empresa do operador!"));
            return;
        case FimComposicao::SemLocalAtrelado:
            tela_.Contexto().NovaMensagem().KelmShowmsg(&tela_.Principal(), QStringLiteral("VALIDAÇÃO"),
                                                        QStringLiteral("Produto sem Local atrelado"), {mbOk},
                                                        {QStringLiteral("OK")}, {TMsgProc{}});
            return;
        case FimComposicao::Abre:
            break;
        }
        item_.FQtdContadaTela = item_.QTDVOA;
        item_.FQtdContada = item_.QTDVOA * item_.QUANTIDADE;
        escritas_.Preenche(EdQtde, {}, q(FormataQtd(item_.QTDVOA)));
        QtdTotal->setText(q(FormataQtd(item_.FQtdContada) + " " + item_.DESCRVOLPADRAO));
    } else {
        AtualizaQtdTotal();
    }
    AplicaConfiguracao(
        ConfiguraComposicaoLote(item_.TIPCONTEST, item_.USALOTEDTVAL, pallet, LerModoEnderecamento(db)));
    show();
    raise();
}

void TPainelComposicao::LinhaPainelClick(QWidget* linha)
{
    if (tela_.Ocupada() || !isVisible())
        return;
    const TBuscaAmbiente amb = ui::Ambiente(tela_);
    if (linha == ListBoxItemProduto)
        TFBuscaProd::ShowListaProd(LayBusca, EdDescrProd, amb);
    else if (linha == ListBoxItemControle && EdControle->isEnabled())
        TFBuscaControle::ShowListaControle(LayBusca, EdControle, q(item_.CODPROD), amb);
    else if (linha == ListBoxItemUnidade && EdUnidade->isEnabled())
        TFBuscaUnid::ShowListaUnid(LayBusca, EdUnidade, q(item_.CODPROD), q(item_.FControle), amb);
}

void TPainelComposicao::ValidaPainel(QLineEdit* edit)
{
    if (escritas_.Em(edit))
        return;
    TDMConn& db = tela_.DMConn();
    const Linha tag = ui::Tag(edit);
    if (edit == EdDescrProd) {
        if (tag.empty()) {
            item_.CODPROD.clear();
            item_.temProduto = false;
            return;
        }
        MostraProduto(CarregaProdutoBipado(db, item_, Texto(tag, "CODPROD"), {}));
        MostraControle(CarregaControle(db, item_, item_.CODPROD, {}));
        MostraUnidade(CarregaUnidade(db, item_, item_.CODPROD, item_.FControle, {}));
        AtualizaQtdTotal();
    } else if (edit == EdControle) {
        if (tag.empty()) {
            item_.FControle.clear();
            return;
        }
        MostraControle(CarregaControle(db, item_, item_.CODPROD, Texto(tag, "CONTROLE")));
        MostraUnidade(CarregaUnidade(db, item_, item_.CODPROD, item_.FControle, {}));
        AtualizaQtdTotal();
    } else if (edit == EdUnidade) {
        if (tag.empty()) {
            item_.CODVOL.clear();
            item_.temUnidade = false;
            return;
        }
        MostraUnidade(CarregaUnidade(db, item_, item_.CODPROD, item_.FControle, Texto(tag, "CODVOL")));
        AtualizaQtdTotal();
    }
}

void TPainelComposicao::Grava(TCabecalho& cabecalho)
{
    if (EdQtde->isEnabled())
        AtualizaQtdTotal();
    item_.FDtValidade = EdDtVcto->isEnabled() ? s(EdDtVcto->date().toString(QStringLiteral("yyyy-MM-dd"))) : std::string();
    // A refused item keeps the panel open with its values; the text reaches a plain message.
    Gravar(tela_.DMConn(), v_, cabecalho, item_);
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
    if (tela_.Atualizando() || TimerCodBarras->isActive() || TimerEndereco->isActive())
        return;
    EdEnderecamento->clearFocus();
    FecharTeclado(tela_.teclado);
    if (!escritas_.Em(EdEnderecamento) && EdEnderecamento->isEnabled())
        TimerEndereco->start();
}

void TPainelComposicao::Atribui(const QString& codigo)
{
    if (tela_.Ocupada())
        return;
    TDMConn* db = &tela_.DMConn();
    const std::string code = s(codigo);
    tela_.Executa(
        [db, code, operador = GCodOperador](TTrabalho& t) {
            t.MarcaAtualizando();
            TConnWS* client = &t.Cliente();
            TEnderecoArmazem::GetArmazem(*db, *client, operador, code);
        },
        [this, code] {
            const auto descricao = AplicaEndereco(tela_.DMConn(), item_, code);
            if (!descricao) {
                LbEnderecamentoDescrResumida->clear();
                escritas_.Preenche(EdEnderecamento, {}, {});
                return;
            }
            LbEnderecamentoDescrResumida->setText(q(*descricao));
        },
        [this] {
            if (tela_.Contexto().Mensagem())
                return;
            if (EdEnderecamento->text().isEmpty()) {
                CustomSetFocus(EdEnderecamento, false);
                ui::Toast(tela_, QStringLiteral("Endereço não localizado!"));
            }
        },
        false, QStringLiteral("Aguarde..."));
}

void TPainelComposicao::SelecionaEndereco(const QString& codigo)
{
    escritas_.Preenche(EdEnderecamento, {}, codigo);
    Atribui(codigo);
}

}  // namespace transfers
