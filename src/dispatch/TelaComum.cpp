#include "dispatch/TelaComum.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "core/server/TConnWS.h"
#include "dispatch/ExpedicaoComum.h"
#include "dispatch/ListasTelaExpedicao.h"
#include "shell/Estilo.h"
#include "shell/FormWorker.h"
#include "shell/TelaOperacao.h"
#include "shell/TelaUi.h"

namespace dispatch {

bool BaixaELista(TTelaOperacao& tela, TListaExpedicao* lista, std::function<void(TConnWS&, TDMConn&)> baixa,
                 std::function<std::vector<Linha>(TDMConn&)> consulta, std::function<void()> depois)
{
    if (tela.Ocupada())
        return false;
    lista->modelo().Limpa();
    auto linhas = std::make_shared<std::vector<Linha>>();
    return tela.Executa(
        [linhas, baixa = std::move(baixa), consulta = std::move(consulta)](TTrabalho& t) {
            // A failed download still lists the rows the device holds.
            BaixaEListaLocal(
                [&] {
                    baixa(t.Cliente(), t.DMConn());
                    t.LiberaCliente();
                },
                [&] { *linhas = consulta(t.DMConn()); });
        },
        {},
        [lista, linhas, depois = std::move(depois)] {
            lista->modelo().Preenche(std::move(*linhas));
            if (depois)
                depois();
        });
}

QFrame* BarraDeEdicao(QWidget* parent, const char* name, QLineEdit* edit, std::initializer_list<QPushButton*> botoes)
{
    auto* bar = telaui::named(new QFrame(parent), name);
    bar->setProperty("barra", true);
    bar->setFixedHeight(telaui::kAlturaDaBarra);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 5, 5, 5);
    row->setSpacing(5);
    // The keyboard button stands on the left of the field, as on every scan bar; the others on its right.
    const auto poe = [&](QPushButton* b) {
        b->setParent(bar);
        b->setFixedHeight(telaui::kAlvoDeToque);
        b->setMinimumWidth(telaui::kAlvoDeToque);
        row->addWidget(b);
    };
    const auto teclado = [](QPushButton* b) { return b->accessibleName() == QStringLiteral("Teclado"); };
    for (QPushButton* b : botoes)
        if (teclado(b))
            poe(b);
    edit->setParent(bar);
    edit->setMinimumHeight(telaui::kAlvoDeToque);  // the field a finger high, as the scan bar's
    row->addWidget(edit, 1);
    for (QPushButton* b : botoes)
        if (!teclado(b))
            poe(b);
    return bar;
}

}  // namespace dispatch
