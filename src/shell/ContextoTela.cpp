/*
 * Carries the services the operation screens share and keeps two maps of screens by menu entry:
 * those already opened and those built ahead. Opening an entry moves its prepared screen from the
 * second map to the first, and a new operator deletes what is left in the second. Both maps hold
 * QPointers, so a screen destroyed elsewhere reads as absent instead of dangling. Showing and
 * closing go through the two callbacks of DefineTelas and do nothing before they are set.
 */
#include "shell/ContextoTela.h"
#include "shell/Estilo.h"

#include <QLabel>
#include <QLayout>
#include <QWidget>

#include <map>
#include <utility>

#include "core/server/TConnWS.h"
#include "shell/FormWorker.h"
#include "toolkit/KelmShowMessage.h"
#include "toolkit/KelmUtils.h"
#include "toolkit/Notificacao.h"
#include "toolkit/Som.h"

TContextoTela::TContextoTela(QWidget& janela, TDMConn& db, ClientFactory newClient, TSom* som, QWidget* imagens)
    : janela_(janela), db_(db), newClient_(std::move(newClient)), som_(som), imagens_(imagens)
{
}

TContextoTela::~TContextoTela() = default;

void TContextoTela::DefineTelas(QWidget* coluna, PaginaDaTela mostra, PaginaDaTela fecha)
{
    coluna_ = coluna;
    mostraTela_ = std::move(mostra);
    fechaTela_ = std::move(fecha);
}

void TContextoTela::MostraTela(QWidget* tela) const
{
    if (mostraTela_)
        mostraTela_(tela);
}

void TContextoTela::FechaTela(QWidget* tela) const
{
    if (fechaTela_)
        fechaTela_(tela);
}

QWidget* TContextoTela::TelaDaEntrada(MenuEntry entrada) const
{
    auto it = telas_.find(entrada);
    return it == telas_.end() ? nullptr : it->second.data();
}

void TContextoTela::GuardaTela(MenuEntry entrada, QWidget* tela) { telas_[entrada] = tela; }

void TContextoTela::EsqueceTela(const QWidget* tela)
{
    // Matches by address, since the caller knows the screen and not its entry. The screen is only
    // forgotten here, not deleted.
    std::erase_if(telas_, [tela](const auto& kv) { return kv.second.data() == tela; });
}

void TContextoTela::DefineOperador(TOperador operador)
{
    sessao_.Operador = std::move(operador);
    DescartaPreparadas();
}

void TContextoTela::DescartaPreparadas()
{
    // Out of the map before they go, so that nothing a screen's end reaches finds them there.
    std::map<MenuEntry, QPointer<QWidget>> preparadas = std::exchange(preparadas_, {});
    // A QPointer goes null if one screen's end takes another with it, and deleting null does
    // nothing.
    for (auto& preparada : preparadas)
        delete preparada.second.data();
}

bool TContextoTela::TemTelaPreparada(MenuEntry entrada) const
{
    auto it = preparadas_.find(entrada);
    // An entry whose screen has died still sits in the map but counts as none, so PreparaTela may
    // build again over it.
    return it != preparadas_.end() && it->second;
}

void TContextoTela::AprontaOculta(QWidget& tela) const
{
    tela.hide();
    tela.ensurePolished();
    if (coluna_)
        tela.resize(coluna_->size());
    // Activated after the resize, so that the pages are laid out at the column's size and not at
    // the one they were built with.
    if (QLayout* layout = tela.layout())
        layout->activate();
}

QWidget* TContextoTela::TiraPreparada(MenuEntry entrada)
{
    auto it = preparadas_.find(entrada);
    if (it == preparadas_.end())
        return nullptr;
    QWidget* tela = it->second.data();
    preparadas_.erase(it);
    return tela;
}

std::unique_ptr<TConnWS> TContextoTela::NovoCliente() const
{
    std::unique_ptr<TConnWS> client = newClient_();
    if (auto cancel = CancelamentoDoWorker())
        client->AttachCancel(std::move(cancel));
    return client;
}

QPixmap TContextoTela::Imagem(const char* nome) const
{
    auto* l = imagens_ ? imagens_->findChild<QLabel*>(QString::fromLatin1(nome)) : nullptr;
    return l ? l->pixmap() : QPixmap();
}

TKelmShowMessage& TContextoTela::NovaMensagem()
{
    // The new box is built before the old one is destroyed; a reference from an earlier call
    // dangles from here on.
    mensagem_ = std::make_unique<TKelmShowMessage>();
    return *mensagem_;
}

void TContextoTela::FechaMensagem() { mensagem_.reset(); }

TKelmShowMessage* TContextoTela::Mensagem() const
{
    return mensagem_ && mensagem_->FVisible() ? mensagem_.get() : nullptr;
}

void TContextoTela::ToastSucesso(const QString& text, unsigned color) const
{
    TLoading::ToastMessage(&janela_, text, Qt::AlignBottom, som_.data(), TTipoSireneKelm::qSuccess, color, 0xFFFFFFFF,
                           4);
}

void TContextoTela::ToastRecusa(const QString& text) const
{
    TLoading::ToastRecusa(&janela_, text, som_.data(), estilo::kFundoAvisoFalha, 0xFFFFFFFF, 4);
}

void TContextoTela::ToastFalha(const QString& text) const
{
    TLoading::ToastMessage(&janela_, text, Qt::AlignBottom, som_.data(), TTipoSireneKelm::qUnsuccess,
                           estilo::kFundoAvisoFalha, 0xFFFFFFFF, 4);
}
