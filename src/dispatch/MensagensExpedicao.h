#pragma once

// The in-app message boxes of the dispatch conference screen, over the whole window: a question, the
// "VALIDAÇÃO" box of a refused read and a notice.

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class TContextoTela;

namespace dispatch {

// A question with two buttons: the first cancels, the second says yes (`simNao`) or OK; each runs its
// action (an empty one closes the box only).
void Pergunta(TContextoTela& contexto, const QString& titulo, const QString& texto, const QStringList& botoes,
              std::vector<std::function<void()>> acoes, bool simNao);
// The "VALIDAÇÃO" box with its one button "FECHAR", which runs `aoFechar`.
void Validacao(TContextoTela& contexto, const QString& texto, std::function<void()> aoFechar);
// A notice with its one button "OK".
void Aviso(TContextoTela& contexto, const QString& titulo, const QString& texto);

}  // namespace dispatch
