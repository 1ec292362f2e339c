/*
 * Builds the header band and labelled rows of the transfer pages, shows their toasts, and reads
 * and writes the JSON row an edit carries in its "TagString" property. Preenche writes that row,
 * Tag reads it back, and TEscritas marks the edit meanwhile so change handlers can tell the
 * program's writes from the operator's.
 */
#include "transfers/TelaTransfereUi.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/TelaOperacao.h"
#include "shell/TelaUi.h"
#include "shell/lookups/TFBusca.h"
#include "toolkit/KelmUtils.h"
#include "toolkit/Notificacao.h"

namespace transfers::ui {

QWidget* cabecalho(QWidget* parent, const char* name, QPushButton* voltar, QLabel* titulo, QPushButton* direita)
{
    titulo->setAlignment(Qt::AlignCenter);
    titulo->setWordWrap(true);
    return telaui::cabecalho(parent, name, voltar, titulo, direita);
}

QFrame* linhaRotulada(QWidget* parent, const char* nome, const char* nomeEdit, const QString& prompt, QLineEdit*& edit,
                      bool busca)
{
    auto* f = telaui::named(new QFrame(parent), nome);
    f->setProperty("linha", true);
    f->setFixedHeight(48);
    auto* lv = new QVBoxLayout(f);
    lv->setContentsMargins(8, 2, 8, 2);
    lv->setSpacing(0);
    auto* l = new QLabel(prompt, f);
    // Lets a tap on the caption fall through to the row's frame.
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    l->setProperty("rotuloLinha", true);
    lv->addWidget(l);
    edit = telaui::named(new QLineEdit(f), nomeEdit);
    edit->setProperty("campoLinha", true);
    edit->setPlaceholderText(prompt);
    lv->addWidget(edit);
    if (busca) {
        // In a lookup row the edit only displays: taps pass through it to the frame, and it cannot
        // be typed into or focused.
        edit->setReadOnly(true);
        edit->setAttribute(Qt::WA_TransparentForMouseEvents);
        edit->setFocusPolicy(Qt::NoFocus);
        f->setCursor(Qt::PointingHandCursor);
    }
    return f;
}

Linha Tag(QWidget* w)
{
    const std::string tag = s(w->property("TagString").toString());
    if (tag.empty())
        return Linha::object();
    // Parsing with exceptions off turns malformed text into a discarded value, which is not an
    // object; it, or an array such as [1], yields an empty object.
    Linha row = Linha::parse(tag, nullptr, false);
    return row.is_object() ? row : Linha::object();
}

void Toast(TTelaOperacao& tela, const QString& texto)
{
    TLoading::ToastMessage(&tela.Contexto().Janela(), texto, Qt::AlignVCenter, nullptr, qnull, 0xFF696969, 0xFFFFFFFF,
                           3, 300);
}

void ToastRecusa(TTelaOperacao& tela, const QString& texto)
{
    TLoading::ToastRecusaDaTela(&tela.Contexto().Janela(), texto, Qt::AlignVCenter, nullptr, qnull, 0xFF696969,
                                0xFFFFFFFF, 3, 300);
}

void TEscritas::Preenche(QLineEdit* edit, const std::string& tag, const QString& texto)
{
    Durante(edit, [&] {
        edit->setProperty("TagString", q(tag));
        edit->setText(texto);
    });
}

void TEscritas::Durante(QObject* edit, const std::function<void()>& escrita)
{
    // The set holds an edit once, so calls for the same edit must not nest: the inner one would
    // remove the mark early.
    em_.insert(edit);
    try {
        escrita();
    } catch (...) {
        // Unmarked on failure too, or handlers would go on ignoring the operator's input in this
        // edit.
        em_.erase(edit);
        throw;
    }
    em_.erase(edit);
}

}  // namespace transfers::ui
