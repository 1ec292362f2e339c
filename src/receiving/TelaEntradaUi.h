#pragma once

// The building blocks of the receiving screen's pages: the shared ones of the operation screens, the
// two-line header texts and the screen's action sheet.

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <memory>

#include "receiving/ListasEntrada.h"
#include "shell/TelaUi.h"
#include "toolkit/ActionSheet.h"

namespace receiving::ui {

using receiving::TListaLinhas;

using telaui::botao;
using telaui::cabecalho;
using telaui::listaComAviso;
using telaui::mostraAviso;
using telaui::named;
using telaui::novaPagina;
using telaui::pintaTexto;
using telaui::rodape;
using telaui::rotulo;

// While it lives, the program is writing a page's fields: their typing and validation handlers, which
// test the flag, ignore what it writes. The flag gets its earlier value back at the end.
class TemporariamenteAtualizando {
public:
    explicit TemporariamenteAtualizando(bool& flag) : flag_(flag), antes_(flag) { flag_ = true; }
    ~TemporariamenteAtualizando() { flag_ = antes_; }
    TemporariamenteAtualizando(const TemporariamenteAtualizando&) = delete;
    TemporariamenteAtualizando& operator=(const TemporariamenteAtualizando&) = delete;

private:
    bool& flag_;
    bool antes_;
};

// Two centred header lines.
inline QWidget* duasLinhas(QLabel*& primeira, const char* nome1, QLabel*& segunda, const char* nome2)
{
    auto* box = new QWidget;
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    primeira = rotulo(box, nome1, 16, true);
    segunda = rotulo(box, nome2, 14);
    for (QLabel* l : {primeira, segunda}) {
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
        v->addWidget(l);
    }
    return box;
}

// The screen's one action sheet made anew in `folha` (the previous one freed first), on `janela`, the main
// form: sheets stand over the whole window, so that they never scroll away with the column.
inline TActionSheet& NovoMenuSheet(std::unique_ptr<TActionSheet>& folha, QWidget& janela)
{
    folha.reset();
    folha = std::make_unique<TActionSheet>(&janela);
    return *folha;
}

}  // namespace receiving::ui
