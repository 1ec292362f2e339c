// Times the receiving screen's two long lists, from the download (scripted server on 127.0.0.1) to the
// list painted offscreen at 480 x 800: a work list of 2,000 headers (the tap that opens the screen, and
// the refresh taps after it: the four downloads and the listing) and the counted items of a note with
// 10,000 counted rows (tapping it: the detail download and the counted-items page, which shows the most
// recent page of them). The first tap of the process is also measured in five processes of its own (the
// median ratio to their floors is its figure). The work list is set beside its floor (the rows of the four downloads
// inserted raw into another file, and a raw SELECT of the list), each download beside the raw insert of its own rows in
// rows a second; the counted items beside a raw SELECT of the same rows. Prints the figures; asserts nothing.
#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

#include "BenchFloor.h"
#include "BenchTiming.h"
#include "receiving/ListaNotasEntradas.h"
#include "receiving/ListasEntrada.h"
#include "receiving/TFEntrada.h"
#include "receiving/TelaEntradaFixture.h"

using namespace receivingtest;
using benchfloor::ms;
using benchfloor::rawSelect;

namespace {

void report(const char* what, double took, double rawMs, int rawRows, const char* target = nullptr)
{
    std::printf("%-48s %8.1f ms   raw SELECT of %5d rows %7.2f ms   ratio %6.1fx%s%s%s\n", what, took, rawRows, rawMs,
                rawMs > 0 ? took / rawMs : 0.0, target ? "   (target " : "", target ? target : "", target ? ")" : "");
}

double rate(std::size_t rows, double took) { return took > 0 ? static_cast<double>(rows) / (took / 1000.0) : 0.0; }

constexpr const char* kListaSql =
    "SELECT CODEMP, EMP_NOMEFANTASIA, ORDEMCARGA, NUNOTA, TIPMOV, CODPARCTRANSP, PLACA, TRANSPORTADOR, CODPARC, "
    "FORNECEDOR, TIPORODADODESC, CODOPERADOR, CODSTATUSCOL, SEQUENCIACOL, CODENDDOCA, DESCRENDRESUMIDA, "
    "strftime('%d/%m/%Y', DHENVIO), strftime('%H:%M:%S', DHENVIO) FROM TBENTRADASCAB ORDER BY ORDEMCARGA DESC, "
    "NUNOTA DESC";

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bool soPrimeiroToque = benchfloor::soPrimeiroToque(argc, argv);

    TelaEntrada t(false);
    std::vector<json> headers;
    for (int i = 0; i < 2000; ++i)
        headers.push_back(cabecalho({3, 1000 + i, i % 3 == 0 ? 0 : 50000 + i, 1}, i % 2 ? "9" : "10"));
    const ChaveDocumento nota{3, 0, 7002, 1};
    headers.push_back(cabecalho(nota, "9"));
    t.cabecalhos(headers);
    json itens = json::array();
    for (int i = 1; i <= 10000; ++i)
        itens.push_back({{"CODEMP", 3},
                         {"ORDEMCARGA", 0},
                         {"NUNOTA", 7002},
                         {"SEQUENCIACOL", 1},
                         {"PALLET", 0},
                         {"CODPROD", 10 + i % 300},
                         {"SEQUENCIACOLTEL", i},
                         {"DESCRPROD", "ARROZ TIPO 1 5KG"},
                         {"CODVOL", "FD"},
                         {"CONTROLE", "L" + std::to_string(i % 40)},
                         {"DTVAL", "31/03/2024"},
                         {"QTDNEG", "2"},
                         {"QTDCOLTEL", "2"},
                         {"QTDMULTIPLICAVOA", "1"}});
    t.server.onGet("ENTRADASRECITE", testsupport::ScriptedReply::rows(itens));
    try {
        t.start();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }

