// The one address rule, through the address service the put-away and transfer screens call and the
// picking screen's own lists.
#include <gtest/gtest.h>

#include "core/addressing/Enderecos.h"
#include "core/db/TDMConn.h"
#include "core/data/GetReply.h"
#include "picking/EnvioSeparacao.h"
#include "putaway/Armazenagem.h"
#include "support/ErrorText.h"
#include "support/ServerFixture.h"
#include "transfers/TransfereComposicao.h"

#include <functional>

namespace {

using Lista = std::function<std::vector<Linha>(TDMConn&, const std::string&)>;
using Baixa = std::function<void(TDMConn&, TConnWS&)>;

struct Tela {
    const char* nome;
    Lista ruas;       // the streets of a warehouse (none on the picker)
    Lista enderecos;  // the addresses of a street
    Baixa sugestao;   // the grouped suggestion download
};

void PrintTo(const Tela& t, std::ostream* os) { *os << t.nome; }

std::string barras(const std::vector<Linha>& rows, const char* key = "EDRCODBARRAS")
{
    std::string out;
    for (const auto& r : rows)
        out += (out.empty() ? "" : ",") + r.value(key, std::string());
    return out;
}

const Tela kTelas[] = {
    // Put-away and transfers call the address service itself.
    {"ArmazenagemETransferencia", [](TDMConn& db, const std::string& c) { return RuasSugeridas(db, c); },
     [](TDMConn& db, const std::string& c) {
         return EnderecosSugeridos(db, {3, 0, 0, c, "", ""});
     },
     [](TDMConn& db, TConnWS& conn) { BaixaSugestaoEnderecos(db, conn, 12, "", 0, "S"); }},
    {"Separacao", nullptr,
     [](TDMConn& db, const std::string& c) { return picking::AbreConsultaEND(db, 3, 0, "", "", c, 0); },
     [](TDMConn& db, TConnWS& conn) { picking::ListaEnderecos(db, conn, 12, 3, 0, 0, "", "", "P1"); }},
};

class EnderecosDasTelas : public ::testing::TestWithParam<Tela> {
protected:
    testsupport::ConnectedClient c;

    void SetUp() override
    {
        // Parents as another writer may have stored them: a whole number as "20.0", with blanks, or not whole.
        c.db().execute("INSERT INTO TBENDXPALLET (CODEND, DESCRENDRESUMIDA, EDRCODBARRAS, EDRTIPO, CODENDPAI, CODEMP, "
                       "CODVOLPADRAO, "
                       "QTD) VALUES "
                       "(1, 'ARMAZÉM 1', 'ARM1', 'A', '0', 3, 'UN', 0),"
                       "(20, 'RUA 20', 'R20', 'R', '1.0', 3, 'UN', 0),"
                       "(21, 'RUA 21', 'R21', 'R', ' 1 ', 3, 'UN', 0),"
                       "(22, 'RUA 22', 'R22', 'R', '1.5', 3, 'UN', 0),"
                       "(200, 'NÍVEL 1', 'N200', 'P', '20.0', 3, 'UN', 0),"
                       "(2001, 'A-20-01', 'E2001', 'E', '200', 3, 'UN', 1),"
                       "(2002, 'A-20-02', 'E2002', 'E', '20', 3, 'UN', 1),"
                       "(2003, 'A-20-03', 'E2003', 'E', '20.5', 3, 'UN', 1),"
                       "(2101, 'A-21-01', 'E2101', 'E', '21', 3, 'UN', 1)");
    }
};

}  // namespace

TEST_P(EnderecosDasTelas, AParentIsTheSameWholeNumberWhateverItsTextForm)
{
    const Tela& t = GetParam();
    if (t.ruas) {
        EXPECT_EQ(barras(t.ruas(c.db(), "1"), "DESCRENDRESUMIDA"), "RUA 20,RUA 21")
            << "'1.0' and ' 1 ' are warehouse 1, '1.5' is not";
        EXPECT_EQ(barras(t.ruas(c.db(), "1.0"), "DESCRENDRESUMIDA"), "RUA 20,RUA 21");
        EXPECT_EQ(barras(t.ruas(c.db(), "ARM"), "DESCRENDRESUMIDA"), "")
            << "a code that is no number matches no parent";
    }
    // The street's own children ("20", "20.0") and those of its level ("200" under "20.0"); not "20.5".
    EXPECT_EQ(barras(t.enderecos(c.db(), "20")), "E2001,E2002,N200");
    EXPECT_EQ(barras(t.enderecos(c.db(), " 20 ")), "E2001,E2002,N200");
    EXPECT_EQ(barras(t.enderecos(c.db(), "21")), "E2101");
}

// A reply that is no array, or an empty array, is refused and the addresses stay; a reply of the status
// record alone suggests nothing: the addresses are emptied and the screen goes on without any.
TEST_P(EnderecosDasTelas, AnEmptySuggestionIsRefusedAndAStatusOnlyOneEmptiesTheAddresses)
{
    using testsupport::ScriptedReply;
    const Tela& t = GetParam();
    const struct {
        const char* nome;
        ScriptedReply reply;
        const char* erro;  // empty: the download succeeds
        const char* enderecos;
    } casos[] = {
        {"an empty array", ScriptedReply::json(nlohmann::ordered_json::array()), "Nenhum dado encontrado.",
         "E2001,E2002,N200"},
        {"no array", ScriptedReply::json({{"STATUS", "OK"}}), GetReply::kUnreadableReply, "E2001,E2002,N200"},
        {"the status record alone", ScriptedReply::rows(), "", ""},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nome);
        c.server.clearRequests();
        c.server.onGet("ARMAZENAGEMSUGEREAGRUPADOR", k.reply);
        std::string erro;
        try {
            t.sugestao(c.db(), *c.conn);
        } catch (const AppError& e) {
            erro = e.what();
        }
        EXPECT_EQ(erro, k.erro);
        EXPECT_EQ(barras(t.enderecos(c.db(), "20")), k.enderecos);
        const auto& pedidos = c.server.requests("ARMAZENAGEMSUGEREAGRUPADOR");
        ASSERT_EQ(pedidos.size(), 1u);
        EXPECT_NE(pedidos.back().target.find("/ARMAZENAGEMSUGEREAGRUPADOR/12/"), std::string::npos);
    }
    EXPECT_EQ(c.db().rowCount("TBENDXPALLET"), 0);
}

INSTANTIATE_TEST_SUITE_P(Telas, EnderecosDasTelas, ::testing::ValuesIn(kTelas),
                         [](const auto& info) { return std::string(info.param.nome); });
