/*
 * Builds both ends of an update: archives for the FTP server to hand out, and a program folder
 * with old files to be replaced. The constructor packs one good archive with 7z and derives the
 * truncated and corrupt ones from it in memory; nothing is on the server until publish() puts it
 * there. Afterwards extracted() and expectUntouched() tell the two outcomes apart by file content.
 */
#include "UpdateFixture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "core/update/Atualizacao.h"

namespace testsupport {

namespace {

const char* const kOldProgram = "VERSAO ANTIGA";
const char* const kOldArchive = "ARQUIVO DE UMA TENTATIVA ANTERIOR";
const char* const kOldBackup = "BACKUP VELHO";

std::string randomBytes(std::size_t size)
{
    // The fixed seed gives the same bytes in each run, and random bytes hardly compress, so the
    // archive stays near 64 KiB.
    std::mt19937 gen(20261215);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(gen() & 0xFF);
    return bytes;
}

// A zip archive made by the real 7z from files given relative to a folder.
std::string makeZip(const std::filesystem::path& folder, const QStringList& names)
{
    QProcess p;
    p.setWorkingDirectory(QString::fromStdString(folder.string()));
    p.start(QStringLiteral("7z"), QStringList{QStringLiteral("a"), QStringLiteral("-tzip"), QStringLiteral("-bd"),
                                              QStringLiteral("novo.zip")} +
                                      names);
    // waitForFinished() is also false when 7z cannot be started, so a missing program ends here
    // too.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        throw std::runtime_error("7z a failed: " + p.readAll().toStdString());
    return readFile(folder / "novo.zip");
}

}  // namespace

// A file that does not exist reads as an empty string, so extracted() is simply false until the
// files appear.
std::string readFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeFile(const std::filesystem::path& file, const std::string& bytes)
{
    // An ofstream creates the file but not its folders.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

UpdateFixture::UpdateFixture()
    : program(work.path() / "pasta com espaço"), executable(program / "ColetorKelm"),
      newProgram(randomBytes(64 * 1024)), ftp(serverRoot.path(), "coletor", testPassword())
{
    TempFolder source;
    writeFile(source / "ColetorKelm", newProgram);
    writeFile(source / "leia.txt", "nova versão\n");
    writeFile(source.path() / "sons" / "ok.wav", "RIFF");
    archive =
        makeZip(source.path(), {QStringLiteral("ColetorKelm"), QStringLiteral("leia.txt"), QStringLiteral("sons")});
    truncated = archive.substr(0, archive.size() / 2);
    corrupt = archive;
    // XOR with a value other than zero is certain to change the byte, whatever 7z wrote there.
    corrupt[200] = static_cast<char>(corrupt[200] ^ 0x5A);

    writeFile(executable, kOldProgram);
    writeFile(program / "ColetorKelm.zip", kOldArchive);
    writeFile(program / "ColetorKelm_Backup", kOldBackup);
}

void UpdateFixture::publish(int versao, const std::string& bytes)
{
    // The path comes from the update code's own function, so the fixture keeps no second copy of
    // the server's layout.
    writeFile(serverRoot.path() / CaminhoRemotoAtualizacao(versao), bytes);
}

bool UpdateFixture::extracted() const
{
    return readFile(executable) == newProgram && readFile(program / "leia.txt") == "nova versão\n" &&
           readFile(program / "ok.wav") == "RIFF";
}

void UpdateFixture::expectUntouched() const
{
    EXPECT_EQ(readFile(executable), kOldProgram);
    EXPECT_EQ(readFile(program / "ColetorKelm_Backup"), kOldBackup);
    // leia.txt is not among the old files, so its absence shows that nothing was unpacked here.
    EXPECT_FALSE(std::filesystem::exists(program / "leia.txt"));
}

}  // namespace testsupport
