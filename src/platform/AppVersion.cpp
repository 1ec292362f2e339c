#include "platform/AppVersion.h"

#include <charconv>

#ifndef COLETOR_VERSION_MAJOR
#define COLETOR_VERSION_MAJOR 0
#define COLETOR_VERSION_MINOR 0
#define COLETOR_VERSION_PATCH 0
#define COLETOR_VERSION_TWEAK 0
#endif

namespace platform {

FileVersion ownFileVersion()
{
    return {COLETOR_VERSION_MAJOR, COLETOR_VERSION_MINOR, COLETOR_VERSION_PATCH, COLETOR_VERSION_TWEAK};
}

int versionNumber(const FileVersion& version)
{
    if (version.major < 0 || version.minor < 0 || version.release < 0 || version.build < 0)
        return 0;
    const std::string text = "1" + std::to_string(version.major) + std::to_string(version.minor) +
                             std::to_string(version.release) + std::to_string(version.build);
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return 0;
    return value;
}

std::string formatVersionMask(int versionNumber)
{
    // Missing digits become blanks and digits beyond the five places are dropped: 111000 reads
    // "1.11.00".
    const std::string digits = std::to_string(versionNumber);
    static constexpr std::string_view mask = "0.00.00";
    std::string out;
    std::size_t next = 0;
    for (char m : mask) {
        if (m == '0')
            out += next < digits.size() ? digits[next++] : ' ';
        else
            out += m;
    }
    return out;
}

}  // namespace platform