    // Work list: the first tap of the process is the opener (what the tile runs after its server check),
    // the downloads and the list painted; the taps after it are the page's refresh, the same downloads
    // and list. The operator taps once the menu shows, after the screen was built ahead for the tap.
    const auto preparada = [&] {
        return testsupport::waitUntil([&] { return t.form->Contexto().TemTelaPreparada(MenuEntry::Recebimento); });
    };
    if (!preparada()) {
        std::fprintf(stderr, "the screen was not built ahead while the menu showed\n");
        return 1;
    }
    QElapsedTimer timer;
    timer.start();
    (*TMenuScreens::Find(MenuEntry::Recebimento))(t.form->Contexto());
    t.espera();
    t.form->repaint();
    const double primeiroToque = ms(timer);
    // The same opening again, to tell what only the first of the process pays from what every opening
    // pays (the opener's own time on the main thread: the screen shown and its worker started).
    if (!t.toca("BtVoltarContagensDisponiveis") || !preparada()) {
        std::fprintf(stderr, "the screen did not close, or no screen was built ahead again\n");
        return 1;
    }
    timer.restart();
    (*TMenuScreens::Find(MenuEntry::Recebimento))(t.form->Contexto());
    const double abridor = ms(timer);
    t.espera();
    t.form->repaint();
    const double segundaAbertura = ms(timer);
    // What building the screen ahead costs (built, styled, laid out), which the menu pays before the tap.
    double construcao = 1e9;
    for (int round = 0; round < 3; ++round)
        construcao = std::min(construcao, millis([&] {
                                  auto* tela = new TFEntrada(t.form->Contexto());
                                  t.form->Contexto().AprontaOculta(*tela);
                                  delete tela;
                              }));
    double toque = 1e9;
    for (int round = 0; round < 3; ++round) {
        timer.restart();
        if (!t.toca("BtAtualizarInventDisponivel")) {
            std::fprintf(stderr, "the work list did not refresh\n");
            return 1;
        }
        t.form->repaint();
        toque = std::min(toque, ms(timer));
    }
    const int linhas = t.lista("lvCargaNota")->model()->rowCount();
    int rawRows = 0;
    double rawLista = 1e9;
    for (int round = 0; round < 3; ++round)
        rawLista = std::min(rawLista, rawSelect(t.db(), kListaSql, &rawRows));
    std::printf("work list: %d rows listed, %lld counted items stored\n", linhas,
                static_cast<long long>(t.db().rowCount("TBENTRADASITENSCONFERIDOS")));

    // The floor: the rows the four downloads leave, inserted raw into the same tables of another file.
    const std::vector<benchfloor::StoredRows> baixados = benchfloor::readTables(
        t.db(), {"TBENTRADASCAB", "TBENTRADASREC", "TBENTRADASITENSCONFERIDOS", "TBENTRADASPALLET"});
    testsupport::TestDatabase outro;
    const benchfloor::InsertFloor floor = benchfloor::rawInsertRounds(*outro.db, baixados);
    const double insercao = floor.best, primeiraInsercao = floor.first;
    const std::vector<double>& porTabela = floor.bestPerTable;
    if (soPrimeiroToque) {
        benchfloor::imprimePrimeiroToque(primeiroToque, primeiraInsercao + rawLista);
        return 0;
    }
    std::printf("raw insert of the %zu downloaded rows:          %8.1f ms   (the first, into a new file: %.1f ms)\n",
                floor.rows, insercao, primeiraInsercao);
    std::printf("raw SELECT of the %d listed rows:                %8.2f ms\n", rawRows, rawLista);
    {
        auto* model = qobject_cast<receiving::TModeloLinhas*>(t.lista("lvCargaNota")->model());
        double listagem = 1e9;
        for (int round = 0; round < 3; ++round) {
            QElapsedTimer listing;
            listing.start();
            receiving::TListaNotasEntradas servico(t.db());
            model->Preenche(servico.AbreConsultaNotaOrdemCarga(0, 0));
            t.lista("lvCargaNota")->repaint();
            listagem = std::min(listagem, ms(listing));
        }
        std::printf("  the listing alone:                              %8.1f ms   ratio to the raw SELECT %5.2fx\n",
                    listagem, listagem / rawLista);
    }
    // The downloads alone, one by one, on a client of their own, best of a few rounds, each beside the raw
    // insert of the rows it leaves in its table.
    {
        auto client = t.form->NovoCliente();
        client->Execute(t.db());
        receiving::TListaNotasEntradas servico(t.db());
        struct Passo {
            const char* nome;
            void (receiving::TListaNotasEntradas::*baixa)(TConnWS&, int);
        };
        const Passo passos[] = {{"ENTRADASCAB", &receiving::TListaNotasEntradas::GetNotaOrdemCarga},
                                {"ENTRADASREC", &receiving::TListaNotasEntradas::GetRecontagem},
                                {"ENTRADASRECITE", &receiving::TListaNotasEntradas::GetRecontaITE},
                                {"ENTRADASRECPALLET", &receiving::TListaNotasEntradas::GetRecontaPALLET}};
        std::vector<double> baixa(std::size(passos), 1e9);
        for (int round = 0; round < 3; ++round)
            for (std::size_t i = 0; i < std::size(passos); ++i)
                baixa[i] = std::min(baixa[i], millis([&] { (servico.*passos[i].baixa)(*client, 12); }));
        double soma = 0;
        for (std::size_t i = 0; i < std::size(passos); ++i) {
            const std::size_t n = baixados[i].rows.size();
            soma += baixa[i];
            std::printf("  download %-18s %6zu rows %8.1f ms %9.0f rows/s   raw insert %7.1f ms %9.0f rows/s"
                        "   ratio %5.2fx\n",
                        passos[i].nome, n, baixa[i], rate(n, baixa[i]), porTabela[i], rate(n, porTabela[i]),
                        porTabela[i] > 0 ? baixa[i] / porTabela[i] : 0.0);
        }
        std::printf("  the four downloads alone:                       %8.1f ms   ratio to the raw insert %5.2fx\n",
                    soma, soma / insercao);
    }
    const double piso = insercao + rawLista, primeiroPiso = primeiraInsercao + rawLista;
    std::printf("%-48s %8.1f ms   floor (raw insert + raw SELECT) %7.1f ms   ratio %5.2fx   (target < 1.5x, "
                "< 150 ms)\n",
                "tap on the work list (4 downloads + list)", toque, piso, toque / piso);
    std::printf("%-48s %8.1f ms   its floor (first raw insert + raw SELECT) %7.1f ms   ratio %5.2fx   (this "
                "process; the figure is the median below)\n",
                "  the first tap of the process (the opener)", primeiroToque, primeiroPiso,
                primeiroToque / primeiroPiso);
    std::printf("  the screen opened again:                       %8.1f ms   ratio to the first floor %5.2fx   (of it, "
                "the opener on the main thread: %.1f ms)\n",
                segundaAbertura, segundaAbertura / primeiroPiso, abridor);
    std::printf("  the screen built, styled and laid out ahead of the tap, while the menu shows: %6.1f ms\n",
                construcao);
    benchfloor::primeirosToques(argv[0], 5);

