#pragma once

// What a label PDF holds, read with the poppler and zbar tools: its pages, each page's size in points,
// the text each page reads and the QR code each page shows (the page rendered to an image, then decoded). The tools run
// with argument lists on files of a temporary folder.
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <string>
#include <vector>

namespace dispatchtest {

// The standard output of a program; empty when it cannot run or fails.
inline QString saidaDe(const QString& programa, const QStringList& argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline QString caminho(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }

// "360 x 120 pts" for every page, in order.
inline std::vector<QString> tamanhosDasPaginas(const std::filesystem::path& pdf)
{
    const QString info =
        saidaDe(QStringLiteral("pdfinfo"),
                {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("999"), caminho(pdf)});
    std::vector<QString> tamanhos;
    const QRegularExpression linha(QStringLiteral(R"(^Page\s+\d+ size:\s+([0-9.]+ x [0-9.]+ pts))"),
                                   QRegularExpression::MultilineOption);
    for (auto it = linha.globalMatch(info); it.hasNext();)
        tamanhos.push_back(it.next().captured(1));
    return tamanhos;
}

// The text of each page, its blanks and line ends each made one blank (a text wrapped over two lines reads
// whole).
inline std::vector<QString> textoDasPaginas(const std::filesystem::path& pdf)
{
    std::vector<QString> textos;
    const std::size_t paginas = tamanhosDasPaginas(pdf).size();
    for (std::size_t i = 1; i <= paginas; ++i) {
        const QString pagina = QString::number(i);
        textos.push_back(saidaDe(QStringLiteral("pdftotext"),
                                 {QStringLiteral("-f"), pagina, QStringLiteral("-l"), pagina, QStringLiteral("-enc"),
                                  QStringLiteral("UTF-8"), caminho(pdf), QStringLiteral("-")})
                             .simplified());
    }
    return textos;
}

// The text of the QR code of each page.
inline std::vector<std::string> qrDasPaginas(const std::filesystem::path& pdf, const std::filesystem::path& pasta)
{
    std::vector<std::string> textos;
    const std::size_t paginas = tamanhosDasPaginas(pdf).size();
    for (std::size_t i = 1; i <= paginas; ++i) {
        const QString pagina = QString::number(i);
        const std::filesystem::path imagem = pasta / ("pagina" + std::to_string(i));
        saidaDe(QStringLiteral("pdftoppm"),
                {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-f"), pagina, QStringLiteral("-l"),
                 pagina, QStringLiteral("-singlefile"), QStringLiteral("-png"), caminho(pdf), caminho(imagem)});
        textos.push_back(saidaDe(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"),
                                                             caminho(imagem) + QStringLiteral(".png")})
                             .trimmed()
                             .toStdString());
    }
    return textos;
}

}  // namespace dispatchtest
