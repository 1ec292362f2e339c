#pragma once

// The widget helpers and the worker's client of the picking and requisition screens, shared by the
// screen's source files.

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

#include "core/data/RegraUnidade.h"
#include "core/server/TConnWS.h"
#include "shell/ListaLinhas.h"
#include "shell/FormWorker.h"
#include "shell/TelaOperacao.h"
#include "shell/TelaUi.h"
#include "toolkit/TextoQt.h"

namespace picking::ui {

using listas::TListaLinhas;

inline const QString kAguarde = QStringLiteral("Aguarde...");

using toolkit::q;


using telaui::mostraAviso;
using telaui::named;
using telaui::novaPagina;

// A page of the screen built as its own widget, with the margins and spacing of the screen's pages.
inline QVBoxLayout* corpoDaPagina(QWidget* page, const char* name)
{
    page->setObjectName(QString::fromLatin1(name));
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(6, 6, 6, 6);
    v->setSpacing(6);
    return v;
}

// The screen's buttons keep the default cursor.
inline QPushButton* botao(QWidget* parent, const char* name, const QString& text)
{
    return telaui::botao(parent, name, text, telaui::Cursor::Padrao);
}

// The screen's labels are centred and word-wrapped.
inline QLabel* rotulo(QWidget* parent, const char* name, int pixelSize, bool bold)
{
    auto* l = telaui::rotulo(parent, name, pixelSize, bold);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    return l;
}

// The centred texts of a header band, top to bottom.
inline QWidget* textosDaBanda(std::initializer_list<QLabel*> textos)
{
    auto* coluna = new QWidget;
    auto* col = new QVBoxLayout(coluna);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(2);
    for (QLabel* l : textos) {
        l->setParent(coluna);
        col->addWidget(l);
    }
    return coluna;
}

// The measures of the screen's header bands: the style's spacing.
inline constexpr telaui::Banda kBanda{telaui::kAlturaDaBanda, -1};

// A page's header band: back button, centred texts, an optional button on the right.
inline QFrame* banda(QWidget* page, QPushButton* voltar, std::initializer_list<QLabel*> textos,
                     QPushButton* direita = nullptr)
{
    return telaui::cabecalho(page, "", voltar, textosDaBanda(textos), direita, kBanda);
}

// A list of the screen's rows: its model and painter (the list owns both).
inline TListaLinhas* novaLista(QWidget* parent, const char* nome, int altura, QAbstractItemModel* modelo,
                               listas::TDesenhoLinha* desenho)
{
    auto* l = new TListaLinhas(parent, QString::fromLatin1(nome), altura);
    modelo->setParent(l);
    l->setModel(modelo);
    l->setDesenho(desenho);
    l->setAlternatingRowColors(false);
    return l;
}

// A list with its "nothing found" label over it (or none).
inline TListaLinhas* lista(QVBoxLayout* v, QWidget* page, const char* nome, int altura, QAbstractItemModel* modelo,
                           listas::TDesenhoLinha* desenho, QLabel** aviso = nullptr, const char* nomeAviso = nullptr,
                           const QString& textoAviso = {})
{
    auto* l = novaLista(nullptr, nome, altura, modelo, desenho);
    if (aviso) {
        v->addWidget(telaui::listaComAviso(page, l, *aviso, nomeAviso, textoAviso), 1);
        return l;
    }
    auto* box = new QWidget(page);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    l->setParent(box);
    grid->addWidget(l, 0, 0);
    v->addWidget(box, 1);
    return l;
}

// The operator's screen shows numbers as Brazilian Portuguese whatever the system's locale.
inline Separadores separadoresDoDispositivo() { return Separadores{}; }

// The worker's own client for a stretch of the body: connected when made, freed at the end of the
// stretch (a later stretch connects again).
struct ClienteDoWorker {
    TTrabalho& trabalho;
    TConnWS* client;
    explicit ClienteDoWorker(TTrabalho& t) : trabalho(t), client(&t.Cliente()) {}
    ~ClienteDoWorker() { trabalho.LiberaCliente(); }
    ClienteDoWorker(const ClienteDoWorker&) = delete;
    ClienteDoWorker& operator=(const ClienteDoWorker&) = delete;
};

}  // namespace picking::ui
