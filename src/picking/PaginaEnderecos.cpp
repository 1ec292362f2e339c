/*
 * Builds the page that lists addresses for one product and reports the row tapped. The screen
 * names the product with Produto, supplies the rows with Mostra and reads a tapped row back with
 * Item. The rows and the empty notice are separate state: Mostra updates both, while Limpa and
 * MostraAviso change one each.
 */
#include "picking/PaginaEnderecos.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "picking/TelaSeparacaoUi.h"
#include "shell/PaginaLista.h"
#include "toolkit/Tratador.h"

namespace picking {

using namespace picking::ui;

TPaginaEnderecos::TPaginaEnderecos(QStackedWidget* abas, const DefinicaoSeparacao& def)
{
    pagina_ = new QWidget;
    // The page widget owns this object, not the other way round: once the stack has taken the
    // page, both live as long as the stack does.
    setParent(pagina_);
    pagina_->setObjectName(QStringLiteral("TbEnderecamentoXProduto"));
    BtVoltarProdxEnd = botao(nullptr, "BtVoltarProdxEnd", QStringLiteral("‹"));
    auto* titulo = rotulo(nullptr, "LbEndxProdTitulo", 20, true);
    titulo->setText(QStringLiteral("ENDEREÇOS"));
    LbEndxProdDescrProd = rotulo(nullptr, "LbEndxProdDescrProd", 14, false);
    modeloEnderecos = new TModeloEnderecos;
    // The drawing is told by def.separacao which kind of screen it serves; the rest of the page is
    // built the same for both.
    lvEnderecos = novaLista(nullptr, "lvEnderecos", TDesenhoEndereco::kAltura, modeloEnderecos,
                            new TDesenhoEndereco(nullptr, def.separacao));
    auto* pagina = new TPaginaLista(pagina_, {"", "LbENDNaoLocalizado", QStringLiteral("Nenhum Endereço Disponível")},
                                    {BtVoltarProdxEnd, textosDaBanda({titulo, LbEndxProdDescrProd}), nullptr, kBanda},
                                    lvEnderecos);
    LbENDNaoLocalizado = pagina->Aviso();
    abas->addWidget(pagina_);

    toolkit::LigaGuardado(BtVoltarProdxEnd, &QPushButton::clicked, this, [this] { emit voltar(); });
    toolkit::LigaGuardado(lvEnderecos, &TListaLinhas::tocado, this, [this](int r, QPoint) { emit tocado(r); });
}

void TPaginaEnderecos::Produto(const QString& texto) { LbEndxProdDescrProd->setText(texto); }

void TPaginaEnderecos::Limpa() { modeloEnderecos->Limpa(); }

// Sets the notice without changing the rows, so after a bare Limpa the caller can choose whether
// an empty list is to be announced.
void TPaginaEnderecos::MostraAviso(bool vazia) { mostraAviso(LbENDNaoLocalizado, vazia); }

void TPaginaEnderecos::Mostra(std::vector<TModeloEnderecos::Item> itens)
{
    mostraAviso(LbENDNaoLocalizado, itens.empty());
    modeloEnderecos->Preenche(std::move(itens));
}

const TModeloEnderecos::Item& TPaginaEnderecos::Item(int row) const { return modeloEnderecos->item(row); }

}  // namespace picking
