/*
 * Lets the operator pick a storage address, from a list the caller asks for or step by step from
 * warehouse to street to address. ListaArmazem fills the first strip, SelecionaArmazem leads to
 * ListaRuas, SelecionaRuas to ListaEnderecos, and a tap on an address leaves as enderecoEscolhido.
 * Each query runs in the first function given to Inicia and leaves its rows in a shared vector,
 * from which the second function fills the widgets. The listing and selecting steps return at once
 * while tela_ is busy, so one does not start over another.
 */
#include "transfers/PaginaEnderecos.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include "core/session/LoginValues.h"
#include "shell/TelaOperacao.h"
#include "shell/TelaUi.h"
#include "transfers/TelaTransfereUi.h"
#include "transfers/TransfereComposicao.h"
#include "transfers/TransfereListas.h"

namespace transfers {

using telaui::botao;
using telaui::named;
using ui::q;

namespace {

// Empties a strip of buttons (its last item is the stretch).
void esvazia(QHBoxLayout* faixa)
{
    // Stopping at one item keeps the stretch. The buttons are deleted at once, so their names are
    // free again and MarcaEscolhido cannot find old ones.
    while (faixa->count() > 1)
        delete faixa->takeAt(0)->widget();
}

}  // namespace

TPaginaEnderecos::TPaginaEnderecos(QWidget* parent, TTelaOperacao& tela, std::function<QString()> descricaoDoItem)
    : QWidget(parent), tela_(tela), descricaoDoItem_(std::move(descricaoDoItem))
{
    setObjectName(QStringLiteral("TbEnderecamentoXProduto"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(6, 6, 6, 6);
    v->setSpacing(6);
    auto* voltarBt = botao(nullptr, "BtVoltarProdxEnd", QStringLiteral("‹"));
    auto* titulo = telaui::rotulo(nullptr, "LbTituloEnderecos", 18, true);
    titulo->setText(QStringLiteral("ENDEREÇOS"));
    v->addWidget(ui::cabecalho(this, "RecCabecalhoEnderecos", voltarBt, titulo, nullptr));
    // Back to the document, the item and its panel as they were.
    connect(voltarBt, &QPushButton::clicked, this, &TPaginaEnderecos::voltar);

    LbEndxProdDescrProd = telaui::rotulo(this, "LbEndxProdDescrProd", 15, true);
    LbEndxProdDescrProd->setWordWrap(true);
    v->addWidget(LbEndxProdDescrProd);

    auto* legenda = named(new QWidget(this), "RecLegendaAgrupador");
    auto* lg = new QHBoxLayout(legenda);
    lg->setContentsMargins(0, 0, 0, 0);
    for (auto [texto, cor] : {std::pair{"Mesmo Pedido", "#1E90FF"}, std::pair{"Mesmo Cliente", "#22AF70"}}) {
        auto* l = new QLabel(QStringLiteral("<span style='color:%1'>●</span> %2").arg(QLatin1String(cor), QString::fromUtf8(texto)), legenda);
        l->setStyleSheet(QStringLiteral("color: white; font-size: 12px; background: transparent; border: none;"));
        lg->addWidget(l);
    }
    lg->addStretch(1);
    auto* todos = botao(legenda, "Button3", QStringLiteral("Listar todos"));
    todos->setMinimumHeight(44);
    lg->addWidget(todos);
    v->addWidget(legenda);
    connect(todos, &QPushButton::clicked, this, [this] { RunGuarded(&tela_, [this] { ListaArmazem(); }); });

    // Builds one scrolling strip and returns its area; the layout for the buttons comes back
    // through lista.
    auto faixa = [this, v](const char* nome, const char* nomeLista, QHBoxLayout*& lista) {
        auto* area = named(new QScrollArea(this), nome);
        // The buttons are 50 high and the layout adds 2 above and below: 54 fit into 60, so no
        // vertical scroll bar is needed.
        area->setFixedHeight(60);
        area->setWidgetResizable(true);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; border: none; }"));
        auto* box = named(new QWidget, nomeLista);
        // The #name selector limits the rule to the box; a plain rule would also reach the buttons
        // inside it.
        box->setStyleSheet(QStringLiteral("#%1 { background: transparent; }").arg(QString::fromLatin1(nomeLista)));
        lista = new QHBoxLayout(box);
        lista->setContentsMargins(0, 2, 0, 2);
        lista->setSpacing(5);
        // Keeps the buttons packed to the left and must stay the last item, as esvazia counts on
        // it.
        lista->addStretch(1);
        area->setWidget(box);
        // Hidden until a query has brought its buttons.
        area->hide();
        v->addWidget(area);
        return area;
    };
    LayListaArmazem = faixa("LayListaArmazem", "ListBoxARMAZEM", ListBoxARMAZEM);
    LayListaRua = faixa("LayListaRua", "ListBoxRUA", ListBoxRUA);

    lvEnderecos = new TListaTransfere(nullptr, QStringLiteral("lvEnderecos"), TListaTransfere::Tipo::Enderecos);
    v->addWidget(telaui::listaComAviso(this, lvEnderecos, LbENDNaoLocalizado, "LbENDNaoLocalizado",
                                       QStringLiteral("Nenhum Endereço Disponível")),
                 1);
    connect(lvEnderecos, &TListaTransfere::tocado, this,
            [this](int row, QPoint) { RunGuarded(&tela_, [this, row] { lvEnderecosItemClickEx(row); }); });
}

// Gives each listing the same Executa options and waiting text; the result is that of Executa.
bool TPaginaEnderecos::Inicia(std::function<void(TTrabalho&)> corpo, std::function<void()> depois)
{
    return tela_.Executa(std::move(corpo), std::move(depois), {}, false, QStringLiteral("Aguarde..."));
}

// ACodRua decides the kind of listing: empty sends "N" with the grouping request, a street code
// sends "S", as ListaArmazem does. It also narrows the query itself.
void TPaginaEnderecos::ListaEnderecos(std::int64_t ANunota, std::int64_t ACodparc, const std::string& AIdPallet,
                                      const std::string& ACodRua)
{
    if (tela_.Ocupada())
        return;
    TDMConn* db = &tela_.DMConn();
    // Shared by both functions of the job, which may outlive this call; the last one to go frees
    // the rows.
    auto linhas = std::make_shared<std::vector<Linha>>();
    // The arguments and the two globals are copied into the capture, so the body works with the
    // values of the moment the job was started and touches no widget.
    Inicia(
        [db, linhas, ANunota, ACodparc, AIdPallet, ACodRua, operador = GCodOperador,
         empresa = GCodEmpPreferencial](TTrabalho& t) {
            t.MarcaAtualizando();
            TConnWS* client = &t.Cliente();
            GetArmazenagemSugereAgrupador(*client, *db, operador, AIdPallet, 0, ACodRua.empty() ? "N" : "S");
            *linhas = AbreConsultaEND(*db, empresa, ANunota, ACodparc, ACodRua);
        },
        [this, linhas] {
            // Sent before the page is filled, so a directly connected receiver still finds the
            // previous content.
            emit listada();
            // Asked for at this point and not in the constructor, because the item changes while
            // the page lives on.
            LbEndxProdDescrProd->setText(descricaoDoItem_());
            esvazia(ListBoxRUA);
            esvazia(ListBoxARMAZEM);
            LayListaRua->hide();
            LayListaArmazem->hide();
            // Must come before the move below, after which linhas no longer tells whether there
            // were rows.
            telaui::mostraAviso(LbENDNaoLocalizado, linhas->empty());
            lvEnderecos->modelo().Preenche(std::move(*linhas));
        });
}

void TPaginaEnderecos::ListaArmazem()
{
    if (tela_.Ocupada())
        return;
    // The old warehouses and addresses go before the job starts, so they are not taken for its
    // answer while it runs.
    esvazia(ListBoxARMAZEM);
    lvEnderecos->modelo().Limpa();
    TDMConn* db = &tela_.DMConn();
    auto linhas = std::make_shared<std::vector<Linha>>();
    Inicia(
        [db, linhas, operador = GCodOperador, empresa = GCodEmpPreferencial](TTrabalho& t) {
            TConnWS* client = &t.Cliente();
            GetArmazenagemSugereAgrupador(*client, *db, operador, {}, 0, "S");
            *linhas = AbreConsultaARMAZEM(*db, empresa);
        },
        [this, linhas] {
            // Kept in a member because the click handlers carry only a number: number 3 reads
            // armazens_[2].
            armazens_ = std::move(*linhas);
            int n = 0;
            for (const Linha& a : armazens_) {
                ++n;
                // Built without a parent; inserting it into the strip's layout makes the strip's
                // box its parent, which is how findChild reaches it later.
                auto* b = new QPushButton(q(Texto(a, "DESCRENDRESUMIDA")));
                b->setObjectName(QStringLiteral("BtArm%1").arg(n));
                b->setProperty("armazem", true);
                b->setProperty("TagString", q(a.dump()));
                b->setFocusPolicy(Qt::NoFocus);
                b->setMinimumSize(150, 50);
                // Keeps the order of the rows and the stretch last: the third button goes to index
                // 2 and pushes the stretch to 3.
                ListBoxARMAZEM->insertWidget(n - 1, b);
                connect(b, &QPushButton::clicked, this,
                        [this, n] { RunGuarded(&tela_, [this, n] { SelecionaArmazem(n); }); });
            }
            LayListaArmazem->show();
        });
}

void TPaginaEnderecos::SelecionaArmazem(int numero)
{
    if (tela_.Ocupada())
        return;
    MarcaEscolhido("BtArm", numero);
    // The addresses shown belong to an earlier choice, so they go as soon as another warehouse is
    // picked.
    lvEnderecos->modelo().Limpa();
    if (numero >= 1 && numero <= static_cast<int>(armazens_.size()))
        ListaRuas(Texto(armazens_[static_cast<std::size_t>(numero - 1)], "CODEND"));
}

void TPaginaEnderecos::MarcaEscolhido(const char* prefixo, int numero)
{
    // The rectangles named prefix + 1, 2, ... up to the first missing one; the chosen one stands out.
    for (int i = 1;; ++i) {
        // The names must run without a gap. With three buttons and numero 2, numbers 1 and 3 are
        // unmarked, 2 is marked, and the search for 4 ends the loop.
        QWidget* r = findChild<QWidget*>(QString::fromLatin1(prefixo) + QString::number(i));
        if (!r)
            break;
        r->setProperty("escolhido", i == numero);
        // Qt does not apply a style sheet again when a property it tests changes; unpolish and
        // polish make the new look appear.
        r->style()->unpolish(r);
        r->style()->polish(r);
    }
}

void TPaginaEnderecos::ListaRuas(const std::string& codArmazem)
{
    if (tela_.Ocupada())
        return;
    // Only the streets are cleared; the warehouse strip stays, so another warehouse can be picked.
    esvazia(ListBoxRUA);
    TDMConn* db = &tela_.DMConn();
    auto linhas = std::make_shared<std::vector<Linha>>();
    // codArmazem is a reference that the job may outlive, so the body holds a copy.
    Inicia([db, linhas, codArmazem](TTrabalho&) { *linhas = AbreConsultaRUA(*db, codArmazem); },
           [this, linhas] {
               ruas_ = std::move(*linhas);
               int n = 0;
               for (const Linha& r : ruas_) {
                   ++n;
                   // The street's item takes the tap; its rectangle only shows the choice.
                   auto* item = new QPushButton;
                   item->setObjectName(QStringLiteral("LBIRua%1").arg(n));
                   item->setProperty("TagString", q(r.dump()));
                   item->setFocusPolicy(Qt::NoFocus);
                   item->setMinimumSize(150, 50);
                   item->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; padding: 0; }"));
                   auto* lay = new QHBoxLayout(item);
                   lay->setContentsMargins(0, 0, 0, 0);
                   auto* rect = new QLabel(q(Texto(r, "DESCRENDRESUMIDA")), item);
                   // MarcaEscolhido searches for BtRua, so it marks this label and not the button
                   // around it, named LBIRua.
                   rect->setObjectName(QStringLiteral("BtRua%1").arg(n));
                   rect->setAlignment(Qt::AlignCenter);
                   // Lets the press through to the button, which has the click handler.
                   rect->setAttribute(Qt::WA_TransparentForMouseEvents);
                   rect->setProperty("armazem", true);
                   lay->addWidget(rect);
                   ListBoxRUA->insertWidget(n - 1, item);
                   connect(item, &QPushButton::clicked, this,
                           [this, n] { RunGuarded(&tela_, [this, n] { SelecionaRuas(n); }); });
               }
               LayListaRua->show();
           });
}

void TPaginaEnderecos::SelecionaRuas(int numero)
{
    if (tela_.Ocupada())
        return;
    MarcaEscolhido("BtRua", numero);
    lvEnderecos->modelo().Limpa();
    // With zeros and an empty pallet, the street code is the only filter passed on. Number 1 reads
    // index 0, and a number outside the list starts nothing.
    if (numero >= 1 && numero <= static_cast<int>(ruas_.size()))
        ListaEnderecos(0, 0, {}, Texto(ruas_[static_cast<std::size_t>(numero - 1)], "CODEND"));
}

void TPaginaEnderecos::lvEnderecosItemClickEx(int row)
{
    // The row is checked against the model as it is now, since linha() would throw for an index
    // past its end.
    if (tela_.Ocupada() || row < 0 || row >= lvEnderecos->modelo().rowCount())
        return;
    const Linha& r = lvEnderecos->modelo().linha(row);
    // Rows of type "P" cannot be chosen: the tap ends here without a signal.
    if (Texto(r, "EDRTIPO") == "P")
        return;
    // Only the address's code is reported; the page neither closes itself nor clears its list.
    emit enderecoEscolhido(q(Texto(r, "EDRCODBARRAS")));
}

}  // namespace transfers
