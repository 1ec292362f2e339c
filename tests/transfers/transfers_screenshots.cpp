// Renders the transfer screens offscreen at 480 x 800 into PNG files for review:
//   transfers_screenshots <folder>
// for each screen: the document list, a new document's header, the compose-lot panel with the address
// row, the address picker with its warehouses and streets.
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

bool telas(const transfers::TransfereVariante& v, const QString& folder, const char* prefixo)
{
    Tela t(v, 2);
    const auto nome = [prefixo](const char* sufixo) { return std::string(prefixo) + "_" + sufixo; };
    t.server.onGet("ARMAZENAGEMSUGEREAGRUPADOR",
                   ScriptedReply::rows(json::array({enderecoSugerido(1, "A", "", "ARMAZÉM 1", "", 0),
                                                    enderecoSugerido(2, "A", "", "ARMAZÉM 2", "", 3),
                                                    enderecoSugerido(10, "R", "1", "RUA A", "", 3),
                                                    enderecoSugerido(11, "R", "1", "RUA B", "", 3),
                                                    enderecoSugerido(100, "P", "10", "NÍVEL 1", "", 3),
                                                    enderecoSugerido(1001, "E", "100", "A-01-01", "0101", 3),
                                                    enderecoSugerido(1002, "E", "100", "A-01-02", "0102", 3)})));
    t.server.onGet("ENDERECOARMAZEM",
                   ScriptedReply::rows(json::array({{{"CODEND", 1001}, {"DESCRENDRESUMIDA", "A-01-01"}, {"ANALITICO", "S"},
                                                     {"TIPO", "E"}, {"ATIVO", "S"}, {"CODENDPAI", 100},
                                                     {"DESCRENDRESUMIDAPAI", "NÍVEL 1"}, {"CODBARRAS", "0101"},
                                                     {"CODEMP", 3}, {"CODLOCAL", 202}}})));
    documentos(t.db(), v);
    if (!t.abre())
        return false;
    settle(4500);  // the menu's toasts have gone
    testsupport::saveScreenshot(t.form.get(), folder, nome("lista").c_str());
    if (!t.novoComLeitura())
        return false;
    testsupport::saveScreenshot(t.form.get(), folder, nome("painel").c_str());
    testsupport::tap(t.w("EdQtde"));
    t.digitaQtde("3");
    settle(300);
    testsupport::saveScreenshot(t.form.get(), folder, nome("painel_teclado").c_str());
    FecharTeclado(t.tela()->teclado);
    settle(100);
    // CONFIRMAR: the first item is in the document's list under the header.
    t.toca("BtConfirmarLote");
    settle(200);
    testsupport::saveScreenshot(t.form.get(), folder, nome("cabecalho").c_str());
    // The header collapsed by a tap on its block, then expanded again by its tab.
    t.tocaCabecalho(260);
    t.espera();
    testsupport::saveScreenshot(t.form.get(), folder, nome("cabecalho_recolhido").c_str());
    t.toca("img_borda");
    testsupport::digita(t.w<QLineEdit>("EdCodBarras"), "7891000100103");
    QTest::keyClick(t.w<QLineEdit>("EdCodBarras"), Qt::Key_Return);
    settle(600);
    t.espera();
    t.toca("BtBuscarEndereços");
    t.toca("Button3");
    settle(200);
    t.toca("BtArm1");
    settle(200);
    testsupport::saveScreenshot(t.form.get(), folder, nome("enderecos").c_str());
    t.toca("LBIRua1");
    settle(200);
    testsupport::saveScreenshot(t.form.get(), folder, nome("enderecos_rua").c_str());
    t.tocaLinha("lvEnderecos", 1);
    settle(200);
    t.toca("BtConfirmarLote");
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
    if (!telas(transfers::VarianteEmpresas(), folder, "transfere_empresas") ||
        !telas(transfers::VarianteLocais(), folder, "transfere_locais")) {
        std::fprintf(stderr, "a transfer screen did not open\n");
        return 1;
    }
    return 0;
}
