// The product list of a pick on awkward local data, on both screens: a NULL control beside an empty
// one, journal rows of every control type (NULL among them), fractional sums, journal rows of other
// orders and tasks, items without any journal, several pallets per product with tied and NULL pallet
// minimums and addresses without a short description. Every row's values (what the row carries as
// JSON), its badge texts and the order of the rows are checked as a whole; and the items grouped as
// the database groups them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "core/server/BuscaDefs.h"
#include "core/db/TDMConn.h"
#include "picking/ListaSeparaProdutos.h"
#include "support/TempFolder.h"

using namespace picking;
using json = nlohmann::ordered_json;

namespace {

// One row into a table, every member bound (a JSON null as NULL).
void insere(TDMConn& db, std::string_view tabela, const json& valores)
{
    std::string colunas, parametros;
    for (const auto& [coluna, valor] : valores.items()) {
        colunas += (colunas.empty() ? "" : ", ") + coluna;
        parametros += (parametros.empty() ? ":" : ", :") + coluna;
    }
    SqlQuery q(db, "INSERT INTO " + std::string(tabela) + " (" + colunas + ") VALUES (" + parametros + ")");
    for (const auto& [coluna, valor] : valores.items()) {
        if (valor.is_null())
            q.bindNull(coluna);
        else if (valor.is_number_integer())
            q.bind(coluna, valor.get<std::int64_t>());
        else if (valor.is_number())
            q.bind(coluna, valor.get<double>());
        else
            q.bind(coluna, valor.get<std::string>());
    }
    q.exec();
}

constexpr int kSeq = 7, kEmp = 3, kCarga = 500, kNota = 9001;

// An item row of the pick (the requisition's table has no load).
void item(TDMConn& db, const DefinicaoSeparacao& def, int codprod, const std::string& descr, const json& controle,
          const json& qtdneg, const json& extra = json::object())
{
    json row = {{"SEQUENCIACOL", kSeq}, {"CODEMP", kEmp},           {"NUNOTA", kNota},      {"NUNOTAORIG", 0},
                {"SEQUENCIAORIG", 0},   {"CODPRODPAI", 0},          {"QTDMISTURA", 0},      {"CODPROD", codprod},
                {"DESCRPROD", descr},   {"CONTROLE", controle},     {"SEQUENCIA", 1},       {"QTDNEG", qtdneg},
                {"CODVOLPRO", "UN"},    {"DESCRVOLPRO", "UNIDADE"}, {"LOCALIZACAOPRO", ""}, {"TIPCONTEST", "N"},
                {"QTDPALLET", 0}};
    if (def.comCarga())
        row["ORDEMCARGA"] = kCarga;
    row.update(extra);
    insere(db, def.tabelaIte, row);
}

// A journal row: product, control, control type, occurrence, quantity and typed quantity.
void separado(TDMConn& db, const DefinicaoSeparacao& def, const json& codprod, const json& controle,
              const json& tipcontest, const json& ocorrencia, const json& qtdneg, const json& qtdnegvoa,
              const json& extra = json::object())
{
    json row = {{"SEQUENCIACOL", kSeq},   {"CODEMP", kEmp},           {"NUNOTA", kNota},          {"CODPROD", codprod},
                {"CONTROLE", controle},   {"TIPCONTEST", tipcontest}, {"OCORRENCIA", ocorrencia}, {"QTDNEG", qtdneg},
                {"QTDNEGVOA", qtdnegvoa}, {"ENVIADO", "S"},           {"LOCALIZACAO", ""}};
    if (def.comCarga())
        row["ORDEMCARGA"] = kCarga;
    row.update(extra);
    insere(db, def.tabelaSeparados, row);
}

// A pallet-address row.
void pallet(TDMConn& db, const json& codprod, const json& controle, const json& idpallet, const json& codend,
            const json& descr, const json& pai = "RUA A")
{
    insere(db, "TBENDXPALLET",
           {{"CODPROD", codprod},
            {"CONTROLE", controle},
            {"IDPALLET", idpallet},
            {"CODEND", codend},
            {"DESCRENDRESUMIDA", descr},
            {"DESCRENDRESUMIDAPAI", pai},
            {"EDRCODBARRAS", "E"},
            {"QTD", 1}});
}

void dadosDificeis(TDMConn& db, const DefinicaoSeparacao& def)
{
    // 100: a NULL control and an empty one are two rows. Another control type counts for both; "N"
    // with the empty control only for the empty one; a NULL control type for neither.
    item(db, def, 100, "AGUA", nullptr, 3);
    item(db, def, 100, "AGUA", "", 2);
    separado(db, def, 100, "X", "L", "N", 1, 1);
    separado(db, def, 100, "", "N", "N", 0.5, 0.5);
    separado(db, def, 100, "", nullptr, "N", 7, 7);
    separado(db, def, 100, nullptr, "L", "S", 0.25, 0.25);
    // Pallets of the empty control: the smallest pallet twice, the smaller address of it wins. The
    // NULL control has pallets too, but no item matches a NULL control.
    pallet(db, 100, "", "P2", 5, "B-05");
    pallet(db, 100, "", "P1", 9, "C-09");
    pallet(db, 100, "", "P1", 7, "A-07");
    pallet(db, 100, nullptr, "P0", 1, "Z-01");

    // 200: fractional sums, items and journal alike, with a control of a lot type; a NULL occurrence
    // counts as a pick; the lot L2 only cut.
    item(db, def, 200, "BOLACHA", "L1", 1.1);
    item(db, def, 200, "BOLACHA", "L1", 2.2);
    separado(db, def, 200, "L1", "L", nullptr, 1.1, 1.1);
    separado(db, def, 200, "L1", "L", "N", 2.2, 2.2);
    item(db, def, 200, "BOLACHA", "L2", 0.7);
    separado(db, def, 200, "L2", "L", "S", 0.3, 0.3);
    separado(db, def, 200, "L9", "S", "N", 5, 5);  // a serial type needs the item's own control
    // Pallet ids compare as texts: "10" before "9". The parent without a text gives no address.
    pallet(db, 200, "L1", "9", 1, "L1-9");
    pallet(db, 200, "L1", "10", 2, "L1-10");
    pallet(db, 200, "L2", "A", 3, "L2-A", nullptr);

    // 300: pallets of 10, picks of 10, 10, 10 and 5 and cuts of 2.5 and 2.5; the smallest pallet's
    // rows with a NULL and a real address.
    item(db, def, 300, "CAFE", "", 35, {{"QTDPALLET", 10}});
    item(db, def, 300, "CAFE", "", 10, {{"QTDPALLET", 10}});
    for (double q : {10.0, 10.0, 5.0, 10.0})
        separado(db, def, 300, "", "N", "N", q, q);
    separado(db, def, 300, "", "N", "S", 2.5, 2.5);
    separado(db, def, 300, "", "N", "S", 2.5, 2.5);
    pallet(db, 300, "", "P5", nullptr, "NULO");
    pallet(db, 300, "", "P5", 3, "C-03");
    pallet(db, 300, "", "P6", 1, "C-01");

    // 400: pallets of 6, typed quantities tied in their counts; the address has no short description.
    item(db, def, 400, "DOCE", "", 30, {{"QTDPALLET", 6}});
    for (double q : {6.0, 4.0, 6.0, 4.0})
        separado(db, def, 400, "", "N", "N", q, q);
    pallet(db, 400, "", "P7", 1, "");

    // 500: fully picked, its pallets have no id.
    item(db, def, 500, "ERVILHA", "", 4);
    separado(db, def, 500, "", "N", "N", 4, 4);
    pallet(db, 500, "", nullptr, 1, "E-01");

    // 600: no journal at all, but journal rows of another order, another task and no product.
    item(db, def, 600, "FARINHA", "", 8, {{"NUNOTAORIG", 8000}, {"SEQUENCIAORIG", 2}, {"QTDMISTURA", 1.5}});
    separado(db, def, 600, "", "N", "N", 3, 3, {{"NUNOTA", kNota + 1}});
    separado(db, def, 600, "", "N", "N", 3, 3, {{"SEQUENCIACOL", kSeq + 1}});
    separado(db, def, nullptr, "", "N", "N", 3, 3);

    // 700 and 701: the same description, ordered by control; 700 twice from two orders of origin.
    item(db, def, 700, "GELEIA", "B", 2, {{"NUNOTAORIG", 8002}, {"SEQUENCIAORIG", 1}});
    item(db, def, 700, "GELEIA", "B", 2, {{"NUNOTAORIG", 8001}, {"SEQUENCIAORIG", 1}});
    item(db, def, 701, "GELEIA", "A", 2);
    separado(db, def, 700, "B", "L", "N", 1, 1);

    // 800: no requested quantity at all; an empty text as a picked quantity.
    item(db, def, 800, "HORTELA", "", nullptr);
    item(db, def, 801, "IOGURTE", "", 2);
    separado(db, def, 801, "", "N", "N", "", "");
    // The smallest pallet with no address at all: the last of its rows gives the text.
    pallet(db, 801, "", "Q1", nullptr, "N-1");
    pallet(db, 801, "", "Q1", nullptr, "N-2");

    // Items of another task are not the pick's.
    item(db, def, 900, "JILO", "", 1, {{"SEQUENCIACOL", kSeq + 1}});
}

std::string visto(const Linha& l, const TextosProduto& t)
{
    return l.dump() + " | " + t.descricao + " | " + t.separados + " | " + t.pendentes + " | " +
           (t.mostraCorte ? "corte:" + t.corte : "") + " | " + t.endereco + " | " + t.mistura +
           (t.descricaoLonga ? " | longa" : "");
}

// The rows with their texts as the list is built for the screen, or from the query and the pallet
// counts read each on its own.
std::vector<std::string> lista(const DefinicaoSeparacao& def, TDMConn& db, const TPedido& p, bool juntos)
{
    const Separadores sep{",", "."};
    std::vector<std::string> vistos;
    if (juntos) {
        for (const auto& produto : ListaDeProdutos(def, db, p, sep))
            vistos.push_back(visto(produto.linha, produto.textos));
        return vistos;
    }
    const auto contagens = TContagensPallets::Ler(def, db, p);
    for (const auto& l : AbreConsultaProdutos(def, db, p))
        vistos.push_back(visto(l, TextosDoProduto(l, contagens, sep)));
    return vistos;
}

}  // namespace

