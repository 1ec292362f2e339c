// A stand-in application server for trying the program by hand: it serves replies from a folder of JSON
// files on 127.0.0.1.
//
//   scripted_server <folder> [port]
//
// The port defaults to 0 (an ephemeral one, printed at start). The basic-authentication user and
// password it expects are the client's own settings, read the same way (COLETOR_SERVER_USER, "ADMIN"
// when absent, and COLETOR_SERVER_PASSWORD, or the [server] section of the settings file); without a
// password it does not start.
//
// File naming, for a request to /Kelm/rest/TSMCOLETORKELM/<METHOD>/...:
//   <folder>/<METHOD>/<path>.json the reply to a GET of that path after the method, its segments joined
//                                 by "_" (e.g. ENTRADASITE/1_1_500_0.json), when present; only for paths
//                                 of letters, digits, "-" and "_" segments
//   <folder>/<METHOD>.json        otherwise, the reply to any GET of the method
//   <folder>/<METHOD>.post.json   the reply to a POST
//   <folder>/erp/<serviceName>.json the reply to a request of the ERP web service stand-in
//                                 (/mge/service.sbr or /mgecom/service.sbr?serviceName=<serviceName>...)
// A file is read at every request, so it can be edited while the server runs; its text is sent as it is,
// with status 200. A method without a file answers 404. Stop the server with Ctrl+C.
//
// One exception, so that a pick can be walked to its close: the picks posted to ENDERECAETQNADOCA are
// kept in memory and a GET of SEPARACAOITENSSEPARADOS answers them (those of the order or load in its
// path), as the real server lists the picks it took.
#include <cctype>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <iostream>
#include <mutex>
#include <sstream>
#include <thread>

#include "platform/AppSettings.h"
#include "support/ScriptedServer.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void onSignal(int)
{
    stopRequested = 1;
}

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
    return name.find("..") == std::string::npos ? name : std::string();
}

// The picks the device sent, answered back as the server's picked lines.
class SentPicks {
public:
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
            for (const char* key : {"CODPROD", "DESCRPROD", "CONTROLE", "CODBARRA", "CODEND", "DESCRENDRESUMIDA",
                                    "IDPALLET", "NUNOTA", "ORDEMCARGA", "SEQUENCIACOL", "CODEMP", "QTDNEG",
                                    "QTDNEGVOA", "CODVOL", "LOCALIZACAO", "CODOPERADOR", "OPERADOR", "TIPCONTEST",
                                    "IDMOBILE", "OCORRENCIA"})
            {
                const auto it = row.find(key);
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
        for (std::string part; std::getline(in, part, '_');)
            parts.push_back(part);
        const std::string load = parts.size() > 3 ? parts[3] : "", order = parts.size() > 4 ? parts[4] : "";
        nlohmann::ordered_json out = nlohmann::ordered_json::array();
        const std::lock_guard lock(mutex_);
        for (const auto& pick : picks_)
            if (order != "0" ? pick["NUNOTA"] == order : pick["ORDEMCARGA"] == load)
                out.push_back(pick);
        out.push_back({{"STATUS", "OK"}, {"CODSTATUS", "0"}});
        return out.dump(1);
    }

private:
    mutable std::mutex mutex_;
    std::vector<nlohmann::ordered_json> picks_;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::cerr << "uso: scripted_server <pasta> [porta]\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const int port = argc == 3 ? std::atoi(argv[2]) : 0;
    const AppSettings& settings = AppSettings::instance();
    const auto password = settings.value(AppSettings::kServerPassword);
    if (!password) {
        std::cerr << "senha do servidor não configurada (COLETOR_SERVER_PASSWORD)\n";
        return 2;
    }
    const std::string user = settings.value(AppSettings::kServerUser).value_or("ADMIN");

    testsupport::ScriptedServer server(user, *password, port);
    auto sent = std::make_shared<SentPicks>();
    server.setFallback([folder, sent](const testsupport::RecordedRequest& r) -> std::optional<testsupport::ScriptedReply> {
        if (r.verb == "POST" && r.serverMethod == "ENDERECAETQNADOCA")
            sent->add(r.body);
        if (r.verb == "GET" && r.serverMethod == "SEPARACAOITENSSEPARADOS") {
            std::cout << "GET SEPARACAOITENSSEPARADOS\n" << std::flush;
            return testsupport::ScriptedReply{200, sent->reply(pathFileName(r.target, r.serverMethod))};
        }
        std::filesystem::path file;
        if (const std::string service = erpService(r.target); !service.empty() && r.serverMethod.empty())
            file = folder / "erp" / (service + ".json");
        else if (safeName(r.serverMethod))
            file = folder / (r.serverMethod + (r.verb == "POST" ? ".post.json" : ".json"));
        else
            return std::nullopt;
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
        testsupport::ScriptedReply reply;
        reply.body = text.str();
        std::cout << r.verb << " " << (r.serverMethod.empty() ? file.stem().string() : r.serverMethod) << " "
                  << r.target << "\n"
                  << std::flush;
        return reply;
    });

    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::cout << "servindo " << folder.string() << " em http://127.0.0.1:" << server.port() << "/Kelm/rest\n"
              << std::flush;
    while (!stopRequested)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return 0;
}
