#include "platform/LogFile.h"

#include <QByteArray>
#include <QDateTime>
#include <QRegularExpression>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <system_error>
#include <utility>

namespace platform {

namespace {

// The most a line takes in the file, its time stamp and kind included (a whole reply page in a failure's
// detail is cut there).
constexpr std::uintmax_t kLinhaMaxima = 16 * 1024;

const QString kMascarado = QStringLiteral("***");

QString mascara(const QString& text);

// What masks a secret, shared by every thread (the handler runs on the thread that logs).
struct Segredos {
    std::mutex mutex;
    // Longest first, so that a value inside another is never left half shown.
    std::vector<QString> valores;
    std::vector<std::pair<QRegularExpression, QString>> mascaras;
};

Segredos& segredos()
{
    // Never destroyed: a message may still come while static objects go at the process's end.
    static auto* s = new Segredos;
    return *s;
}

// The log file written now.
struct Arquivo {
    std::mutex mutex;
    std::filesystem::path pasta;
    LogFile::Limits limites;
    std::FILE* arquivo = nullptr;
    std::uintmax_t tamanho = 0;
};

Arquivo& arquivo()
{
    static auto* a = new Arquivo;
    return *a;
}

std::atomic<QtMessageHandler> anterior{nullptr};
std::atomic<bool> instalado{false};

// The rules by which a part of a line names itself a secret, with what replaces it.
struct Regra {
    const char* padrao;
    const char* substituto;
};
constexpr Regra kRegras[] = {
    // A JSON member: "TOKEN": "abc", "SENHA":123 (a text cut before its closing quote too).
    {R"(("[^"\s]*(?:token|senha|pass|pwd|secret|chave|key)[^"\s]*"\s*:\s*)(?:"(?:[^"\\]|\\.)*"?|[^\s,}\]]+))",
     R"(\1"***")"},
    // An authorization header, its scheme and its credentials.
    {R"(\b((?:proxy-)?authorization\s*:\s*)(?:(?:basic|bearer|digest|negotiate)\s+)?[^\s,;]+)", R"(\1***)"},
    // A pair name = value or name: value (a setting, a query, a pragma).
    {R"(\b([\w./-]*(?:token|senha|password|passwd|pass|pwd|secret|chave|key))(\s*[=:]\s*)(?:'[^']*'?|"[^"]*"?|[^\s,;&'"]+))",
     R"(\1\2***)"},
    // The user and password of an address, with or without its scheme.
    {R"(\b([a-z][a-z0-9+.-]*://)[^\s/@]+@)", R"(\1***@)"},
    {R"((^|[\s('"=<])[^\s/@:'"()<>=]+:[^\s/@'"()<>]+@)", R"(\1***@)"},
};

QRegularExpression expressao(const QString& padrao)
{
    return QRegularExpression(padrao, QRegularExpression::CaseInsensitiveOption |
                                          QRegularExpression::UseUnicodePropertiesOption);
}

// The rules, built once.
const std::vector<std::pair<QRegularExpression, QString>>& regras()
{
    static const std::vector<std::pair<QRegularExpression, QString>> feitas = [] {
        std::vector<std::pair<QRegularExpression, QString>> r;
        for (const Regra& regra : kRegras)
            r.emplace_back(expressao(QString::fromLatin1(regra.padrao)), QString::fromLatin1(regra.substituto));
        return r;
    }();
    return feitas;
}

const char* tipoDe(QtMsgType tipo)
{
    switch (tipo) {
    case QtDebugMsg:
        return "debug";
    case QtInfoMsg:
        return "info";
    case QtWarningMsg:
        return "warning";
    case QtCriticalMsg:
        return "critical";
    case QtFatalMsg:
        return "fatal";
    }
    return "message";
}

// `texto` cut to at most `maximo` bytes, never inside a character.
QByteArray cortado(QByteArray texto, std::uintmax_t maximo)
{
    if (static_cast<std::uintmax_t>(texto.size()) <= maximo)
        return texto;
    static const QByteArray reticencias = QStringLiteral("…").toUtf8();
    const auto lugar = static_cast<std::uintmax_t>(reticencias.size()) + 1;
    qsizetype fim = static_cast<qsizetype>(maximo > lugar ? maximo - lugar : 0);
    while (fim > 0 && (static_cast<unsigned char>(texto.at(fim)) & 0xC0) == 0x80)
        --fim;
    texto.truncate(fim);
    texto += reticencias;
    texto += '\n';
    return texto;
}

void fecha(Arquivo& a)
{
    if (a.arquivo)
        std::fclose(a.arquivo);
    a.arquivo = nullptr;
    a.tamanho = 0;
}

// Opens the file written (made owner-only when new); false when it cannot be.
bool abre(Arquivo& a, const char* modo)
{
    const std::filesystem::path caminho = LogFile::FileIn(a.pasta);
    std::error_code ec;
    const bool existia = std::filesystem::exists(caminho, ec);
    a.arquivo = std::fopen(caminho.c_str(), modo);
    if (!a.arquivo)
        return false;
    if (!existia)
        std::filesystem::permissions(caminho, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                     ec);
    const auto tamanho = std::filesystem::file_size(caminho, ec);
    a.tamanho = ec ? 0 : tamanho;
    return true;
}

// The file written becomes the first of the older ones; the oldest past the bound goes.
void roda(Arquivo& a)
{
    fecha(a);
    const int arquivos = std::max(a.limites.files, 1);
    std::error_code ec;
    if (arquivos > 1) {
        std::filesystem::remove(LogFile::FileIn(a.pasta, arquivos - 1), ec);
        for (int i = arquivos - 2; i >= 0; --i)
            if (std::filesystem::exists(LogFile::FileIn(a.pasta, i), ec))
                std::filesystem::rename(LogFile::FileIn(a.pasta, i), LogFile::FileIn(a.pasta, i + 1), ec);
    }
    abre(a, arquivos > 1 ? "ab" : "wb");
}

void escreve(QtMsgType tipo, const QMessageLogContext& contexto, const QString& texto)
{
    QString linha = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    linha += QLatin1Char(' ') + QLatin1String(tipoDe(tipo));
    if (contexto.category && qstrcmp(contexto.category, "default") != 0)
        linha += QStringLiteral(" [") + QString::fromUtf8(contexto.category) + QLatin1Char(']');
    QString corpo = texto;
    // One line a message.
    corpo.replace(QLatin1String("\r\n"), QLatin1String(" | "));
    corpo.replace(QLatin1Char('\n'), QLatin1String(" | "));
    corpo.replace(QLatin1Char('\r'), QLatin1String(" | "));
    linha += QLatin1Char(' ') + corpo + QLatin1Char('\n');

    Arquivo& a = arquivo();
    const std::lock_guard<std::mutex> trava(a.mutex);
    if (!a.arquivo)
        return;
    const QByteArray bytes = cortado(linha.toUtf8(), std::min(a.limites.maxBytes, kLinhaMaxima));
    const auto tamanho = static_cast<std::uintmax_t>(bytes.size());
    if (a.tamanho > 0 && a.tamanho + tamanho > a.limites.maxBytes) {
        roda(a);
        if (!a.arquivo)
            return;
    }
    if (std::fwrite(bytes.constData(), 1, bytes.size(), a.arquivo) == static_cast<std::size_t>(bytes.size()))
        a.tamanho += tamanho;
    // Written at once: a line still reaches the file when the program dies after it.
    std::fflush(a.arquivo);
}

void trata(QtMsgType tipo, const QMessageLogContext& contexto, const QString& texto)
{
    // A message raised while one is written (by what writes it) goes only where it went before.
    static thread_local bool escrevendo = false;
    const QtMessageHandler antes = anterior.load();
    if (escrevendo) {
        if (antes)
            antes(tipo, contexto, texto);
        return;
    }
    escrevendo = true;
    const QString mascarado = mascara(texto);
    escreve(tipo, contexto, mascarado);
    escrevendo = false;
    if (antes)
        antes(tipo, contexto, mascarado);
}

}  // namespace

