/*
 * Replaces the installed program with a version fetched over FTP. TAtualizacao::Executa logs in,
 * downloads the archive beside the executable, checks it, and only then moves the executable away
 * and starts the archiver. One curl handle serves both requests. The callbacks run inside libcurl
 * and can't throw through it, so they leave their outcome in ArquivoLocal and Transferencia, and
 * Baixa turns it into errors once the transfer has returned.
 */
#include "core/update/Atualizacao.h"

#include <curl/curl.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <system_error>

#include "core/server/CurlFailure.h"
#include "core/server/CurlHandle.h"
#include "core/server/TConnWS.h"
#include "core/server/UrlPath.h"
#include "platform/AppError.h"
#include "platform/AppSettings.h"
#include "platform/AppVersion.h"
#include "platform/Archiver.h"
#include "platform/UpdateSupport.h"

namespace {

const char* const kArquivo = "ColetorKelm.zip";
const char* const kErroAcesso = kErroAcessoAtualizacao;
const char* const kErroDownload = kErroDownloadAtualizacao;
const char* const kErroInstalacao = kErroInstalacaoAtualizacao;

constexpr auto kIntervaloProgresso = std::chrono::milliseconds(100);

// The local file a retrieval writes, closed with its scope.
struct ArquivoLocal {
    // Null once close() has run, which keeps the destructor from closing the stream twice.
    std::FILE* file = nullptr;
    // Set by writeToFile on a short write, so that Baixa can name the local file as the cause
    // instead of showing libcurl's general write error.
    bool failed = false;

    // Opening with "wb" empties an existing file at once, so its old content is gone even when the
    // transfer fails later.
    explicit ArquivoLocal(const std::filesystem::path& path) : file(std::fopen(path.c_str(), "wb"))
    {
        if (!file)
            throw AppError("Não foi possível criar " + path.filename().string() + ": " +
                           std::generic_category().message(errno));
    }
    ~ArquivoLocal()
    {
        if (file)
            std::fclose(file);
    }
    // Closes the file; false when what was written could not be flushed.
    bool close()
    {
        // fclose flushes buffered data, so a full disk may show up only here. The pointer is
        // cleared even on failure, because a stream can't be used again after fclose.
        const bool ok = std::fclose(file) == 0;
        file = nullptr;
        return ok && !failed;
    }
};

// The write callback of libcurl. A return value below the number of bytes offered makes libcurl
// abort the transfer, so a short write ends the download at once.
size_t writeToFile(char* data, size_t size, size_t count, void* target)
{
    auto* local = static_cast<ArquivoLocal*>(target);
    const size_t written = std::fwrite(data, size, count, local->file);
    if (written != count)
        local->failed = true;
    return written * size;
}

}  // namespace

std::string PastaVersao(int versao) { return platform::formatVersionMask(versao); }

std::string CaminhoRemotoAtualizacao(int versao) { return "Vandrel/" + PastaVersao(versao) + "/" + kArquivo; }

std::string NomeBackup(const std::string& executavel)
{
    // Only the last extension is split off: "a.b.exe" gives "a.b_Backup.exe".
    const std::filesystem::path name(executavel);
    return name.stem().string() + "_Backup" + name.extension().string();
}

ArquivosAtualizacao ArquivosAtualizacao::Para(const std::filesystem::path& executavel)
{
    ArquivosAtualizacao a;
    a.executavel = executavel;
    // A bare file name has an empty parent path; the archive and backup paths are then relative to
    // the current directory.
    a.pasta = executavel.parent_path();
    a.arquivo = a.pasta / kArquivo;
    a.backup = a.pasta / NomeBackup(executavel.filename().string());
    return a;
}

// Joining an empty path adds just the separator: "/opt/app" becomes "/opt/app/", and a path that
// already ends in one stays as it is.
std::string ArquivosAtualizacao::pastaComSeparador() const { return (pasta / "").string(); }

ContaAtualizacao ContaAtualizacao::DasConfiguracoes(const AppSettings& settings)
{
    ContaAtualizacao c;
    c.host = settings.required(AppSettings::kUpdateHost,
                               "Servidor de atualização não configurado (chave \"update/host\" em ColetorKelm.ini).");
    c.usuario = settings.required(AppSettings::kUpdateUser,
                                  "Usuário de atualização não configurado (chave \"update/user\" em ColetorKelm.ini).");
    c.senha = settings.required(AppSettings::kUpdatePassword,
                                "Senha de atualização não configurada (chave \"update/password\" em ColetorKelm.ini).");
    return c;
}

// ---------------------------------------------------------------------------------------------------

struct ClienteFtpAtualizacao::Handle : CurlHandle {
    Handle() : CurlHandle("Não foi possível iniciar o cliente FTP.") {}
};

