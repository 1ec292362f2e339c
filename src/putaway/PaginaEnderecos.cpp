/*
 * Lets the operator pick a storage address, either from a list given for a pallet or by going down
 * from warehouse to street to address. ListaArmazem fills the first button row, a tap there calls
 * ListaRuas for the second, and a tap on a street calls ListaEnderecos, which ends in
 * MostraEnderecos. Each step runs its query as a job of the screen and touches the widgets in the
 * job's second function, with the rows passed between the two in a shared vector. Buttons and list
 * items carry their source row with them, so a tap needs no lookup elsewhere.
 */
#include "putaway/PaginaEnderecos.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <memory>

#include "putaway/Armazenagem.h"
#include "putaway/ArmazenagemUi.h"
#include "core/session/LoginValues.h"
#include "shell/FormWorker.h"
#include "shell/TelaOperacao.h"
#include "shell/TelaUi.h"

namespace armazenagem {

using namespace armazenagemui;
using telaui::named;

TPaginaEnderecos::TPaginaEnderecos(TTelaOperacao& tela, QWidget* parent) : QWidget(parent), tela_(tela)
{
    setObjectName(QStringLiteral("TbEnderecamentoXProduto"));
    QWidget* page = this;
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(6);
    BtVoltarProdxEnd = botao(page, QStringLiteral("‹"), "BtVoltarProdxEnd");
    Button3 = botao(page, QStringLiteral("Listar todos"), "Button3", 150, telaui::kAlvoDeToque);
    v->addWidget(cabecalho(page, QStringLiteral("ENDEREÇOS"), BtVoltarProdxEnd, Button3));

    auto* legenda = new QHBoxLayout;
    legenda->setContentsMargins(10, 0, 10, 0);
    // The legend's colours have to match those of the counters in MostraEnderecos, which repeat
    // the same two values.
    const auto indicador = [&](const QString& text, const char* colour) {
        auto* dot = new QLabel(page);
        dot->setFixedSize(16, 16);
        dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 8px;").arg(QString::fromLatin1(colour)));
        legenda->addWidget(dot);
        legenda->addWidget(rotulo(page, text, 14, false, 0xFF3C3C3C));
        legenda->addSpacing(16);
    };
    indicador(QStringLiteral("Mesmo Pedido"), "#1E64C8");
    indicador(QStringLiteral("Mesmo Cliente"), "#008000");
    legenda->addStretch(1);
    v->addLayout(legenda);
    LbEndxProdDescrProd = rotulo(page, QStringLiteral("NOME DO PRODUTO"), 17, true, kVerde, "LbEndxProdDescrProd");
    LbEndxProdDescrProd->setContentsMargins(10, 0, 10, 0);
    v->addWidget(LbEndxProdDescrProd);

    // Builds one scrolling button row with its two arrows. The pointers are filled through the
    // reference parameters, so one lambda sets up the members of both rows; the row stays hidden
    // until a listing fills it.
    const auto linhaBotoes = [&](const char* layName, const char* listName, QPushButton*& prior, QPushButton*& next,
                                 const char* priorName, const char* nextName, QScrollArea*& area) {
        auto* lay = named(new QWidget(page), layName);
        auto* h = new QHBoxLayout(lay);
        h->setContentsMargins(4, 0, 4, 0);
        prior = botao(lay, QStringLiteral("‹"), priorName, 36, 48);
        next = botao(lay, QStringLiteral("›"), nextName, 36, 48);
        area = named(new QScrollArea(lay), listName);
        area->setFrameShape(QFrame::NoFrame);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setWidgetResizable(true);
        area->setFixedHeight(52);
        auto* content = new QWidget;
        auto* row = new QHBoxLayout(content);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(5);
        // This stretch stays the last item of the row and keeps the buttons to the left;
        // PreencheBotoes inserts in front of it.
        row->addStretch(1);
        area->setWidget(content);
        h->addWidget(prior);
        h->addWidget(area, 1);
        h->addWidget(next);
        v->addWidget(lay);
        lay->hide();
        // The slots outlive this call, so they capture copies of the pointers by value.
        QScrollArea* a = area;
        QPushButton* p = prior;
        QPushButton* n = next;
        // A step of 300 is two buttons, each 145 wide plus a gap of 5. The scroll bar clamps the
        // value, so a step past either end stops at that end.
        connect(prior, &QPushButton::clicked, this, [a] { a->horizontalScrollBar()->setValue(a->horizontalScrollBar()->value() - 300); });
        connect(next, &QPushButton::clicked, this, [a] { a->horizontalScrollBar()->setValue(a->horizontalScrollBar()->value() + 300); });
        connect(area->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this, a, p, n] { AtualizaSetas(a, p, n); });
        // Filling or emptying the row, or resizing the page, can change the range without moving
        // the value, so valueChanged alone would leave the arrows out of date.
        connect(area->horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this, a, p, n] { AtualizaSetas(a, p, n); });
        return lay;
    };
    LayListaArmazem = linhaBotoes("LayListaArmazem", "ListBoxARMAZEM", BtPriorArmazem, BtNextArmazem, "BtPriorArmazem",
                                  "BtNextArmazem", ListBoxARMAZEM);
    LayListaRua = linhaBotoes("LayListaRua", "ListBoxRUA", LayPriorRua, LayNextRua, "LayPriorRua", "LayNextRua", ListBoxRUA);

    // The label and the list share one grid cell, with the list on top. The label is never hidden
    // itself: it comes into view whenever the list is hidden.
    auto* holder = new QWidget(page);
    auto* g = new QGridLayout(holder);
    g->setContentsMargins(0, 0, 0, 0);
    LbNenhumEndereco = rotulo(holder, QStringLiteral("Nenhum Endereço Disponível"), 18, true, 0xFF666666, "LbNenhumEndereco");
    LbNenhumEndereco->setAlignment(Qt::AlignCenter);
    lvEnderecos = named(new QListWidget(holder), "lvEnderecos");
    lvEnderecos->setSelectionMode(QAbstractItemView::NoSelection);
    lvEnderecos->setFocusPolicy(Qt::NoFocus);
    lvEnderecos->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    lvEnderecos->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->addWidget(LbNenhumEndereco, 0, 0);
    g->addWidget(lvEnderecos, 0, 0);
    v->addWidget(holder, 1);

    connect(Button3, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { ListaArmazem(); }); });
    connect(lvEnderecos, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        RunGuarded(this, [this, item] {
            // The item holds its row as JSON text, written by MostraEnderecos, and it is parsed
            // back here to tell a group header from an address.
            const TLinhaEndereco linha = LinhaEndereco(Linha::parse(s(item->data(Qt::UserRole).toString())));
            if (!linha.Grupo && AoEscolherEndereco)
                AoEscolherEndereco(q(linha.CodBarras));
        });
    });
}

