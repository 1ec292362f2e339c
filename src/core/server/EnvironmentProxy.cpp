/*
 * Finds the proxy that the environment variables name for a scheme and host, and a form of its
 * address fit for display. ProxyFor first lets NoProxyNames rule the host out, then takes the
 * first proxy variable that is set, and shownProxy reduces its address to scheme, host and port
 * through LePartesDaUrl. The environment is read again on each call and nothing is kept between
 * calls.
 */
#include "core/server/EnvironmentProxy.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

std::optional<std::string> variable(const char* name)
{
    // An empty variable counts as unset, so the lookup moves on to the next name.
    const char* value = std::getenv(name);
    if (!value || !value[0])
        return std::nullopt;
    return std::string(value);
}

// Changes ASCII letters only, whatever the locale; other bytes pass unchanged.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Whether the address (of the family, in text) lies in the network given as an address and a number of
// bits (0: the address itself).
bool inNetwork(int family, std::string_view address, std::string_view network, unsigned bits)
{
    const unsigned all = family == AF_INET ? 32 : 128;
    if (bits == 0)
        bits = all;
    if (bits > all)
        return false;
    unsigned char a[16] = {}, n[16] = {};
    const std::string addressText(address), networkText(network);
    // Text that is no address of this family is no match, so a host name in the list is passed
    // over when the host is an address.
    if (inet_pton(family, addressText.c_str(), a) != 1 || inet_pton(family, networkText.c_str(), n) != 1)
        return false;
    // With 20 bits, whole is 2 and rest is 4: two bytes are compared in full, then the mask 0xF0
    // compares the upper half of the third.
    const unsigned whole = bits / 8, rest = bits % 8;
    if (std::memcmp(a, n, whole) != 0)
        return false;
    // This must come before the masked compare: with 128 bits whole is 16, one past the end of
    // both arrays.
    if (rest == 0)
        return true;
    const auto mask = static_cast<unsigned char>(0xFF << (8 - rest));
    return (a[whole] & mask) == (n[whole] & mask);
}

// "scheme://host:port" of a proxy address (a proxy without a scheme is spoken to in HTTP, one without a
// port on 1080, as libcurl does); empty when it cannot be read.
std::string shownProxy(const std::string& address)
{
    const std::string full = address.find("://") == std::string::npos ? "http://" + address : address;
    const PartesDaUrl partes = LePartesDaUrl(full, true);
    const std::string& scheme = partes.scheme;
    const std::string& host = partes.host;
    std::string port = partes.port;
    if (scheme.empty() || host.empty())
        return {};
    if (port.empty())
        port = "1080";
    // Built from the parts alone, so a user and password in the address do not appear in the shown
    // text.
    return scheme + "://" + host + ":" + port;
}

}  // namespace

PartesDaUrl LePartesDaUrl(const std::string& url, bool anyScheme)
{
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> u(curl_url(), curl_url_cleanup);
    // CURLU_NON_SUPPORT_SCHEME lets through schemes that libcurl does not transfer with, such as
    // the socks5 of a proxy. A URL that does not parse gives three empty parts.
    if (!u || curl_url_set(u.get(), CURLUPART_URL, url.c_str(), anyScheme ? CURLU_NON_SUPPORT_SCHEME : 0) != CURLUE_OK)
        return {};
    const auto part = [&](CURLUPart which) {
        char* value = nullptr;
        if (curl_url_get(u.get(), which, &value, 0) != CURLUE_OK || !value)
            return std::string();
        std::string text(value);
        // libcurl allocated the value, so it is copied first and then released with curl_free.
        curl_free(value);
        for (char& c : text)
            c = lower(c);
        return text;
    };
    return {part(CURLUPART_SCHEME), part(CURLUPART_HOST), part(CURLUPART_PORT)};
}

bool NoProxyNames(std::string_view noProxy, std::string_view host)
{
    if (host.empty() || noProxy.empty())
        return false;
    // The star has this meaning only as the whole value; inside a list it is compared like another
    // token.
    if (noProxy == "*")
        return true;
    enum class Kind { Name, Ipv4, Ipv6 } kind = Kind::Name;
    std::string_view name = host;
    // An IPv6 host taken from a URL carries brackets, which inet_pton does not accept.
    if (name.size() >= 2 && name.front() == '[' && name.back() == ']')
        name = name.substr(1, name.size() - 2);
    unsigned char probe[16];
    const std::string nameText(name);
    if (inet_pton(AF_INET6, nameText.c_str(), probe) == 1)
        kind = Kind::Ipv6;
    else if (inet_pton(AF_INET, nameText.c_str(), probe) == 1)
        kind = Kind::Ipv4;
    else if (!name.empty() && name.back() == '.')
        name.remove_suffix(1);

    for (std::size_t i = 0; i < noProxy.size();) {
        while (i < noProxy.size() && (isBlank(noProxy[i]) || noProxy[i] == ','))
            ++i;
        const std::size_t start = i;
        while (i < noProxy.size() && !isBlank(noProxy[i]) && noProxy[i] != ',')
            ++i;
        std::string_view token = noProxy.substr(start, i - start);
        if (token.empty())
            continue;
        if (kind == Kind::Name) {
            if (token.back() == '.')
                token.remove_suffix(1);
            if (!token.empty() && token.front() == '.')
                token.remove_prefix(1);
            if (token.size() == name.size() && sameNoCase(token, name))
                return true;
            // Matches whole labels: "b.c" covers "a.b.c" but not "ab.c", because a dot must stand
            // before the suffix. The size check ahead of it keeps that index from wrapping below
            // zero.
            if (!token.empty() && token.size() < name.size() && name[name.size() - token.size() - 1] == '.' &&
                sameNoCase(token, name.substr(name.size() - token.size())))
                return true;
            continue;
        }
        // A token without a slash leaves this at 0, which inNetwork reads as the full address.
        unsigned bits = 0;
        if (const auto slash = token.find('/'); slash != std::string_view::npos) {
            bits = static_cast<unsigned>(std::atoi(std::string(token.substr(slash + 1)).c_str()));
            token = token.substr(0, slash);
        }
        if (inNetwork(kind == Kind::Ipv4 ? AF_INET : AF_INET6, name, token, bits))
            return true;
    }
    return false;
}

std::optional<EnvironmentProxy> ProxyFor(std::string_view scheme, std::string_view host)
{
    const auto noProxy = variable("no_proxy") ? variable("no_proxy") : variable("NO_PROXY");
    if (noProxy && NoProxyNames(*noProxy, host))
        return std::nullopt;
    std::optional<std::string> address;
    const char* named = nullptr;
    // Keeps the first variable that is set, so the order of the calls below is the precedence;
    // named records which one it was.
    const auto take = [&](const char* name) {
        if (!address && (address = variable(name)))
            named = name;
    };
    if (sameNoCase(scheme, "http")) {
        // The uppercase HTTP_PROXY is not consulted, as in libcurl: a CGI environment can fill it
        // from a request header.
        take("http_proxy");
    } else if (sameNoCase(scheme, "https")) {
        take("https_proxy");
        take("HTTPS_PROXY");
    }
    take("all_proxy");
    take("ALL_PROXY");
    if (!address)
        return std::nullopt;
    std::string shown = shownProxy(*address);
    // An address that cannot be read is shown by its source, such as "de https_proxy". named is
    // set here, because address gets its value only through take.
    if (shown.empty())
        shown = std::string("de ") + named;
    return EnvironmentProxy{*address, shown};
}
