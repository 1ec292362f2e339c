#pragma once

// The floor of a tap that downloads into local tables and lists them: the downloaded rows read back as
// stored, inserted again raw into the same tables of another file, and a raw SELECT of the listed rows;
// and the first tap of the process, measured in processes of its own.

#include <sqlcipher/sqlite3.h>

#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "core/db/TDMConn.h"

namespace benchfloor {

inline constexpr const char* kPrimeiroToque = "primeiro toque:";

// Run by itself with "--primeiro-toque", a bench measures only the first tap of its process and its floor,
// and prints them (imprimePrimeiroToque) on one line after kPrimeiroToque.
inline bool soPrimeiroToque(int argc, char** argv) { return argc > 1 && std::strcmp(argv[1], "--primeiro-toque") == 0; }

inline void imprimePrimeiroToque(double toque, double piso)
{
    std::printf("%s %.3f %.3f\n", kPrimeiroToque, toque, piso);
}

// The first tap of a process happens once a process, and the store's writes vary by tens of milliseconds
// from one moment to the next: the first tap is measured in a few processes of its own, each beside its
// own floor, and the median ratio is the figure.
inline void primeirosToques(const char* programa, int vezes)
{
    std::vector<double> razoes;
    for (int i = 0; i < vezes; ++i) {
        QProcess processo;
        processo.start(QString::fromLocal8Bit(programa), {QStringLiteral("--primeiro-toque")});
        if (!processo.waitForFinished(120000) || processo.exitCode() != 0) {
            std::fprintf(stderr, "a run of the first tap failed\n");
            continue;
        }
        double toque = 0, piso = 0;
        for (const QByteArray& linha : processo.readAllStandardOutput().split('\n'))
            if (linha.startsWith(kPrimeiroToque))
                std::sscanf(linha.constData() + std::strlen(kPrimeiroToque), "%lf %lf", &toque, &piso);
        if (piso <= 0)
            continue;
        razoes.push_back(toque / piso);
        std::printf("  the first tap of process %d:                    %8.1f ms   its floor %7.1f ms   ratio %5.2fx\n",
                    i + 1, toque, piso, toque / piso);
    }
    if (razoes.empty())
        return;
    std::sort(razoes.begin(), razoes.end());
    std::printf("  the first tap of the process, median of %zu:     ratio %5.2fx   (target < 1.5x)\n", razoes.size(),
                razoes[razoes.size() / 2]);
}

inline double ms(const QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e6; }

// Milliseconds of a raw SELECT that reads every column of every row as text; the rows read go to *rows.
inline double rawSelect(TDMConn& db, const char* sql, int* rows)
{
    QElapsedTimer t;
    t.start();
    SqlQuery q(db, sql);
    int n = 0;
    while (q.next()) {
        for (int c = 0; c < q.columnCount(); ++c)
            (void)q.asString(c);
        ++n;
    }
    *rows = n;
    return ms(t);
}

// The rows of one table as their stored values, to be inserted again as they are.
struct StoredRows {
    std::string table;
    std::vector<std::string> columns;
    std::vector<std::vector<std::optional<std::string>>> rows;
    std::vector<std::vector<int>> types;
};

inline StoredRows readRows(TDMConn& db, const std::string& table)
{
    StoredRows out{table, {}, {}, {}};
    SqlQuery q(db, "SELECT * FROM " + table);
    while (q.next()) {
        if (out.columns.empty())
            for (int c = 0; c < q.columnCount(); ++c)
                out.columns.push_back(q.columnName(c));
        std::vector<std::optional<std::string>> row;
        std::vector<int> types;
        for (int c = 0; c < q.columnCount(); ++c) {
            types.push_back(q.columnType(c));
            row.push_back(q.isNull(c) ? std::nullopt : std::optional<std::string>(q.asString(c)));
        }
        out.rows.push_back(std::move(row));
        out.types.push_back(std::move(types));
    }
    return out;
}

// A raw prepared insert of the rows into the same table of another file (with the same indexes), after
// a delete of what it holds, in one transaction: the floor of a download of those rows.
inline void rawInsert(TDMConn& db, const StoredRows& t)
{
    std::string columns, marks;
    for (const auto& c : t.columns) {
        columns += (columns.empty() ? "" : ", ") + c;
        marks += marks.empty() ? "?" : ", ?";
    }
    db.transaction([&] {
        SqlQuery(db, "DELETE FROM " + t.table).exec();
        if (t.rows.empty())
            return;
        std::size_t i = 0;
        db.batch("INSERT INTO " + t.table + " (" + columns + ") VALUES (" + marks + ")", [&](SqlQuery& q) {
            if (i == t.rows.size())
                return false;
            for (std::size_t c = 0; c < t.columns.size(); ++c) {
                const int index = static_cast<int>(c + 1);
                const auto& value = t.rows[i][c];
                if (!value)
                    q.bindNull(index);
                else if (t.types[i][c] == SQLITE_INTEGER)
                    q.bind(index, static_cast<std::int64_t>(std::stoll(*value)));
                else if (t.types[i][c] == SQLITE_FLOAT)
                    q.bind(index, std::stod(*value));
                else
                    q.bind(index, *value);
            }
            ++i;
            return true;
        });
    });
}


// The rows of those tables, as stored.
inline std::vector<StoredRows> readTables(TDMConn& db, std::initializer_list<const char*> tables)
{
    std::vector<StoredRows> out;
    for (const char* table : tables)
        out.push_back(readRows(db, table));
    return out;
}

// The raw insert of every table's rows into the same tables of `into`, a few rounds: the first (into a new
// file) and the best of the rounds after it, all tables together and each one on its own.
struct InsertFloor {
    std::size_t rows = 0;
    double first = 0;
    double best = 1e9;
    std::vector<double> bestPerTable;
};

inline InsertFloor rawInsertRounds(TDMConn& into, const std::vector<StoredRows>& tables, int rounds = 4)
{
    InsertFloor floor;
    floor.bestPerTable.assign(tables.size(), 1e9);
    for (const auto& t : tables)
        floor.rows += t.rows.size();
    for (int round = 0; round < rounds; ++round) {
        double took = 0;
        for (std::size_t i = 0; i < tables.size(); ++i) {
            QElapsedTimer timer;
            timer.start();
            rawInsert(into, tables[i]);
            const double one = ms(timer);
            took += one;
            if (round > 0)
                floor.bestPerTable[i] = std::min(floor.bestPerTable[i], one);
        }
        if (round == 0)
            floor.first = took;
        else
            floor.best = std::min(floor.best, took);
    }
    return floor;
}

}  // namespace benchfloor
