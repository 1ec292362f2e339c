// The product search by name of the picking and requisition screens, laid over the product page: the
// search on the server and the lookup of the product tapped in its list.
#include <QLineEdit>

#include "core/db/TDMConn.h"
#include "core/server/BuscaProdutos.h"
#include "picking/LeituraSeparacao.h"
#include "picking/TFrmSeparacao.h"
#include "picking/TelaSeparacaoUi.h"
#include "shell/PesquisaProdutos.h"
#include "toolkit/KelmShowMessage.h"
#include "platform/AppError.h"
#include "toolkit/Funcoes.h"
#include "toolkit/KelmUtils.h"

using namespace picking;
using namespace picking::ui;
using ::InteiroDaLinha;
using ::TextoDaLinha;


// ---------------------------------------------------------------------------------------------------
// The search panel

QWidget* TFrmSeparacaoComum::BuildPesquisaProdutos()
{
    // The panel only draws and reports; the three callbacks set here bring Back, the search and
    // the choice to this screen.
    TPesquisaProdutos::Opcoes opcoes;
    opcoes.mostraCodigo = true;
    LayPesquisaProdutos = new TPesquisaProdutos(*this, nullptr, opcoes);
    EdPesquisaConvenio = LayPesquisaProdutos->Campo();
    LayPesquisaProdutos->Voltar = [this] { BtPesquisaProdutosVoltarClick(); };
    LayPesquisaProdutos->Pesquisar = [this](const std::string& nome) { PesquisaProdutos(nome); };
    // A chosen product follows the path of a scan, with an empty barcode and cut mode off.
    LayPesquisaProdutos->Escolhido = [this](const Linha& produto) {
        if (!Worker().running())
            EnviarCodBarras({}, InteiroDaLinha(produto, "CODPROD"), false);
    };
    return LayPesquisaProdutos;
}

// ---------------------------------------------------------------------------------------------------
// Product search by name

void TFrmSeparacaoComum::BtPesquisaProdCodBarrasClick()
{
    if (Worker().running())
        return;
    // PesquisaProdutos refuses to run without this flag, so it must be set before the panel opens.
    FBuscaProdutos = true;
    LayPesquisaProdutos->setGeometry(TbProduto->rect());
    LayPesquisaProdutos->Abrir();
}

void TFrmSeparacaoComum::BtPesquisaProdutosVoltarClick()
{
    if (Worker().running())
        return;
    FBuscaProdutos = false;
    LayPesquisaProdutos->Fechar();
    CustomSetFocus(EdCodBarras, false);
}

void TFrmSeparacaoComum::PesquisaProdutos(const std::string& nome)
{
    // A search arriving after the panel was left, with no open pick or during other work is
    // dropped.
    if (!FBuscaProdutos || !FListaSeparaProdutos || Worker().running())
        return;
    // The previous results go first, so a failed search does not leave them on display.
    LayPesquisaProdutos->Limpa();
    auto linhas = std::make_shared<std::vector<Linha>>();
    auto naoLocalizado = std::make_shared<bool>(false);
    Executa(
        [def = &def_, linhas, naoLocalizado, pick = *FListaSeparaProdutos, nome](TTrabalho& t) {
            ClienteDoWorker c(t);
            // The request stays outside the try: a failed request is no proof that the product
            // does not exist. Only an AppError raised while reading the reply marks the search as
            // not found.
            const Linha reply = GetBuscaProdutos(*def, *c.client, nome, pick);
            try {
                *linhas = ListaBuscaProdutos(reply);
            } catch (const AppError&) {
                *naoLocalizado = true;
                // Rethrown so that the screen's usual error handling still sees it.
                throw;
            }
        },
        [this, linhas] { LayPesquisaProdutos->Mostra(std::move(*linhas)); },
        [this, naoLocalizado] {
            // The flag is set just before a throw, so this callback serves the failed search;
            // after other failures the list just stays empty.
            if (*naoLocalizado)
                LayPesquisaProdutos->NaoLocalizado();
        });
}