void TPaginaEnderecos::MostraEnderecos(const std::vector<Linha>& rows, const QString& descrProd)
{
    LbEndxProdDescrProd->setText(descrProd);
    lvEnderecos->clear();
    // Empty rows with an empty callback just clear the button row; no button is made, so the
    // callback is never called. After a street is chosen, both rows are therefore gone and
    // browsing starts again from Button3.
    PreencheBotoes(LayListaRua, QStringLiteral("BtRua"), {}, {});
    PreencheBotoes(LayListaArmazem, QStringLiteral("BtArm"), {}, {});
    LayListaRua->hide();
    LayListaArmazem->hide();
    for (const Linha& row : rows) {
        const TLinhaEndereco l = LinhaEndereco(row);
        auto* item = new QListWidgetItem(lvEnderecos);
        item->setData(Qt::UserRole, q(row.dump()));
        // A widget set on an item does not give the item its height, so the hint does: 25 for a
        // group header, 80 for an address with its counters.
        item->setSizeHint(QSize(0, l.Grupo ? 25 : 80));
        auto* emb = named(new QWidget, "emb");
        // Lets the tap through to the list underneath; otherwise the embedded widget would take it
        // and itemClicked would not fire.
        emb->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* g = new QGridLayout(emb);
        g->setContentsMargins(5, 2, 5, 2);
        auto* texto = rotulo(emb, q(l.Texto), 18, true, l.Grupo ? 0xFFFFFFFF : kVerde, "LbEndereco");
        texto->setAlignment(Qt::AlignCenter);
        if (l.Grupo)
            emb->setStyleSheet(QStringLiteral("#emb { background: #3C3C3C; border: 1px solid #3C3C3C; }"));
        g->addWidget(texto, 0, 0, 1, 3);
        // A count of zero draws nothing, and each counter keeps its own column. With QtdPedido 3
        // and QtdParceiro 0, a blue 3 stands in column 0 and column 1 stays empty; column 2 takes
        // the spare width.
        const auto indicador = [&](int count, const char* colour, const char* name, int col) {
            if (count == 0)
                return;
            auto* ind = named(new QLabel(QString::number(count), emb), name);
            ind->setFixedSize(50, 20);
            ind->setAlignment(Qt::AlignCenter);
            ind->setStyleSheet(QStringLiteral("background: %1; color: white; font-weight: bold; font-size: 13px; "
                                              "border-radius: 10px;")
                                   .arg(QString::fromLatin1(colour)));
            g->addWidget(ind, 1, col, Qt::AlignLeft);
        };
        if (!l.Grupo) {
            indicador(l.QtdPedido, "#1E64C8", "ImgMesmoPedido", 0);
            indicador(l.QtdParceiro, "#008000", "ImgMesmoCliente", 1);
            g->setColumnStretch(2, 1);
        }
        lvEnderecos->setItemWidget(item, emb);
    }
    // Hiding the list when there are no rows uncovers the label that says so.
    lvEnderecos->setVisible(!rows.empty());
}

