/*
 * Reads the network interfaces to tell whether the machine is connected, names the running
 * executable, and renames or deletes files, turning a std::error_code into an AppError.
 */
#include "platform/UpdateSupport.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <system_error>

#include "platform/AppError.h"
#include "platform/ExecutablePath.h"

namespace platform {

bool isOnline()
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return false;
    bool online = false;
    // Ends at the first interface that qualifies, by its condition and not by a return, so that
    // freeifaddrs below is reached.
    for (const ifaddrs* i = list; i && !online; i = i->ifa_next) {
        const unsigned flags = i->ifa_flags;
        // getifaddrs may list an interface without an address, so the pointer is tested before its
        // family is read.
        online = i->ifa_addr && (i->ifa_addr->sa_family == AF_INET || i->ifa_addr->sa_family == AF_INET6) &&
                 (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return online;
}

std::string executableName()
{
#ifdef _WIN32
    return "ColetorKelm.exe";
#else
    return executablePath().filename().string();
#endif
}

void moveFile(const std::filesystem::path& from, const std::filesystem::path& to)
{
    std::error_code ec;
    std::filesystem::rename(from, to, ec);
    if (ec)
        throw AppError("Não foi possível mover " + from.filename().string() + " para " + to.filename().string() + ": " +
                       ec.message());
}

void removeFileIfExists(const std::filesystem::path& file)
{
    std::error_code ec;
    // A missing file sets no error here, so it does not throw.
    std::filesystem::remove(file, ec);
    if (ec)
        throw AppError("Não foi possível apagar " + file.filename().string() + ": " + ec.message());
}

}  // namespace platform
