/*
 * Parses an INI file once into a flat map of lower-case "section/key" names, then answers each
 * lookup from the environment first and the map second. The other getters all go through value(),
 * so an override reaches them too. The map is filled only in the constructor, while the
 * environment is consulted at every call.
 */
#include "platform/AppSettings.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>

#include "platform/AppError.h"
#include "platform/ExecutablePath.h"

namespace {

// Only ASCII blanks: the bytes of a UTF-8 value are never taken for blanks, whatever the locale.
std::string trimmed(std::string_view text)
{
    auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

std::string lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; });
    return text;
}

}  // namespace

AppSettings::AppSettings(const std::filesystem::path& iniFile)
{
    // A file that cannot be opened makes the first getline fail, so the map stays empty and no
    // error is raised.
    std::ifstream in(iniFile);
    std::string line;
    std::string section;
    bool first = true;
    while (std::getline(in, line)) {
        if (first && line.rfind("\xEF\xBB\xBF", 0) == 0)
            line.erase(0, 3);  // a byte-order mark written by some editors
        first = false;
        std::string text = trimmed(line);
        if (text.empty() || text.front() == ';' || text.front() == '#')
            continue;
        if (text.front() == '[' && text.back() == ']') {
            section = lowered(trimmed(std::string_view(text).substr(1, text.size() - 2)));
            continue;
        }
        // The first "=" splits the line, so a value may itself contain "=". A line without one is
        // skipped.
        auto eq = text.find('=');
        if (eq == std::string::npos)
            continue;
        std::string key = lowered(trimmed(std::string_view(text).substr(0, eq)));
        std::string value = trimmed(std::string_view(text).substr(eq + 1));
        // One pair of quotes is removed after trimming, which lets a value keep blanks at its
        // ends. The size test stops a lone quote from counting as both ends.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // "User = ana" under "[Server]" is stored as "server/user"; a key given twice keeps its
        // last value.
        values_[section.empty() ? key : section + "/" + key] = value;
    }
}

const AppSettings& AppSettings::instance()
{
    // Built at the first call, so COLETOR_SETTINGS and the file must be in place by then; later
    // edits to the file go unseen.
    static const AppSettings settings(defaultFile());
    return settings;
}

std::filesystem::path AppSettings::defaultFile()
{
    if (const char* file = std::getenv("COLETOR_SETTINGS"); file && *file)
        return file;
    return platform::executableFolder() / "ColetorKelm.ini";
}

std::string AppSettings::environmentName(std::string_view key)
{
    // "server/stallseconds" becomes COLETOR_SERVER_STALLSECONDS.
    std::string name = "COLETOR_";
    for (char c : key)
        name += (c == '/') ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

std::optional<std::string> AppSettings::value(std::string_view key) const
{
    // An empty variable does not hide the file's value: the lookup falls through to the map.
    if (const char* env = std::getenv(environmentName(key).c_str()); env && *env)
        return std::string(env);
    // Keys were lowered when stored, so the key asked for is lowered too.
    if (auto it = values_.find(lowered(std::string(key))); it != values_.end() && !it->second.empty())
        return it->second;
    return std::nullopt;
}

std::string AppSettings::required(std::string_view key, const std::string& missingText) const
{
    auto v = value(key);
    if (!v)
        throw AppError(missingText);
    return *v;
}

std::filesystem::path AppSettings::dataFolder() const
{
    if (auto folder = value(kDataFolder))
        return *folder;
    return platform::executableFolder();
}

std::string AppSettings::databasePassword() const
{
    return required(kDatabasePassword, "Senha do banco de dados local não configurada (chave \"database/password\" em "
                                       "ColetorKelm.ini).");
}

std::vector<std::string> AppSettings::secretValues() const
{
    std::vector<std::string> values;
    // Reading through value() includes passwords set by the environment. A new password key has to
    // be added to this list to be covered.
    for (std::string_view key : {kDatabasePassword, kServerPassword, kErpPassword, kUpdatePassword})
        if (auto v = value(key))
            values.push_back(*v);
    return values;
}