void TPaginaEnderecos::ListaEnderecos(std::int64_t nunota, std::int64_t codParc, const std::string& idPallet,
                                      const std::string& codRua, const QString& descrProd)
{
    TDMConn& db = tela_.DMConn();
    // Both functions hold the shared pointer, so the vector outlives this method, which may return
    // before the job ends.
    auto rows = std::make_shared<std::vector<Linha>>();
    tela_.Executa(
        [this, &db, rows, nunota, codParc, idPallet, codRua](TTrabalho& t) {
            tela_.MarcaAtualizando(true);
            *rows = armazenagem::ListaEnderecos(db, t.Cliente(), GCodOperador, GCodEmpPreferencial, nunota, codParc, idPallet, codRua);
        },
        [this, rows, descrProd] {
            // The listener is called before the list is filled, and only once the query has ended
            // without an error.
            if (AoListar)
                AoListar();
            MostraEnderecos(*rows, descrProd);
        });
}

void TPaginaEnderecos::ListaArmazem()
{
    // A tap during a running job is dropped before anything is cleared, so what is on the page
    // stays.
    if (tela_.Worker().running())
        return;
    PreencheBotoes(LayListaArmazem, QStringLiteral("BtArm"), {}, {});
    lvEnderecos->clear();
    lvEnderecos->hide();
    TDMConn& db = tela_.DMConn();
    auto rows = std::make_shared<std::vector<Linha>>();
    // The namespace is spelled out because the plain name would find this class's own method, not
    // the function that runs the query.
    tela_.Executa([&db, rows](TTrabalho& t) { *rows = armazenagem::ListaArmazem(db, t.Cliente(), GCodOperador, GCodEmpPreferencial); },
                  [this, rows] {
                      // A tap on a warehouse marks its button, empties the address list left by an
                      // earlier choice, and loads the streets under the CODEND kept in the
                      // button's tag.
                      PreencheBotoes(LayListaArmazem, QStringLiteral("BtArm"), *rows, [this](QPushButton* b) {
                          SelecionaBotao(LayListaArmazem, QStringLiteral("BtArm"), b);
                          lvEnderecos->clear();
                          lvEnderecos->hide();
                          ListaRuas(TextoDaLinha(tagOf(b), "CODEND"));
                      });
                      LayListaArmazem->show();
                  });
}

