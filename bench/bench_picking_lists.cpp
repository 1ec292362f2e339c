// Times the product list of a pick with 5,000 lines and their badges, offscreen at 480 x 800: the tap on
// the order (grouped addressing mode: pallet addresses, the server's picks and the items downloaded from
// a scripted server on 127.0.0.1, then the list painted), and the list step alone (the product query, the
// pallet counts, the badge texts, the model filled and the list painted), each set beside a raw SELECT
// of the same item rows from the same file. Prints the figures; asserts nothing.
#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>

#include <cstdio>

#include "picking/TelaSeparacaoFixture.h"

using namespace pickingtest;
using namespace picking;

namespace {

double ms(const QElapsedTimer& t)
{
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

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
    return ms(t);
}

void report(const char* what, double took, double rawMs, int rawRows)
{
    std::printf("%-46s %8.1f ms   raw SELECT of %5d rows %7.2f ms   ratio %6.1fx   (target < 150 ms, < 5x)\n", what,
                took, rawRows, rawMs, rawMs > 0 ? took / rawMs : 0.0);
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    TelaSeparacao t(2);
    json itens = json::array(), separados = json::array(), pallets = json::array();
    for (int i = 0; i < 5000; ++i) {
        const int codprod = 10000 + i;
        json extra = {{"CONTROLE", i % 3 ? "" : "L" + std::to_string(i % 50)}, {"QTDPALLET", i % 4 ? 0 : 48},
                      {"QTDMISTURA", i % 10 ? 0 : 2}};
        itens.push_back(item(kSeparacao, 0, 7002, codprod, "PRODUTO DE TESTE NÚMERO " + std::to_string(i), 100, extra));
        if (i % 2 == 0)
            separados.push_back(separado(0, 7002, codprod, i % 4 ? 30 : 48, "s" + std::to_string(i),
                                         {{"CONTROLE", extra["CONTROLE"]}, {"OCORRENCIA", i % 8 ? "N" : "S"}}));
        if (i % 3 == 0)
            pallets.push_back(enderecoPallet(codprod, extra["CONTROLE"], "P" + std::to_string(i), "E" + std::to_string(i), 10, 7002));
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

    QElapsedTimer timer;
    timer.start();
    if (!t.tocaLinha("lvOCPedidoDisponivel", t.linhaCom("lvOCPedidoDisponivel", "NUNOTA", 7002))) {
        std::fprintf(stderr, "the order is not in the list\n");
        return 1;
    }
    t.espera();
    t.form->repaint();
    const double tudo = ms(timer);
    auto* modelo = static_cast<TModeloProdutos*>(t.lista("lvSeparaProdutos")->model());
    std::printf("product list: %d rows, %lld picks, %lld pallet addresses\n", modelo->rowCount(),
                static_cast<long long>(t.db().rowCount("TBSEPARAITENSEPARADOS")),
                static_cast<long long>(t.db().rowCount("TBENDXPALLET")));

    // The list step alone, as the worker and the continuation run it.
    TPedido pick;
    pick.SetIDPedido(0, 7002, 40, "P", 3, 7);
    const Separadores sep{QLocale().decimalPoint().toStdString(), QLocale().groupSeparator().toStdString()};
    timer.restart();
    const TContagensPallets contagens = TContagensPallets::Ler(kSeparacao, t.db(), pick);
    std::vector<TModeloProdutos::Item> linhas;
    for (Linha& l : AbreConsultaProdutos(kSeparacao, t.db(), pick)) {
        TextosProduto textos = TextosDoProduto(l, contagens, sep);
        linhas.push_back({std::move(l), std::move(textos)});
    }
    const double consulta = ms(timer);
    modelo->Preenche(std::move(linhas));
    t.form->repaint();
    const double lista = ms(timer);

    int rawRows = 0;
    const double raw = rawSelect(t.db(),
                                 "SELECT CODPROD, DESCRPROD, CONTROLE, CODVOLPRO, DESCRVOLPRO, CODPRODPAI, QTDMISTURA, "
                                 "QTDPALLET, NUNOTAORIG, SEQUENCIAORIG, QTDNEG FROM TBSEPARAITE WHERE SEQUENCIACOL = 7 "
                                 "AND CODEMP = 3 AND NUNOTA = 7002 ORDER BY DESCRPROD, CONTROLE",
                                 &rawRows);
    report("tap on the order (3 downloads + list)", tudo, raw, rawRows);
    report("list step (query, counts, badges, paint)", lista, raw, rawRows);
    std::printf("  of which the query, pallet counts and badge texts: %.1f ms\n", consulta);
    timer.restart();
    const std::size_t n = AbreConsultaProdutos(kSeparacao, t.db(), pick).size();
    std::printf("  the product query alone (%zu rows as JSON): %.1f ms\n", n, ms(timer));
    timer.restart();
    {
        SqlQuery q(t.db(), "SELECT CODPROD, DESCRPROD, CONTROLE, CODVOLPRO, DESCRVOLPRO, CODPRODPAI, QTDMISTURA, QTDPALLET, "
                           "NUNOTAORIG, SEQUENCIAORIG, QTDNEG FROM TBSEPARAITE ORDER BY DESCRPROD, CONTROLE");
        const std::size_t m = ::LinhasDaConsulta(q).size();
        std::printf("  the raw SELECT made into JSON rows (%zu rows): %.1f ms\n", m, ms(timer));
    }
    return 0;
}
