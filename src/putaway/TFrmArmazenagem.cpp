/*
 * Runs the put-away screen: a pallet label is read, its contents are shown in the compose panel, a
 * storage address is found and the pallet is posted there. A read goes from the scan bar through
 * EnviarCodBarras to CompoeLote, which leaves the reading in leitura_; the confirmation needs it.
 * An address that is typed, read or picked in the browser goes through Atribui, which fills
 * enderecoEncontrado_ and starts the timer that leads to BeforeConfirmarLote and ConfirmarLote.
 * Server calls run in jobs given to Executa, whose continuations update the widgets. A slower
 * timer refreshes the pending tasks while the main page is idle.
 */
#include "putaway/TFrmArmazenagem.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/addressing/PalletEnderecos.h"
#include "core/db/TDMConn.h"
#include "core/server/TConnWS.h"
#include "platform/AppError.h"
#include "putaway/ArmazenagemUi.h"
#include "putaway/PainelCompoeLote.h"
#include "putaway/PaginaProdutos.h"
#include "shell/Temporizador.h"
#include "shell/MenuScreens.h"
#include "shell/NavegadorEnderecos.h"
#include "shell/BarraLeitura.h"
#include "shell/TelaUi.h"
#include "toolkit/Funcoes.h"
#include "toolkit/KelmShowMessage.h"
#include "toolkit/KelmUtils.h"
#include "toolkit/Notificacao.h"
#include "toolkit/Tratador.h"

using namespace putaway;
using namespace putaway::ui;

namespace {

using telaui::named;

// The guards below use this to treat a read that is still waiting on its timer as work in
// progress, although no worker is running yet.
bool ativo(const QTimer* t) { return t->isActive(); }

}  // namespace

TFrmArmazenagem::TFrmArmazenagem(TContextoTela& contexto)
    : TTelaOperacao(contexto, Vida::Libera, QStringLiteral("FrmArmazenagem"), FalhaWorker::Validacao)
{
    separadores_ = Separadores{};  // Brazilian Portuguese whatever the system's locale

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    tbcArmazenagem = named(new QStackedWidget(this), "tbcArmazenagem");
    v->addWidget(tbcArmazenagem);
    produtos_ = new TPaginaProdutos(*this);
    // This timer belongs to the scan bar. The screen keeps a pointer to it to see whether a read
    // is pending and to stop it on closing.
    TimerCodBarras = produtos_->RecCodBarras->Timer();
    // The browser gets a function instead of a text, so it sees the product of the reading held at
    // the moment it asks, or an empty text when there is none.
    enderecos_ = new TNavegadorEnderecos(
        *this, {[this] { return leitura_ ? q(leitura_->DescrProd) : QString(); }, "LbNenhumEndereco"});
    tbcArmazenagem->addWidget(produtos_);
    tbcArmazenagem->addWidget(enderecos_);
    compoe_ = new TPainelCompoeLote(produtos_, *this);
    produtos_->Sobrepoe(&compoe_->Painel());
    // The pages and the panel must exist before these calls, which connect their widgets. The
    // timers are created further down; the handlers reach them through this when they run, not
    // when they are connected.
    LigaProdutos();
    LigaCompoeLote();
    LigaEnderecos();
    LigaTeclas();
    toolkit::LigaGuardado(tbcArmazenagem, &QStackedWidget::currentChanged, this, [this] { FecharTeclado(teclado); });

    const auto timer = [this](const char* name, int ms, void (TFrmArmazenagem::*slot)()) {
        return telaui::timerUnico(this, name, ms, [this, slot] { (this->*slot)(); });
    };
    TimerEndereco = timer("TimerEndereco", telaui::kAtrasoDaLeitura, &TFrmArmazenagem::TimerEnderecoTimer);
    TimerConfirmarLote = timer("TimerConfirmarLote", telaui::kAtrasoDaLeitura, &TFrmArmazenagem::BeforeConfirmarLote);
    // Ten seconds between refreshes. TimerTarefasTimer arms it again on each tick through
    // ReiniciaTarefas.
    TimerTarefas = timer("TimerTarefas", 10000, &TFrmArmazenagem::TimerTarefasTimer);
}