namespace {

// What the progress function of one retrieval needs.
struct Transferencia {
    CURL* curl;
    const ClienteFtpAtualizacao::Progresso* progresso;
    // Null when the caller gave no stop flag.
    const std::atomic<bool>* interrompe;
    // Starts at the clock's epoch, so the first report doesn't normally wait for the interval.
    std::chrono::steady_clock::time_point ultimo{};
    // What the progress function threw, held until libcurl has returned.
    std::exception_ptr falha;

    ProgressoDownload agora(curl_off_t total, curl_off_t recebidos) const
    {
        curl_off_t speed = 0;
        curl_easy_getinfo(curl, CURLINFO_SPEED_DOWNLOAD_T, &speed);
        // A total of 0 is what libcurl passes while the size is unknown, so it is reported as -1.
        // The speed comes in bytes per second: 512000 is shown as 500 KB/s.
        return {static_cast<std::int64_t>(recebidos), total > 0 ? static_cast<std::int64_t>(total) : -1,
                static_cast<double>(speed) / 1024.0};
    }
};

int onProgress(void* target, curl_off_t dltotal, curl_off_t dlnow, curl_off_t, curl_off_t)
{
    auto* t = static_cast<Transferencia*>(target);
    // A nonzero return aborts the transfer. The flag is tested before the interval, so a stop
    // doesn't wait for the next report to be due.
    if (t->interrompe && t->interrompe->load())
        return 1;
    const auto now = std::chrono::steady_clock::now();
    // With a report at 0 ms, calls at 40 and 90 ms are passed over and one at 120 ms is reported.
    // An empty progress function skips reporting but still leaves the stop flag in force.
    if (!*t->progresso || now - t->ultimo < kIntervaloProgresso)
        return 0;
    t->ultimo = now;
    try {
        (*t->progresso)(t->agora(dltotal, dlnow));
    } catch (...) {
        // An exception must not cross libcurl's C code, so it is stored and the transfer aborted;
        // Baixa throws it again.
        t->falha = std::current_exception();
        return 1;
    }
    return 0;
}

}  // namespace

ClienteFtpAtualizacao::ClienteFtpAtualizacao(ContaAtualizacao conta) : conta_(std::move(conta))
{
    // The global setup of libcurl has to come before the first handle is made.
    TConnWS::GlobalInit();
    handle_ = std::make_unique<Handle>();
}

// Defined here because unique_ptr needs the complete Handle type to delete it.
ClienteFtpAtualizacao::~ClienteFtpAtualizacao() = default;

std::string ClienteFtpAtualizacao::url(const std::string& remoto) const
{
    std::string path;
    std::size_t start = 0;
    while (start <= remoto.size()) {
        std::size_t end = remoto.find('/', start);
        if (end == std::string::npos)
            end = remoto.size();
        if (start > 0)
            path += '/';
        path += EncodePathSegment(std::string_view(remoto).substr(start, end - start));
        start = end + 1;
    }
    return "ftp://" + conta_.host + "/" + path;
}

namespace {

// The options every request of the update client carries.
void configure(CURL* c, const std::string& url, const ContaAtualizacao& conta, char* error)
{
    // Drops the options of the previous request but keeps the open connection. Without it the
    // NOBODY set by Conecta would still hold in Baixa, and no file data would arrive.
    curl_easy_reset(c);
    error[0] = '\0';
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(c, CURLOPT_USERNAME, conta.usuario.c_str());
    curl_easy_setopt(c, CURLOPT_PASSWORD, conta.senha.c_str());
    // libcurl tries EPSV first and falls back to PASV when the server refuses it.
    curl_easy_setopt(c, CURLOPT_FTP_USE_EPSV, 1L);
    curl_easy_setopt(c, CURLOPT_TRANSFERTEXT, 0L);
    // Keeps libcurl from using signals, which would affect the whole process and not just this
    // worker thread.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
}

void check(CURLcode rc, const char* error)
{
    if (rc != CURLE_OK)
        throw CurlFailure(rc, error);
}

}  // namespace

void ClienteFtpAtualizacao::Conecta()
{
    CURL* c = handle_->curl;
    configure(c, url(""), conta_, handle_->error);
    // Without a body the request connects and logs in but lists no directory. The connection stays
    // in the handle for Baixa.
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    check(curl_easy_perform(c), handle_->error);
}

