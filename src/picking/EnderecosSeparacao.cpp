/*
 * Handles the addresses of the item panel, the address page opened from it and the dock box of the
 * finalisation. Typed or read codes, and rows tapped on the address page, come together in
 * `AtribuiEndereco`, which looks them up in the worker and stores the answer in the resolver of
 * the field concerned. For the panel the answer is also copied into the item being composed, and
 * the automatic confirmation timer starts if the field still holds a text. At the end
 * `EnderecaNaFinalizacao` reads the addressing parameter and either emits `enviar` at once or asks
 * for a dock first.
 */
#include "picking/EnderecosSeparacao.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

#include "core/data/Parametros.h"
#include "core/db/TDMConn.h"
#include "picking/CaixaDocas.h"
#include "picking/EnvioSeparacao.h"
#include "picking/ListasLeitura.h"
#include "picking/LoteSeparacao.h"
#include "picking/PaginaEnderecos.h"
#include "picking/PaginaProduto.h"
#include "picking/PainelCompoeLote.h"
#include "picking/TelaSeparacaoUi.h"
#include "platform/AppError.h"
#include "shell/BarraLeitura.h"
#include "shell/EnderecoResolvido.h"
#include "shell/TelaOperacao.h"
#include "shell/Temporizador.h"
#include "toolkit/Funcoes.h"
#include "toolkit/KelmShowMessage.h"
#include "toolkit/KelmUtils.h"
#include "toolkit/TextoQt.h"
#include "toolkit/Tratador.h"

