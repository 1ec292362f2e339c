#include <gtest/gtest.h>

#include <QLoggingCategory>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/LogFile.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

using platform::LogFile;

namespace {

std::string readFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

QStringList linesOf(const std::filesystem::path& file)
{
    return QString::fromStdString(readFile(file)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

Q_LOGGING_CATEGORY(lcTeste, "coletor.teste")

}  // namespace

// Every kind of message, from the main thread and from four others at once, reaches the file whole, one
// line each with its time stamp, kind and category, and still reaches the handler there was before.
TEST(LogFile, EveryMessageFromEveryThreadIsALineWithItsTimeStampAndStillGoesWhereItWent)
{
    testsupport::TempFolder tmp;
    // What reaches the handler there was before the log (standard error's, in the program).
    testsupport::LogCapture before;
    {
        const LogFile log(tmp / "dados", {});
        qDebug("depuração %d", 1);
        qInfo("informação");
        qWarning("aviso com acento: ação");
        qCritical("falha crítica");
        qCWarning(lcTeste, "de uma categoria");
        qWarning("duas\nlinhas");
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([t] {
                for (int i = 0; i < 200; ++i)
                    qWarning("linha %d da thread %d", i, t);
            });
        for (std::thread& t : threads)
            t.join();
    }
    qWarning("depois do fim do log");

    const QStringList lines = linesOf(LogFile::FileIn(tmp / "dados"));
    ASSERT_EQ(lines.size(), 6 + 4 * 200);
    const QRegularExpression stamp(
        QStringLiteral(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} (debug|info|warning|critical) )"));
    for (const QString& l : lines)
        EXPECT_TRUE(stamp.match(l).hasMatch()) << l.toStdString();
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" debug depuração 1")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral(" info informação")));
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral(" warning aviso com acento: ação")));
    EXPECT_TRUE(lines[3].endsWith(QStringLiteral(" critical falha crítica")));
    EXPECT_TRUE(lines[4].endsWith(QStringLiteral(" warning [coletor.teste] de uma categoria")));
    EXPECT_TRUE(lines[5].endsWith(QStringLiteral(" warning duas | linhas")));
    for (int t = 0; t < 4; ++t)
        for (int i = 0; i < 200; ++i)
            EXPECT_EQ(lines.filter(QStringLiteral(" warning linha %1 da thread %2").arg(i).arg(t)).size(), 1);
    EXPECT_TRUE(lines.filter(QStringLiteral("depois do fim")).isEmpty());

    // Standard error's handler had every one of them, the last one too.
    const QStringList antes = before.lines();
    EXPECT_EQ(antes.size(), lines.size() + 1);
    EXPECT_TRUE(antes.contains(QStringLiteral("aviso com acento: ação")));
    EXPECT_TRUE(antes.contains(QStringLiteral("depois do fim do log")));
}

// Many lines, some far longer than a file, from two threads: the set never holds more than its files, none
// of them past its size, and the newest lines are in the file written, the older ones in the next.
TEST(LogFile, TheSetStaysUnderItsBoundAfterManyLines)
{
    testsupport::TempFolder tmp;
    const LogFile::Limits limits{4096, 3};
    {
        const LogFile log(tmp.path(), {}, limits);
        std::vector<std::thread> threads;
        for (int t = 0; t < 2; ++t)
            threads.emplace_back([t] {
                for (int i = 0; i < 1000; ++i) {
                    if (i % 100 == 50)
                        qWarning("%s", std::string(10000, 'x').c_str());
                    else
                        qWarning("linha %04d da thread %d com algum texto para ocupar o arquivo", i, t);
                }
            });
        for (std::thread& t : threads)
            t.join();
        qWarning("a última");
    }
    std::uintmax_t total = 0;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(tmp.path())) {
        ++files;
        EXPECT_LE(entry.file_size(), limits.maxBytes) << entry.path();
        total += entry.file_size();
    }
    EXPECT_EQ(files, limits.files);
    EXPECT_LE(total, limits.maxBytes * static_cast<std::uintmax_t>(limits.files));
    EXPECT_FALSE(std::filesystem::exists(LogFile::FileIn(tmp.path(), 3)));

    const QStringList written = linesOf(LogFile::FileIn(tmp.path()));
    ASSERT_FALSE(written.isEmpty());
    EXPECT_TRUE(written.last().endsWith(QStringLiteral(" warning a última")));
    // The older file holds lines of the same threads, earlier ones.
    const QStringList older = linesOf(LogFile::FileIn(tmp.path(), 1));
    ASSERT_FALSE(older.isEmpty());
    const QRegularExpression numero(QStringLiteral(R"(linha (\d{4}) da thread 0)"));
    int ultimoAntigo = -1;
    for (const QString& l : older)
        if (auto m = numero.match(l); m.hasMatch())
            ultimoAntigo = m.captured(1).toInt();
    for (const QString& l : written)
        if (auto m = numero.match(l); m.hasMatch()) {
            EXPECT_GT(m.captured(1).toInt(), ultimoAntigo) << l.toStdString();
        }
    // A line longer than the file is cut, whole characters kept, and ends in its own line.
    const QStringList todas = older + written;
    for (const QString& l : todas) {
        if (l.contains(QLatin1String("xxxx"))) {
            EXPECT_TRUE(l.endsWith(QStringLiteral("x…"))) << l.left(80).toStdString();
        }
    }
}

