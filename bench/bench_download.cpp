// Times the download path: a 100k-row reply shaped like TBWEND, served by the scripted server on
// loopback and stored by the download routine (request, envelope check, delete and insert of every row in
// one transaction), beside a raw prepared-statement insert of the same rows into the same encrypted file.
// Also times reading and checking the envelope of a 10 MB reply, and measures the resident memory of the
// download itself for that reply and one five times larger, each served by a server in a process of its
// own (so that only the client's memory is counted). Prints the figures; asserts nothing.
#include <sqlcipher/sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/data/GetReply.h"
#include "BenchTiming.h"
#include "core/db/LocalSchema.h"
#include "core/server/MasterData.h"
#include "core/server/TConnWS.h"
#include "core/session/PasswordHash.h"
#include "core/db/TDMConn.h"
#include "support/ServerFixture.h"

namespace {


struct Address {
    std::int64_t codend;
    std::string descr;
    std::string analitico;
    std::string tipo;
    std::string ativo;
    std::int64_t codendpai;
    std::string descrpai;
    std::string codbarras;
    std::int64_t codemp;
    std::int64_t codlocal;
};

std::vector<Address> makeRows(std::size_t n)
{
    std::vector<Address> rows;
    rows.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const auto k = static_cast<std::int64_t>(i);
        rows.push_back(
            {100000 + k,
             "RUA " + std::to_string(k % 40) + " PREDIO " + std::to_string(k % 97) + " NIVEL " + std::to_string(k % 7),
             "S", "P", "S", 5000 + k / 10, "RUA " + std::to_string(k % 40) + " PREDIO " + std::to_string(k % 97),
             "ARM01-" + std::to_string(k), 1 + k % 3, 100 + k % 5});
    }
    return rows;
}

std::string replyText(const std::vector<Address>& rows)
{
    std::string text = "[";
    for (const auto& r : rows) {
        text += "{\"CODEND\":" + std::to_string(r.codend) + ",\"DESCRENDRESUMIDA\":\"" + r.descr +
                "\",\"ANALITICO\":\"" + r.analitico + "\",\"TIPO\":\"" + r.tipo + "\",\"ATIVO\":\"" + r.ativo +
                "\",\"CODENDPAI\":" + std::to_string(r.codendpai) + ",\"DESCRENDRESUMIDAPAI\":\"" + r.descrpai +
                "\",\"CODBARRAS\":\"" + r.codbarras + "\",\"CODEMP\":" + std::to_string(r.codemp) +
                ",\"CODLOCAL\":" + std::to_string(r.codlocal) + "},";
    }
    text += R"({"STATUS":"OK","CODSTATUS":"0"}])";
    return text;
}

void rawInsert(TDMConn& db, const std::vector<Address>& rows)
{
    db.transaction([&] {
        SqlQuery(db, "DELETE FROM TBWEND").exec();
        std::size_t i = 0;
        db.batch("INSERT INTO TBWEND (CODEND, DESCRENDRESUMIDA, ANALITICO, TIPO, ATIVO, CODENDPAI, "
                 "DESCRENDRESUMIDAPAI, CODBARRAS, CODEMP, CODLOCAL) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 [&](SqlQuery& q) {
                     if (i == rows.size())
                         return false;
                     const Address& r = rows[i++];
                     q.bind(1, r.codend).bind(2, r.descr).bind(3, r.analitico).bind(4, r.tipo).bind(5, r.ativo);
                     q.bind(6, r.codendpai).bind(7, r.descrpai).bind(8, r.codbarras).bind(9, r.codemp);
                     q.bind(10, r.codlocal);
                     return true;
                 });
    });
}

// Resident memory of this process in bytes: now, and at its peak since the last resetPeak.
std::int64_t residentNow()
{
    std::ifstream statm("/proc/self/statm");
    std::int64_t size = 0, resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

std::int64_t residentPeak()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            std::int64_t kib = 0;
            status >> kib;
            return kib * 1024;
        }
        status.ignore(1 << 20, '\n');
    }
    return 0;
}

bool resetPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    return static_cast<bool>(clear);
}

double mib(std::int64_t bytes) { return static_cast<double>(bytes) / (1 << 20); }

// What the compressed reply of the memory figures inflates to, and the bound of the client that reads it.
constexpr std::size_t kBombBytes = std::size_t{256} << 20;
constexpr int kBombBoundMegabytes = 64;

