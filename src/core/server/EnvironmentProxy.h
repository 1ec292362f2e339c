#pragma once

#include <optional>
#include <string>
#include <string_view>

// The proxy the environment names for a request, read by libcurl's rules, so that the client chooses it
// itself, hands libcurl that choice and can name the proxy when it fails:
// - the proxy of the address's scheme: http_proxy for http (never HTTP_PROXY, which a CGI program may
//   inherit from a request), https_proxy or HTTPS_PROXY for https; else all_proxy or ALL_PROXY;
// - none when no_proxy (or NO_PROXY) names the host: "*" names every host; otherwise a list of names
//   separated by commas or blanks, each matching the host itself or a host below it ("example.com" and
//   ".example.com" match "www.example.com", never "nonexample.com"; a final dot aside, letters in either
//   case), and for a host that is an IP address, addresses with an optional "/bits" of a network.
// A variable that is set empty counts as absent.
struct EnvironmentProxy {
    std::string address;  // as the environment gives it (it may carry the proxy's user and password)
    std::string shown;    // "scheme://host:port", as a failure text names it: no user, password or path
};

// The proxy of a request with this scheme ("http", "https") to this host (an IPv6 literal with or
// without brackets), or none.
std::optional<EnvironmentProxy> ProxyFor(std::string_view scheme, std::string_view host);

// The scheme, host and port of an address as libcurl reads it, in lower case; empty ones when it cannot be
// read. `anyScheme`: a scheme libcurl does not speak is read too.
struct PartesDaUrl {
    std::string scheme;
    std::string host;
    std::string port;
};
PartesDaUrl LePartesDaUrl(const std::string& url, bool anyScheme);

// Whether a no_proxy list names the host (the rules above).
bool NoProxyNames(std::string_view noProxy, std::string_view host);
