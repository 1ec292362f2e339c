#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "FtpServer.h"
#include "core/update/Atualizacao.h"
#include "support/TempFolder.h"
#include "support/Wait.h"

namespace testsupport {

std::string readFile(const std::filesystem::path& file);
void writeFile(const std::filesystem::path& file, const std::string& bytes);

// An update channel for tests: a real FTP server on 127.0.0.1 holding version archives made by the real
// "7z", and a program folder (with a blank in its name) holding a stand-in executable, an old archive and
// an old backup. The executable is a plain file of the test; nothing replaces the test program.
struct UpdateFixture {
    UpdateFixture();

    // Puts an archive on the server as the given version's ColetorKelm.zip.
    void publish(int versao, const std::string& bytes);
    ContaAtualizacao conta() const { return {ftp.host(), ftp.user(), ftp.password()}; }
    ArquivosAtualizacao arquivos() const { return ArquivosAtualizacao::Para(executable); }
    // Whether the new version's files have all been extracted into the program folder.
    bool extracted() const;
    // The old program, archive and backup are as they were.
    void expectUntouched() const;

    TempFolder serverRoot;
    TempFolder work;
    std::filesystem::path program;
    std::filesystem::path executable;
    std::string newProgram;  // content of the archive's ColetorKelm
    std::string archive;     // a good archive: ColetorKelm, leia.txt and sons/ok.wav
    std::string truncated;   // its first half
    std::string corrupt;     // with one byte of the first file's data changed
    FtpServer ftp;
};

}  // namespace testsupport
