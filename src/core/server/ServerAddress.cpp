/*
 * Checks a host and a port by character rules and joins them into an http origin. A host is tried
 * as dotted IPv4, then as a name, and last as IPv6, where inet_pton decides. ServerOrigin runs
 * both checks itself, so callers need not do so first. Nothing here keeps state between calls.
 */
#include "core/server/ServerAddress.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstddef>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Four numbers from 0 to 255 joined by dots, without leading zeros (which a URL reader would take for octal).
bool isIpv4(std::string_view text)
{
    int parts = 0;
    std::size_t i = 0;
    while (true) {
        const std::size_t start = i;
        int value = 0;
        // Reading at most three digits keeps value below 1000; in "1921.0.0.1" the fourth digit
        // stands where a dot is due and is refused.
        while (i < text.size() && isDigit(text[i]) && i - start < 3)
            value = value * 10 + (text[i++] - '0');
        const std::size_t length = i - start;
        if (length == 0 || value > 255 || (length > 1 && text[start] == '0'))
            return false;
        ++parts;
        if (i == text.size())
            return parts == 4;
        if (text[i] != '.' || parts == 4)
            return false;
        ++i;
    }
}

// The canonical text of an IPv6 literal given without brackets; empty when it is none.
std::string canonicalIpv6(std::string_view text)
{
    if (text.empty() || text.size() >= INET6_ADDRSTRLEN)
        return {};
    // This also refuses an embedded zero byte, at which inet_pton would stop and judge only the
    // text before it.
    for (char c : text)
        if (!isHexDigit(c) && c != ':' && c != '.')
            return {};
    const std::string copy(text);
    in6_addr address{};
    if (inet_pton(AF_INET6, copy.c_str(), &address) != 1)
        return {};
    char out[INET6_ADDRSTRLEN] = {};
    // Writing the parsed bytes back gives one spelling per address: "2001:DB8:0:0:0:0:0:1" becomes
    // "2001:db8::1".
    if (!inet_ntop(AF_INET6, &address, out, sizeof out))
        return {};
    return out;
}

std::string_view withoutBrackets(std::string_view host)
{
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
        return host.substr(1, host.size() - 2);
    return host;
}

// A label a URL reader would take for a number: digits only, or "0x" and hex digits.
bool numericLabel(std::string_view label)
{
    bool digits = !label.empty();
    for (char c : label)
        digits = digits && isDigit(c);
    if (digits)
        return true;
    // A bare "0x" counts as a number too, since no digit after it is required.
    if (label.size() >= 2 && label[0] == '0' && (label[1] == 'x' || label[1] == 'X')) {
        for (char c : label.substr(2))
            if (!isHexDigit(c))
                return false;
        return true;
    }
    return false;
}

bool isHostName(std::string_view name)
{
    if (name.empty() || name.size() > 253)
        return false;
    std::string_view last;
    for (std::size_t start = 0;;) {
        const std::size_t dot = name.find('.', start);
        const std::string_view label =
            name.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        // The empty test comes first because front() and back() are undefined on an empty view; it
        // also refuses a trailing dot.
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-')
            return false;
        for (char c : label)
            if (!isLetter(c) && !isDigit(c) && c != '-' && c != '_')
                return false;
        last = label;
        if (dot == std::string_view::npos)
            break;
        start = dot + 1;
    }
    return !numericLabel(last);
}

}  // namespace

bool IsServerHost(std::string_view host)
{
    if (isIpv4(host) || isHostName(host))
        return true;
    const std::string_view inner = withoutBrackets(host);
    return inner.find(':') != std::string_view::npos && !canonicalIpv6(inner).empty();
}

bool IsServerPort(std::string_view port)
{
    // Five digits at most keep value within 99999, so the sum below cannot overflow a long.
    if (port.empty() || port.size() > 5 || port.front() == '0')
        return false;
    long value = 0;
    for (char c : port) {
        if (!isDigit(c))
            return false;
        value = value * 10 + (c - '0');
    }
    return value >= 1 && value <= 65535;
}

// Worded for a masculine field name; PortRefusal agrees with a feminine one.
std::string HostRefusal(std::string_view field)
{
    return std::string(field) + " inválido: informe somente o nome ou o endereço IP.";
}

std::string PortRefusal(std::string_view field)
{
    return std::string(field) + " inválida: informe um número inteiro de 1 a 65535.";
}

std::string ServerOrigin(std::string_view host, std::string_view port)
{
    if (!IsServerHost(host) || !IsServerPort(port))
        return {};
    std::string shown(host);
    if (!isIpv4(host) && !isHostName(host))
        shown = "[" + canonicalIpv6(withoutBrackets(host)) + "]";
    return "http://" + shown + ":" + std::string(port);
}
