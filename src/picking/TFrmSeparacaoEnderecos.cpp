// The addresses of the compose-lot panel on the picking and requisition screens: the address field and
// its lookup (which accepts the address and confirms the panel), the address list of the panel (docks
// on the picking screen, suggested addresses on the requisition screen) on its page.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

#include "core/db/TDMConn.h"
#include "core/server/BuscaProdutos.h"
#include "picking/ConfirmaSeparacao.h"
#include "picking/EnvioSeparacao.h"
#include "picking/PaginaEnderecos.h"
#include "picking/TFrmSeparacao.h"
#include "picking/TelaSeparacaoUi.h"
#include "shell/EnderecoResolvido.h"
#include "toolkit/KelmShowMessage.h"
#include "platform/AppError.h"
#include "toolkit/KelmUtils.h"
#include "toolkit/TextoQt.h"
#include "toolkit/Tratador.h"

using namespace picking;
using namespace picking::ui;
using ::InteiroDaLinha;
using ::TextoDaLinha;

namespace {

using toolkit::s;

}  // namespace

// ---------------------------------------------------------------------------------------------------
// The address page

QWidget* TFrmSeparacaoComum::BuildEnderecamento()
{
    // The page is built by TPaginaEnderecos; its title label, list, model and notice are copied
    // into the screen's own members, so the lookup and tap handlers below reach them without going
    // through the page.
    auto* page = new TPaginaEnderecos(def_);
    TbcSeparacao->addWidget(page);
    LbEndxProdDescrProd = page->LbEndxProdDescrProd;
    lvEnderecos = page->lvEnderecos;
    modeloEnderecos_ = page->modeloEnderecos;
    LbENDNaoLocalizado = page->LbENDNaoLocalizado;
    // Back to the product page, where the panel still holds the item.
    toolkit::LigaGuardado(page->BtVoltarProdxEnd, &QPushButton::clicked, this, [this] { BtVoltarProdxEndClick(); });
    connect(lvEnderecos, &listas::TListaLinhas::tocado, this,
            [this](int r, QPoint) { lvEnderecosItemClickEx(r); });
    return page;
}

// Ignored while a worker runs, because the end of BtBuscarEnderecosClick's work switches to the
// address page by itself.
void TFrmSeparacaoComum::BtVoltarProdxEndClick()
{
    if (!Worker().running())
        TbcSeparacao->setCurrentWidget(TbProduto);
}

// ---------------------------------------------------------------------------------------------------
// Addresses

void TFrmSeparacaoComum::EdEnderecamentoValidate()
{
    // A validation is dropped while a scanned code is pending or an address lookup is already
    // scheduled, so two validations close together start one lookup.
    if (Atualizando() || TimerCodBarras->isActive() || TimerEndDoca->isActive())
        return;
    EdEnderecamento->clearFocus();
    // The lookup is not started here: TimerEndDocaTimer reads the field when the timer fires. A
    // disabled field schedules nothing.
    if (EdEnderecamento->isEnabled())
        TimerEndDoca->start();
}

void TFrmSeparacaoComum::TimerEndDocaTimer()
{
    // Stopped first, so that one validation gives one run; EdEnderecamentoValidate also refuses
    // new input while this timer is active.
    TimerEndDoca->stop();
    const QString codigo = EdEnderecamento->text().trimmed();
    if (!codigo.isEmpty()) {
        AtribuiEndereco(EdEnderecamento, LbEnderecamentoDescrResumida, s(codigo));
        return;
    }
    // An emptied field also empties the resolved address and the item's copy, otherwise the item
    // would keep the address of an earlier lookup.
    enderecoPainel_->Limpa();
    FItem.EDRCODBARRAS.clear();
    FItem.DESCRENDRESUMIDA.clear();
}

