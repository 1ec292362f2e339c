// Times the product list of a pick with 5,000 lines and their badges, offscreen at 480 x 800: the tap on
// the order (grouped addressing mode: pallet addresses, the server's picks and the items downloaded from
// a scripted server on 127.0.0.1, then the list painted), and the list step alone (the product query, the
// pallet counts, the badge texts, the model filled and the list painted), each set beside a raw SELECT
// of the same item rows from the same file. Prints the figures; asserts nothing.
#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "BenchFloor.h"
#include "BenchTiming.h"
#include "picking/TelaSeparacaoFixture.h"
#include "picking/ListaSeparaProdutos.h"
#include "picking/ListasLeitura.h"

using namespace pickingtest;
using namespace picking;
using benchfloor::ms;
using benchfloor::rawSelect;

constexpr int kRodadas = 12;

namespace {

void report(const char* what, double took, double rawMs, int rawRows, const char* target)
{
    std::printf("%-46s %8.1f ms   raw SELECT of %5d rows %7.2f ms   ratio %6.1fx   (target %s)\n", what, took, rawRows,
                rawMs, rawMs > 0 ? took / rawMs : 0.0, target);
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bool soPrimeiroToque = benchfloor::soPrimeiroToque(argc, argv);

    TelaSeparacao t(2);
    json itens = json::array(), separados = json::array(), pallets = json::array();
    for (int i = 0; i < 5000; ++i) {
        const int codprod = 10000 + i;
        json extra = {{"CONTROLE", i % 3 ? "" : "L" + std::to_string(i % 50)},
                      {"QTDPALLET", i % 4 ? 0 : 48},
                      {"QTDMISTURA", i % 10 ? 0 : 2}};
        itens.push_back(item(kSeparacao, 0, 7002, codprod, "PRODUTO DE TESTE NÚMERO " + std::to_string(i), 100, extra));
        if (i % 2 == 0)
            separados.push_back(separado(0, 7002, codprod, i % 4 ? 30 : 48, "s" + std::to_string(i),
                                         {{"CONTROLE", extra["CONTROLE"]}, {"OCORRENCIA", i % 8 ? "N" : "S"}}));
        if (i % 3 == 0)
            pallets.push_back(
                enderecoPallet(codprod, extra["CONTROLE"], "P" + std::to_string(i), "E" + std::to_string(i), 10, 7002));
    }
    t.server.onGet("SEPARACAOITE", testsupport::ScriptedReply::rows(itens));
    t.server.onGet("SEPARACAOITENSSEPARADOS", testsupport::ScriptedReply::rows(separados));
    t.server.onGet("ARMAZENAGEMENDXPALLET", testsupport::ScriptedReply::rows(pallets));
    try {
        t.start();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    if (!t.abre(MenuEntry::Separacao)) {
        std::fprintf(stderr, "the screen did not open\n");
        return 1;
    }

    // The tap on the order, until its list is painted. The first tap of the process also pays for what
    // is made once (the tables' pages, the memory of the page cache and of the reply reader); it is
    // printed beside the best of the taps after it, each made from the list of orders again.
    QElapsedTimer timer;
    double primeiroToque = 0, tudo = 1e9;
    for (int round = 0; round < 3; ++round) {
        if (round > 0 && !t.toca("BtVoltarProdutos")) {
            std::fprintf(stderr, "the list of orders did not come back\n");
            return 1;
        }
        timer.start();
        if (!t.tocaLinha("lvOCPedidoDisponivel", t.linhaCom("lvOCPedidoDisponivel", "NUNOTA", 7002))) {
            std::fprintf(stderr, "the order is not in the list\n");
            return 1;
        }
        t.espera();
        t.form->repaint();
        const double took = ms(timer);
        if (round == 0)
            primeiroToque = took;
        else
            tudo = std::min(tudo, took);
    }
    auto* modelo = static_cast<TModeloProdutos*>(t.lista("lvSeparaProdutos")->model());
    std::printf("product list: %d rows, %lld picks, %lld pallet addresses\n", modelo->rowCount(),
                static_cast<long long>(t.db().rowCount("TBSEPARAITENSEPARADOS")),
                static_cast<long long>(t.db().rowCount("TBENDXPALLET")));

    // The list step alone, as the worker and the continuation run it.
    TPedido pick;
    pick.SetIDPedido(0, 7002, 40, "P", 3, 7);
    const Separadores sep{QLocale().decimalPoint().toStdString(), QLocale().groupSeparator().toStdString()};
    // Best of a dozen rounds (the first one also pays for the memory the rows first take), each against
    // the best of as many raw SELECTs made in turn with it: on a shared machine one round in a few runs
    // at half the speed of the others.
    double consulta = 1e9, lista = 1e9, primeira = 0, raw = 1e9;
    int rawRows = 0;
    for (int round = 0; round < kRodadas; ++round) {
        timer.restart();
        std::vector<TModeloProdutos::Item> linhas = MontaListaProdutos(kSeparacao, t.db(), pick, sep);
        consulta = std::min(consulta, ms(timer));
        modelo->Preenche(std::move(linhas));
        t.form->repaint();
        const double took = ms(timer);
        if (round == 0)
            primeira = took;
        lista = std::min(lista, took);
        raw = std::min(raw,
                       rawSelect(t.db(),
                                 "SELECT CODPROD, DESCRPROD, CONTROLE, CODVOLPRO, DESCRVOLPRO, CODPRODPAI, QTDMISTURA, "
                                 "QTDPALLET, NUNOTAORIG, SEQUENCIAORIG, QTDNEG FROM TBSEPARAITE WHERE SEQUENCIACOL = 7 "
                                 "AND CODEMP = 3 AND NUNOTA = 7002 ORDER BY DESCRPROD, CONTROLE",
                                 &rawRows));
    }
    // The floor of the tap: the three downloads' rows inserted raw into another file, and the raw SELECT.
    const std::vector<benchfloor::StoredRows> baixados =
        benchfloor::readTables(t.db(), {"TBENDXPALLET", "TBSEPARAITENSEPARADOS", "TBSEPARAITE"});
    testsupport::TestDatabase outro;
    const benchfloor::InsertFloor floor = benchfloor::rawInsertRounds(*outro.db, baixados);
    const double insercao = floor.best, primeiraInsercao = floor.first;
    if (soPrimeiroToque) {
        benchfloor::imprimePrimeiroToque(primeiroToque, primeiraInsercao + raw);
        return 0;
    }
    std::printf("raw insert of the %zu downloaded rows:      %8.1f ms   (the first, into a new file: %.1f ms)\n",
                floor.rows, insercao, primeiraInsercao);
    // The worker's two parts on their own, best of a few rounds: the downloads, and the list it builds.
    double baixas = 1e9, montagem = 1e9;
    {
        TConnWS cliente(t.settings);
        if (!cliente.Execute(t.db())) {
            std::fprintf(stderr, "the scripted server did not answer\n");
            return 1;
        }
        for (int round = 0; round < 3; ++round) {
            baixas = std::min(baixas, millis([&] {
                                  BaixaListaProdutos(kSeparacao, t.db(), cliente, 12, pick,
                                                     std::string(kAgrupadoPorCliente));
                              }));
            montagem = std::min(montagem, millis([&] { MontaListaProdutos(kSeparacao, t.db(), pick, sep); }));
        }
    }
    std::printf("  the three downloads alone:                  %8.1f ms   ratio to the raw insert %5.2fx\n", baixas,
                baixas / insercao);
    std::printf("  the list built on the worker alone:         %8.1f ms   ratio to the raw SELECT %5.2fx\n", montagem,
                montagem / raw);
    std::printf("%-46s %8.1f ms   floor (raw insert + raw SELECT) %7.1f ms   ratio %5.2fx   (target < 1.5x)\n",
                "tap on the order (3 downloads + list)", tudo, insercao + raw, tudo / (insercao + raw));
    std::printf("%-46s %8.1f ms   its floor (first raw insert + raw SELECT) %7.1f ms   ratio %5.2fx   (this "
                "process; the figure is the median below)\n",
                "  the first tap of the process", primeiroToque, primeiraInsercao + raw,
                primeiroToque / (primeiraInsercao + raw));
    benchfloor::primeirosToques(argv[0], 5);
    report("tap on the order (3 downloads + list)", tudo, raw, rawRows, "< 1.5x the floor above");
    report("list step (query, counts, badges, paint)", lista, raw, rawRows, "< 2x");
    std::printf("  its first round:                            %8.1f ms\n", primeira);
    std::printf("  of which the query, pallet counts and badge texts: %.1f ms\n", consulta);
    // The product query as JSON rows beside the raw SELECT of the same columns made into JSON rows, in
    // turns, best of a dozen rounds each.
    // Beside them, the raw SELECTs of the other two tables the query reads (the pick's journal rows and
    // the pallet addresses), made into JSON rows too.
    std::size_t n = 0, m = 0;
    double consultaJson = 1e9, rawJson = 1e9, rawOutras = 1e9;
    for (int round = 0; round < kRodadas; ++round) {
        consultaJson =
            std::min(consultaJson, millis([&] { n = AbreConsultaProdutos(kSeparacao, t.db(), pick).size(); }));
        rawJson = std::min(rawJson, millis([&] {
                               SqlQuery q(t.db(), "SELECT CODPROD, DESCRPROD, CONTROLE, CODVOLPRO, DESCRVOLPRO, "
                                                  "CODPRODPAI, QTDMISTURA, QTDPALLET, NUNOTAORIG, SEQUENCIAORIG, "
                                                  "QTDNEG FROM TBSEPARAITE ORDER BY DESCRPROD, CONTROLE");
                               m = ::LinhasDaConsulta(q).size();
                           }));
        rawOutras = std::min(rawOutras, millis([&] {
                                 SqlQuery s(t.db(), "SELECT CODPROD, CONTROLE, TIPCONTEST, OCORRENCIA, QTDNEG, "
                                                    "QTDNEGVOA, LOCALIZACAO FROM TBSEPARAITENSEPARADOS WHERE "
                                                    "SEQUENCIACOL = 7 AND CODEMP = 3 AND NUNOTA = 7002");
                                 (void)::LinhasDaConsulta(s);
                                 SqlQuery p(t.db(), "SELECT CODPROD, CONTROLE, IDPALLET, CODEND, DESCRENDRESUMIDA, "
                                                    "DESCRENDRESUMIDAPAI FROM TBENDXPALLET");
                                 (void)::LinhasDaConsulta(p);
                             }));
    }
    std::printf("  the product query alone (%zu rows as JSON): %.1f ms   the raw SELECT made into JSON rows (%zu rows) "
                "%.1f ms   ratio %5.2fx   (target < 1.3x)\n",
                n, consultaJson, m, rawJson, consultaJson / rawJson);
    std::printf("  beside the raw SELECTs of all three tables it reads made into JSON rows (%.1f ms more): ratio "
                "%5.2fx\n",
                rawOutras, consultaJson / (rawJson + rawOutras));
    return 0;
}