TFrmArmazenagem::~TFrmArmazenagem() = default;

void TFrmArmazenagem::LigaProdutos()
{
    // The storage address is read into the open panel; a read waits for its address's lookup.
    RegistraLeitura(&compoe_->Painel(), compoe_->Painel().EdEnderecamento, [this] { return ativo(TimerEndereco); });

    toolkit::LigaGuardado(produtos_->BtVoltarTarefas, &QPushButton::clicked, this, [this] { Fechar(); });
    toolkit::LigaGuardado(produtos_->BtCargaParcial, &QPushButton::clicked, this, [this] {
        if (Ocupada())
            return;
        ReiniciaTarefas();
        CriaListaProdutividade();
    });
    TBarraLeitura* barra = produtos_->RecCodBarras;
    toolkit::LigaGuardado(barra, &TBarraLeitura::lido, this,
                          [this](const QString& codigo) { ProcessaCodigoBarras(codigo); });
}

void TFrmArmazenagem::LigaCompoeLote()
{
    compoe_->Painel().hide();

    toolkit::LigaGuardado(compoe_->BtCompoeloteVoltar, &QPushButton::clicked, this, [this] {
        // The panel stays open while a worker runs, because the continuations of a lookup or a
        // confirmation read and write its fields.
        if (Worker().running())
            return;
        FechaComposicaoLote();
        CriaListaProdutividade();
    });
    toolkit::LigaGuardado(compoe_->Painel().EdEnderecamento, &QLineEdit::returnPressed, this,
                          [this] { EdEnderecamentoValidate(); });
    toolkit::LigaGuardado(compoe_->BtConfirmarLote, &QPushButton::clicked, this, [this] { BtConfirmarLoteClick(); });
    toolkit::LigaGuardado(compoe_->Painel().BtBuscarEnderecos, &QPushButton::clicked, this, [this] {
        // The list is asked for with the note, partner and pallet of the current reading, so
        // without a reading the button does nothing.
        if (leitura_)
            enderecos_->ListaEnderecos(leitura_->Nunota, leitura_->CodParcNumero(), leitura_->IdPallet, {});
    });
}

void TFrmArmazenagem::LigaEnderecos()
{
    toolkit::LigaGuardado(enderecos_, &TNavegadorEnderecos::voltar, this, [this] { BtVoltarProdxEndClick(); });
    toolkit::LigaGuardado(enderecos_, &TNavegadorEnderecos::enderecoEscolhido, this,
                          [this](const QString& code) { SelecionaEndereco(code); });
    // The page changes on this signal, not on the tap, so the operator stays on the panel until
    // the browser reports its list.
    toolkit::LigaGuardado(enderecos_, &TNavegadorEnderecos::listada, this,
                          [this] { tbcArmazenagem->setCurrentWidget(enderecos_); });
}

void TFrmArmazenagem::LigaTeclas()
{
    // Back does what the back arrow of the panel or page shown does.
    NaTeclaVoltar(&compoe_->Painel(), [this] { compoe_->BtCompoeloteVoltar->click(); });
    NaTeclaVoltar(enderecos_, [this] { enderecos_->BtVoltarProdxEnd->click(); });
    NaTeclaVoltar(produtos_, [this] { produtos_->BtVoltarTarefas->click(); });
    // The scanner's focus key: the barcode field, while no panel covers it.
    FocoNaTeclaDoLeitor(produtos_->EdCodBarras, [this] { return !compoe_->Painel().isVisible(); });
}

// --- opening, showing, keys ------------------------------------------------------------------------

void TFrmArmazenagem::AbrirArmazenagem()
{
    FAguarde.Hide();
    tbcArmazenagem->setCurrentWidget(produtos_);
    compoe_->Painel().hide();
    {
        // Clearing the field emits its change signals; blocked here, they cannot be taken for
        // input from the operator.
        const QSignalBlocker block(produtos_->EdCodBarras);
        produtos_->EdCodBarras->clear();
    }
    compoe_->Painel().EdEnderecamento->clear();
    produtos_->RecCodBarras->Botao("BtTecladoCodBarras")->show();
    produtos_->Rectarefas->hide();
    Abrir();
    // This comes after Abrir because Foco ignores a widget that is not visible yet.
    Foco(produtos_->EdCodBarras);
}

