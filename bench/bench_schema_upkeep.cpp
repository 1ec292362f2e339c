// Times the schema upkeep: on a fresh file, on an up-to-date file, and the same up-to-date upkeep done
// by closing and reopening the connection before every certified column (the cost of a reconnect per
// column, key derivation included). Prints the figures; asserts nothing.
#include <chrono>
#include <cstdio>
#include <cstring>

#include "BenchTiming.h"
#include "core/db/LocalSchema.h"
#include "core/db/TDMConn.h"
#include "support/TempFolder.h"

namespace {


void upkeepReopeningPerColumn(TDMConn& db)
{
    const char* current = nullptr;
    for (const auto& c : LocalSchema()) {
        if (!current || std::strcmp(current, c.table) != 0) {
            current = c.table;
            db.CertificaTable(current);
        }
        db.close();
        db.open();
        db.CertificaColumn(c.table, c.column, c.type, c.primaryKey, c.indexed);
    }
}

}  // namespace

int main()
{
    testsupport::TempFolder folder;
    TDMConn db(folder.path(), testsupport::testPassword());

    const double fresh = millis([&] { CertificaBanco(db); });
    double upToDate = 1e9;
    for (int i = 0; i < 5; ++i)
        upToDate = std::min(upToDate, millis([&] { CertificaBanco(db); }));
    const double reopening = millis([&] { upkeepReopeningPerColumn(db); });

    std::printf("columns certified per upkeep:          %zu\n", LocalSchema().size());
    std::printf("fresh file upkeep:                     %8.1f ms   (target < 1000 ms)\n", fresh);
    std::printf("up-to-date upkeep:                     %8.2f ms   (target < 50 ms)\n", upToDate);
    std::printf("up-to-date, reopening per column:      %8.1f ms\n", reopening);
    std::printf("ratio up-to-date / reopening:          1/%.0f      (target at least 1/100)\n", reopening / upToDate);
    return 0;
}