// The replies of the memory figures, served on loopback by a child process of their own (forked before
// any thread starts); the port comes back through the pipe, and the child ends when the pipe closes.
struct ServerProcess {
    pid_t pid = -1;
    int port = 0;
    int toChild = -1;
    std::vector<std::size_t> bytes;  // of each reply

    explicit ServerProcess(const std::vector<std::size_t>& sizes)
    {
        int up[2], down[2];
        if (pipe(up) != 0 || pipe(down) != 0)
            return;
        pid = fork();
        if (pid == 0) {
            close(up[0]);
            close(down[1]);
            {
                testsupport::ScriptedServer server("ADMIN", testsupport::testPassword());
                server.onGet(TConnWS::kConnectionTest, testsupport::ScriptedReply::rows());
                std::vector<testsupport::ScriptedReply> replies;
                for (std::size_t n : sizes) {
                    testsupport::ScriptedReply reply;
                    reply.body = replyText(makeRows(n));
                    replies.push_back(std::move(reply));
                }
                server.onGet("ENDERECOARMAZEM", replies);
                // A reply whose status record is followed by blanks that inflate far past a reply's bound.
                server.onGet("EMPRESAS", testsupport::ScriptedReply::gzipBomb(
                                             R"([{"CODEMP":1},{"STATUS":"OK","CODSTATUS":"0"}])", kBombBytes));
                const int p = server.port();
                if (write(up[1], &p, sizeof p) != sizeof p)
                    _exit(1);
                for (const auto& reply : replies) {
                    const std::size_t n = reply.body.size();
                    if (write(up[1], &n, sizeof n) != sizeof n)
                        _exit(1);
                }
                char c;
                while (read(down[0], &c, 1) > 0) {
                }
            }
            _exit(0);
        }
        close(up[1]);
        close(down[0]);
        toChild = down[1];
        if (read(up[0], &port, sizeof port) != sizeof port)
            port = 0;
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            std::size_t n = 0;
            if (read(up[0], &n, sizeof n) != sizeof n)
                port = 0;
            bytes.push_back(n);
        }
        close(up[0]);
    }
    ~ServerProcess()
    {
        if (toChild >= 0)
            close(toChild);
        if (pid > 0)
            waitpid(pid, nullptr, 0);
    }
};

struct MemoryFigure {
    std::int64_t before = 0, peak = 0, after = 0, storePeak = 0, storeAfter = 0;
};

// The resident memory around one call: before it, its peak, after it, and the peak of SQLite's own heap
// (its page cache mostly) above what it held before.
template <class F> MemoryFigure measureMemory(F&& f)
{
    MemoryFigure m;
    sqlite3_int64 start = 0, current = 0, high = 0;
    sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &start, &high, 1);
    resetPeak();
    m.before = residentNow();
    f();
    m.peak = residentPeak();
    m.after = residentNow();
    sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &current, &high, 0);
    m.storePeak = high - start;
    m.storeAfter = current - start;
    return m;
}

}  // namespace