TEST(PickingProductList, AwkwardJournalAndPalletsGiveTheRowsTheirValuesBadgesAndOrder)
{
    for (const DefinicaoSeparacao* def : {&kSeparacao, &kRequisicao}) {
        SCOPED_TRACE(std::string(def->tabelaIte));
        testsupport::TestDatabase banco;
        TDMConn& db = *banco.db;
        dadosDificeis(db, *def);
        TPedido p;
        p.SetIDPedido(def->comCarga() ? kCarga : 0, kNota, 40, "P", kEmp, kSeq);
        // The row's JSON | description | picked | pending | cut | address | mix. Still to pick with
        // something picked, still to pick, then fully picked (the sum of 1.1 and 2.2 picked as 1.1 and
        // 2.2 is all of it); the NULL control before the empty one, rows alike in all four keys by their
        // order of origin.
        const std::vector<std::string> esperados = {
            "{\"CODPROD\":100,\"DESCRPROD\":\"AGUA\",\"CONTROLE\":\"\",\"CODVOLPRO\":\"UN\",\"DESCRVOLPRO\":"
            "\"UNIDADE\",\"CODPRODPAI\":0,\"QTDMISTURA\":0,\"QTDPALLET\":0,\"NUNOTAORIG\":0,\"SEQUENCIAORIG\":0,"
            "\"QTDNEG\":3,\"DESCRENDRESUMIDA\":\"\",\"QTDSEPARADA\":1,\"QTDLOG\":0.25} | AGUA | 1\rUNIDADE | "
            "1,75\rUNIDADE | corte:0,25\rUNIDADE |  | ",
            "{\"CODPROD\":100,\"DESCRPROD\":\"AGUA\",\"CONTROLE\":\"\",\"CODVOLPRO\":\"UN\",\"DESCRVOLPRO\":"
            "\"UNIDADE\",\"CODPRODPAI\":0,\"QTDMISTURA\":0,\"QTDPALLET\":0,\"NUNOTAORIG\":0,\"SEQUENCIAORIG\":0,"
            "\"QTDNEG\":2,\"DESCRENDRESUMIDA\":\"RUA A | A-07\",\"QTDSEPARADA\":1.5,\"QTDLOG\":0.25} | AGUA | "
            "1,5\rUNIDADE | 0,25\rUNIDADE | corte:0,25\rUNIDADE | RUA A | A-07 | ",
            "{\"CODPROD\":300,\"DESCRPROD\":\"CAFE\",\"CONTROLE\":\"\",\"CODVOLPRO\":\"UN\",\"DESCRVOLPRO\":"
            "\"UNIDADE\",\"CODPRODPAI\":0,\"QTDMISTURA\":0,\"QTDPALLET\":10,\"NUNOTAORIG\":0,\"SEQUENCIAORIG\":0,"
            "\"QTDNEG\":45,\"DESCRENDRESUMIDA\":\"RUA A | C-03\",\"QTDSEPARADA\":35,\"QTDLOG\":5} | CAFE | 1 x 5\r + 3 "
            "x 10 | \r + 1 x 5 | corte:5 | RUA A | C-03 | ",
            "{\"CODPROD\":400,\"DESCRPROD\":\"DOCE\",\"CONTROLE\":\"\",\"CODVOLPRO\":\"UN\",\"DESCRVOLPRO\":"
            "\"UNIDADE\",\"CODPRODPAI\":0,\"QTDMISTURA\":0,\"QTDPALLET\":6,\"NUNOTAORIG\":0,\"SEQUENCIAORIG\":0,"
            "\"QTDNEG\":30,\"DESCRENDRESUMIDA\":\"\",\"QTDSEPARADA\":20,\"QTDLOG\":0} | DOCE | 2 x 4\r + 2 x 6 | 1 x "
            "6\r + 1 x 4 |  |  | ",
            "{\"CODPROD\":700,\"DESCRPROD\":\"GELEIA\",\"CONTROLE\":\"B\",\"CODVOLPRO\":\"UN\",\"DESCRVOLPRO\":"
            "\"UNIDADE\",\"CODPRODPAI\":0,\"QTDMISTURA\":0,\"QTDPALLET\":0,\"NUNOTAORIG\":8001,\"SEQUENCIAORIG\":1,"
            "\"QTDNEG\":2,\"DESCRENDRESUMIDA\":\"\",\"QTDSEPARADA\":1,\"QTDLOG\":0} | GELEIA B\r8001/1 | 1\rUNIDADE | "
            "1\rUNIDADE |  |  | ",
            "{\"CODPROD\":700,\"DESCRPROD\":\"GELEIA\",\"CONTROLE\":\"B\",\"CODVOLPRO\":\"UN\",\"DESCRVOLPRO\":"
            "\"UNIDADE\",\"CODPRODPAI\":0,\"QTDMISTURA\":0,\"QTDPALLET\":0,\"NUNOTAORIG\":8002,\"SEQUENCIAORIG\":1,"
            "\"QTDNEG\":2,\"DESCRENDRESUMIDA\":\"\",\"QTDSEPARADA\":1,\"QTDLOG\":0} | GELEIA B\r8002/1 | 1\rUNIDADE | "
            "1\rUNIDADE |  |  | ",
            "{\"CODPROD\":200,\"DESCRPROD\":\"BOLACHA\",\"CONTROLE\":\"L2\",\"CODVOLPRO\":\"UN\",\"DESCRVOLPRO\":"
            "\"UNIDADE\",\"CODPRODPAI\":0,\"QTDMISTURA\":0,\"QTDPALLET\":0,\"NUNOTAORIG\":0,\"SEQUENCIAORIG\":0,"
            "\"QTDNEG\":0.7,\"DESCRENDRESUMIDA\":\"\",\"QTDSEPARADA\":0,\"QTDLOG\":0.3} | BOLACHA L2 |  | 0,4\rUNIDADE "
            "| corte:0,3\rUNIDADE |  | ",
            "{\"CODPROD\":600,\"DESCRPROD\":\"FARINHA\",\"CONTROLE\":\"\",\"CODVOLPRO\":\"UN\",\"DESCRVOLPRO\":"
            "\"UNIDADE\",\"CODPRODPAI\":0,\"QTDMISTURA\":1.5,\"QTDPALLET\":0,\"NUNOTAORIG\":8000,\"SEQUENCIAORIG\":2,"
            "\"QTDNEG\":8,\"DESCRENDRESUMIDA\":\"\",\"QTDSEPARADA\":0,\"QTDLOG\":0} | FARINHA\r8000/2 |  | 8\rUNIDADE "
            "|  |  | 1,5",
            "{\"CODPROD\":701,\"DESCRPROD\":\"GELEIA\",\"CONTROLE\":\"A\",\"CODVOLPRO\":\"UN\",\"DESCRVOLPRO\":"
            "\"UNIDADE\",\"CODPRODPAI\":0,\"QTDMISTURA\":0,\"QTDPALLET\":0,\"NUNOTAORIG\":0,\"SEQUENCIAORIG\":0,"
            "\"QTDNEG\":2,\"DESCRENDRESUMIDA\":\"\",\"QTDSEPARADA\":0,\"QTDLOG\":0} | GELEIA A |  | 2\rUNIDADE |  |  "
            "| ",
            "{\"CODPROD\":800,\"DESCRPROD\":\"HORTELA\",\"CONTROLE\":\"\",\"CODVOLPRO\":\"UN\",\"DESCRVOLPRO\":"
            "\"UNIDADE\",\"CODPRODPAI\":0,\"QTDMISTURA\":0,\"QTDPALLET\":0,\"NUNOTAORIG\":0,\"SEQUENCIAORIG\":0,"
            "\"QTDNEG\":\"\",\"DESCRENDRESUMIDA\":\"\",\"QTDSEPARADA\":0,\"QTDLOG\":0} | HORTELA |  |  |  |  | ",
            "{\"CODPROD\":801,\"DESCRPROD\":\"IOGURTE\",\"CONTROLE\":\"\",\"CODVOLPRO\":\"UN\",\"DESCRVOLPRO\":"
            "\"UNIDADE\",\"CODPRODPAI\":0,\"QTDMISTURA\":0,\"QTDPALLET\":0,\"NUNOTAORIG\":0,\"SEQUENCIAORIG\":0,"
            "\"QTDNEG\":2,\"DESCRENDRESUMIDA\":\"RUA A | N-2\",\"QTDSEPARADA\":0,\"QTDLOG\":0} | IOGURTE |  | "
            "2\rUNIDADE |  | RUA A | N-2 | ",
            "{\"CODPROD\":200,\"DESCRPROD\":\"BOLACHA\",\"CONTROLE\":\"L1\",\"CODVOLPRO\":\"UN\",\"DESCRVOLPRO\":"
            "\"UNIDADE\",\"CODPRODPAI\":0,\"QTDMISTURA\":0,\"QTDPALLET\":0,\"NUNOTAORIG\":0,\"SEQUENCIAORIG\":0,"
            "\"QTDNEG\":3.3000000000000003,\"DESCRENDRESUMIDA\":\"RUA A | "
            "L1-10\",\"QTDSEPARADA\":3.3000000000000003,\"QTDLOG\":0} | BOLACHA L1 | 3,3\rUNIDADE |  |  | RUA A | "
            "L1-10 | ",
            "{\"CODPROD\":500,\"DESCRPROD\":\"ERVILHA\",\"CONTROLE\":\"\",\"CODVOLPRO\":\"UN\",\"DESCRVOLPRO\":"
            "\"UNIDADE\",\"CODPRODPAI\":0,\"QTDMISTURA\":0,\"QTDPALLET\":0,\"NUNOTAORIG\":0,\"SEQUENCIAORIG\":0,"
            "\"QTDNEG\":4,\"DESCRENDRESUMIDA\":\"\",\"QTDSEPARADA\":4,\"QTDLOG\":0} | ERVILHA | 4\rUNIDADE |  |  |  | ",
        };
        EXPECT_EQ(lista(*def, db, p, true), esperados);
        EXPECT_EQ(lista(*def, db, p, false), esperados);
    }
}

