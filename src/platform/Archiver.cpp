/*
 * Runs the archiver as a child process in two ways. The test blocks until the child ends or the
 * time is up and judges it by its exit, while the extraction is launched detached and reports only
 * whether it started. Each call uses its own QProcess, so nothing but the program name is shared.
 */
#include "platform/Archiver.h"

#include <QProcess>
#include <QString>
#include <QStringList>

namespace platform {

namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }

QString q(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

}  // namespace

Archiver::Archiver(std::string program) : program_(std::move(program)) {}

Archiver::TestResult Archiver::test(const std::filesystem::path& archive, int timeoutMs) const
{
    TestResult result;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // With an empty input, an archiver that asks a question meets the end of input instead of
    // waiting for an answer.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(q(program_), {QStringLiteral("t"), q(archive)});
    if (!process.waitForStarted()) {
        result.detail = "não foi possível executar o " + program_ + " (" + process.errorString().toStdString() + ")";
        return result;
    }
    result.started = true;
    if (!process.waitForFinished(timeoutMs)) {
        // The child is killed and waited for, so the QProcess is not destroyed while it still
        // runs.
        process.kill();
        process.waitForFinished();
        result.detail = "o teste do arquivo pelo " + program_ + " não terminou";
        return result;
    }
    process.readAll();
    // The exit status comes first because the code means nothing after a crash. Any code other
    // than 0 fails the archive.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        result.detail = "o arquivo recebido está corrompido (" + program_ + " t terminou com o código " +
                        std::to_string(process.exitCode()) + ")";
        return result;
    }
    result.passed = true;
    return result;
}

bool Archiver::startExtraction(const std::filesystem::path& archive, const std::string& folder,
                               std::string& error) const
{
    QProcess process;
    process.setProgram(q(program_));
    // The folder is joined to "-o" in one argument, as 7z expects no blank between them.
    process.setArguments({QStringLiteral("e"), QStringLiteral("-aoa"), q(archive), QStringLiteral("-o") + q(folder)});
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    if (process.startDetached())
        return true;
    error = "não foi possível iniciar o " + program_ + " (" + process.errorString().toStdString() + ")";
    return false;
}

}  // namespace platform
