#pragma once

// What the dispatch and loading screens build the same way: their list download.

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "dispatch/ExpedicaoComum.h"

class QFrame;
class QLineEdit;
class QPushButton;
class QTimer;
class QWidget;
class TConnWS;
class TDMConn;
class TTelaOperacao;
class TTrabalho;

namespace dispatch {

class TListaExpedicao;

// Downloads and lists on the screen's worker: the list is emptied, the worker's own client runs the
// download, then (the client freed) the query whose rows are put in the list after every end, also when
// the download failed (its failure is shown once); `depois` runs then too (the "nothing found" label, the
// focus). False while a worker runs.
bool BaixaELista(TTelaOperacao& tela, TListaExpedicao* lista, std::function<void(TConnWS&, TDMConn&)> baixa,
                 std::function<std::vector<Linha>(TDMConn&)> consulta, std::function<void()> depois);

}  // namespace dispatch
