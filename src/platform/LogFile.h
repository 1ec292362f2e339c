#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// The program's log. While one is alive, every message of Qt's handler (qDebug, qInfo, qWarning,
// qCritical, qFatal), from any thread, goes to standard error as before and to "ColetorKelm.log" in the
// given folder (the data folder), one line each: its local time stamp (to the millisecond), its kind,
// its category when it has one, and its text, every secret masked (Mask). The files are bounded:
// before a line would take the file past `maxBytes`, the file becomes "ColetorKelm.1.log", the older ones
// move one up ("ColetorKelm.2.log", …) and the oldest past `files` goes, so that the set never holds more
// than files × maxBytes; a longer line is cut. A folder or file that cannot be written leaves standard
// error alone.
class LogFile {
public:
    struct Limits {
        std::uintmax_t maxBytes = 1024 * 1024;
        // The files kept, the one written included.
        int files = 4;
    };
    static constexpr const char* kFileName = "ColetorKelm.log";

    // Installs the handler (one log at a time); `secrets` are values never written (the settings'
    // passwords), added to those of addSecret.
    LogFile(std::filesystem::path folder, const std::vector<std::string>& secrets, Limits limits);
    LogFile(std::filesystem::path folder, const std::vector<std::string>& secrets)
        : LogFile(std::move(folder), secrets, Limits{})
    {
    }
    // Puts back the handler there was before.
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // The file of the set at `index` (0: the one written; 1 the newest of the older ones, …).
    static std::filesystem::path FileIn(const std::filesystem::path& folder, int index = 0);

    // A value never written, wherever it stands in a line (the device's token): replaced by "***" for the
    // rest of the process. An empty value is ignored.
    static void AddSecret(const std::string& value);
    // A part of a line that carries a secret by its place, not its value (a path segment that holds a
    // password): every match of the pattern (Perl's syntax, case-insensitive) is replaced by `replacement`
    // (\1 … for its captures). A pattern that is no valid one is ignored.
    static void AddMask(const std::string& pattern, const std::string& replacement);

    // The text with every secret masked: the values given (AddSecret and the settings'), then what names
    // itself a secret: JSON members and "name = value" or "name: value" pairs whose name holds TOKEN, SENHA,
    // PASSWORD, PASSWD, PWD, SECRET, CHAVE or KEY, authorization headers, the user and password of an
    // address ("user:password@host"), and the masks added.
    static std::string Mask(const std::string& text);
};

}  // namespace platform