void TFrmArmazenagem::FormShow()
{
    AplicaEstiloForm(this, QStringLiteral("PanelBlue"));
    // Removes the background mark that DelegaTarefas may have set before the screen was last
    // closed.
    MarcaSegundoPlano(false);
    OcultarTeclado();
    ReiniciaTarefas();
    CriaListaProdutividade();
}

void TFrmArmazenagem::FormClose()
{
    // A lookup or a confirmation may be armed but not yet started when the screen closes. Stopping
    // the timers keeps it from running on a closed screen.
    TimerCodBarras->stop();
    TimerTarefas->stop();
    TimerEndereco->stop();
    TimerConfirmarLote->stop();
}

// --- workers -----------------------------------------------------------------------------------------

bool TFrmArmazenagem::CaixaVisivel() { return Contexto().Mensagem() || Worker().caixaValidacao(); }

void TFrmArmazenagem::MostraCaixa(const QString& header, const QString& body, const QString& caption,
                                  std::function<void()> action)
{
    // The caption decides the button kind: "FECHAR" gives a cancel button, and other captions give
    // an OK button. The box has a single button, so the action is the one thing that can follow
    // it.
    Contexto().NovaMensagem().KelmShowmsg(window(), header, body,
                                          {caption == QStringLiteral("FECHAR") ? mbCancel : mbOk}, {caption},
                                          {std::move(action)});
}

void TFrmArmazenagem::Foco(QWidget* w)
{
    // Callers may ask for focus without knowing which page or panel is up; a null or hidden widget
    // is left alone.
    if (w && w->isVisible())
        CustomSetFocus(w, false);
}

// --- scan ---------------------------------------------------------------------------------------------

void TFrmArmazenagem::ProcessaCodigoBarras(const QString& text)
{
    {
        atualizandoCodBarras_ = true;
        // Emptied before the code is examined, so a refused read does not stay in the field and
        // mix with the next one.
        produtos_->EdCodBarras->clear();
        atualizandoCodBarras_ = false;
    }
    std::string code;
    try {
        TQrCodeBipado qr;
        // A refused code arrives as an exception. It ends here with a sound and a message, before
        // any worker is started.
        code = CodigoDaLeitura(s(text), qr);
    } catch (const std::exception& e) {
        TocaSom(Contexto().Som(), TTipoSireneKelm::qUnsuccess);
        MostraMensagemSimples(this, ExceptionText(std::current_exception()));
        return;
    }
    EnviarCodBarras(code);
}

void TFrmArmazenagem::EnviarCodBarras(const std::string& code)
{
    if (Atualizando())
        return;
    TDMConn& db = DMConn();
    // The operator code is copied into the job when it is created, so the job does not go back to
    // the screen for it.
    Executa([&db, code, operador = Contexto().Operador().CodOperador](
                TTrabalho& t) { BuscaEtiqueta(db, t.Cliente(), operador, code); },
            [this] {
                // The label may be fetched and still not be composable. The exception then becomes
                // a box, and closing that box puts the focus back where the next read belongs.
                try {
                    CompoeLote();
                } catch (const std::exception& e) {
                    MostraCaixa(QStringLiteral("VALIDAÇÃO"), ExceptionText(std::current_exception()).toUpper(),
                                QStringLiteral("FECHAR"), [this] { PassoFoco(); });
                }
            },
            [this] { PassoFoco(); }, true, QStringLiteral("Aguarde..."),
            [this] {
                produtos_->EdCodBarras->clear();
                Foco(produtos_->EdCodBarras);
            });
}

void TFrmArmazenagem::PassoFoco()
{
    // A visible box keeps the focus. Otherwise the next read is an address when the panel is open,
    // and a pallet label when it is not. The keyboard is closed in each case.
    if (!CaixaVisivel())
        Foco(compoe_->Painel().isVisible() ? compoe_->Painel().EdEnderecamento : produtos_->EdCodBarras);
    if (teclado)
        teclado->Close();
}

