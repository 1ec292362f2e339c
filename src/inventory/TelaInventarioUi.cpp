/*
 * Forwards to the shared screen helpers, and restyles a filter button when its state changes.
 */
#include "inventory/TelaInventarioUi.h"

#include <QFrame>
#include <QPushButton>
#include <QStyle>

namespace inventory::ui {


QPushButton* botao(QWidget* parent, const char* name, const QString& text)
{
    return telaui::botao(parent, name, text, telaui::Cursor::Padrao);
}

QFrame* cabecalho(QWidget* parent, const char* name, QPushButton* voltar, QWidget* textos, QPushButton* direita)
{
    return telaui::cabecalho(parent, name, voltar, textos, direita);
}

void filtroAtivo(QPushButton* b, bool ativo)
{
    b->setProperty("ativo", ativo);
    // A changed property alone leaves the old look; unpolish then polish evaluates the style sheet
    // again.
    b->style()->unpolish(b);
    b->style()->polish(b);
}

}  // namespace inventory::ui
