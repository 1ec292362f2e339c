// 1,000 receiving scans recorded through the services against a loopback scripted server: the lookup
// (GET and the scratch rows replaced) and the local write of the counted item, each per scan, and the
// local write against one raw prepared insert + commit on the same database file.
#include <cstdio>

#include <nlohmann/json.hpp>

#include "BenchTiming.h"
#include "core/db/TDMConn.h"
#include "core/server/TConnWS.h"
#include "receiving/ConferenciaItens.h"
#include "receiving/LeituraEntrada.h"
#include "support/ServerFixture.h"

using json = nlohmann::ordered_json;
using namespace receiving;

// Replays the same scan in a loop, adding up lookup time and write time separately, then times
// plain inserts into the same table as the yardstick. The lookup leaves its rows in the local
// database, the loading steps fill the item from there, and the write stores it, so the order
// within a scan matters. The loading steps run outside both clocks. Totals are divided by the
// number of scans only when printed.
int main()
{
    constexpr int kScans = 1000;
    testsupport::ConnectedClient c;
    json row = {{"CODPROD", 10},
                {"DESCRPROD", "ARROZ TIPO 1 5KG"},
                {"CODVOLPADRAO", "UN"},
                {"ATIVOPRO", "S"},
                {"USALOCAL", "N"},
                {"TIPCONTEST", "N"},
                {"USALOTEDTVAL", "N"},
                {"CODPRODMATRIZ", 0},
                {"CONTROLE", ""},
                {"CODVOL", "CX"},
                {"DIVIDEMULTIPLICA", "M"},
                {"QUANTIDADE", 12},
                {"CODBARRA", "789100"},
                {"DESCRVOLPADRAO", "UNIDADE"},
                {"DESCRVOLVOA", "CAIXA"},
                {"IDPALLET", "0"},
                {"DTVAL", ""},
                {"FLGSOLICITADO", "S"}};
    // The barcode answers with two units, a CX of 12 and a UN of 1, so the unit step has more than
    // one row to deal with.
    json unidade = row;
    unidade["CODVOL"] = "UN";
    unidade["QUANTIDADE"] = 1;
    c.server.onGet("ENTRADASCODBARRAS", testsupport::ScriptedReply::rows(json::array({row, unidade})));
    const ChaveDocumento carga{3, 500, 9001, 2};
    TDMConn& db = c.db();

    double lookup = 0, write = 0;
    TProdutoContado item;
    for (int i = 0; i < kScans; ++i) {
        lookup += millis([&] { GetEntradasCodBarras(*c.conn, db, 7, carga, "789100", 0); });
        // The same item object serves every scan, so it is started anew before the loading steps
        // fill it.
        item.NovoItem();
        CarregaProdutoBipado(db, item, {}, {}, 3);
        CarregaControle(db, *item.Produto, {});
        CarregaUnidade(db, item, {}, {});
        AtualizaQtdTotal(item, "2");
        write += millis([&] { Gravar(db, item, carga, 1); });
    }

    // These inserts run after the loop above, so the table already holds the scans' rows.
    double raw = 0;
    for (int i = 0; i < kScans; ++i)
        raw += millis([&] {
            // Each insert has its own transaction, so it pays for a commit as a recorded scan
            // does. Preparing the statement is inside the clock too.
            db.transaction([&] {
                // The values mirror the scan: the same document key and product, and 2 counted in
                // boxes of 12 giving 24.
                SqlQuery q(db, "INSERT INTO TBENTRADASITENSCONFERIDOS (CODEMP, NUNOTA, ORDEMCARGA, SEQUENCIACOL, "
                               "PALLET, CODPROD, QTDNEG, QTDCOLTEL, SEQUENCIACOLTEL) VALUES (3, 9001, 500, 2, 2, 10, "
                               "24, 2, :SEQ)");
                q.bind("SEQ", i + 1);
                q.exec();
            });
        });

    std::printf("scans: %d\n", kScans);
    std::printf("lookup per scan (GET + scratch rows replaced): %.3f ms\n", lookup / kScans);
    std::printf("local write per scan (sequence + insert + commit): %.3f ms\n", write / kScans);
    std::printf("raw prepared insert + commit: %.3f ms\n", raw / kScans);
    std::printf("local write / raw insert: %.2fx (target within 3x)\n", write / raw);
    return 0;
}
