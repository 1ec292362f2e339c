/*
 * Exercises the self-update from version number to extracted files, against a fixture that
 * publishes archives under a version and holds a program folder to update. The early tests check
 * the names and the account on their own. The middle ones run the whole chain through `Executa`:
 * fetch, check, backup, extraction. The last two call the check and the installation directly on
 * an archive written into the folder, so no transfer takes part. Failures are compared by message
 * text, whose opening words tell which stage stopped.
 */
#include <gtest/gtest.h>

#include <QThread>

#include <fstream>
#include <vector>

#include "UpdateFixture.h"
#include "core/update/Atualizacao.h"
#include "platform/AppSettings.h"
#include "platform/Archiver.h"
#include "platform/UpdateSupport.h"
#include "support/ErrorText.h"

using namespace testsupport;

namespace {

// A text shorter than the prefix compares as different, so an empty error text gives false instead
// of throwing.
bool startsWith(const std::string& text, const std::string& start) { return text.compare(0, start.size(), start) == 0; }

}  // namespace

TEST(Atualizacao, NamesOfTheUpdate)
{
    // The number is read in pairs from the right: 10120 splits into 1, 01 and 20, and the middle
    // part keeps its leading zero.
    EXPECT_EQ(PastaVersao(10120), "1.01.20");
    EXPECT_EQ(CaminhoRemotoAtualizacao(10120), "Vandrel/1.01.20/ColetorKelm.zip");
    EXPECT_EQ(NomeBackup("ColetorKelm.exe"), "ColetorKelm_Backup.exe");
    // With no extension to step over, the suffix goes at the very end.
    EXPECT_EQ(NomeBackup("ColetorKelm"), "ColetorKelm_Backup");
    EXPECT_EQ(platform::executableName(), "update_tests") << "the built program's own name";

    const auto a = ArquivosAtualizacao::Para("/opt/coletor/ColetorKelm.exe");
    EXPECT_EQ(a.arquivo, "/opt/coletor/ColetorKelm.zip");
    EXPECT_EQ(a.backup, "/opt/coletor/ColetorKelm_Backup.exe");
    EXPECT_EQ(a.pastaComSeparador(), "/opt/coletor/");
}

TEST(Atualizacao, TheAccountComesFromTheSettingsWithoutDefaults)
{
    TempFolder folder;
    const auto file = folder / "ColetorKelm.ini";
    // The unnamed stream closes at the end of the statement, so the text is on disk before
    // `AppSettings` reads it.
    std::ofstream(file) << "[update]\nhost = ftp.exemplo\nuser = coletor\n";
    EXPECT_EQ(errorOf([&] { ContaAtualizacao::DasConfiguracoes(AppSettings(file)); }),
              "Senha de atualização não configurada (chave \"update/password\" em ColetorKelm.ini).");
    // Opening the stream again truncates the file, so the settings are written whole and not just
    // the password added.
    std::ofstream(file) << "[update]\nhost = ftp.exemplo\nuser = coletor\npassword = 0123456789\n";
    const auto conta = ContaAtualizacao::DasConfiguracoes(AppSettings(file));
    EXPECT_EQ(conta.host, "ftp.exemplo");
    EXPECT_EQ(conta.usuario, "coletor");
    // The leading zero survives only if the password is kept as text.
    EXPECT_EQ(conta.senha, "0123456789");
}

TEST(Atualizacao, AGoodArchiveIsFetchedTestedAndExtractedAfterTheBackup)
{
    UpdateFixture f;
    f.publish(10120, f.archive);
    std::vector<ProgressoDownload> reports;
    TAtualizacao{f.conta(), f.arquivos(), 10120}.Executa(platform::Archiver(),
                                                         [&](const ProgressoDownload& p) { reports.push_back(p); });

    EXPECT_EQ(readFile(f.program / "ColetorKelm_Backup"), "VERSAO ANTIGA") << "the old backup was replaced";
    EXPECT_EQ(readFile(f.program / "ColetorKelm.zip"), f.archive) << "the archive of an earlier try was replaced";
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back().recebidos, static_cast<std::int64_t>(f.archive.size()));
    EXPECT_EQ(reports.back().total, static_cast<std::int64_t>(f.archive.size()));
    EXPECT_GT(reports.back().kbps, 0);
    // Extraction is polled for up to 20 seconds, because it may still be going on when `Executa`
    // returns.
    EXPECT_TRUE(waitUntil([&] { return f.extracted(); }, 20000))
        << "every file, without its folder, in a folder with blanks";
}

