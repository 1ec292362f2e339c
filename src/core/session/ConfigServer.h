#pragma once

#include <string>

class TDMConn;

// The connection configuration as the operator gives it: two servers and the access token.
struct TConfigServer {
    std::string server1;
    std::string port1;
    std::string server2;
    std::string port2;
    std::string token;
};

// Reads a connection text (a JSON object with "IPSERVER1", "PORTA1", "IPSERVER2", "PORTA2", "TOKEN";
// numbers are read as their text, missing members as empty); every value is trimmed. Fails with
// "configuração não informada" for an empty text and "Configuração informada inválida" for a text that
// is no JSON object.
TConfigServer ConfigurarPorTexto(const std::string& text);

// Trims the five values.
TConfigServer TrimConfig(TConfigServer config);

// Fails with the text of the first missing value, of a server that is no host name or IP address alone
// (IsServerHost: "Servidor Principal inválido: informe somente o nome ou o endereço IP.", "Servidor
// Secundário inválido: …"), or of a port that is no whole number from 1 to 65535 ("Porta Principal
// inválida: …", "Porta Secundária inválida: …"; a secondary port blank or "0" means none).
void ValidarConfigServer(const TConfigServer& config);

// Replaces the one CSERVER row: the new addresses, token and device; VERSAOBANCO carried over; the
// enrolment state and the server in use start afresh.
void GravarConfigServer(TDMConn& db, const TConfigServer& config, const std::string& device);

// A whole number in decimal (an optional sign and digits only), or 0 when the text is none.
long long WholeNumberOrZero(const std::string& text);
