// Renders the transfer screens offscreen at 480 x 800 into PNG files for review:
//   transfers_screenshots <folder>
// for each screen: the document list, the compose-lot panel with the address row (also with the keyboard
// open), a new document's header with its first item (expanded and collapsed), the address list of the
// panel, the panel with the address chosen and the document's two items.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>

#include <cstdio>

#include "TelaTransfereFixture.h"
#include "support/Screenshots.h"
#include "support/Touch.h"
#include "toolkit/Funcoes.h"
#include "transfers/TransfereDocumento.h"
#include "shell/FormWorker.h"

using namespace transfertest;

namespace {

using testsupport::settle;

// Two stored documents: one sent, one refused by the server.
void documentos(TDMConn& db, const transfers::TransfereVariante& v)
{
    SqlQuery q(db, std::string("INSERT INTO ") + v.tabelaCab +
                       " (IDKELM, DHINIC, CODEMPORIG, NOMEFANTASIAORIG, CODTIPOPER, DESCRTIPOPER, CODLOCALORIG, "
                       "CODLOCALDEST, ENVIADO, MSGERRO, NUNOTAERP) VALUES (:K, :DH, '3', 'MATRIZ', :T, :D, '0', '0', "
                       ":E, :M, :N)");
    const bool emp = v.empresaDestino;
    struct Doc {
        const char *k, *dh, *e, *m, *n;
    };
    for (const Doc& d : {Doc{"u12dh240301081500r101", "2024-03-01 08:15:00", "S", "", "48213"},
                         Doc{"u12dh240302093000r202", "2024-03-02 09:30:00", "N", "Local de origem sem saldo", ""}}) {
        q.reset();
        q.bind("K", d.k).bind("DH", d.dh).bind("T", emp ? "1500" : "1600");
        q.bind("D", emp ? "TRANSFERÊNCIA ENTRE EMPRESAS" : "TRANSFERÊNCIA ENTRE LOCAIS");
        q.bind("E", d.e).bind("M", d.m).bind("N", d.n);
        q.exec();
    }
}

// What a screen's pictures are drawn with: the two products read, the quantity typed for the first.
struct Itens {
    json primeiro, segundo;
    const char* quantidade;
};

// The index of the row of the list that shows the text, -1 when none does.
int linhaCom(Tela& t, const char* lista, const QString& texto)
{
    const auto linhas = t.linhas(lista);
    for (int r = 0; r < static_cast<int>(linhas.size()); ++r)
        if (linhas[r].contains(texto))
            return r;
    return -1;
}

bool telas(const transfers::TransfereVariante& v, const Itens& itens, const QString& folder, const char* prefixo)
{
    Tela t(v, 2);
    const auto nome = [prefixo](const char* sufixo) { return std::string(prefixo) + "_" + sufixo; };
    t.server.onGet("TRANSFERELOCALCODBARRAS",
                   std::vector<ScriptedReply>{ScriptedReply::rows(json::array({itens.primeiro})),
                                              ScriptedReply::rows(json::array({itens.segundo}))});
    t.server.onGet("ARMAZENAGEMSUGEREAGRUPADOR",
                   ScriptedReply::rows(json::array({enderecoSugerido(100, "P", "10", "NÍVEL 1", "", 3),
                                                    enderecoSugerido(1001, "E", "100", "A-01-01", "0101", 3),
                                                    enderecoSugerido(1002, "E", "100", "A-01-02", "0102", 3),
                                                    enderecoSugerido(1003, "E", "100", "A-01-03", "0103", 3)})));
    t.server.onGet("ENDERECOARMAZEM", ScriptedReply::rows(json::array({{{"CODEND", 1002},
                                                                        {"DESCRENDRESUMIDA", "A-01-02"},
                                                                        {"ANALITICO", "S"},
                                                                        {"TIPO", "E"},
                                                                        {"ATIVO", "S"},
                                                                        {"CODENDPAI", 100},
                                                                        {"DESCRENDRESUMIDAPAI", "RUA A"},
                                                                        {"CODBARRAS", "0102"},
                                                                        {"CODEMP", 3},
                                                                        {"CODLOCAL", 202}}})));
    documentos(t.db(), v);
    if (!t.abre())
        return false;
    settle(4500);  // the menu's toasts have gone
    testsupport::saveScreenshot(t.form.get(), folder, nome("lista").c_str());
    if (!t.novoComLeitura(QString::fromStdString(itens.primeiro["CODBARRA"].get<std::string>())))
        return false;
    testsupport::saveScreenshot(t.form.get(), folder, nome("painel").c_str());
    testsupport::tap(t.w("EdQtde"));
    t.digitaQtde(QString::fromLatin1(itens.quantidade));
    settle(300);
    testsupport::saveScreenshot(t.form.get(), folder, nome("painel_teclado").c_str());
    FecharTeclado(t.tela()->teclado);
    settle(100);
    // CONFIRMAR: the first item is in the document's list under the header.
    if (!t.toca("BtConfirmarLote"))
        return false;
    settle(200);
    testsupport::saveScreenshot(t.form.get(), folder, nome("cabecalho").c_str());
    // The header collapsed by a tap on its block: the scan row shows.
    if (!t.tocaCabecalho(260) || !t.espera())
        return false;
    testsupport::saveScreenshot(t.form.get(), folder, nome("cabecalho_recolhido").c_str());
    // The second product, its address picked in the address list.
    testsupport::leNoCampo(t.w("EdCodBarras"), QString::fromStdString(itens.segundo["CODBARRA"].get<std::string>()));
    if (!testsupport::waitUntil([&] { return t.w("LayCompoeLote")->isVisible(); }) || !t.espera() ||
        !t.toca("BtBuscarEndereços") || t.pagina() != "TbEnderecamentoXProduto")
        return false;
    settle(200);
    testsupport::saveScreenshot(t.form.get(), folder, nome("enderecos").c_str());
    if (!t.tocaLinha("lvEnderecos", linhaCom(t, "lvEnderecos", QStringLiteral("A-01-02"))) ||
        t.pagina() != "tbProdutos")
        return false;
    t.digitaQtde(QStringLiteral("2"));
    settle(200);
    testsupport::saveScreenshot(t.form.get(), folder, nome("painel_endereco").c_str());
    if (!t.toca("BtConfirmarLote"))
        return false;
    settle(200);
    testsupport::saveScreenshot(t.form.get(), folder, nome("itens").c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The program's own start: its name and look before the first widget.
    ColetorApplication app(argc, argv);
    const QString folder = testsupport::screenshotFolder(argc, argv);
    const Itens empresas{linhaLeitura(),
                         linhaLeitura({{"CODPROD", "20"},
                                       {"DESCRPROD", "FEIJÃO CARIOCA 1KG"},
                                       {"CODBARRA", "7891000100202"},
                                       {"CODVOL", "FD"},
                                       {"DESCRVOLVOA", "FD"},
                                       {"QUANTIDADE", 6}}),
                         "3"};
    const Itens locais{linhaLeitura({{"CODPROD", "30"},
                                     {"DESCRPROD", "ÓLEO DE SOJA 900ML"},
                                     {"CODBARRA", "7891000100301"},
                                     {"CODVOL", "CX"},
                                     {"DESCRVOLVOA", "CX"},
                                     {"QUANTIDADE", 20}}),
                       linhaLeitura({{"CODPROD", "40"},
                                     {"DESCRPROD", "AÇÚCAR CRISTAL 2KG"},
                                     {"CODBARRA", "7891000100400"},
                                     {"CODVOL", "FD"},
                                     {"DESCRVOLVOA", "FD"},
                                     {"QUANTIDADE", 10}}),
                       "5"};
    if (!telas(transfers::VarianteEmpresas(), empresas, folder, "transfere_empresas") ||
        !telas(transfers::VarianteLocais(), locais, folder, "transfere_locais")) {
        std::fprintf(stderr, "a transfer screen did not open\n");
        return 1;
    }
    return 0;
}
