/*
 * Turns three kinds of message into calls of KelmShowmsg, which takes button kinds, captions and
 * actions as lists matched by position. Callers of Pergunta must therefore give captions and
 * actions with cancel first, as in "Cancelar", "Armazenar".
 */
#include "dispatch/MensagensExpedicao.h"

#include <utility>

#include "shell/ContextoTela.h"
#include "toolkit/KelmShowMessage.h"

namespace dispatch {

void Pergunta(TContextoTela& contexto, const QString& titulo, const QString& texto, const QStringList& botoes,
              std::vector<std::function<void()>> acoes, bool simNao)
{
    // Converts each action to the box's own callback type and keeps the order, on which the match
    // with the buttons rests.
    std::vector<TMsgProc> procs(acoes.begin(), acoes.end());
    contexto.NovaMensagem().KelmShowmsg(&contexto.Janela(), titulo, texto, {mbCancel, simNao ? mbYes : mbOk}, botoes,
                                        std::move(procs));
}

void Validacao(TContextoTela& contexto, const QString& texto, std::function<void()> aoFechar)
{
    contexto.NovaMensagem().KelmShowmsg(&contexto.Janela(), QStringLiteral("VALIDAÇÃO"), texto, {mbOk},
                                        {QStringLiteral("FECHAR")}, {std::move(aoFechar)});
}

void Aviso(TContextoTela& contexto, const QString& titulo, const QString& texto)
{
    contexto.NovaMensagem().KelmShowmsg(&contexto.Janela(), titulo, texto, {mbOk}, {QStringLiteral("OK")}, {});
}

}  // namespace dispatch