// Serves both the panel's address field and the dock field of the finalisation. The worker fetches
// the address row, the second function stores the result, and the third decides on focus, message
// or automatic confirmation. Only the panel's field writes to FItem.
void TFrmSeparacaoComum::AtribuiEndereco(QLineEdit* campo, QLabel* rotulo, const std::string& codigo)
{
    auto endereco = std::make_shared<Linha>(Linha::object());
    // The answer comes back later, so the field and its resolver are held by QPointer, which turns
    // null if the widget is destroyed in the meantime.
    QPointer<QLineEdit> pCampo(campo);
    const bool doPainel = campo == EdEnderecamento;
    QPointer<TEnderecoResolvido> resolucao(doPainel ? enderecoPainel_ : docaFinaliza_);
    Q_UNUSED(rotulo);
    const bool iniciado = Executa(
        [endereco, codigo, operador = Contexto().Operador().CodOperador](TTrabalho& t) {
            TDMConn& db = t.DMConn();
            ClienteDoWorker c(t);
            *endereco = BuscaEndereco(db, *c.client, operador, codigo);
        },
        [this, endereco, pCampo, resolucao, codigo, doPainel] {
            try {
                const bool achado = !endereco->empty();
                // An empty row means the address was not found; its description then stays empty.
                const std::string descricao = achado ? TextoDaLinha(*endereco, "DESCRENDRESUMIDA") : std::string();
                // The label shows what the lookup answered for the code the field still shows.
                if (resolucao) {
                    if (achado)
                        resolucao->Resolve(codigo, descricao);
                    else
                        resolucao->Limpa();
                }
                if (doPainel) {
                    // The item gets the code only when a row was found: "DOC-05" with a row is
                    // stored with its description, while without a row both members become empty.
                    FItem.EDRCODBARRAS = achado ? codigo : std::string();
                    FItem.DESCRENDRESUMIDA = descricao;
                }
            } catch (...) {
                // Emptying the field before rethrowing leaves no rejected code on display.
                if (pCampo)
                    pCampo->clear();
                throw;
            }
        },
        [this, pCampo, doPainel] {
            // While a validation message is visible, neither the focus nor a toast may compete
            // with it.
            if (TKelmShowMessage* caixa = Worker().caixaValidacao(); caixa && caixa->FVisible())
                return;
            if (!pCampo)
                return;
            // Text left in the field ends the handling here. For the panel's field, with the
            // compose panel showing, it also starts the timer of the automatic confirmation; the
            // dock field starts nothing.
            if (!pCampo->text().trimmed().isEmpty()) {
                if (doPainel && !LayCompoeLote->isHidden())
                    TimerConfirmarLote->start();
                return;
            }
            CustomSetFocus(pCampo, false);
            Contexto().ToastFalha(QStringLiteral("Endereço não localizado!"));
        },
        true);
    // Set only when this call really started the work, so that a refused call leaves the current
    // exception handler alone.
    if (iniciado)
        Worker().ProcExcept = [pCampo] {
            if (pCampo) {
                pCampo->clear();
                CustomSetFocus(pCampo, false);
            }
        };
}

void TFrmSeparacaoComum::BtBuscarEnderecosClick()
{
    if (!FListaSeparaProdutos || Worker().running())
        return;
    modeloEnderecos_->Limpa();
    auto linhas = std::make_shared<std::vector<Linha>>();
    auto naoLocalizado = std::make_shared<bool>(false);
    // The pick, the item and the operator are copied into the worker, which therefore does not
    // read members the screen may change meanwhile.
    Executa(
        [def = &def_, linhas, naoLocalizado, pick = *FListaSeparaProdutos, item = FItem,
         operador = Contexto().Operador().CodOperador, empresa = Contexto().Operador().CodEmpPreferencial](TTrabalho& t) {
            TDMConn& db = t.DMConn();
            ClienteDoWorker c(t);
            if (def->separacao) {
                const Linha reply = TBuscaDocas::GetBuscaDocas(*c.client, "");
                // Only a failure to read the docks from the reply raises the flag; a failed
                // request leaves it false and the operator stays on the current page.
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
            TbcSeparacao->setCurrentWidget(TbEnderecamentoXProduto);
            LbEndxProdDescrProd->setText(q(FItem.DESCRPROD));
            std::vector<TModeloEnderecos::Item> itens;
            for (Linha& l : *linhas) {
                // The texts are taken from the row before the row is moved into the model's item;
                // the reverse order would read an emptied row.
                TextosEndereco t = TextosDoEndereco(l, !def_.separacao, separadoresDoDispositivo());
                itens.push_back({std::move(l), std::move(t)});
            }
            mostraAviso(LbENDNaoLocalizado, itens.empty());
            modeloEnderecos_->Preenche(std::move(itens));
        },
        [this, naoLocalizado] {
            // The previous function does not run when the work throws, so the page, its title and
            // the notice are set here for that case.
            if (*naoLocalizado) {
                TbcSeparacao->setCurrentWidget(TbEnderecamentoXProduto);
                LbEndxProdDescrProd->setText(q(FItem.DESCRPROD));
                mostraAviso(LbENDNaoLocalizado, true);
            }
        },
        !def_.separacao);
}

void TFrmSeparacaoComum::lvEnderecosItemClickEx(int row)
{
    if (Worker().running())
        return;
    const std::string codigo = TextoDaLinha(modeloEnderecos_->item(row).linha, def_.codigoEndereco);
    {
        // With signals blocked, nothing connected to the field reacts to the new text; the lookup
        // is started explicitly below.
        const QSignalBlocker bloqueio(EdEnderecamento);
        EdEnderecamento->setText(q(codigo));
    }
    TbcSeparacao->setCurrentWidget(TbProduto);
    // The tapped code goes through the same lookup as a typed one, which supplies the description
    // and may start the confirmation.
    AtribuiEndereco(EdEnderecamento, LbEnderecamentoDescrResumida, codigo);
}

