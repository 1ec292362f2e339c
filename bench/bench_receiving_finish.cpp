// Times the finish of a note of 5,000 counted items on 50 pallets with 200 occurrences: building the
// upload body and the divergence check over the same local file. Prints the figures; asserts nothing.
#include <chrono>
#include <cstdio>
#include <string>

#include "core/db/TDMConn.h"
#include "receiving/ConferenciaFixture.h"
#include "receiving/Divergencia.h"
#include "receiving/FinalizaEntrada.h"
#include "support/TempFolder.h"

using namespace receivingtest;
using Clock = std::chrono::steady_clock;

// Fills a test database once, then runs the two finish steps on it three times over the same
// connection, printing one line per round. Nothing is averaged or dropped, so a slower first round
// stays visible. The fixture is committed before the first clock reading and stays out of the
// figures.
int main()
{
    testsupport::TestDatabase database;
    TDMConn& db = *database.db;
    const ChaveDocumento nota{3, 500, 9001, 2};
    // One transaction covers all the fixture rows, so the setup pays for a single commit.
    db.transaction([&] {
        cabecalhoLocal(db, nota, "9");
        for (int p = 1; p <= 50; ++p)
            pallet(db, nota, p, "F");
        for (int produto = 1; produto <= 500; ++produto) {
            pedido(db, nota, produto, 100, "L" + std::to_string(produto % 7));
            transferido(db, nota, produto, "PLT-" + std::to_string(produto % 50), 100,
                        "L" + std::to_string(produto % 7));
        }
        // Since 50 divides 500, a product stays on one pallet: i = 7 and i = 507 both give pallet
        // 8, product 8, PLT-7 and L1. Each product gets ten rows of 10, matching its 100 above.
        for (int i = 0; i < 5000; ++i)
            conferido(db, nota, 1 + i % 50, 1 + i % 500, 10, "PLT-" + std::to_string((i % 500) % 50),
                      "L" + std::to_string((1 + i % 500) % 7), "2026-01-31");
        for (int i = 0; i < 200; ++i)
            ocorrencia(db, nota, "OCO" + std::to_string(i), 1 + i, 1, i % 2 ? "S" : "F",
                       "L" + std::to_string((1 + i) % 7));
    });
    for (int rodada = 0; rodada < 3; ++rodada) {
        const auto t0 = Clock::now();
        const auto corpo = receiving::MontaCorpoFinaliza(db, nota, true, 12);
        // Serialising counts in the body's time, as t1 is read after it.
        const std::string texto = corpo.dump();
        const auto t1 = Clock::now();
        const bool divergente = receiving::TDivergencia(db, nota).Divergente();
        const auto t2 = Clock::now();
        std::printf("body of %zu pallet objects (%zu bytes) %7.1f ms   divergence check (%s) %7.1f ms   (target < 100 "
                    "ms each)\n",
                    corpo.size(), texto.size(), std::chrono::duration<double, std::milli>(t1 - t0).count(),
                    divergente ? "divergent" : "matching", std::chrono::duration<double, std::milli>(t2 - t1).count());
    }
}