void TFrmArmazenagem::LimpaComposicaoLote()
{
    compoe_->Limpa();
    enderecoEncontrado_.reset();
}

void TFrmArmazenagem::CompoeLote()
{
    // The reading is built in a local first: if this throws, leitura_ and the panel still hold the
    // previous pallet. It is shown before it is moved into leitura_, because its contents cannot
    // be relied on after the move. The address found earlier is dropped, as it was found for
    // another reading.
    TLeituraArmazenagem l = putaway::CompoeLote(DMConn(), Contexto().Operador().CodEmpPreferencial, separadores_);
    compoe_->Mostra(l);
    enderecoEncontrado_.reset();
    leitura_ = std::move(l);
    compoe_->Painel().show();
    compoe_->Painel().raise();
}

void TFrmArmazenagem::FechaComposicaoLote()
{
    // The panel goes first, then the barcode field is emptied and takes the focus, ready for
    // another label.
    compoe_->Painel().hide();
    produtos_->EdCodBarras->clear();
    Foco(produtos_->EdCodBarras);
}

// --- address and confirmation ---------------------------------------------------------------------

void TFrmArmazenagem::EdEnderecamentoValidate()
{
    // An Enter that comes while a scan or a lookup is already pending is dropped, so one address
    // starts one lookup.
    if (Atualizando() || ativo(TimerCodBarras) || ativo(TimerEndereco))
        return;
    compoe_->Painel().EdEnderecamento->clearFocus();
    // atualizandoEndereco_ is up while SelecionaEndereco writes the field; that path calls Atribui
    // itself and needs no timer.
    if (!atualizandoEndereco_ && compoe_->Painel().EdEnderecamento->isEnabled())
        TimerEndereco->start();
}

void TFrmArmazenagem::TimerEnderecoTimer()
{
    TimerEndereco->stop();
    const QString text = compoe_->Painel().EdEnderecamento->text().trimmed();
    // A blank field ends here quietly, with only the description cleared. The toast for an empty
    // code in Atribui is thus reached from the browser's choice, not from typing.
    if (text.isEmpty()) {
        compoe_->Painel().LbEnderecamentoDescrResumida->clear();
        return;
    }
    Atribui(text);
}

void TFrmArmazenagem::SelecionaEndereco(const QString& code)
{
    atualizandoEndereco_ = true;
    compoe_->Painel().EdEnderecamento->setText(code);
    atualizandoEndereco_ = false;
    // The page with the panel must be back before Atribui, whose calls to Foco do nothing on a
    // hidden field.
    tbcArmazenagem->setCurrentWidget(produtos_);
    Atribui(code);
}

void TFrmArmazenagem::Atribui(const QString& code)
{
    // Dropped before the lookup starts, so a lookup that fails or finds nothing cannot leave the
    // earlier address ready to be posted.
    enderecoEncontrado_.reset();
    if (code.trimmed().isEmpty()) {
        // An address without a barcode could only be guessed: nothing is looked up.
        compoe_->Painel().EdEnderecamento->clear();
        compoe_->Painel().LbEnderecamentoDescrResumida->clear();
        Contexto().ToastFalha(QString::fromUtf8(kEnderecoVazio));
        Foco(compoe_->Painel().EdEnderecamento);
        return;
    }
    TDMConn& db = DMConn();
    // The job writes the result and the continuations read it after this method has returned, so
    // the three share ownership of it. It stays empty when no address is found.
    auto found = std::make_shared<std::optional<TEnderecoLocalizado>>();
    Executa([&db, found, code = s(code.trimmed()), operador = Contexto().Operador().CodOperador](
                TTrabalho& t) { *found = BuscaEndereco(db, t.Cliente(), operador, code); },
            [this, found] {
                enderecoEncontrado_ = *found;
                if (!*found) {
                    compoe_->Painel().LbEnderecamentoDescrResumida->clear();
                    // Emptying the field here is also what makes the closing step below treat the
                    // address as not found.
                    compoe_->Painel().EdEnderecamento->clear();
                    return;
                }
                compoe_->Painel().LbEnderecamentoDescrResumida->setText(q((*found)->Descricao));
            },
            [this] {
                if (CaixaVisivel())
                    return;
                if (!compoe_->Painel().EdEnderecamento->text().isEmpty() && enderecoEncontrado_) {
                    // The confirmation goes through the timer instead of a direct call, since
                    // BeforeConfirmarLote gives up while the worker is running.
                    TimerConfirmarLote->start();
                    return;
                }
                Foco(compoe_->Painel().EdEnderecamento);
                TLoading::ToastRecusaDaTela(window(), QStringLiteral("Endereço não localizado!"), Qt::AlignVCenter,
                                            nullptr, TTipoSireneKelm::qnull, 0xFFD3D3D3, 0xFF000000, 3);
            },
            true, QStringLiteral("Aguarde..."),
            [this] {
                compoe_->Painel().EdEnderecamento->clear();
                Foco(compoe_->Painel().EdEnderecamento);
            });
}