int main()
{
    // The memory figures first, while this process has no thread but its own.
    constexpr std::size_t kMemoryRows = 100000;
    (void)testsupport::testPassword();  // made once, before the server's process is forked off
    ServerProcess served({kMemoryRows, kMemoryRows * 5, kMemoryRows, kMemoryRows * 5});
    if (served.port == 0) {
        std::fprintf(stderr, "the server process did not start\n");
        return 1;
    }
    using namespace testsupport;
    // The memory of the download itself, first, in a process that has done nothing else yet: the 20 MB reply and one
    // five times larger, on a file of their own, each stored as it arrives (the program's path), then as a whole reply
    // read at once and stored after it (the path before), for comparison.
    {
        TestDatabase memoryDb;
        TDMConn& mdb = *memoryDb.db;
        writeServerConfig(mdb, "127.0.0.1", std::to_string(served.port), "127.0.0.1", std::to_string(served.port));
        const std::size_t sizes[] = {served.bytes[0], served.bytes[1]};
        for (const char* path : {"stored as it arrives", "read whole, then stored"}) {
            for (int i = 0; i < 2; ++i) {
                const double reply = static_cast<double>(sizes[i]);
                MemoryFigure m;
                {
                    TConnWS client(serverSettings(memoryDb.folder, testPassword()));
                    client.Execute(mdb);
                    m = measureMemory([&] {
                        if (path[0] == 's') {
                            TEnderecoArmazem::GetArmazem(mdb, client, 1, "ARM01");
                        } else {
                            client.GetServer(TConnWS::kServerClass, "ENDERECOARMAZEM", {1, "ARM01", ""});
                            TEnderecoArmazem::Gravar(mdb, client.reply());
                        }
                    });
                }
                const std::int64_t freed = residentNow();
                const std::int64_t growth = m.peak - m.before;
                std::printf("memory, %-23s %6.1f MB reply (%zu rows): before %6.1f MB, peak %6.1f MB (+%6.1f MB, "
                            "%4.2fx the reply), after %6.1f MB (%+.1f MB), with its client freed %6.1f MB (%+.1f MB)\n",
                            path, reply / (1 << 20), static_cast<std::size_t>(mdb.rowCount("TBWEND")), mib(m.before),
                            mib(m.peak), mib(growth), static_cast<double>(growth) / reply, mib(m.after),
                            mib(m.after - m.before), mib(freed), mib(freed - m.before));
                std::printf(
                    "  of the peak, the store's heap (SQLite: page cache of the download up to 64 MiB, index sorter) "
                    "%6.1f MB, after it %+.1f MB; the rest %6.1f MB = %4.2fx the reply (target at most 4x)\n",
                    mib(m.storePeak), mib(m.storeAfter), mib(growth - m.storePeak),
                    static_cast<double>(growth - m.storePeak) / reply);
            }
        }

        // A reply that inflates past the bound: the peak stays at about the bound.
        {
            TConnWS client(serverSettings(memoryDb.folder, testPassword(),
                                          "maxreplymb = " + std::to_string(kBombBoundMegabytes) + "\n"));
            client.Execute(mdb);
            std::string text = "read";
            const MemoryFigure m = measureMemory([&] {
                try {
                    TEmpresas::Execute(mdb, client, 1);
                } catch (const std::exception& e) {
                    text = e.what();
                }
            });
            std::printf("memory, a reply inflating to %zu MB past a bound of %d MB: peak %+6.1f MB, the reader's "
                        "count %6.1f MB (target at most the bound and a few MB): %s\n",
                        kBombBytes >> 20, kBombBoundMegabytes, mib(m.peak - m.before),
                        mib(static_cast<std::int64_t>(client.replyMeter().peak())), text.c_str());
        }
    }

    constexpr std::size_t kRows = 100000;
    constexpr int kRounds = 3;

    TestDatabase database;
    TDMConn& db = *database.db;
    const auto rows = makeRows(kRows);
    const std::string reply = replyText(rows);

    ScriptedServer server("ADMIN", testPassword());
    server.onGet(TConnWS::kConnectionTest, ScriptedReply::rows());
    ScriptedReply big;
    big.body = reply;
    server.onGet("ENDERECOARMAZEM", big);
    writeServerConfig(db, server.host(), server.portText(), server.host(), server.portText());
    TConnWS conn(serverSettings(database.folder, testPassword()));
    if (!conn.Execute(db)) {
        std::fprintf(stderr, "the scripted server did not answer\n");
        return 1;
    }

    // The same raw insert into a file whose TBWEND has none of its six indexes.
    TestDatabase bare;
    for (const auto& index : bare.db->tableIndexes("TBWEND"))
        bare.db->dropIndex(index);

    // One warm-up of each, then the best of a few rounds; each replaces 100k stored rows.
    rawInsert(db, rows);
    rawInsert(*bare.db, rows);
    TEnderecoArmazem::GetArmazem(db, conn, 1, "ARM01");
    double raw = 1e9, rawBare = 1e9, download = 1e9;
    for (int i = 0; i < kRounds; ++i) {
        raw = std::min(raw, millis([&] { rawInsert(db, rows); }));
        rawBare = std::min(rawBare, millis([&] { rawInsert(*bare.db, rows); }));
        download = std::min(download, millis([&] { TEnderecoArmazem::GetArmazem(db, conn, 1, "ARM01"); }));
    }
    const auto stored = db.rowCount("TBWEND");
    const auto pragma = [&](const char* name) {
        SqlQuery q(db, std::string("PRAGMA ") + name);
        return q.next() ? q.asInt(0) : 0;
    };
    const auto pages = pragma("page_count");
    const auto freePages = pragma("freelist_count");
    const auto indexes = db.tableIndexes("TBWEND").size();

    // Envelope of a 10 MB reply.
    std::size_t rows10 = kRows * (10u << 20) / reply.size();
    const std::string reply10 = replyText(std::vector<Address>(rows.begin(), rows.begin() + static_cast<long>(rows10)));
    // A client keeps its reader, so only its first large reply pays for the reader's memory.
    GetReply reader;
    const double firstRead = millis([&] { reader.read(reply10); });
    double envelope = 1e9;
    for (int i = 0; i < 5; ++i)
        envelope = std::min(envelope, millis([&] { reader.read(reply10); }));
    const std::size_t dataRows = reader.rowCount();

    const double rawRate = kRows / (raw / 1000.0);
    const double downloadRate = kRows / (download / 1000.0);
    std::printf("rows per reply:                       %zu (%.1f MB), stored %lld\n", kRows,
                static_cast<double>(reply.size()) / (1 << 20), static_cast<long long>(stored));
    std::printf("raw prepared insert (delete + insert), %zu indexes: %8.1f ms  %10.0f rows/s\n", indexes, raw, rawRate);
    std::printf("the same raw insert, no index:         %8.1f ms  %10.0f rows/s\n", rawBare,
                kRows / (rawBare / 1000.0));
    std::printf("download over loopback and store:      %8.1f ms  %10.0f rows/s\n", download, downloadRate);
    std::printf("time download / raw with indexes:      %8.2f      (was 1.0-1.1 with the indexes kept up per row; "
                "target at most 0.6)\n",
                download / raw);
    std::printf("time download / raw without indexes:   %8.2f\n", download / rawBare);
    std::printf("file after the download: %lld pages, %lld of them free (the next replace fills them)\n",
                static_cast<long long>(pages), static_cast<long long>(freePages));
    std::printf("envelope of a %.1f MB reply (%zu rows): %6.2f ms   (target under 30 ms)\n",
                static_cast<double>(reply10.size()) / (1 << 20), dataRows, envelope);
    std::printf("  the same with a new reader:          %8.2f ms\n", firstRead);

    // Login of 2,000 users. The passwords are hashed before the download's transaction, so another
    // thread's statement waits only for the inserts; a second thread runs a small query all along and
    // keeps its longest wait. The first login hashes every user, on every core; a login whose users did
    // not change hashes none; a changed password is hashed again. Beside them, the serial hashing of
    // every user that each login paid before.
    constexpr int kUsers = 2000;
    nlohmann::ordered_json users = nlohmann::ordered_json::array();
    std::vector<std::string> passwords;
    for (int i = 1; i <= kUsers; ++i) {
        passwords.push_back("0" + std::to_string(1000 + i));
        users.push_back({{"CODOPERADOR", i},
                         {"CODUSU", i},
                         {"NOMEUSU", "USUARIO " + std::to_string(i)},
                         {"CODGRUPO", 1},
                         {"SENHA", passwords.back()},
                         {"ATIVO", "S"}});
    }
    server.onGet("USUARIO", ScriptedReply::rows(users));
    std::atomic<bool> loggingIn{true};
    double longestWait = 0;
    std::thread other([&] {
        while (loggingIn) {
            longestWait = std::max(longestWait, millis([&] {
                                       SqlQuery q(db, "SELECT COUNT(*) FROM TBEMP");
                                       q.next();
                                   }));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    const double firstLogin = millis([&] { TLogin::Execute(db, conn, "USUARIO 1", "01001", PreparaSenhas); });
    loggingIn = false;
    other.join();
    double sameLogin = 1e9;
    for (int i = 0; i < kRounds; ++i)
        sameLogin =
            std::min(sameLogin, millis([&] { TLogin::Execute(db, conn, "USUARIO 1", "01001", PreparaSenhas); }));
    users[7]["SENHA"] = "4321";
    server.onGet("USUARIO", ScriptedReply::rows(users));
    const double oneChanged = millis([&] { TLogin::Execute(db, conn, "USUARIO 1", "01001", PreparaSenhas); });
    const double serialHashing = millis([&] { HashPasswords(passwords, 1); });
    std::printf("hashing of %d passwords on one core:  %8.1f ms  (what every login spent before)\n", kUsers,
                serialHashing);
    std::printf("first login download (%u threads):     %8.1f ms  ratio to the serial hashing %5.2f\n",
                std::max(1u, std::thread::hardware_concurrency()), firstLogin, firstLogin / serialHashing);
    std::printf("  longest wait of another statement:   %8.1f ms  (the hashing runs outside the transaction)\n",
                longestWait);
    std::printf("login download, no user changed:       %8.1f ms  ratio to the serial hashing %5.3f (target < 0.05)\n",
                sameLogin, sameLogin / serialHashing);
    std::printf("login download, one password changed:  %8.1f ms\n", oneChanged);

    return 0;
}