// The list groups the pick's items as SQLite's GROUP BY over the nine terms does, in that order, each
// group's QTDNEG the SUM of its rows': a NULL control apart from an empty one, a text beside numbers
// in a number column, sums of whole and fractional quantities, of NULLs only and of a text.
TEST(PickingProductList, ItemsGroupAsTheDatabaseGroupsThem)
{
    for (const DefinicaoSeparacao* def : {&kSeparacao, &kRequisicao}) {
        SCOPED_TRACE(std::string(def->tabelaIte));
        testsupport::TestDatabase banco;
        TDMConn& db = *banco.db;
        item(db, *def, 100, "MESMO", nullptr, 3);
        item(db, *def, 100, "MESMO", "", 2);
        item(db, *def, 100, "MESMO", "", 2.5);
        item(db, *def, 100, "MESMO", "L", 1);
        item(db, *def, 100, "MESMO", "L", 4, {{"NUNOTAORIG", "X"}});
        item(db, *def, 100, "MESMO", "L", 6, {{"NUNOTAORIG", 12}});
        item(db, *def, 100, "MESMO", "L", 7, {{"NUNOTAORIG", 12}});
        item(db, *def, 200, "MESMO", "A", 1, {{"CODVOLPRO", "CX"}, {"QTDMISTURA", 1.5}});
        item(db, *def, 200, "MESMO", "A", 2, {{"CODVOLPRO", "UN"}, {"QTDMISTURA", 1.5}});
        item(db, *def, 200, "MESMO", "A", 3, {{"CODVOLPRO", "CX"}, {"QTDMISTURA", 1.5}});
        item(db, *def, 300, "MESMO", "", nullptr);
        item(db, *def, 300, "MESMO", "", nullptr);
        item(db, *def, 400, "MESMO", "", "abc");
        item(db, *def, 50, "MESMO", "", 1, {{"SEQUENCIACOL", kSeq + 1}});
        TPedido p;
        p.SetIDPedido(def->comCarga() ? kCarga : 0, kNota, 40, "P", kEmp, kSeq);

        // What the database makes of the same rows, ordered as the list orders its rows: fully picked
        // last (nothing is picked, so only a sum of 0 is), then by description and control, then by the
        // grouping itself.
        const std::string grupo = "I.CODPROD, I.CONTROLE, I.CODVOLPRO, I.DESCRVOLPRO, I.QTDPALLET, I.NUNOTAORIG, "
                                  "I.SEQUENCIAORIG, I.CODPRODPAI, I.QTDMISTURA";
        SqlQuery q(db, "SELECT I.CODPROD, I.DESCRPROD, I.CONTROLE, I.CODVOLPRO, I.DESCRVOLPRO, I.CODPRODPAI, "
                       "I.QTDMISTURA, I.QTDPALLET, I.NUNOTAORIG, I.SEQUENCIAORIG, SUM(I.QTDNEG) QTDNEG FROM " +
                           std::string(def->tabelaIte) + " I WHERE I.SEQUENCIACOL = " + std::to_string(kSeq) +
                           " GROUP BY " + grupo +
                           " ORDER BY (SUM(I.QTDNEG) IS NOT NULL AND SUM(I.QTDNEG) = 0), I.DESCRPROD, I.CONTROLE, " +
                           grupo);
        std::vector<std::string> esperados;
        for (const json& l : LinhasDaConsulta(q))
            esperados.push_back(l.dump());
        ASSERT_EQ(esperados.size(), 9u);

        std::vector<std::string> vistos;
        for (json l : AbreConsultaProdutos(*def, db, p)) {
            for (const char* acrescido : {"DESCRENDRESUMIDA", "QTDSEPARADA", "QTDLOG"})
                l.erase(acrescido);
            vistos.push_back(l.dump());
        }
        EXPECT_EQ(vistos, esperados);
    }
}
