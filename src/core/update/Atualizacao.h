#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

class AppSettings;

namespace platform {
class Archiver;
}

// The update of the program: the new version's archive is fetched over FTP into the program folder,
// checked, the running executable is moved to its backup name and the archiver unpacks the archive
// over the program folder. Everything here runs on one worker thread; nothing here touches a widget.

// The beginnings of the update's failure texts; the reason follows.
inline constexpr const char* kErroAcessoAtualizacao = "Erro ao acessar o servidor de atualização: ";
inline constexpr const char* kErroDownloadAtualizacao = "Erro ao baixar a atualização: ";
inline constexpr const char* kErroInstalacaoAtualizacao = "Erro ao instalar a atualização: ";

// The version folder on the update server: the version number with the edit mask "0\.00\.00;0;"
// (10120 gives "1.01.20").
std::string PastaVersao(int versao);

// The remote file, relative to the account's start directory: "Vandrel/" + the version folder +
// "/ColetorKelm.zip".
std::string CaminhoRemotoAtualizacao(int versao);

// The backup name of an executable: "_Backup" before its extension ("ColetorKelm.exe" gives
// "ColetorKelm_Backup.exe", "ColetorKelm" gives "ColetorKelm_Backup").
std::string NomeBackup(const std::string& executavel);

// The files of an update, all in the program folder.
struct ArquivosAtualizacao {
    std::filesystem::path pasta;       // the program folder
    std::filesystem::path arquivo;     // "ColetorKelm.zip"
    std::filesystem::path executavel;  // the running executable
    std::filesystem::path backup;      // its backup (NomeBackup)

    // The files for an executable in its folder.
    static ArquivosAtualizacao Para(const std::filesystem::path& executavel);
    // The program folder with its trailing separator, as the archiver's output folder.
    std::string pastaComSeparador() const;
};

// The update server's account: host (a name or address, optionally ":port"), user and password, from the
// settings update/host, update/user and update/password (no defaults).
struct ContaAtualizacao {
    std::string host;
    std::string usuario;
    std::string senha;

    static ContaAtualizacao DasConfiguracoes(const AppSettings& settings);
};

// How far a transfer has come.
struct ProgressoDownload {
    std::int64_t recebidos = 0;  // bytes written so far
    std::int64_t total = -1;     // the file's size on the server; -1 while it is not known
    double kbps = 0;             // average speed so far, in KB/s
};

// The FTP client of the update (libcurl: passive mode, binary transfer, extended passive commands
// allowed). One connection, reused from the server check to the retrieval; it is closed with the object.
// A transfer's failure reads as the text of its libcurl code (core/server/CurlFailure.h).
class ClienteFtpAtualizacao {
public:
    using Progresso = std::function<void(const ProgressoDownload&)>;

    explicit ClienteFtpAtualizacao(ContaAtualizacao conta);
    ~ClienteFtpAtualizacao();
    ClienteFtpAtualizacao(const ClienteFtpAtualizacao&) = delete;
    ClienteFtpAtualizacao& operator=(const ClienteFtpAtualizacao&) = delete;

    // Connects and logs in.
    void Conecta();
    // Retrieves the remote file into the local file (replacing it) and reports progress at most every
    // 100 ms and once at the end. Returns the size the server gave for the file, -1 when it gave none.
    std::int64_t Baixa(const std::string& remoto, const std::filesystem::path& local, const Progresso& progresso);
    // A transfer that sees this flag set stops with an error (the program is ending).
    void Interrompe(std::shared_ptr<std::atomic<bool>> flag) { interrompe_ = std::move(flag); }

private:
    struct Handle;
    std::string url(const std::string& remoto) const;

    ContaAtualizacao conta_;
    std::unique_ptr<Handle> handle_;
    std::shared_ptr<std::atomic<bool>> interrompe_;
};

// Checks a downloaded archive before anything is replaced: its size against the server's (when the server
// gave one), then the archiver's own test. AppError with the reason when it is not sound.
void VerificaArquivoAtualizacao(const std::filesystem::path& arquivo, std::int64_t tamanhoServidor,
                                const platform::Archiver& arquivador);

// Installs a checked archive: an old backup is deleted, the executable is moved to the backup, and the
// archiver is started to unpack the archive over the program folder (not waited for). When the archiver
// cannot be started the backup is moved back. AppError with the reason on any failure; the executable
// is then in place.
void InstalaAtualizacao(const ArquivosAtualizacao& arquivos, const platform::Archiver& arquivador);

// The whole update: the server check, the retrieval (an old local archive is deleted first), the check
// of the archive and the installation. The failures read "Erro ao acessar o servidor de atualização: ",
// "Erro ao baixar a atualização: " (a failed retrieval or a bad archive) or "Erro ao instalar a
// atualização: " followed by the reason; the executable then stays in place. It returns once the
// archiver has been started: the program has to end then.
struct TAtualizacao {
    ContaAtualizacao conta;
    ArquivosAtualizacao arquivos;
    int versao = 0;

    void Executa(const platform::Archiver& arquivador, const ClienteFtpAtualizacao::Progresso& progresso,
                 std::shared_ptr<std::atomic<bool>> interrompe = {}) const;
};
