#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The program's settings: credentials, endpoints and the data folder.
//
// They are read from "ColetorKelm.ini" next to the executable (or the file named by the environment
// variable COLETOR_SETTINGS). Keys are written "section/key"; every key can be overridden by an
// environment variable COLETOR_<SECTION>_<KEY> (upper case), which is how tests point the program at a
// temporary folder. No secret has a default value: a missing one is an error where it is needed.
// Values are never logged.
class AppSettings {
public:
    // Well-known keys.
    static constexpr std::string_view kDataFolder = "data/folder";
    static constexpr std::string_view kDatabasePassword = "database/password";
    static constexpr std::string_view kServerUser = "server/user";
    static constexpr std::string_view kServerPassword = "server/password";
    // Whole seconds without a byte moving after which a server request ends (60 when absent); also the
    // most the connection test of a server client takes as a whole.
    static constexpr std::string_view kServerStallSeconds = "server/stallseconds";
    // The most a reply of the servers may take once read, in whole megabytes (512 when absent): a larger one,
    // or one that inflates past it, is refused as soon as it passes it.
    static constexpr std::string_view kServerMaxReplyMegabytes = "server/maxreplymb";
    // The scanner's pace: the most ms between two keys of a read (toolkit::rajada; 35 when absent).
    static constexpr std::string_view kScannerInterval = "scanner/intervalms";
    static constexpr std::string_view kErpUser = "erp/user";
    static constexpr std::string_view kErpPassword = "erp/password";
    static constexpr std::string_view kUpdateHost = "update/host";
    static constexpr std::string_view kUpdateUser = "update/user";
    static constexpr std::string_view kUpdatePassword = "update/password";
    static constexpr std::string_view kUpdateSite = "update/site";

    // Reads the given INI file; a missing file leaves only the environment.
    explicit AppSettings(const std::filesystem::path& iniFile);

    // The program's settings, read once from the default file.
    static const AppSettings& instance();
    static std::filesystem::path defaultFile();
    static std::string environmentName(std::string_view key);

    // The value of a key: the environment first, then the file. An empty value counts as absent.
    std::optional<std::string> value(std::string_view key) const;
    // The value of a key, or an AppError with the given text when it is absent.
    std::string required(std::string_view key, const std::string& missingText) const;

    // Folder of the local database and other data files; the executable's folder by default.
    std::filesystem::path dataFolder() const;
    // Password of the local database; an AppError when it is not configured.
    std::string databasePassword() const;
    // The values of the secrets that are set (every password: the database's, the servers', the ERP's, the
    // update's), which the log never writes.
    std::vector<std::string> secretValues() const;

private:
    std::map<std::string, std::string, std::less<>> values_;
};
