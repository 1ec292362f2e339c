/*
 * Follows Linux's /proc/self/exe link to the running program; if that fails, a fixed name in the
 * working folder is assumed.
 */
#include "platform/ExecutablePath.h"

#include <system_error>

namespace platform {

std::filesystem::path executablePath()
{
    std::error_code ec;
    auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return std::filesystem::current_path() / "ColetorKelm";
    return path;
}

std::filesystem::path executableFolder() { return executablePath().parent_path(); }

}  // namespace platform
