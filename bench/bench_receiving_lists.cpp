// Times the receiving screen's two long lists, from the download (scripted server on 127.0.0.1) to the
// list painted offscreen at 480 x 800: a work list of 2,000 headers (opening the screen: the four
// downloads and the listing) and the counted items of a note with 10,000 counted rows (tapping it: the
// detail download and the counted-items page, which shows the most recent page of them). Each is set
// beside a raw SELECT of the same rows from the same file. Prints the figures; asserts nothing.
#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

#include "receiving/ListaNotasEntradas.h"
#include "receiving/ListasEntrada.h"
#include "receiving/TelaEntradaFixture.h"

using namespace receivingtest;

namespace {

double rawSelect(TDMConn& db, const char* sql, int* rows)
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
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

void report(const char* what, double ms, double rawMs, int rawRows)
{
    std::printf("%-44s %8.1f ms   raw SELECT of %5d rows %7.2f ms   ratio %6.1fx   (target < 150 ms, < 5x)\n", what, ms,
                rawRows, rawMs, rawMs > 0 ? ms / rawMs : 0.0);
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    TelaEntrada t(false);
    std::vector<json> headers;
    for (int i = 0; i < 2000; ++i)
        headers.push_back(cabecalho({3, 1000 + i, i % 3 == 0 ? 0 : 50000 + i, 1}, i % 2 ? "9" : "10"));
    const ChaveEntrada nota{3, 0, 7002, 1};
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

    // Work list: the opener (what the tile runs after its server check), the downloads, the list painted.
    QElapsedTimer timer;
    timer.start();
    (*TMenuScreens::Find(MenuEntry::Recebimento))(t.form->Contexto());
    t.espera();
    t.form->repaint();
    const double lista = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    const int linhas = t.lista("lvCargaNota")->model()->rowCount();
    int rawRows = 0;
    const double rawLista = rawSelect(
        t.db(),
        "SELECT CODEMP, EMP_NOMEFANTASIA, ORDEMCARGA, NUNOTA, TIPMOV, CODPARCTRANSP, PLACA, TRANSPORTADOR, CODPARC, "
        "FORNECEDOR, TIPORODADODESC, CODOPERADOR, CODSTATUSCOL, SEQUENCIACOL, CODENDDOCA, DESCRENDRESUMIDA, "
        "strftime('%d/%m/%Y', DHENVIO), strftime('%H:%M:%S', DHENVIO) FROM TBENTRADASCAB ORDER BY ORDEMCARGA DESC, "
        "NUNOTA DESC",
        &rawRows);
    std::printf("work list: %d rows listed, %lld counted items stored\n", linhas,
                static_cast<long long>(t.db().rowCount("TBENTRADASITENSCONFERIDOS")));
    report("work list (4 downloads + list)", lista, rawLista, rawRows);
    // The listing alone, from the file: the screen's query, its model filled and the list painted.
    {
        auto* model = qobject_cast<receiving::TModeloLinhas*>(t.lista("lvCargaNota")->model());
        QElapsedTimer listing;
        listing.start();
        receiving::TListaNotasEntradas servico(t.db());
        model->Preenche(servico.AbreConsultaNotaOrdemCarga(0, 0));
        t.lista("lvCargaNota")->repaint();
        report("work list: listing alone (query + model + paint)", static_cast<double>(listing.nsecsElapsed()) / 1e6,
               rawLista, rawRows);
    }
    // The downloads alone, one by one, on a client of their own.
    {
        auto client = t.form->NovoCliente();
        client->Execute(t.db());
        receiving::TListaNotasEntradas servico(t.db());
        struct Passo {
            const char* nome;
            void (receiving::TListaNotasEntradas::*baixa)(TConnWS&, int);
        };
        for (const Passo& p : {Passo{"ENTRADASCAB (2,001 headers)", &receiving::TListaNotasEntradas::GetNotaOrdemCarga},
                               Passo{"ENTRADASREC", &receiving::TListaNotasEntradas::GetRecontagem},
                               Passo{"ENTRADASRECITE (10,000 items)", &receiving::TListaNotasEntradas::GetRecontaITE},
                               Passo{"ENTRADASRECPALLET", &receiving::TListaNotasEntradas::GetRecontaPALLET}}) {
            QElapsedTimer passo;
            passo.start();
            (servico.*p.baixa)(*client, 12);
            std::printf("  download %-34s %8.1f ms\n", p.nome, static_cast<double>(passo.nsecsElapsed()) / 1e6);
        }
    }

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
    const double rawTodos = rawSelect(t.db(), kItens, &rawRows);
    const int todos = rawRows;
    const double rawPagina = rawSelect(t.db(), (std::string(kItens) + " LIMIT 50").c_str(), &rawRows);
    std::printf("counted items: page %s, %d rows shown of %d\n", qPrintable(t.pagina()),
                t.lista("lvProdutosAnalitico")->model()->rowCount(), todos);
    report("counted items (detail + list), vs all rows", produtos, rawTodos, todos);
    report("counted items (detail + list), vs the page", produtos, rawPagina, rawRows);
    return 0;
}