std::int64_t ClienteFtpAtualizacao::Baixa(const std::string& remoto, const std::filesystem::path& local,
                                          const Progresso& progresso)
{
    CURL* c = handle_->curl;
    ArquivoLocal file(local);
    Transferencia t{c, &progresso, interrompe_.get(), {}, {}};
    configure(c, url(remoto), conta_, handle_->error);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, writeToFile);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &file);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
    const CURLcode rc = curl_easy_perform(c);
    // An abort from a callback also gives a libcurl error code, so the stored exception, the stop
    // flag and the write failure are tested before rc; otherwise the user would see a general
    // transfer error. A stop set just as the file completes counts as well.
    if (t.falha)
        std::rethrow_exception(t.falha);
    if (interrompe_ && interrompe_->load())
        throw AppError("Transferência interrompida.");
    if (file.failed)
        throw AppError("Não foi possível gravar " + local.filename().string() + ".");
    check(rc, handle_->error);
    // The file has to be flushed and closed before its size is compared and the archiver opens it.
    if (!file.close())
        throw AppError("Não foi possível gravar " + local.filename().string() + ".");

    curl_off_t total = -1, recebidos = 0;
    curl_easy_getinfo(c, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
    curl_easy_getinfo(c, CURLINFO_SIZE_DOWNLOAD_T, &recebidos);
    // This last report ignores the interval, so the receiver gets the final figures. libcurl is no
    // longer running, so an exception can go straight to the caller.
    if (progresso)
        progresso(t.agora(total, recebidos));
    // Unlike in agora, a size of 0 is kept here, because the caller compares it with the file on
    // disk.
    return total >= 0 ? static_cast<std::int64_t>(total) : -1;
}

// ---------------------------------------------------------------------------------------------------

void VerificaArquivoAtualizacao(const std::filesystem::path& arquivo, std::int64_t tamanhoServidor,
                                const platform::Archiver& arquivador)
{
    std::error_code ec;
    const auto tamanho = std::filesystem::file_size(arquivo, ec);
    if (ec)
        throw AppError(kErroDownload + arquivo.filename().string() + " não foi recebido (" + ec.message() + ")");
    // With 900 bytes on disk and 1000 on the server the reason reads "recebidos 900 de 1000
    // bytes". A size of -1 skips the comparison and leaves the verdict to the archiver.
    if (tamanhoServidor >= 0 && static_cast<std::int64_t>(tamanho) != tamanhoServidor)
        throw AppError(kErroDownload + std::string("recebidos ") + std::to_string(tamanho) + " de " +
                       std::to_string(tamanhoServidor) + " bytes");
    const auto teste = arquivador.test(arquivo);
    // A test that couldn't start says nothing about the archive, so it reads as an installation
    // error; a test that ran and failed reads as a download error.
    if (!teste.started)
        throw AppError(kErroInstalacao + teste.detail);
    if (!teste.passed)
        throw AppError(kErroDownload + teste.detail);
}

void InstalaAtualizacao(const ArquivosAtualizacao& arquivos, const platform::Archiver& arquivador)
{
    try {
        // The old backup goes first so that the move finds its target name free. Moving the
        // executable away in turn frees its name for the file the archiver unpacks.
        platform::removeFileIfExists(arquivos.backup);
        platform::moveFile(arquivos.executavel, arquivos.backup);
    } catch (const std::exception& e) {
        throw AppError(kErroInstalacao + std::string(e.what()));
    }
    std::string error;
    if (arquivador.startExtraction(arquivos.arquivo, arquivos.pastaComSeparador(), error))
        return;
    try {
        // The archiver didn't start, so the executable gets its name back. If this move fails too,
        // both reasons go into the text.
        platform::moveFile(arquivos.backup, arquivos.executavel);
    } catch (const std::exception& e) {
        error += "; " + std::string(e.what());
    }
    throw AppError(kErroInstalacao + error);
}

void TAtualizacao::Executa(const platform::Archiver& arquivador, const ClienteFtpAtualizacao::Progresso& progresso,
                           std::shared_ptr<std::atomic<bool>> interrompe) const
{
    ClienteFtpAtualizacao ftp(conta);
    // Has to be set before Baixa, which hands the flag to its progress callback.
    ftp.Interrompe(std::move(interrompe));
    try {
        ftp.Conecta();
    } catch (const std::exception& e) {
        throw AppError(kErroAcesso + std::string(e.what()));
    }
    std::int64_t tamanho = -1;
    try {
        platform::removeFileIfExists(arquivos.arquivo);
        tamanho = ftp.Baixa(CaminhoRemotoAtualizacao(versao), arquivos.arquivo, progresso);
    } catch (const std::exception& e) {
        // No partial archive stays behind.
        std::error_code ignored;
        // The error_code form doesn't throw, so a failed delete can't hide the download error.
        std::filesystem::remove(arquivos.arquivo, ignored);
        throw AppError(kErroDownload + std::string(e.what()));
    }
    // These two calls put their own beginnings before the reason, so they stay outside the try
    // blocks; inside, the text would get two.
    VerificaArquivoAtualizacao(arquivos.arquivo, tamanho, arquivador);
    InstalaAtualizacao(arquivos, arquivador);
}
