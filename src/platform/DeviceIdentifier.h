#pragma once

#include <filesystem>
#include <string>

namespace platform {

// The device identifier: the hardware address of the first network card, written as six two-digit
// upper-case hexadecimal numbers joined by "-" ("00-1A-2B-3C-4D-5E"); empty when the device has none.
// Cards with a device behind them come before virtual ones, each group in name order; the loopback and
// all-zero addresses never count.
std::string deviceIdentifier();

// The same, read from a folder laid out as /sys/class/net (one folder per interface with its "address"
// file, and a "device" entry for a card with hardware behind it).
std::string deviceIdentifierFrom(const std::filesystem::path& netFolder);

}  // namespace platform
