#pragma once

#include <filesystem>
#include <string>

namespace platform {

// The external command-line archiver "7z", found on the system's search path (another program name can
// be given). Arguments go to it as a list, never through a shell, so paths with blanks are safe.
class Archiver {
public:
    explicit Archiver(std::string program = "7z");

    // What "7z t <archive>" said.
    struct TestResult {
        bool started = false;  // the archiver could be run at all
        bool passed = false;   // it ran to its end and found the archive sound (exit code 0)
        std::string detail;    // the reason when not started or not passed
    };
    // Tests the archive and waits for the archiver to end (at most timeoutMs).
    TestResult test(const std::filesystem::path& archive, int timeoutMs = 300000) const;

    // Starts "7z e -aoa <archive> -o<folder>" and does not wait for it: every file of the archive is
    // extracted into the folder without its stored paths, overwriting without asking. False, with the
    // reason in error, when it could not be started.
    bool startExtraction(const std::filesystem::path& archive, const std::string& folder, std::string& error) const;

    const std::string& program() const { return program_; }

private:
    std::string program_;
};

}  // namespace platform