void TPaginaEnderecos::ListaRuas(const std::string& codArmazem)
{
    if (tela_.Worker().running())
        return;
    PreencheBotoes(LayListaRua, QStringLiteral("BtRua"), {}, {});
    TDMConn& db = tela_.DMConn();
    auto rows = std::make_shared<std::vector<Linha>>();
    tela_.Executa([&db, rows, codArmazem](TTrabalho&) { *rows = ConsultaRuas(db, codArmazem); },
                  [this, rows] {
                      PreencheBotoes(LayListaRua, QStringLiteral("BtRua"), *rows, [this](QPushButton* b) {
                          SelecionaBotao(LayListaRua, QStringLiteral("BtRua"), b);
                          lvEnderecos->clear();
                          // Here only the street selects the addresses: note and partner are 0 and
                          // the pallet is empty. The description is read back from the label
                          // because MostraEnderecos writes it again.
                          ListaEnderecos(0, 0, {}, TextoDaLinha(tagOf(b), "CODEND"), LbEndxProdDescrProd->text());
                      });
                      LayListaRua->show();
                  });
}

void TPaginaEnderecos::PreencheBotoes(QWidget* row, const QString& prefix, const std::vector<Linha>& rows,
                                     const std::function<void(QPushButton*)>& onClick)
{
    auto* area = row->findChild<QScrollArea*>();
    // The cast relies on the horizontal layout that the constructor gives the content widget.
    auto* layout = static_cast<QHBoxLayout*>(area->widget()->layout());
    // Deletion is deferred because a street button's own click leads here, through ListaEnderecos
    // and MostraEnderecos.
    for (QPushButton* b : area->widget()->findChildren<QPushButton*>())
        b->deleteLater();
    int n = 0;
    for (const Linha& r : rows) {
        auto* b = new QPushButton(q(TextoDaLinha(r, "DESCRENDRESUMIDA")), area->widget());
        // Numbers run from 1 without gaps, so three streets become BtRua1 to BtRua3;
        // SelecionaBotao finds them by counting and depends on this.
        b->setObjectName(prefix + QString::number(++n));
        b->setFixedSize(145, 48);
        b->setFocusPolicy(Qt::NoFocus);
        b->setProperty("selecionado", false);
        b->setStyleSheet(QStringLiteral("QPushButton { background: white; color: #008000; border: 2px solid #008000; "
                                        "border-radius: 5px; font-size: 15px; font-weight: bold; }"
                                        "QPushButton[selecionado=\"true\"] { background: #AFEEEE; }"));
        setTag(b, r);
        connect(b, &QPushButton::clicked, this, [this, b, onClick] { RunGuarded(this, [&] { onClick(b); }); });
        // The last index belongs to the stretch: in a row holding only the stretch, count is 1 and
        // the first button goes in at 0, the next at 1, which keeps the order of the rows.
        layout->insertWidget(layout->count() - 1, b);
    }
}

void TPaginaEnderecos::SelecionaBotao(QWidget* row, const QString& prefix, QPushButton* chosen)
{
    // The loop has no upper bound and ends at the first number without a button.
    for (int n = 1;; ++n) {
        auto* b = row->findChild<QPushButton*>(prefix + QString::number(n));
        if (!b)
            break;
        b->setProperty("selecionado", b == chosen);
        // A style sheet selector on a property is not evaluated again when the property changes,
        // so the style is taken off and applied anew to show the mark.
        b->style()->unpolish(b);
        b->style()->polish(b);
    }
}

void TPaginaEnderecos::AtualizaSetas(QScrollArea* area, QPushButton* prior, QPushButton* next)
{
    // With a range of 0 to 450, value 0 shows only the next arrow, one step to 300 shows both, and
    // a second step, clamped to 450, shows only the prior one. When everything fits, minimum and
    // maximum are equal and both arrows are hidden.
    const QScrollBar* bar = area->horizontalScrollBar();
    prior->setVisible(bar->value() > bar->minimum());
    next->setVisible(bar->value() < bar->maximum());
}

}  // namespace armazenagem