TEST(Atualizacao, ABadArchiveLeavesTheExecutableInPlace)
{
    // `bytes` is a pointer to a fixture member, so the table can name the damaged archive before
    // any fixture exists; `f.*c.bytes` reads it from the current one.
    struct Case {
        const char* name;
        std::string UpdateFixture::*bytes;
    };
    for (auto c : {Case{"truncated", &UpdateFixture::truncated}, Case{"corrupt", &UpdateFixture::corrupt}}) {
        // A new fixture for each case, so no file left by the first can affect the second.
        UpdateFixture f;
        f.publish(10120, f.*c.bytes);
        const std::string text = errorOf([&] {
            TAtualizacao{f.conta(), f.arquivos(), 10120}.Executa(platform::Archiver(), {});
        });
        EXPECT_TRUE(startsWith(text, "Erro ao baixar a atualização: o arquivo recebido está corrompido")) << text;
        f.expectUntouched();
    }
}

TEST(Atualizacao, ServerAndRetrievalFailures)
{
    UpdateFixture f;
    f.publish(10120, f.archive);

    // No such version on the server: the archive of an earlier try is gone all the same.
    std::string text = errorOf([&] { TAtualizacao{f.conta(), f.arquivos(), 10121}.Executa(platform::Archiver(), {}); });
    EXPECT_TRUE(startsWith(text, "Erro ao baixar a atualização: ")) << text;
    EXPECT_GT(text.size(), std::string("Erro ao baixar a atualização: ").size()) << "with the transfer's reason";
    EXPECT_FALSE(std::filesystem::exists(f.program / "ColetorKelm.zip"));
    f.expectUntouched();

    // One account reaches the server with a wrong password, the other finds no listener on a free
    // port; both must give the access message, not the download one.
    ContaAtualizacao wrong = f.conta();
    wrong.senha = "errada";
    ContaAtualizacao closed = f.conta();
    closed.host = "127.0.0.1:" + std::to_string(freeLocalPort());
    for (const auto& conta : {wrong, closed}) {
        text = errorOf([&] { TAtualizacao{conta, f.arquivos(), 10120}.Executa(platform::Archiver(), {}); });
        EXPECT_TRUE(startsWith(text, "Erro ao acessar o servidor de atualização: ")) << text;
        EXPECT_EQ(text.find("errada"), std::string::npos) << "the password is never shown";
        f.expectUntouched();
    }
}

TEST(Atualizacao, TheArchiveIsCheckedBeforeAnythingIsReplaced)
{
    UpdateFixture f;
    writeFile(f.program / "ColetorKelm.zip", f.archive);
    const auto size = static_cast<std::int64_t>(f.archive.size());
    EXPECT_NO_THROW(VerificaArquivoAtualizacao(f.program / "ColetorKelm.zip", size, platform::Archiver()));
    EXPECT_NO_THROW(VerificaArquivoAtualizacao(f.program / "ColetorKelm.zip", -1, platform::Archiver()))
        << "a server that gives no size: the archiver's test alone";
    // One byte more than the file holds, with a working archiver: only the count can fail.
    EXPECT_EQ(
        errorOf([&] { VerificaArquivoAtualizacao(f.program / "ColetorKelm.zip", size + 1, platform::Archiver()); }),
        "Erro ao baixar a atualização: recebidos " + std::to_string(size) + " de " + std::to_string(size + 1) +
            " bytes");
    // Here the size matches, so the error can come only from the archiver that is not there.
    const std::string text = errorOf(
        [&] { VerificaArquivoAtualizacao(f.program / "ColetorKelm.zip", size, platform::Archiver("7z-ausente")); });
    EXPECT_TRUE(startsWith(text, "Erro ao instalar a atualização: não foi possível executar o 7z-ausente")) << text;
}

TEST(Atualizacao, AnArchiverThatCannotStartPutsTheExecutableBack)
{
    UpdateFixture f;
    writeFile(f.program / "ColetorKelm.zip", f.archive);
    // The executable takes the backup's name before the archiver starts, so a failed start must
    // undo that move: the old content is back and no backup remains.
    const std::string text = errorOf([&] { InstalaAtualizacao(f.arquivos(), platform::Archiver("7z-ausente")); });
    EXPECT_TRUE(startsWith(text, "Erro ao instalar a atualização: não foi possível iniciar o 7z-ausente")) << text;
    EXPECT_EQ(readFile(f.executable), "VERSAO ANTIGA");
    EXPECT_FALSE(std::filesystem::exists(f.program / "ColetorKelm_Backup"));

    // An executable that cannot be moved: nothing is started.
    std::filesystem::remove(f.executable);
    // The archive is still in place and this archiver works, so only the failed move can prevent
    // an extraction.
    EXPECT_TRUE(startsWith(errorOf([&] { InstalaAtualizacao(f.arquivos(), platform::Archiver()); }),
                           "Erro ao instalar a atualização: Não foi possível mover ColetorKelm"));
    // Fixed pause, kept: it proves that no archiver was started (one would have extracted by now).
    QThread::msleep(300);
    EXPECT_FALSE(std::filesystem::exists(f.program / "leia.txt"));
}