namespace picking {

using namespace picking::ui;
using ::InteiroDaLinha;
using ::TextoDaLinha;
using toolkit::s;

TEnderecosSeparacao::TEnderecosSeparacao(TTelaOperacao& tela, const DefinicaoSeparacao& def,
                                         const std::optional<TPedido>& pick, QStackedWidget* abas,
                                         TPaginaProduto& produto, TLoteSeparacao& lote)
    : tela_(tela), def_(def), FListaSeparaProdutos(pick), TbcSeparacao(abas), produto_(produto), lote_(lote)
{
    docas_ = new TCaixaDocas(produto_.Pagina(), tela_);
    toolkit::LigaGuardado(docas_, &TCaixaDocas::pesquisa, this, &tela_, [this] { EdEndFinalizaValidate(); });
    toolkit::LigaGuardado(docas_, &TCaixaDocas::teclado, this, &tela_, [this] {
        AbrirTeclado(tela_.teclado, tela_.HostTeclado(), docas_->Campo(), ttTexto,
                     QStringLiteral("Pesquisa de Docas/Box"), 0);
    });
    toolkit::LigaGuardado(docas_, &TCaixaDocas::finalizar, this, &tela_, [this] { BtFinalizarSeparacaoEndClick(); });

    TPainelLote& painel = lote_.Painel();
    toolkit::LigaGuardado(painel.BtBuscarEnderecos, &QPushButton::clicked, this, &tela_,
                          [this] { BtBuscarEnderecosClick(); });
    toolkit::LigaGuardado(painel.EdEnderecamento, &QLineEdit::returnPressed, this, &tela_,
                          [this] { EdEnderecamentoValidate(); });
    // Addresses hold letters ("A01-R05-N01"); the keyboard's OK is the field's Enter.
    tela_.TecladoAoTocar(painel.EdEnderecamento, ttTexto, QStringLiteral("Endereço de armazenagem"));
    // Enter in the panel's field does not look the code up directly: it starts this timer, and the
    // lookup runs when the pause ends.
    TimerEndDoca =
        telaui::timerUnico(&tela_, "TimerEndDoca", telaui::kAtrasoDaLeitura, [this] { TimerEndDocaTimer(); });
    // In the grouped mode the dock's code is read into the panel; its read waits for its pause, its
    // lookup and the panel's automatic confirmation.
    tela_.RegistraLeitura(&painel, painel.EdEnderecamento,
                          [this] { return TimerEndDoca->isActive() || lote_.Timer()->isActive(); });

    enderecos_ = new TPaginaEnderecos(TbcSeparacao, def_);
    // Back to the product page, where the panel still holds the item.
    toolkit::LigaGuardado(enderecos_, &TPaginaEnderecos::voltar, this, &tela_, [this] { BtVoltarProdxEndClick(); });
    toolkit::LigaGuardado(enderecos_, &TPaginaEnderecos::tocado, this, &tela_,
                          [this](int r) { lvEnderecosItemClickEx(r); });
}

TEnderecosSeparacao::~TEnderecosSeparacao() = default;

bool TEnderecosSeparacao::Aguardando() const { return TimerEndDoca->isActive(); }

void TEnderecosSeparacao::Inicia()
{
    TimerEndDoca->stop();
    docas_->Fecha();
}

// Starts the lookup of a code still pending in the panel and returns true when it did, so the
// caller knows that the item's address is yet to come.
bool TEnderecosSeparacao::ResolveDigitado()
{
    TPainelLote& painel = lote_.Painel();
    QLineEdit* endereco = painel.EdEnderecamento;
    const QString codigo = endereco->text().trimmed();
    // `isVisibleTo(&painel)` asks whether the field's container is shown within the panel,
    // whichever page of the stack is in front.
    if (painel.isHidden() || !endereco->isEnabled() || !endereco->parentWidget()->isVisibleTo(&painel) ||
        !lote_.Composicao().Endereco()->Pendente())
        return false;
    // Without this stop, a pause still running would look the same code up a second time.
    TimerEndDoca->stop();
    endereco->clearFocus();
    AtribuiEndereco(endereco, s(codigo));
    return true;
}

void TEnderecosSeparacao::BtVoltarProdxEndClick()
{
    // The page stays in front while the worker runs, so a running task does not find the screen
    // switched under it.
    if (!tela_.Worker().running())
        TbcSeparacao->setCurrentWidget(produto_.Pagina());
}

void TEnderecosSeparacao::EdEnderecamentoValidate()
{
    // An Enter is dropped while the screen updates, while a product read waits for its pause, or
    // while this field's own pause runs, so a repeated Enter does not restart the wait.
    if (tela_.Atualizando() || produto_.Barra()->Timer()->isActive() || TimerEndDoca->isActive())
        return;
    QLineEdit* endereco = lote_.Painel().EdEnderecamento;
    endereco->clearFocus();
    if (endereco->isEnabled())
        TimerEndDoca->start();
}

void TEnderecosSeparacao::TimerEndDocaTimer()
{
    TimerEndDoca->stop();
    TPainelLote& painel = lote_.Painel();
    const QString codigo = painel.EdEnderecamento->text().trimmed();
    if (!codigo.isEmpty()) {
        AtribuiEndereco(painel.EdEnderecamento, s(codigo));
        return;
    }
    // An emptied field drops the address from the resolver and from the item together; otherwise
    // the item would carry the previous address into the confirmation.
    lote_.Composicao().Endereco()->Limpa();
    lote_.Item().EDRCODBARRAS.clear();
    lote_.Item().DESCRENDRESUMIDA.clear();
}

// The worker searches, the next callback stores the answer, and the one after it settles the timer
// or the focus. An empty object from the search means not found.
void TEnderecosSeparacao::AtribuiEndereco(QLineEdit* campo, const std::string& codigo)
{
    auto endereco = std::make_shared<Linha>(Linha::object());
    // The widgets may be destroyed while the worker runs, so the callbacks hold guarded pointers
    // and check them; `codigo` is a copy, so the answer stays tied to the text that was searched.
    QPointer<QLineEdit> pCampo(campo);
    const bool doPainel = campo == lote_.Painel().EdEnderecamento;
    QPointer<TEnderecoResolvido> resolucao(doPainel ? lote_.Composicao().Endereco() : docas_->Doca());
    tela_.Executa(
        [endereco, codigo, operador = tela_.Contexto().Operador().CodOperador](TTrabalho& t) {
            TDMConn& db = t.DMConn();
            ClienteDoWorker c(t);
            *endereco = BuscaEndereco(db, *c.client, operador, codigo);
        },
        [this, endereco, pCampo, resolucao, codigo, doPainel] {
            try {
                const bool achado = !endereco->empty();
                const std::string descricao = achado ? TextoDaLinha(*endereco, "DESCRENDRESUMIDA") : std::string();
                // The label shows what the lookup answered for the code the field still shows.
                if (resolucao) {
                    if (achado)
                        resolucao->Resolve(codigo, descricao);
                    else
                        resolucao->NaoEncontrado(codigo);
                }
                if (doPainel) {
                    // Item and resolver change together: if "A01-R05-N01" is found, the item takes
                    // that code and its description; if not, both texts become empty.
                    lote_.Item().EDRCODBARRAS = achado ? codigo : std::string();
                    lote_.Item().DESCRENDRESUMIDA = descricao;
                }
            } catch (...) {
                // Emptying the field tells the next callback of the failure, since it takes an
                // empty field as an address not located.
                if (pCampo)
                    pCampo->clear();
                throw;
            }
        },
        [this, pCampo, doPainel] {
            if (TKelmShowMessage* caixa = tela_.Worker().caixaValidacao(); caixa && caixa->FVisible())
                return;
            if (!pCampo)
                return;
            // A text still in the field leads to the automatic confirmation, but only for the
            // panel and only while it is not hidden; a dock waits for its own button.
            if (!pCampo->text().trimmed().isEmpty()) {
                if (doPainel && !lote_.Painel().isHidden())
                    lote_.Timer()->start();
                return;
            }
            CustomSetFocus(pCampo, false);
            tela_.Contexto().ToastFalha(QStringLiteral("Endereço não localizado!"));
        },
        true, QStringLiteral("Aguarde..."),
        [pCampo] {
            if (pCampo) {
                pCampo->clear();
                CustomSetFocus(pCampo, false);
            }
        });
}

void TEnderecosSeparacao::BtBuscarEnderecosClick()
{
    if (!FListaSeparaProdutos || tela_.Worker().running())
        return;
    enderecos_->Limpa();
    auto linhas = std::make_shared<std::vector<Linha>>();
    // The worker sets this flag and the last callback reads it; shared ownership keeps it alive
    // for both after this method returns.
    auto naoLocalizado = std::make_shared<bool>(false);
    tela_.Executa(
        [def = &def_, linhas, naoLocalizado, pick = *FListaSeparaProdutos, item = lote_.Item(),
         operador = tela_.Contexto().Operador().CodOperador,
         empresa = tela_.Contexto().Operador().CodEmpPreferencial](TTrabalho& t) {
            TDMConn& db = t.DMConn();
            ClienteDoWorker c(t);
            if (def->separacao) {
                // The request stays outside the try, so a failed request is not shown as an empty
                // list; only an AppError raised while reading the reply sets the flag.
                const Linha reply = TBuscaDocas::GetBuscaDocas(*c.client, "");
                try {
                    *linhas = TBuscaDocas::ListaBuscaDocas(reply);
                } catch (const AppError&) {
                    *naoLocalizado = true;
                    throw;
                }
            } else {
                *linhas = ListaEnderecos(db, *c.client, operador, empresa, pick.Nunota,
                                         InteiroDaLinha(item.linhaProduto, "CODPARC"), item.CONTROLE, item.CODPROD,
                                         item.IDPALLET);
            }
        },
        [this, linhas] {
            TbcSeparacao->setCurrentWidget(enderecos_->Pagina());
            enderecos_->Produto(q(lote_.Item().DESCRPROD));
            std::vector<TModeloEnderecos::Item> itens;
            for (Linha& l : *linhas) {
                // The display texts are taken from the row before it is moved into the item,
                // because `l` no longer holds its content afterwards.
                TextosEndereco t = TextosDoEndereco(l, !def_.separacao, separadoresDoDispositivo());
                itens.push_back({std::move(l), std::move(t)});
            }
            enderecos_->Mostra(std::move(itens));
        },
        [this, naoLocalizado] {
            // When the worker throws, the callback that opens the page is skipped, so the page is
            // opened here with its notice.
            if (*naoLocalizado) {
                TbcSeparacao->setCurrentWidget(enderecos_->Pagina());
                enderecos_->Produto(q(lote_.Item().DESCRPROD));
                enderecos_->MostraAviso(true);
            }
        },
        !def_.separacao);
}

void TEnderecosSeparacao::lvEnderecosItemClickEx(int row)
{
    if (tela_.Worker().running())
        return;
    // The member differs by screen: picking reads "CODBARRAS", requisitions read "EDRCODBARRAS".
    const std::string codigo = TextoDaLinha(enderecos_->Item(row).linha, def_.codigoEndereco);
    TPainelLote& painel = lote_.Painel();
    {
        // The blocker keeps the field's change signals from their handlers; the lookup is started
        // explicitly below, even for a code taken from the list.
        const QSignalBlocker bloqueio(painel.EdEnderecamento);
        painel.EdEnderecamento->setText(q(codigo));
    }
    TbcSeparacao->setCurrentWidget(produto_.Pagina());
    AtribuiEndereco(painel.EdEnderecamento, codigo);
}

void TEnderecosSeparacao::EnderecaNaFinalizacao()
{
    const std::string modo = LerParametro(tela_.DMConn(), "UTILIZAENDERECAMENTO").ResultLista;
    // No dock is asked for in these modes; in the grouped one `ConfirmaItemSeparado` has already
    // addressed the lines one by one, cuts excepted.
    if (modo == "NÃO UTILIZA" || modo == kAgrupadoPorCliente) {
        emit enviar();
        return;
    }
    if (modo != "UTILIZA")
        return;
    // Emptied before the request, so that docks of an earlier finalisation are not offered if this
    // one fails.
    docas_->Limpa();
    auto resposta = std::make_shared<Linha>();
    // The box opens in the last callback, which also follows a failure, so a dock can still be
    // typed when the list did not come.
    tela_.Executa(
        [resposta](TTrabalho& t) {
            ClienteDoWorker c(t);
            *resposta = TBuscaDocas::GetBuscaDocas(*c.client, "");
        },
        [this, resposta] {
            std::vector<TModeloDocas::Item> docas;
            try {
                for (Linha& l : TBuscaDocas::ListaBuscaDocas(*resposta)) {
                    TextosDoca t{TextoDaLinha(l, "DESCRENDRESUMIDA")};
                    docas.push_back({std::move(l), std::move(t)});
                }
            } catch (const std::exception&) {
                docas_->MostraAviso(true);
                throw;
            }
            docas_->MostraAviso(false);
            docas_->Mostra(std::move(docas));
        },
        [this] { docas_->Abre(); });
}

// Enter on a blank field withdraws the resolved dock; a code goes through the same lookup as the
// panel's, without its pause.
void TEnderecosSeparacao::EdEndFinalizaValidate()
{
    QLineEdit* campo = docas_->Campo();
    const std::string codigo = campo->text().trimmed().toStdString();
    if (codigo.empty())
        docas_->Doca()->Limpa();
    else
        AtribuiEndereco(campo, codigo);
}

void TEnderecosSeparacao::BtFinalizarSeparacaoEndClick()
{
    if (!FListaSeparaProdutos || tela_.Worker().running())
        return;
    // The dock its lookup resolved (or tapped in the list), never the field's text: an unresolved one is
    // not informed.
    AtribuiEnderecosNaFinalizacao(def_, tela_.DMConn(), *FListaSeparaProdutos, docas_->Doca()->Codigo(),
                                  std::string(TrimBlanks(docas_->Doca()->Descricao())));
    // Emitted only after the dock is assigned: if the assignment throws, nothing is sent.
    emit enviar();
}

}  // namespace picking