    // Counted items: the tap on the note, its detail download, the counted-items page painted.
    int row = -1;
    for (int r = 0; r < linhas; ++r)
        if (receiving::ChaveDaLinha(t.tagString("lvCargaNota", r)) == nota)
            row = r;
    t.server.clearRequests();
    timer.restart();
    if (row < 0 || !t.tocaLinha("lvCargaNota", row)) {
        std::fprintf(stderr, "the note is not in the list\n");
        return 1;
    }
    t.espera();
    t.form->repaint();
    const double produtos = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    const char* kItens =
        "SELECT CODEMP, NUNOTA, ORDEMCARGA, SEQUENCIACOL, PALLET, CODPROD, DESCRPROD, CONTROLE, CODVOLPADRAO, "
        "DESCRVOLPADRAO, CODVOL, DESCRVOL, COALESCE(QTDMULTIPLICAVOA, 0), QTDNEG, QTDCOLTEL, "
        "SEQUENCIACOLTEL, strftime('%d/%m/%Y', DTVAL) FROM TBENTRADASITENSCONFERIDOS WHERE CODEMP = 3 "
        "AND NUNOTA = 7002 AND ORDEMCARGA = 0 AND SEQUENCIACOL = 1 AND PALLET = 0 "
        "ORDER BY SEQUENCIACOLTEL DESC";
    // Each floor is the best of three rounds, as the list's own.
    double rawTodos = 1e9, rawPagina = 1e9;
    for (int round = 0; round < 3; ++round)
        rawTodos = std::min(rawTodos, rawSelect(t.db(), kItens, &rawRows));
    const int todos = rawRows;
    const std::string kPagina = std::string(kItens) + " LIMIT 50";
    for (int round = 0; round < 3; ++round)
        rawPagina = std::min(rawPagina, rawSelect(t.db(), kPagina.c_str(), &rawRows));
    std::printf("counted items: page %s, %d rows shown of %d\n", qPrintable(t.pagina()),
                t.lista("lvProdutosAnalitico")->model()->rowCount(), todos);
    report("counted items (detail + list), vs all rows", produtos, rawTodos, todos, "< 2x");
    report("counted items (detail + list), vs the page", produtos, rawPagina, rawRows, "< 3x");
    return 0;
}
