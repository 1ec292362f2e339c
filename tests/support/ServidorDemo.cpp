/*
 * Answers requests from files named after them and hands posted picks back in a later GET. The
 * fallback deals first with the two methods that work on picks, then turns the request into a file
 * name and sends that file's text. Names cut from a request pass a character check before they
 * join a path. SentPicks holds the state shared between requests, under its own mutex.
 */
#include "support/ServidorDemo.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

namespace {

// Admits a method name into a file name: letters, digits and "_" only, so it brings no separator
// or dot into the path. An empty name fails.
bool safeName(const std::string& method)
{
    if (method.empty())
        return false;
    for (char c : method)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            return false;
    return true;
}

// The path after "/Kelm/rest/TSMCOLETORKELM/<method>/" as a file name, its segments joined by "_"; empty
// when there is none or it holds anything but letters, digits, "-" and "_".
std::string pathFileName(const std::string& target, const std::string& method)
{
    const std::string prefix = "/Kelm/rest/TSMCOLETORKELM/" + method + "/";
    if (target.compare(0, prefix.size(), prefix) != 0)
        return {};
    std::string rest = target.substr(prefix.size());
    // "/Kelm/rest/TSMCOLETORKELM/ENTRADASITE/1/1/500/0?x=1" is down to "1/1/500/0" after this line
    // and ends as "1_1_500_0"; without a "?" the whole rest stays.
    rest = rest.substr(0, rest.find('?'));
    for (char& c : rest) {
        if (c == '/')
            c = '_';
        else if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_')
            return {};
    }
    return rest;
}

// The service of an ERP request ("/mge/service.sbr?serviceName=X&..." or "/mgecom/..."): X when it holds
// only letters, digits and dots; empty otherwise.
std::string erpService(const std::string& target)
{
    if (target.rfind("/mge/service.sbr?", 0) != 0 && target.rfind("/mgecom/service.sbr?", 0) != 0)
        return {};
    const std::string key = "serviceName=";
    const auto at = target.find(key);
    if (at == std::string::npos)
        return {};
    std::string name = target.substr(at + key.size());
    name = name.substr(0, name.find('&'));
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.')
            return {};
    // A single dot passes, as in "A.b", but two in a row make the name empty.
    return name.find("..") == std::string::npos ? name : std::string();
}

// The picks the device sent, answered back as the server's picked lines.
class SentPicks {
public:
    // Takes an array of picks or a lone object; a body that is not JSON adds nothing, and array
    // elements that are not objects are skipped.
    void add(const std::string& body)
    {
        const nlohmann::json rows = nlohmann::json::parse(body, nullptr, false);
        if (rows.is_discarded())
            return;
        const std::lock_guard lock(mutex_);
        for (const auto& row : rows.is_array() ? rows : nlohmann::json::array({rows})) {
            if (!row.is_object())
                continue;
            nlohmann::ordered_json pick;
            for (const char* key : {"CODPROD",          "DESCRPROD", "CONTROLE",   "CODBARRA",   "CODEND",
                                    "DESCRENDRESUMIDA", "IDPALLET",  "NUNOTA",     "ORDEMCARGA", "SEQUENCIACOL",
                                    "CODEMP",           "QTDNEG",    "QTDNEGVOA",  "CODVOL",     "LOCALIZACAO",
                                    "CODOPERADOR",      "OPERADOR",  "TIPCONTEST", "IDMOBILE",   "OCORRENCIA"}) {
                const auto it = row.find(key);
                // Values are kept as text so that reply can compare them with path segments: the
                // number 55 and the string "55" both become "55", a missing key "".
                pick[key] = it == row.end() ? std::string() : it->is_string() ? it->get<std::string>() : it->dump();
            }
            pick["EDRCODBARRAS"] = row.value("DOCA", std::string());
            pick["DHALTER"] = "";
            picks_.push_back(std::move(pick));
        }
    }

    // The kept picks of the order (or, for order 0, the load) named in the GET's path
    // (operator/company/task/load/order/location/), with the closing status element.
    std::string reply(const std::string& path) const
    {
        std::vector<std::string> parts;
        std::istringstream in(path);
        // "12_3_7_900_55_101_" gives load "900" (parts[3]) and order "55" (parts[4]). An empty
        // segment still takes its place; a path too short leaves them empty.
        for (std::string part; std::getline(in, part, '_');)
            parts.push_back(part);
        const std::string load = parts.size() > 3 ? parts[3] : "", order = parts.size() > 4 ? parts[4] : "";
        nlohmann::ordered_json out = nlohmann::ordered_json::array();
        const std::lock_guard lock(mutex_);
        for (const auto& pick : picks_)
            if (order != "0" ? pick["NUNOTA"] == order : pick["ORDEMCARGA"] == load)
                out.push_back(pick);
        // Added after the filter, so when no pick matches the reply is still an array, with this
        // element alone.
        out.push_back({{"STATUS", "OK"}, {"CODSTATUS", "0"}});
        return out.dump(1);
    }

private:
    mutable std::mutex mutex_;
    std::vector<nlohmann::ordered_json> picks_;
};

}  // namespace

// Each call starts with no picks, and the lambda's shared pointer keeps them as long as the
// fallback lives. The log is held as a bare pointer, so it must outlive the fallback.
void ServeDemoFolder(ScriptedServer& server, const std::filesystem::path& folder, std::ostream* log)
{
    auto sent = std::make_shared<SentPicks>();
    server.setFallback([folder, sent, log](const RecordedRequest& r) -> std::optional<ScriptedReply> {
        // No return here: the pick is kept, then the request goes on to its .post.json file for
        // the reply.
        if (r.verb == "POST" && r.serverMethod == "ENDERECAETQNADOCA")
            sent->add(r.body);
        if (r.verb == "GET" && r.serverMethod == "SEPARACAOITENSSEPARADOS") {
            if (log)
                *log << "GET SEPARACAOITENSSEPARADOS\n" << std::flush;
            return ScriptedReply{200, sent->reply(pathFileName(r.target, r.serverMethod))};
        }
        std::filesystem::path file;
        if (const std::string service = erpService(r.target); !service.empty() && r.serverMethod.empty())
            file = folder / "erp" / (service + ".json");
        else if (safeName(r.serverMethod))
            file = folder / (r.serverMethod + (r.verb == "POST" ? ".post.json" : ".json"));
        else
            return std::nullopt;
        // An ERP request does not start with the method prefix, so its path name comes out empty
        // and the file chosen above stands.
        if (r.verb == "GET") {
            const std::string path = pathFileName(r.target, r.serverMethod);
            const auto specific = folder / r.serverMethod / (path + ".json");
            if (!path.empty() && std::filesystem::is_regular_file(specific))
                file = specific;
        }
        std::ifstream in(file, std::ios::binary);
        if (!in)
            return std::nullopt;
        std::ostringstream text;
        text << in.rdbuf();
        ScriptedReply reply;
        reply.body = text.str();
        if (log)
            *log << r.verb << " " << (r.serverMethod.empty() ? file.stem().string() : r.serverMethod) << " " << r.target
                 << "\n"
                 << std::flush;
        return reply;
    });
}

}  // namespace testsupport
