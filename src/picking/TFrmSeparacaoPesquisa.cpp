// The product search by name of the picking and requisition screens, laid over the product page: the
// search on the server and the lookup of the product tapped in its list.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/db/TDMConn.h"
#include "core/session/LoginValues.h"
#include "core/data/BuscaProdutos.h"
#include "picking/LeituraSeparacao.h"
#include "picking/PainelPesquisaProdutos.h"
#include "picking/TFrmSeparacao.h"
#include "picking/TelaSeparacaoUi.h"
#include "toolkit/KelmShowMessage.h"
#include "platform/AppError.h"
#include "toolkit/Funcoes.h"
#include "toolkit/KelmUtils.h"

using namespace picking;
using namespace telaseparacao;
using ::InteiroDaLinha;
using ::TextoDaLinha;

namespace {

std::string s(const QString& text)
{
    return text.toStdString();
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// The search panel

QWidget* TFrmSeparacaoComum::BuildPesquisaProdutos()
{
    auto* painel = new TPainelPesquisaProdutos;
    LayPesquisaProdutos = painel;
    EdPesquisaConvenio = painel->EdPesquisaConvenio;
    LvBuscaProduto = painel->LvBuscaProduto;
    modeloBuscaProdutos_ = painel->modeloBuscaProdutos;
    LbPesquisaProdutoNaoLocalizado = painel->LbPesquisaProdutoNaoLocalizado;
    aoClicar(painel->BtPesquisaProdutosVoltar, &TFrmSeparacaoComum::BtPesquisaProdutosVoltarClick);
    EdPesquisaConvenio->installEventFilter(this);
    connect(EdPesquisaConvenio, &QLineEdit::returnPressed, this, [this] { RunGuarded(this, [this] { PesquisaProdutos(); }); });
    connect(LvBuscaProduto, &listas::TListaLinhas::tocado, this,
            [this](int r, QPoint) { RunGuarded(this, [this, r] { LvBuscaProdutoItemClick(r); }); });
    return LayPesquisaProdutos;
}

// ---------------------------------------------------------------------------------------------------
// Product search by name

void TFrmSeparacaoComum::BtPesquisaProdCodBarrasClick()
{
    if (Worker().running())
        return;
    FBuscaProdutos = true;
    EdPesquisaConvenio->clear();
    modeloBuscaProdutos_->Limpa();
    LbPesquisaProdutoNaoLocalizado->hide();
    LayPesquisaProdutos->setGeometry(TbProduto->rect());
    LayPesquisaProdutos->show();
    LayPesquisaProdutos->raise();
    CustomSetFocus(EdPesquisaConvenio, false);
}

void TFrmSeparacaoComum::BtPesquisaProdutosVoltarClick()
{
    if (Worker().running())
        return;
    FBuscaProdutos = false;
    FecharTeclado(teclado);
    LayPesquisaProdutos->hide();
    CustomSetFocus(EdCodBarras, false);
}

void TFrmSeparacaoComum::PesquisaProdutos()
{
    if (!FBuscaProdutos || !FListaSeparaProdutos || Worker().running())
        return;
    const QString texto = EdPesquisaConvenio->text().trimmed();
    if (!NomeProdutoSuficiente(s(texto))) {
        Contexto().ToastFalha(QString::fromUtf8(kNomeProdutoCurto));
        return;
    }
    modeloBuscaProdutos_->Limpa();
    auto linhas = std::make_shared<std::vector<Linha>>();
    auto naoLocalizado = std::make_shared<bool>(false);
    Inicia(
        false,
        [def = &def_, linhas, naoLocalizado, pick = *FListaSeparaProdutos, texto = s(texto)](TTrabalho& t) {
            ClienteDoWorker c(t);
            const Linha reply = GetBuscaProdutos(*def, *c.client, texto, pick);
            try {
                *linhas = ListaBuscaProdutos(reply);
            } catch (const AppError&) {
                *naoLocalizado = true;
                throw;
            }
        },
        [this, linhas] {
            std::vector<TModeloBuscaProdutos::Item> itens;
            for (Linha& l : *linhas) {
                TextosBuscaProduto t{TextoDaLinha(l, "CODPROD"), TextoDaLinha(l, "DESCRPROD")};
                itens.push_back({std::move(l), std::move(t)});
            }
            modeloBuscaProdutos_->Preenche(std::move(itens));
        },
        [this, naoLocalizado] { mostraAviso(LbPesquisaProdutoNaoLocalizado, *naoLocalizado); });
}

void TFrmSeparacaoComum::LvBuscaProdutoItemClick(int row)
{
    if (Worker().running())
        return;
    EnviarCodBarras({}, InteiroDaLinha(modeloBuscaProdutos_->item(row).linha, "CODPROD"), false);
}