LogFile::LogFile(std::filesystem::path folder, const std::vector<std::string>& secrets, Limits limits)
{
    for (const std::string& s : secrets)
        AddSecret(s);
    {
        Arquivo& a = arquivo();
        const std::lock_guard<std::mutex> trava(a.mutex);
        fecha(a);
        a.pasta = std::move(folder);
        a.limites = limits;
        a.limites.maxBytes = std::max<std::uintmax_t>(a.limites.maxBytes, 1);
        std::error_code ec;
        std::filesystem::create_directories(a.pasta, ec);
        abre(a, "ab");
    }
    if (!instalado.exchange(true))
        anterior.store(qInstallMessageHandler(&trata));
}

LogFile::~LogFile()
{
    if (instalado.exchange(false))
        qInstallMessageHandler(anterior.load());
    Arquivo& a = arquivo();
    const std::lock_guard<std::mutex> trava(a.mutex);
    fecha(a);
}

std::filesystem::path LogFile::FileIn(const std::filesystem::path& folder, int index)
{
    if (index <= 0)
        return folder / kFileName;
    return folder / ("ColetorKelm." + std::to_string(index) + ".log");
}

void LogFile::AddSecret(const std::string& value)
{
    if (value.empty())
        return;
    const QString valor = QString::fromStdString(value);
    Segredos& s = segredos();
    const std::lock_guard<std::mutex> trava(s.mutex);
    if (std::find(s.valores.begin(), s.valores.end(), valor) != s.valores.end())
        return;
    s.valores.push_back(valor);
    std::stable_sort(s.valores.begin(), s.valores.end(),
                     [](const QString& a, const QString& b) { return a.size() > b.size(); });
}

void LogFile::AddMask(const std::string& pattern, const std::string& replacement)
{
    QRegularExpression re = expressao(QString::fromStdString(pattern));
    if (!re.isValid())
        return;
    Segredos& s = segredos();
    const std::lock_guard<std::mutex> trava(s.mutex);
    s.mascaras.emplace_back(std::move(re), QString::fromStdString(replacement));
}

std::string LogFile::Mask(const std::string& text) { return mascara(QString::fromStdString(text)).toStdString(); }

namespace {

QString mascara(const QString& text)
{
    QString texto = text;
    Segredos& s = segredos();
    const std::lock_guard<std::mutex> trava(s.mutex);
    for (const QString& valor : s.valores)
        texto.replace(valor, kMascarado);
    for (const auto& [re, substituto] : regras())
        texto.replace(re, substituto);
    for (const auto& [re, substituto] : s.mascaras)
        texto.replace(re, substituto);
    return texto;
}

}  // namespace

}  // namespace platform