// No password, token or key reaches the file: those of the settings and the device's token wherever they
// stand, and what names itself a secret in a connection text, a header, a setting, an address or the login's
// path; what stands around them is kept.
TEST(LogFile, NoSecretReachesTheFile)
{
    testsupport::TempFolder tmp;
    const std::string banco = "b4nc0-" + testsupport::testPassword();
    const std::string servidor = "s3rv-" + testsupport::testPassword();
    LogFile::AddMask(R"((/USUARIO/[^/\s?#]*/)[^/\s?#"'<>]*)", R"(\1***)");
    struct Case {
        std::string line;
        std::vector<std::string> secrets;
        std::vector<std::string> kept;
    };
    const std::vector<Case> cases{
        {"HTTP 500: a senha " + servidor + " foi recusada", {servidor}, {"HTTP 500: a senha *** foi recusada"}},
        {"falha ao abrir com " + banco, {banco}, {"falha ao abrir com ***"}},
        {"GET /Kelm/rest/TSMCOLETORKELM/RegistraDevice/T0K3N-77/AA-BB", {"T0K3N-77"}, {"RegistraDevice/***/AA-BB"}},
        {R"(texto {"IPSERVER1":"10.0.0.5","PORTA1":8080,"TOKEN":"qr-t0k3n"} lido)",
         {"qr-t0k3n"},
         {R"("IPSERVER1":"10.0.0.5")", R"("TOKEN":"***")"}},
        {R"(parse error; last read: '{"IPSERVER1":"a","token" : "cortad)", {"cortad"}, {R"("token" : "***")"}},
        {R"({"SENHA":1234,"NOME":"MARIA"})", {"1234"}, {R"("SENHA":"***")", R"("NOME":"MARIA")"}},
        {"Authorization: Basic QURNSU46c2VncmVkbw==\r\nHost: 127.0.0.1",
         {"QURNSU46c2VncmVkbw=="},
         {"Authorization: ***", "Host: 127.0.0.1"}},
        {"Proxy-Authorization: Bearer abc.def", {"abc.def"}, {"Proxy-Authorization: ***"}},
        {"[server]\npassword = pw-ini-9\nuser=ADMIN", {"pw-ini-9"}, {"password = ***", "user=ADMIN"}},
        {"database/password=pw-db-9; outro", {"pw-db-9"}, {"database/password=***; outro"}},
        {"PRAGMA key = 'pragma-k3y';", {"pragma-k3y"}, {"PRAGMA key = ***;"}},
        {"proxy http://usr:pw-proxy@10.1.1.1:3128 falhou", {"usr", "pw-proxy"}, {"http://***@10.1.1.1:3128"}},
        {"http_proxy=usr2:pw-proxy2@10.1.1.2:3128", {"pw-proxy2"}, {"http_proxy=***@10.1.1.2:3128"}},
        {"ftp://upd?senha=pw-upd&x=1", {"pw-upd"}, {"senha=***&x=1"}},
        {"Not found: /Kelm/rest/TSMCOLETORKELM/USUARIO/MARIA/0042/0A-0B/T0K3N-77",
         {"0042", "T0K3N-77"},
         {"/USUARIO/MARIA/***/0A-0B/***"}},
    };
    {
        const LogFile log(tmp.path(), {banco, servidor, ""});
        LogFile::AddSecret("T0K3N-77");
        for (const Case& c : cases)
            qWarning("%s", c.line.c_str());
    }
    const std::string text = readFile(LogFile::FileIn(tmp.path()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        for (const std::string& s : c.secrets)
            EXPECT_EQ(text.find(s), std::string::npos) << s;
        for (const std::string& k : c.kept)
            EXPECT_NE(text.find(k), std::string::npos) << k;
    }
    // The masks are the same for any text.
    EXPECT_EQ(LogFile::Mask(R"({"TOKEN":"x1"})"), R"({"TOKEN":"***"})");
    EXPECT_EQ(LogFile::Mask("nada secreto: keyboard: numérico"), "nada secreto: keyboard: numérico");
}
