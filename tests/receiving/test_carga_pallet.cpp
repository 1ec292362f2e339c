/*
 * Tests the receiving logic below the screen: selecting a header, downloading its details,
 * handling its pallets and listing its counted items. Estado carries the selection between calls:
 * DetalharCargaNota sets GCarga, and SelecionaPallet, AddPallet or PalletZero then sets GPallet,
 * on which closing, reopening and listing work. Several refusals also release the current
 * selection, so the tests check the state after an error as well as its text. Neighbouring headers
 * that share part of the key are stored alongside, to show that each operation matches the whole
 * key.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ReceivingFixture.h"
#include "core/server/TConnWS.h"
#include "receiving/EstadoEntrada.h"
#include "support/ErrorText.h"

using namespace testsupport;
using namespace receivingtest;
using namespace receiving;

namespace {

// A whole load, hence note 0; the last number tells this collection from others of the same load.
const ChaveDocumento kCarga{3, 500, 0, 2};

// Lists the request targets in arrival order, so comparing the whole vector checks the order and
// also that nothing else was asked.
std::vector<std::string> alvos(const ConnectedClient& c)
{
    std::vector<std::string> out;
    for (const auto& r : c.server.requests())
        out.push_back(r.target);
    return out;
}

void parametroPallet(TDMConn& db, const char* logico)
{
    SqlQuery q(db, "INSERT INTO TBPARAMETROS (CHAVE, TIPO, LOGICO) VALUES ('UTILIZACONFPALLETENTRADA', 'L', :L)");
    q.bind("L", logico);
    q.exec();
}

// The receiving state of the pallets page of one header.
struct PaginaPallets {
    TestDatabase database;
    Estado estado;

    TDMConn& db() { return *database.db; }

    explicit PaginaPallets(const ChaveDocumento& k = kCarga)
    {
        // The header must be stored first: DetalharCargaNota reads it from the device and throws
        // when the key is not there.
        cabecalhoLocal(db(), k, "10");
        DetalharCargaNota(estado, db(), k.CODEMP, k.ORDEMCARGA, k.NUNOTA, k.SEQUENCIACOL, "C");
    }
};

}  // namespace

TEST(DetalheCargaNota, TheDetailAsksItemsThenTransfersOfTheHeaderAndReplacesBothTables)
{
    ConnectedClient c;
    Estado estado;
    cabecalhoLocal(c.db(), kCarga, "10", "COOPERATIVA AGRÍCOLA DO VALE");
    const TCarga& carga = DetalharCargaNota(estado, c.db(), 3, 500, 0, 2, "C");
    EXPECT_EQ(carga.FFornecedor, "COOPERATIVA AGRÍCOLA DO VALE");
    EXPECT_EQ(carga.FPlaca, "QRT4E56");
    EXPECT_EQ(TextoCargaNunota(carga), "Carga 500");

    // Leftover rows in both tables: if the download only appended, note 1 would show up in the
    // results below.
    c.db().execute("INSERT INTO TBENTRADASITE (NUNOTA) VALUES (1); INSERT INTO TBENTRADASXTRANSF (NUNOTA) VALUES (1)");
    // The quantities come in mixed forms on purpose: "12,5" with a decimal comma is stored as
    // 12.5, the number 2 of QUANTIDADEVOA lands in QUANTIDADE as 2.0, and an empty QTDMISTURA
    // becomes 0.0.
    c.server.onGet("ENTRADASITE", ScriptedReply::rows(json::array({{{"CODEMP", 3},
                                                                    {"ORDEMCARGA", 500},
                                                                    {"NUNOTA", 501},
                                                                    {"CODPROD", 10},
                                                                    {"DESCRPROD", "ARROZ TIPO 1 5KG"},
                                                                    {"QTDNEG", "12,5"},
                                                                    {"QUANTIDADEVOA", 2},
                                                                    {"QTDNEGVOA", "25"},
                                                                    {"QTDMISTURA", ""}}})));
    c.server.onGet("ENTRADASXTRANSFERIDOS", ScriptedReply::rows(json::array({{{"CODEMP", 3},
                                                                              {"NUNOTA", 501},
                                                                              {"NUNOTAORIG", 77},
                                                                              {"CODPROD", "10"},
                                                                              {"IDPALLET", "PLT-0001"},
                                                                              {"QTDNEG", 4.5}}})));
    c.server.clearRequests();

    BaixaDetalheCargaNota(*c.conn, c.db(), carga, 7);
    // A connection test precedes the two downloads. Each path carries the last argument of the
    // call (7) and then 3/500/0 from the header; the collection number is not sent.
    EXPECT_EQ(alvos(c), (std::vector<std::string>{"/Kelm/rest/TSMCOLETORKELM/TESTECONECTION/",
                                                  "/Kelm/rest/TSMCOLETORKELM/ENTRADASITE/7/3/500/0",
                                                  "/Kelm/rest/TSMCOLETORKELM/ENTRADASXTRANSFERIDOS/7/3/500/0"}));
    EXPECT_EQ(firstColumn(c.db(), "SELECT NUNOTA || '|' || DESCRPROD || '|' || QTDNEG || '|' || QUANTIDADE || '|' || "
                                  "QTDNEGVOA || '|' || QTDMISTURA FROM TBENTRADASITE"),
              std::vector<std::string>{"501|ARROZ TIPO 1 5KG|12.5|2.0|25.0|0.0"});
    EXPECT_EQ(firstColumn(c.db(), "SELECT NUNOTAORIG || '|' || IDPALLET || '|' || QTDNEG FROM TBENTRADASXTRANSF"),
              std::vector<std::string>{"77|PLT-0001|4.5"});

    // A bad item row leaves the items as they were and asks nothing more.
    c.server.onGet("ENTRADASITE", ScriptedReply::rows(json::array({7})));
    c.server.clearRequests();
    // The row is the bare number 7 instead of an object, so it is rejected, and the previously
    // downloaded note 501 must survive.
    EXPECT_EQ(errorOf([&] { BaixaDetalheCargaNota(*c.conn, c.db(), carga, 7); }),
              "Linha de dados inválida na resposta do servidor.");
    EXPECT_EQ(firstColumn(c.db(), "SELECT NUNOTA FROM TBENTRADASITE"), std::vector<std::string>{"501"});
    EXPECT_TRUE(c.server.requests("ENTRADASXTRANSFERIDOS").empty());
}

TEST(DetalheCargaNota, AHeaderMissingLocallyReleasesTheCurrentLoadAndThePalletModeIsTheParameter)
{
    TestDatabase database;
    TDMConn& db = *database.db;
    Estado estado;
    cabecalhoLocal(db, {1, 0, 700, 1}, "9");
    // With ORDEMCARGA 0 the text falls back to the note number, where a load would give "Carga
    // 500".
    EXPECT_EQ(TextoCargaNunota(DetalharCargaNota(estado, db, 1, 0, 700, 1, "C")), "Nro único 700");
    EXPECT_EQ(errorOf([&] { DetalharCargaNota(estado, db, 1, 0, 700, 2, "C"); }),
              "Não foi possível localizar a Entrada selecionada!");
    // The call before had selected collection 1; the failed one must not leave that header
    // current, or later steps would act on it.
    EXPECT_FALSE(estado.GCarga.has_value());

    // A missing parameter is an error, not "off". The trailing space belongs to the message and is
    // compared too.
    EXPECT_EQ(errorOf([&] { RecebePorPallet(db); }), "Parâmetro UTILIZACONFPALLETENTRADA não configurado ");
    parametroPallet(db, "S");
    EXPECT_TRUE(RecebePorPallet(db));
    // A stored parameter with a null value, unlike a missing one, simply counts as off.
    db.execute("UPDATE TBPARAMETROS SET LOGICO = NULL");
    EXPECT_FALSE(RecebePorPallet(db));
}

TEST(PalletsEntrada, NewPalletsFollowTheHighestNumberAndOnlyOneIsOpen)
{
    PaginaPallets p;
    pallet(p.db(), kCarga, 3, "F");          // a recount pallet counts for the numbering
    pallet(p.db(), {3, 500, 0, 1}, 9, "A");  // another collection of the same load does not

    // The highest number under this key is 3, so the new pallet is 4; the 9 of collection 1 would
    // have given 10.
    EXPECT_EQ(AddPallet(p.db(), p.estado).FNuPallet, 4);
    EXPECT_EQ(p.estado.GPallet->FStatus, "A");
    EXPECT_EQ(p.estado.GPallet->TextoPallet(*p.estado.GCarga), "CARGA 500 | PALLET 4 | ABERTO");

    EXPECT_EQ(errorOf([&] { AddPallet(p.db(), p.estado); }), "Possi um pallet Aberto!");
    // The refusal also drops the selection of pallet 4, although the pallet itself stays open in
    // the table.
    EXPECT_FALSE(p.estado.GPallet.has_value());
    EXPECT_EQ(pallets(p.db()), (std::vector<std::string>{"3/500/0/1/9 A", "3/500/0/2/3 F", "3/500/0/2/4 A"}));

    // Deleting the highest pallet gives its number to the next one.
    p.estado.GCarga->ExcluiPallet(p.db(), 4);
    // Pallet 3 is again the highest, so the number is 3 + 1. The deletion also removed the open
    // pallet that blocked the previous attempt.
    EXPECT_EQ(AddPallet(p.db(), p.estado).FNuPallet, 4);
}

TEST(PalletsEntrada, ClosingReopeningAndDeletingMatchTheWholeHeaderKeyAndThePallet)
{
    // Headers that share the load and note numbers with kCarga but not the whole key.
    const ChaveDocumento vizinhos[] = {{3, 500, 0, 1}, {4, 500, 0, 2}, {3, 500, 501, 2}};
    PaginaPallets p;
    pallet(p.db(), kCarga, 1, "A");
    for (const auto& k : vizinhos) {
        pallet(p.db(), k, 1, "A");
        contado(p.db(), k, 1, 1);
    }

    // FecharPallet and AbrirPallet act on the current pallet, so one has to be selected before
    // either is called.
    SelecionaPallet(p.db(), p.estado, 1);
    EXPECT_EQ(errorOf([&] { FecharPallet(p.db(), p.estado); }), "Não possui produtos conferido.")
        << "the neighbours' items are not this pallet's";
    // Unlike the refusal for an already open pallet in AddPallet, this one keeps the pallet
    // selected, so closing can be retried once an item is counted.
    EXPECT_EQ(p.estado.GPallet->FStatus, "A");

    contado(p.db(), kCarga, 1, 1);
    // Closing returns the refreshed pallet list and updates the selected pallet too; both must
    // agree with the table.
    const auto lista = FecharPallet(p.db(), p.estado);
    ASSERT_EQ(lista.size(), 1u);
    EXPECT_EQ(lista[0]["STATUS"], "F");
    EXPECT_EQ(p.estado.GPallet->FStatus, "F");
    EXPECT_EQ(pallets(p.db()),
              (std::vector<std::string>{"3/500/0/1/1 A", "3/500/0/2/1 F", "3/500/501/2/1 A", "4/500/0/2/1 A"}));
    // The result is optional: here it holds false for a closed pallet and true once it is
    // reopened, while the pallet-zero case further down gets no value at all.
    EXPECT_EQ(p.estado.GPallet->BarraLeituraVisivel(true), false);
    EXPECT_EQ(p.estado.GPallet->TextoPallet(*p.estado.GCarga), "CARGA 500 | PALLET 1 | FECHADO");

    // The neighbours' open pallets do not stop this one from reopening.
    EXPECT_EQ(AbrirPallet(p.db(), p.estado).size(), 1u);
    EXPECT_EQ(p.estado.GPallet->BarraLeituraVisivel(true), true);
    EXPECT_EQ(pallets(p.db()),
              (std::vector<std::string>{"3/500/0/1/1 A", "3/500/0/2/1 A", "3/500/501/2/1 A", "4/500/0/2/1 A"}));

    p.estado.GCarga->ExcluiPallet(p.db(), 1);
    EXPECT_EQ(pallets(p.db()), (std::vector<std::string>{"3/500/0/1/1 A", "3/500/501/2/1 A", "4/500/0/2/1 A"}));
    // Deleting a pallet takes its counted items with it, but only those under the same full key.
    EXPECT_EQ(itens(p.db()), (std::vector<std::string>{"3/500/0/1/1 #1", "3/500/501/2/1 #1", "4/500/0/2/1 #1"}));
    // The row is already gone, so a repeated deletion is reported instead of passing silently.
    EXPECT_EQ(errorOf([&] { p.estado.GCarga->ExcluiPallet(p.db(), 1); }), "Pallet não encontrado");
}

TEST(PalletsEntrada, ReopeningWhileAnotherPalletIsOpenReleasesTheCurrentPallet)
{
    PaginaPallets p;
    pallet(p.db(), kCarga, 1, "F");
    pallet(p.db(), kCarga, 2, "A");
    SelecionaPallet(p.db(), p.estado, 1);
    // The message names the pallet that blocks the reopening, and its carriage return is part of
    // the compared text.
    EXPECT_EQ(errorOf([&] { AbrirPallet(p.db(), p.estado); }), "Possui outro pallet Aberto!\rPAllet: 2");
    EXPECT_FALSE(p.estado.GPallet.has_value());
    // The failed attempt left no current pallet, so both operations now stop at that check, before
    // touching any row.
    EXPECT_EQ(errorOf([&] { AbrirPallet(p.db(), p.estado); }), "Nenhum Item Conferido!");
    EXPECT_EQ(errorOf([&] { FecharPallet(p.db(), p.estado); }), "Nenhum Item Conferido!");
    EXPECT_EQ(pallets(p.db()), (std::vector<std::string>{"3/500/0/2/1 F", "3/500/0/2/2 A"}));

    EXPECT_EQ(errorOf([&] { SelecionaPallet(p.db(), p.estado, 5); }),
              "Não foi possível localizar o Pallet selecionado!");
    EXPECT_FALSE(p.estado.GPallet.has_value());
}

TEST(PalletsEntrada, ThePalletListMarksRecountsAndOffersDeletionOnTheHighestPallet)
{
    PaginaPallets p;
    pallet(p.db(), kCarga, 1, "F");  // recount, counted again
    pallet(p.db(), kCarga, 2, "F");  // recount, still empty
    pallet(p.db(), kCarga, 3, "A");  // recount, open
    pallet(p.db(), kCarga, 4, "A");
    contado(p.db(), kCarga, 1, 1);
    contado(p.db(), kCarga, 1, 2);
    contado(p.db(), {3, 500, 0, 1}, 2, 1);  // another collection's item is not this pallet's
    // Pallets 1 to 3 have something to recount; pallet 4 has nothing and serves as the plain case.
    for (int n : {1, 2, 3}) {
        SqlQuery q(p.db(), "INSERT INTO TBENTRADASREC (CODEMP, ORDEMCARGA, NUNOTA, SEQUENCIACOL, PALLET, CODPROD) "
                           "VALUES (3, 500, 0, 2, :PALLET, 10)");
        q.bind("PALLET", n);
        q.exec();
    }
    SqlQuery(p.db(), "INSERT INTO TBENTRADASREC (CODEMP, ORDEMCARGA, NUNOTA, SEQUENCIACOL, PALLET, CODPROD) "
                     "VALUES (3, 500, 0, 2, 1, 11)")
        .exec();  // two products to recount on pallet 1: still one row

    const auto rows = p.estado.GCarga->AbreListaPallets(p.db());
    std::vector<std::string> listed;
    for (const auto& r : rows)
        listed.push_back(r.dump());
    // Rows come highest pallet first. POSSUIITEM is the number of counted items, 2 on pallet 1,
    // and ULTPALLET repeats the highest number, 4, in each row.
    EXPECT_EQ(listed,
              (std::vector<std::string>{R"({"PALLET":4,"STATUS":"A","RECONTAR":"N","POSSUIITEM":0,"ULTPALLET":4})",
                                        R"({"PALLET":3,"STATUS":"A","RECONTAR":"S","POSSUIITEM":0,"ULTPALLET":4})",
                                        R"({"PALLET":2,"STATUS":"F","RECONTAR":"S","POSSUIITEM":0,"ULTPALLET":4})",
                                        R"({"PALLET":1,"STATUS":"F","RECONTAR":"S","POSSUIITEM":2,"ULTPALLET":4})"}));

    struct Case {
        MarcaRecontagem marca;
        bool aberto, opcoes;
    };
    // One case per listed row, in the same order: pallets 4, 3, 2 and 1. A recount pallet shows
    // Recontar while it has no items and Conferido once it has some, as pallet 1 does; only pallet
    // 4, equal to ULTPALLET, offers the options.
    const Case cases[] = {{MarcaRecontagem::Nenhuma, true, true},
                          {MarcaRecontagem::Recontar, true, false},
                          {MarcaRecontagem::Recontar, false, false},
                          {MarcaRecontagem::Conferido, false, false}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(listed[i]);
        const auto t = TextosLinhaPallet(rows[i]);
        EXPECT_EQ(t.descricao, "PALLET " + rows[i]["PALLET"].dump());
        EXPECT_EQ(t.marca, cases[i].marca);
        EXPECT_EQ(t.aberto, cases[i].aberto);
        EXPECT_EQ(t.opcoes, cases[i].opcoes);
    }
    // Pallets 3 and 4 are both open here, which AddPallet would not allow, and the lower number is
    // reported.
    EXPECT_EQ(p.estado.GCarga->VerificaPalletAberto(p.db()), 3);
    EXPECT_EQ(p.estado.GCarga->GetUltimoPallet(p.db()), 4);
}

TEST(ItensConferidos, TheListShowsThePalletsMostRecentItemsInPagesOf50)
{
    PaginaPallets p({1, 0, 700, 1});
    // 120 items make two full pages and a partial one: 50 + 50 + 20. Only the newest has a
    // validity, so the first page shows both a formatted date and an empty one.
    for (int seq = 1; seq <= 120; ++seq)
        contado(p.db(), {1, 0, 700, 1}, 0, seq, seq == 120 ? "2025-03-05" : "");
    contado(p.db(), {1, 0, 700, 2}, 0, 500);  // another collection of the same note
    contado(p.db(), {1, 0, 700, 1}, 1, 600);  // another pallet

    // Makes pallet 0 current, the one holding items counted without pallets; its text therefore
    // names just the order.
    TPallet& atual = PalletZero(p.estado);
    EXPECT_EQ(atual.TextoPallet(*p.estado.GCarga), "PEDIDO 700");
    EXPECT_EQ(atual.BarraLeituraVisivel(false), std::nullopt);

    const auto primeira = atual.AbreListaProdutos(p.db(), "");
    ASSERT_EQ(primeira.size(), 50u);
    // Columns that contado leaves unset come out as empty text or 0 rather than null.
    EXPECT_EQ(primeira.front().dump(),
              R"({"CODEMP":1,"NUNOTA":700,"ORDEMCARGA":0,"SEQUENCIACOL":1,"PALLET":0,"CODPROD":10,)"
              R"("DESCRPROD":"ARROZ TIPO 1 5KG","CONTROLE":"","CODVOLPADRAO":"","DESCRVOLPADRAO":"","CODVOL":"",)"
              R"("DESCRVOL":"","QTDMULTIPLICAVOA":0,"QTDNEG":2,"QTDCOLTEL":2,"SEQUENCIACOLTEL":120,)"
              R"("DTVAL":"05/03/2025"})");
    // The first page runs from 120 down to 120 - 50 + 1 = 71.
    EXPECT_EQ(primeira.back()["SEQUENCIACOLTEL"], 71);
    EXPECT_EQ(primeira.back()["DTVAL"], "");
    // Each call continues where the previous one stopped, so the order of these calls matters:
    // this page holds 70 to 21 and the next the remaining 20.
    EXPECT_EQ(atual.AbreListaProdutos(p.db(), "").front()["SEQUENCIACOLTEL"], 70);
    EXPECT_EQ(atual.AbreListaProdutos(p.db(), "").size(), 20u);

    // This field holds the paging position; setting it to 0 makes the next call start again from
    // the newest item.
    atual.FRecnoAnaliticoMAX = 0;
    EXPECT_EQ(atual.AbreListaProdutos(p.db(), "").front()["SEQUENCIACOLTEL"], 120);
}
