/*
 * Sends pending rows one at a time: EnviaPendentes takes a row from the caller, posts its body,
 * has LeResposta turn the reply into a verdict and acts on it by the rule. LeResposta checks
 * missing members first, then which row the reply names, then the code, so a reply about another
 * row is refused before its status is looked at.
 */
#include "core/server/EnvioPendentes.h"

#include <set>

#include "core/data/Conversions.h"
#include "core/data/GetReply.h"
#include "core/data/LinhaDados.h"
#include "core/server/TConnWS.h"
#include "platform/AppError.h"

namespace envio {

namespace {

// The STATUS of a reply: a text as it is, another value as its JSON; empty when missing.
std::string statusDe(const Linha& reply)
{
    if (!reply.is_object() || !reply.contains("STATUS"))
        return {};
    const Linha& status = reply["STATUS"];
    return status.is_string() ? status.get<std::string>() : status.dump();
}

}  // namespace

bool Aceita(const std::vector<Aceite>& aceites, std::int64_t codigo, const std::string& status)
{
    for (const Aceite& a : aceites)
        if (a.codigo == codigo && (!a.status || *a.status == status))
            return true;
    return false;
}

Veredito LeResposta(const RegraEnvio& regra, const Linha& reply, const Pendente& pendente)
{
    // Presence is settled first, because the later steps read these members. The text stays empty
    // here and EnviaPendentes fills in the default of semStatus.
    if (!RespostaCompleta(reply, {"CODSTATUS"}) || (regra.exigeStatus && !RespostaCompleta(reply, {"STATUS"})) ||
        (!regra.campoDaLinha.empty() && !RespostaCompleta(reply, {regra.campoDaLinha})))
        return {Resposta::SemStatus, {}};
    if (!regra.campoDaLinha.empty()) {
        const std::string daResposta(TrimBlanks(TextoDaLinha(reply, regra.campoDaLinha)));
        const std::string daLinha(TrimBlanks(TextoDaLinha(pendente.linha, regra.campoDaLinha)));
        if (daResposta != daLinha)
            return {Resposta::Recusada, regra.outraLinha};
    }
    std::int64_t codigo = 0;
    if (regra.codigoInvalidoRecusa) {
        const std::string texto = TextoDaLinha(reply, "CODSTATUS");
        const auto valor = StatusCodeValue(texto);
        if (!valor)
            return {Resposta::Recusada, regra.codigoInvalido + texto + ")"};
        codigo = *valor;
    } else {
        codigo = StatusCodeOf(reply);
    }
    const std::string status = statusDe(reply);
    if (Aceita(regra.aceites, codigo, status))
        return {Resposta::Aceita, {}};
    return {Resposta::Recusada, status};
}

ResultadoEnvio EnviaPendentes(TConnWS& client, const RegraEnvio& regra, const PassosEnvio& passos)
{
    ResultadoEnvio r;
    std::set<std::string> postadas;
    while (std::optional<Pendente> p = passos.proximo()) {
        // The key is recorded before the post, so a row whose marking did not take is caught when
        // it comes back, before a second post.
        if (!postadas.insert(p->chave).second)
            throw AppError(kLinhaContinuaPendente, "a row posted in this send came back as pending");
        const Linha reply = client.PostServer(TConnWS::kServerClass, regra.metodo, p->corpo);
        const Veredito v = LeResposta(regra, reply, *p);
        if (v.resposta == Resposta::Aceita) {
            ++r.enviadas;
            // The row is already counted in enviadas, even when the caller ends the send here.
            if (!passos.marca(*p, true, {}))
                break;
            continue;
        }
        const Recusa& recusa = v.resposta == Resposta::SemStatus ? regra.semStatus : regra.recusa;
        const std::string texto = TrimBlanks(v.texto).empty() ? recusa.textoPadrao : v.texto;
        // A false answer wins over para: the send ends without the exception, and this row is not
        // added to recusadas.
        if (recusa.marca && !passos.marca(*p, false, texto))
            break;
        if (recusa.para)
            throw AppError(texto);
        // The row is moved only here, after marca has read it; the loop condition gives p a new
        // value on the next turn.
        r.recusadas.push_back({std::move(*p), texto});
    }
    return r;
}

}  // namespace envio
