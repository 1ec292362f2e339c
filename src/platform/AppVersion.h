#pragma once

#include <string>

namespace platform {

// The program's own four-part version (major, minor, release, build), compiled in from the build.
struct FileVersion {
    int major = 0;
    int minor = 0;
    int release = 0;
    int build = 0;
};

FileVersion ownFileVersion();

// "1" followed by the four numbers in decimal, read as an integer: 0.1.2.0 gives 10120. A text that is
// not a whole number (an overflow, say) gives 0.
int versionNumber(const FileVersion& version);

// A version number written with the edit mask "0\.00\.00;0;": its digits fill the mask from the left,
// so 10120 reads "1.01.20".
std::string formatVersionMask(int versionNumber);

}  // namespace platform
