#pragma once

#include <filesystem>
#include <string>

namespace platform {

// Whether the device has a network connection: a network interface other than the loopback that is up
// and running and has an address.
bool isOnline();

// The file name of the program's own executable: "ColetorKelm.exe" on Windows, the built program's name
// elsewhere.
std::string executableName();

// Moves (renames) a file within one file system; an existing target is replaced. AppError with the
// system's text when it fails.
void moveFile(const std::filesystem::path& from, const std::filesystem::path& to);

// Deletes a file when it exists; AppError with the system's text when it exists and cannot be deleted.
void removeFileIfExists(const std::filesystem::path& file);

}  // namespace platform