void TFrmArmazenagem::BtConfirmarLoteClick()
{
    // Without a reading there is no pallet to post, and a second tap during a job is ignored.
    if (Worker().running() || !leitura_)
        return;
    const QString text = compoe_->Painel().EdEnderecamento->text().trimmed();
    // A typed address not looked up yet is looked up first; the lookup goes on to the confirmation.
    if (!text.isEmpty() && compoe_->Painel().EdEnderecamento->isEnabled() &&
        (!enderecoEncontrado_ || q(enderecoEncontrado_->CodBarras) != text)) {
        // With "A2" in the field and "A1" as the address found, the codes differ, so "A2" is
        // looked up and nothing is posted yet. An empty or disabled field, or a code that matches,
        // goes straight on to the confirmation, where EnderecoAPostar settles the address.
        Atribui(text);
        return;
    }
    BeforeConfirmarLote();
}

void TFrmArmazenagem::BeforeConfirmarLote()
{
    // A tap on the button can arrive while the timer is still counting. Stopping it keeps the same
    // confirmation from being run a second time.
    TimerConfirmarLote->stop();
    if (!leitura_ || Worker().running() || !QuantidadesAceitas())
        return;
    double qtd = 0;
    std::string endereco;
    try {
        // Address and quantity are both settled before any question is asked or job started.
        // Either call may refuse by exception, and then nothing is posted.
        endereco = EnderecoAPostar(*leitura_, enderecoEncontrado_, s(compoe_->Painel().EdEnderecamento->text()));
        qtd = QuantidadeAPostar(*leitura_, s(compoe_->Painel().EdQtde->text()));
    } catch (const std::exception& e) {
        MostraCaixa(QStringLiteral("VALIDAÇÃO"), ExceptionText(std::current_exception()), QStringLiteral("OK"), [this] {
            // The focus returns to the address when it can be edited, and otherwise to the
            // quantity, the other field that may need correcting.
            Foco(compoe_->Painel().EdEnderecamento->isVisible() && compoe_->Painel().EdEnderecamento->isEnabled()
                     ? compoe_->Painel().EdEnderecamento
                     : compoe_->Painel().EdQtde);
        });
        return;
    }
    if (!EnderecoArmazenadoDoPalete(DMConn()).empty()) {
        // Buttons, captions and actions go in the same order, so the first action belongs to
        // Cancelar and the second to Sim. Quantity and address are captured by value: what was
        // checked above is what gets posted, even if the fields change while the box is open.
        Contexto().NovaMensagem().KelmShowmsg(window(), QStringLiteral("VALIDAÇÃO"),
                                              QStringLiteral("O PALETE ESTÁ ARMAZENADO\nConfirma a Operação?"),
                                              {mbCancel, mbYes}, {QStringLiteral("Cancelar"), QStringLiteral("Sim")},
                                              {[this] {
                                                   compoe_->Painel().EdEnderecamento->clear();
                                                   compoe_->Painel().LbEnderecamentoDescrResumida->clear();
                                                   enderecoEncontrado_.reset();
                                                   Foco(compoe_->Painel().EdEnderecamento);
                                               },
                                               [this, qtd, endereco] { ConfirmarLote(qtd, endereco); }});
        return;
    }
    ConfirmarLote(qtd, endereco);
}

