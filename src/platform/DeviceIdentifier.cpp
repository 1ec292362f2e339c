/*
 * Scans a folder of network interfaces, keeps those with a well-formed, non-zero address and picks
 * one by a fixed ranking. The ranking matters because a directory is listed in no particular
 * order, and the identifier must not change with it.
 */
#include "platform/DeviceIdentifier.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <system_error>
#include <vector>

namespace platform {

namespace {

// "aa:bb:cc:dd:ee:ff" to "AA-BB-CC-DD-EE-FF"; empty when it is not a six-byte address or is all zero.
std::string formatAddress(std::string text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    // Six pairs of digits and five separators make 17 characters; longer hardware addresses are
    // refused here.
    if (text.size() != 17)
        return {};
    std::string result;
    bool allZero = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Positions 2, 5, 8, 11 and 14 hold the separators.
        if (i % 3 == 2) {
            if (c != ':')
                return {};
            result += '-';
            continue;
        }
        if (!std::isxdigit(c))
            return {};
        if (c != '0')
            allZero = false;
        result += static_cast<char>(std::toupper(c));
    }
    return allZero ? std::string() : result;
}

}  // namespace

std::string deviceIdentifierFrom(const std::filesystem::path& netFolder)
{
    struct Card {
        bool hardware;
        std::string name;
        std::string address;
    };
    std::vector<Card> cards;
    std::error_code ec;
    // With the error code given, a folder that cannot be opened yields no entries, and the result
    // is empty.
    for (const auto& entry : std::filesystem::directory_iterator(netFolder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name == "lo")
            continue;
        std::ifstream in(entry.path() / "address");
        std::string text;
        if (!std::getline(in, text))
            continue;
        std::string address = formatAddress(text);
        if (address.empty())
            continue;
        std::error_code hwError;
        // When the check fails, the card counts as virtual.
        const bool hardware = std::filesystem::exists(entry.path() / "device", hwError);
        cards.push_back({hardware, name, address});
    }
    if (cards.empty())
        return {};
    // A hardware "wlan0" beats a virtual "docker0" although its name sorts later. Names compare as
    // text, so "eth10" comes before "eth2".
    const auto best = std::min_element(cards.begin(), cards.end(), [](const Card& a, const Card& b) {
        if (a.hardware != b.hardware)
            return a.hardware;
        return a.name < b.name;
    });
    return best->address;
}

std::string deviceIdentifier() { return deviceIdentifierFrom("/sys/class/net"); }

}  // namespace platform
