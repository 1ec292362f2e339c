#pragma once

#include <string>
#include <string_view>

// The address of an application server as the device keeps it: a host and a port, each on its own, from
// which the client builds the whole address itself.

// Whether the text is a host and nothing else: a host name (labels of letters, digits, "-" and "_" joined
// by dots, none empty, none beginning or ending with "-", at most 63 characters a label and 253 in all, the
// last label no number) or an IP address literal (IPv4 in dotted decimal, four numbers from 0 to 255 without
// leading zeros; IPv6 with or without its brackets, no zone). No scheme, port, path, query, user, fragment or
// blank.
bool IsServerHost(std::string_view host);

// Whether the text is a port: a whole number from 1 to 65535 in decimal digits only.
bool IsServerPort(std::string_view port);

// The refusal of a host IsServerHost does not take, naming its field ("Servidor Principal inválido: informe
// somente o nome ou o endereço IP."), and of a port IsServerPort does not take ("Porta Principal inválida:
// informe um número inteiro de 1 a 65535.").
std::string HostRefusal(std::string_view field);
std::string PortRefusal(std::string_view field);

// "http://host:port" of a host IsServerHost takes and a port IsServerPort takes; an IPv6 literal goes in
// brackets, in its canonical form. Empty when either is no such value, so that no address is ever built
// from anything else.
std::string ServerOrigin(std::string_view host, std::string_view port);