void TFrmArmazenagem::ConfirmarLote(double qtdNeg, const std::string& endereco)
{
    // Checked again because this may be called from the answer to a box, some time after the first
    // check.
    if (!leitura_)
        return;
    TDMConn& db = DMConn();
    struct Resultado {
        TResultadoArmazenagem armazenagem;
        std::vector<Linha> produtividade;
    };
    auto r = std::make_shared<Resultado>();
    const std::string hoje = s(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    // The job works on its own copy of the reading, since leitura_ belongs to the screen and is
    // reset once the put-away succeeds.
    Executa(
        [&db, r, leitura = *leitura_, qtdNeg, endereco, hoje,
         operador = Contexto().Operador().CodOperador](TTrabalho& t) {
            r->armazenagem = putaway::ConfirmarLote(db, t.Cliente(), operador, leitura, endereco, qtdNeg, hoje);
            // A productivity failure comes back as text in the result, not as an exception,
            // because the put-away itself has already been done. The list is read only when there
            // is no such text.
            if (r->armazenagem.FalhaProdutividade.empty())
                r->produtividade = ConsultaProdutividade(db);
        },
        [this, r] {
            // FocoAposConfirmar tells success from failure by whether the panel is still visible,
            // so it has to be hidden here.
            compoe_->Painel().hide();
            leitura_.reset();
            enderecoEncontrado_.reset();
            // Restarting the timer puts the next task refresh a full ten seconds after the
            // confirmation.
            ReiniciaTarefas();
            Contexto().ToastSucesso(QStringLiteral("Endereçamento realizado!"));
            if (r->armazenagem.FalhaProdutividade.empty()) {
                produtos_->ListaPRODUT(r->produtividade, separadores_);
                return;
            }
            // The put-away is recorded: only the list could not be brought up to date.
            MostraCaixa(QStringLiteral("AVISO"),
                        QStringLiteral("Endereçamento realizado. A produtividade não pôde ser atualizada: %1")
                            .arg(LimpaMensagemErro(q(r->armazenagem.FalhaProdutividade))),
                        QStringLiteral("OK"), [this] { Foco(produtos_->EdCodBarras); });
        },
        [this] { FocoAposConfirmar(); }, true, QStringLiteral("Aguarde..."), [this] { FocoAposConfirmar(); });
}

void TFrmArmazenagem::FocoAposConfirmar()
{
    if (CaixaVisivel())
        return;
    // A hidden panel means the pallet was posted, and the screen waits for the next label. A panel
    // still open means it was not: the address has to be read again, while the reading stays for
    // another try.
    if (!compoe_->Painel().isVisible()) {
        produtos_->EdCodBarras->clear();
        Foco(produtos_->EdCodBarras);
        return;
    }
    compoe_->Painel().EdEnderecamento->clear();
    compoe_->Painel().LbEnderecamentoDescrResumida->clear();
    enderecoEncontrado_.reset();
    Foco(compoe_->Painel().EdEnderecamento);
}

// --- tasks and productivity -----------------------------------------------------------------------

void TFrmArmazenagem::ReiniciaTarefas()
{
    // A closed screen never refreshes: a continuation or a tap that comes after the close starts nothing.
    if (aberta())
        TimerTarefas->start();
    else
        TimerTarefas->stop();
}

void TFrmArmazenagem::TimerTarefasTimer()
{
    // Armed again before the checks, so a tick that is skipped because the screen is busy does not
    // end the refreshes.
    ReiniciaTarefas();
    // Only while the screen is open, shown and idle; never over another worker of the screen.
    if (!aberta() || !isVisible() || Ocupada() || ativo(TimerCodBarras) || ativo(TimerEndereco) ||
        tbcArmazenagem->currentWidget() != produtos_ || !produtos_->EdCodBarras->text().isEmpty() ||
        compoe_->Painel().isVisible() || CaixaVisivel())
        return;
    DelegaTarefas();
}

void TFrmArmazenagem::DelegaTarefas()
{
    TDMConn& db = DMConn();
    // Set by the job and read by the continuation, to tell a refresh that failed silently from one
    // that succeeded.
    auto falhou = std::make_shared<bool>(false);
    // No overlay: the operator goes on scanning while the tasks are asked for.
    Worker().setOverlay({}, [this] { FAguarde.Hide(); });
    const bool iniciou = Executa(
        [this, &db, falhou, mostrada = falhaTarefasMostrada_,
         operador = Contexto().Operador().CodOperador](TTrabalho& t) {
            if (Atualizando())
                return;
            // On the first failure exchange returns false and the exception goes on to be shown.
            // On the second it returns true, so the failure is only noted in falhou. A success
            // lowers the flag, and a later failure is shown again.
            try {
                BuscaTarefas(db, t.Cliente(), operador);
                mostrada->store(false);
            } catch (...) {
                *falhou = true;
                // Shown once; a server that stays down does not bring the box back at every tick.
                if (!mostrada->exchange(true))
                    throw;
            }
        },
        [this, falhou] {
            // After a silent failure the old summary stays on the page. It is emptied only after a
            // successful refresh, because MostraResumoTarefas changes nothing when there is no
            // group and would leave finished tasks on view.
            if (!*falhou && produtos_->Rectarefas->isVisible())
                produtos_->LimpaResumoTarefas();
        },
        [this] { produtos_->MostraResumoTarefas(ResumoTarefas(DMConn())); }, false, QString());
    // The refresh is not the operator's work: a read taken meanwhile waits for its end.
    if (iniciou)
        MarcaSegundoPlano(true);
    // The usual overlay is put back whether or not the refresh started, so the operator's own jobs
    // show their waiting text again.
    Worker().setOverlay([this](const QString& text) { FAguarde.Show(window(), text); }, [this] { FAguarde.Hide(); });
}

void TFrmArmazenagem::CriaListaProdutividade()
{
    TDMConn& db = DMConn();
    auto rows = std::make_shared<std::vector<Linha>>();
    // The day is taken once, before the job starts, as eight digits with the year first.
    const std::string hoje = s(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    Executa(
        [&db, rows, hoje, operador = Contexto().Operador().CodOperador](TTrabalho& t) {
            // A failed refresh still lists what the device holds.
            BaixaEListaLocal([&] { BaixaProdutividade(db, t.Cliente(), operador, hoje, ""); },
                             [&] { *rows = ConsultaProdutividade(db); });
        },
        {},
        [this, rows] {
            produtos_->ListaPRODUT(*rows, separadores_);
            // The list may arrive after the operator has opened a pallet or changed page; the
            // focus is then left where it is.
            if (produtos_->EdCodBarras->isVisible() && !compoe_->Painel().isVisible())
                Foco(produtos_->EdCodBarras);
        },
        true, QStringLiteral("Aguarde..."));
}

// --- address browser ------------------------------------------------------------------------------

void TFrmArmazenagem::BtVoltarProdxEndClick()
{
    // The page has to change first, as the address field cannot take the focus while its page is
    // hidden.
    tbcArmazenagem->setCurrentWidget(produtos_);
    Foco(compoe_->Painel().EdEnderecamento);
}

void RegistraTelasArmazenagem()
{
    TMenuScreens::Register(MenuEntry::Armazenagem, [](TContextoTela& contexto) {
        // An opening while the screen is open (a tap delivered twice, an opening from elsewhere) shows
        // that screen again instead of building a second one.
        if (auto* aberta = contexto.TelaDaEntrada<TFrmArmazenagem>(MenuEntry::Armazenagem)) {
            // Abrir is used here because AbrirArmazenagem would hide the compose panel and empty
            // the fields, losing a pallet the operator is still working on.
            aberta->Abrir();
            return;
        }
        contexto.TelaDaEntrada<TFrmArmazenagem>(MenuEntry::Armazenagem, [&] { return new TFrmArmazenagem(contexto); })
            .AbrirArmazenagem();
    });
}
