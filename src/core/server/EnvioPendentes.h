#pragma once

// The one send loop of the local journals: take the next pending row, post it alone, read the reply's
// status, mark the row; over and over until no row is pending. What counts as accepted and what a refusal
// does are the caller's, as parameters (RegraEnvio); the loop itself never changes a row: it hands every
// verdict to the caller's marking.
//
// What holds for every caller:
// - a transport failure of a post (no reply, an HTTP error, a reply that is no JSON object) ends the send
//   with that failure: the row posted stays as it was, the rows marked before it stay marked;
// - a row is posted at most once in one send: when a row posted already comes back as pending (its marking
//   did not take), the send stops with kLinhaContinuaPendente instead of posting it again.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class TConnWS;

using Linha = nlohmann::ordered_json;

namespace envio {

// The reason a row keeps when the server did not take it and did not say why.
inline constexpr const char* kNaoEnviado = "Não Enviado";

inline constexpr const char* kLinhaContinuaPendente =
    "Envio interrompido: um item enviado continua pendente no coletor.";

// One pending row, as the caller's next-row step gives it.
struct Pendente {
    Linha linha;        // the row as read from the journal (what the marking needs)
    Linha corpo;        // the request body posted for it
    std::string chave;  // what tells this row from the others of the send
};

// A status code that accepts the row; with a status text, only together with that STATUS.
struct Aceite {
    std::int64_t codigo = 100;
    std::optional<std::string> status;
};

// Whether the code (with that STATUS) is among the accepted ones.
bool Aceita(const std::vector<Aceite>& aceites, std::int64_t codigo, const std::string& status);

// What a reply that does not accept the row does to the send.
struct Recusa {
    bool marca = false;       // the row is marked with the text (and leaves the pending set of its journal)
    bool para = false;        // the send stops with the text (after the marking, when it marks)
    std::string textoPadrao;  // the text when the reply gives none
};

// How one reply is read.
enum class Resposta {
    Aceita,     // a CODSTATUS among the accepted ones
    Recusada,   // another CODSTATUS (or a reply about another row): the text is the reply's STATUS
    SemStatus,  // the reply does not say: it lacks CODSTATUS, or STATUS when that is required, or the
                // member that names the row (campoDaLinha)
};

struct Veredito {
    Resposta resposta = Resposta::SemStatus;
    std::string texto;  // the reason of a row not accepted
};

struct RegraEnvio {
    std::string metodo;                      // server method of the post
    std::vector<Aceite> aceites{{100, {}}};  // the success codes
    Recusa recusa;                           // a CODSTATUS that is not accepted
    Recusa semStatus;                        // a reply without CODSTATUS (or another member read, below)
    bool exigeStatus = false;                // a reply without STATUS counts as one without CODSTATUS
    // A CODSTATUS that is no whole number: false ends the send with the reader's refusal naming the field
    // (nothing marked); true reads it as a refusal with codigoInvalido + the value + ")".
    bool codigoInvalidoRecusa = false;
    std::string codigoInvalido = "CODSTATUS inválido (";
    // When not empty: the reply names the row it is about in this member, compared (blanks around it
    // aside) with the same member of the posted row; a reply about another row is a refusal with outraLinha,
    // one without the member does not say.
    std::string campoDaLinha;
    std::string outraLinha;
};

// The verdict of one reply by the rule (the texts not yet defaulted).
Veredito LeResposta(const RegraEnvio& regra, const Linha& reply, const Pendente& pendente);

struct RecusaAnotada {
    Pendente pendente;
    std::string texto;
};

struct ResultadoEnvio {
    int enviadas = 0;
    // The rows not accepted that did not stop the send (marked or not): each with its reason.
    std::vector<RecusaAnotada> recusadas;
};

// The caller's steps. proximo gives the next pending row (nothing: the send is done); marca records the
// verdict of a posted row (aceito, and the reason of a row not accepted) and answers whether the send goes
// on (false ends it quietly: a row the caller cannot mark on its own).
struct PassosEnvio {
    std::function<std::optional<Pendente>()> proximo;
    std::function<bool(const Pendente&, bool aceito, const std::string& motivo)> marca;
};

// Runs the send through the client (connected, its server chosen). A refusal whose Recusa stops the send
// throws AppError with its text.
ResultadoEnvio EnviaPendentes(TConnWS& client, const RegraEnvio& regra, const PassosEnvio& passos);

}  // namespace envio
