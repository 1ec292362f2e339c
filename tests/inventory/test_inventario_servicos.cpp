// The inventory services on a temporary database and the scripted application server.
#include <gtest/gtest.h>

#include <clocale>
#include <regex>

#include "core/db/TDMConn.h"
#include "platform/AppError.h"
#include "support/ServerFixture.h"
#include "inventory/InventarioBipagem.h"
#include "inventory/InventarioEnvio.h"
#include "inventory/InventarioEtiqueta.h"
#include "inventory/InventarioProdutos.h"

using namespace inventory;
using namespace testsupport;
using json = nlohmann::ordered_json;

namespace {

// SetCTE takes the company before the sequence, while the tables list SEQUENCIA first: 3 is CODEMP
// and 2 is SEQUENCIA. PoeLinha and the inserts below write the same keys, without which the
// services would not find their lines.
TCTE Contagem(const char* parcial = "N")
{
    TCTE c;
    c.SetCTE("2024-03-05", 3, 2, parcial, 101);
    return c;
}

// Adds one counted line to the count of Contagem(). The defaults describe a loose scan with no
// load, pallet, control or pallet id, made by user 12.
void PoeLinha(TDMConn& db, const char* idMobile, int codProd, const char* enviado, int ordemCarga = 0, int pallet = 0,
              const char* controle = "", const char* idPallet = "", int codUsu = 12)
{
    // Columns left out here, such as CODVOL and ENDERECO, reach the server as empty strings, as
    // the posted body in the sending test shows.
    SqlQuery q(db, "INSERT INTO TBINVENTITE (DTCONTAGEM, SEQUENCIA, CODEMP, CODLOCAL, CODPROD, DESCRPROD, CONTROLE, "
                   "QTD, QTDVOA, CODUSU, IDMOBILE, ENVIADO, ORDEMCARGA, PALLET, IDPALLET, SEQUENCIABIPE, DTVAL) VALUES "
                   "('2024-03-05', 2, 3, 101, :P, 'ARROZ', :C, 5, 1, :U, :I, :E, :O, :PA, :IP, 1, '2025-01-31')");
    q.bind(":P", codProd).bind(":C", controle).bind(":U", codUsu).bind(":I", idMobile).bind(":E", enviado);
    q.bind(":O", ordemCarga).bind(":PA", pallet).bind(":IP", idPallet);
    q.exec();
}

// GoogleTest builds a new fixture object for each test, so every TEST_F starts on its own
// database.
struct Banco : ::testing::Test {
    TestDatabase database;
    TDMConn& db() { return *database.db; }
};

}  // namespace

// A parser that followed the locale would stop at the point and read "2.5" as 2 on such a device.
TEST(LeQrCode, ReadsUtf8AndNumbersWhateverTheLocale)
{
    // A device whose decimal separator is the comma.
    const char* antes = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because a later setlocale may overwrite the string the pointer refers to.
    const std::string guardado = antes ? antes : "C";
    // setlocale returns null for a locale that is not installed, so the German one is tried only
    // when the Brazilian one is missing. Both use the decimal comma.
    std::setlocale(LC_NUMERIC, "pt_BR.UTF-8") || std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    TQrCodeBipado qr;
    // Numbers come both bare and quoted: PALLET "7" and QTDEUNDCOMPRA "2.5" must read like
    // ORDEMCARGA 500 and QTDE 12.5.
    LeQrCode(R"({"ORDEMCARGA":500,"PALLET":"7","CODPROD":"10","DESCPROD":"FEIJÃO CARIOCA","CONTROLE":"L1",)"
             R"("QTDE":12.5,"QTDEUNDCOMPRA":"2.5","UNIDADECOMPRA":"CX","CODBARRAS":"789","VALIDADE":"31/01/2025"})",
             qr);
    // The locale belongs to the whole process and would otherwise carry over into the tests that
    // follow.
    std::setlocale(LC_NUMERIC, guardado.c_str());
    EXPECT_EQ(qr.FDESCRPROD, "FEIJÃO CARIOCA");
    EXPECT_DOUBLE_EQ(qr.FQtde, 12.5);
    EXPECT_DOUBLE_EQ(qr.FQtdeCompra, 2.5);
    EXPECT_EQ(qr.FORDEMCARGA, 500);
    EXPECT_EQ(qr.FPALLET, 7);
    EXPECT_EQ(qr.FCODBARRAS, "789");
}

TEST(LeQrCode, RefusalsInTheirOrder)
{
    // The second text is valid JSON but no object, and gets the same message as one that does not
    // parse. The last two each lack a single quantity, so each message is tied to its own member.
    const std::pair<const char*, const char*> cases[] = {
        {"{nada", "QrCode Inválido"},
        {"[1,2]", "QrCode Inválido"},
        {R"({"ORDEMCARGA":"5x","QTDE":1,"QTDEUNDCOMPRA":1})", "'5x' não é um número inteiro válido"},
        {R"({"CODPROD":"10","QTDEUNDCOMPRA":1})", "Quantidade não determinada"},
        {R"({"CODPROD":"10","QTDE":1})", "Quantidade UN COMPRA não determinada"},
    };
    for (const auto& [texto, erro] : cases) {
        TQrCodeBipado qr;
        try {
            LeQrCode(texto, qr);
            // Reached only when the label was accepted.
            ADD_FAILURE() << texto;
        } catch (const AppError& e) {
            EXPECT_EQ(std::string(e.what()), erro) << texto;
        }
    }
}

// The forms a label's values come in; a number beyond 32 bits is refused, never cut down.
TEST(LeQrCode, TheFormsOfEachValue)
{
    // Integers may come quoted, with spaces around them or with a zero fraction: " 500 " reads 500
    // and "7.0" reads 7, but 1.5 is refused. The range is that of a signed 32-bit integer, so
    // -2147483649, one below the minimum, is refused. Text members take numbers as well: CODPROD
    // 10.0 reads "10", and a null barcode reads empty.
    const struct {
        const char* text;
        int ordemCarga;
        int pallet;
        const char* codprod;
        double qtde;
        const char* codbarras;
        const char* erro;  // empty: read
    } forms[] = {
        {R"({"ORDEMCARGA":500,"PALLET":"7","CODPROD":10,"QTDE":12.5,"QTDEUNDCOMPRA":1,"CODBARRAS":"789"})", 500, 7,
         "10", 12.5, "789", ""},
        {R"({"ORDEMCARGA":" 500 ","PALLET":"7.0","CODPROD":"10","QTDE":"2,5","QTDEUNDCOMPRA":1,"CODBARRAS":789})", 500,
         7, "10", 2.5, "789", ""},
        // A quantity that is no number reads 0.
        {R"({"CODPROD":10.0,"QTDE":"abc","QTDEUNDCOMPRA":1,"CODBARRAS":null})", 0, 0, "10", 0, "", ""},
        {R"({"ORDEMCARGA":3000000000,"QTDE":1,"QTDEUNDCOMPRA":1})", 0, 0, "", 0, "",
         "'3000000000' não é um número inteiro válido"},
        {R"({"PALLET":"-2147483649","QTDE":1,"QTDEUNDCOMPRA":1})", 0, 0, "", 0, "",
         "'-2147483649' não é um número inteiro válido"},
        {R"({"NUNOTA":1.5,"QTDE":1,"QTDEUNDCOMPRA":1})", 0, 0, "", 0, "", "'1.5' não é um número inteiro válido"},
    };
    for (const auto& f : forms) {
        TQrCodeBipado qr;
        std::string erro;
        try {
            LeQrCode(f.text, qr);
        } catch (const AppError& e) {
            erro = e.what();
        }
        EXPECT_EQ(erro, f.erro) << f.text;
        // After a refusal only the message is checked, since the fields carry no promised values
        // then.
        if (!erro.empty())
            continue;
        EXPECT_EQ(qr.FORDEMCARGA, f.ordemCarga) << f.text;
        EXPECT_EQ(qr.FPALLET, f.pallet) << f.text;
        EXPECT_EQ(qr.FCODPROD, f.codprod) << f.text;
        EXPECT_DOUBLE_EQ(qr.FQtde, f.qtde) << f.text;
        EXPECT_EQ(qr.FCODBARRAS, f.codbarras) << f.text;
    }
}

TEST_F(Banco, ALabelMatchesOnlyOnTheKeysItCarries)
{
    // Line a can be recognised by its load and pallet, line b only by its pallet id ETQ9.
    PoeLinha(db(), "a", 10, "N", 500, 7, "L1");
    PoeLinha(db(), "b", 20, "N", 0, 0, "", "ETQ9");
    // livre is the expected result: true means that no counted line matches and the label may be
    // taken. Load 500 with pallet 7 matches line a even without a product, while pallet 8 of the
    // same load is free.
    struct Case {
        const char* label;
        const char* idPallet;
        bool livre;
    } cases[] = {
        {R"({"CODPROD":"10","CONTROLE":"L1","ORDEMCARGA":500,"PALLET":7})", "", false},
        {R"({"CODPROD":"10","CONTROLE":"L1","ORDEMCARGA":500,"PALLET":8})", "", true},
        {R"({"ORDEMCARGA":500,"PALLET":7})", "", false},
        {R"({"CODBARRAS":"789"})", "", true},  // names no pallet: never the same as a counted one
        {R"({"CODPROD":"30"})", "", true},
        {"{}", "ETQ9", false},
        {"{}", "ETQ10", true},
    };
    for (const auto& c : cases) {
        TQrCodeBipado qr;
        json o = json::parse(c.label);
        // LeQrCode refuses a label without its two quantities, so they are added to each case; the
        // match does not depend on them.
        o["QTDE"] = 1;
        o["QTDEUNDCOMPRA"] = 1;
        LeQrCode(o.dump(), qr);
        // None of these labels holds a pallet id, so it is set after the reading.
        qr.FIDPALLET = c.idPallet;
        EXPECT_EQ(VerificaPalletBipado(db(), Contagem(), qr), c.livre) << c.label << c.idPallet;
    }
}

// A JSON object is a label and a run of digits a barcode, leading zeros included. A lone "0" is
// the exception among digits: it goes to the pallet ids, as does a code with letters.
TEST(ClassificaCodigo, LabelsBarcodesAndPalletIds)
{
    EXPECT_EQ(ClassificaCodigo(R"({"A":1})"), TipoCodigo::Etiqueta);
    EXPECT_EQ(ClassificaCodigo("00789"), TipoCodigo::CodigoBarras);
    EXPECT_EQ(ClassificaCodigo("0"), TipoCodigo::IdPallet);
    EXPECT_EQ(ClassificaCodigo("P123"), TipoCodigo::IdPallet);
}

TEST_F(Banco, RecountRules)
{
    // One expected product for each value of RECONTAR: 10 to recount at the picking only, 20 to
    // recount anywhere, 30 not to recount.
    db().execute(
        "INSERT INTO TBINVENTREC (DTCONTAGEM, SEQUENCIA, CODEMP, CODLOCAL, CODPROD, CONTROLE, RECONTAR) VALUES "
        "('2024-03-05', 2, 3, 101, 10, 'L1', 'P'), ('2024-03-05', 2, 3, 101, 20, 'L2', 'S'), "
        "('2024-03-05', 2, 3, 101, 30, 'L3', 'N')");
    // The rules apply to a partial count only: product 30 is refused with parcial "S" and accepted
    // with "N". For "P" the total may reach QTDUNPALLET but not pass it, so 10 of 10 is accepted
    // and 11 refused. "S" has no such limit and takes 99 against 10, with a load and a pallet id.
    // The control is part of the key: product 20 with "OUTRO" is not found among the expected
    // ones.
    struct Case {
        int codProd;
        const char* controle;
        const char* parcial;
        std::string idPallet;
        int ordemCarga;
        double qtdTotal, qtdUnPallet;
        const char* erro;  // empty: accepted
    } cases[] = {
        {10, "L1", "S", "", 0, 5, 10, ""},
        {10, "L1", "S", "", 0, 10, 10, ""},
        {10, "L1", "S", "", 0, 11, 10, "Produto com recontagem somente no Picking!"},
        {10, "L1", "S", "ETQ1", 0, 1, 0, "Produto com recontagem somente no Picking!"},
        {10, "L1", "S", "", 500, 1, 0, "Produto com recontagem somente no Picking!"},
        {20, "L2", "S", "ETQ1", 500, 99, 10, ""},
        {30, "L3", "S", "", 0, 1, 0, "Produto não Solicitado na Recontagem!"},
        {20, "OUTRO", "S", "", 0, 1, 0, "Produto não Solicitado na Recontagem!"},
        {30, "L3", "N", "", 0, 1, 0, ""},
    };
    for (const auto& c : cases) {
        // The product and control under check are read from this table, not from the TBipagem,
        // which is given neither. It must therefore hold the row of the current case alone.
        db().execute("DELETE FROM TBVOACOLETANDO");
        SqlQuery v(db(), "INSERT INTO TBVOACOLETANDO (CODPROD, CONTROLE) VALUES (:P, :C)");
        v.bind(":P", std::to_string(c.codProd)).bind(":C", c.controle).exec();
        TBipagem e;
        e.IDPALLET = c.idPallet;
        e.ORDEMCARGA = c.ordemCarga;
        e.qtdTotal = c.qtdTotal;
        e.QTDUNPALLET = c.qtdUnPallet;
        std::string erro;
        try {
            VerificaRecontagem(db(), Contagem(c.parcial), e);
        } catch (const AppError& x) {
            erro = x.what();
        }
        EXPECT_EQ(erro, c.erro) << c.codProd << " " << c.controle << " " << c.qtdTotal;
    }
}

TEST_F(Banco, RecordingValidatesAndWritesOnePendingLine)
{
    // USALOTEDTVAL "S" makes the expiry date mandatory, which the first call below shows with an
    // empty DTVAL.
    TBipagem e;
    e.CODPROD = "10";
    e.USALOTEDTVAL = "S";
    e.QUANTIDADE = 12;
    e.qtdDigitada = 2.5;
    e.qtdTotal = 30;
    e.IDMOBILE = "id1";
    // The limit itself is accepted and half a unit above it is refused.
    const std::pair<double, const char*> limites[] = {{1000000, ""}, {1000000.5, "Quantidade informada incorreta"}};
    e.DTVAL.clear();
    EXPECT_THROW(GravaBipagem(db(), Contagem(), 12, e, "2024-03-05 10:00:00"), RecusaToast);
    e.DTVAL = "2025-01-31";
    for (const auto& [total, erro] : limites) {
        // The total is stored as given and not worked out again: 2.5 typed x 12 would be 30, yet
        // the row ends with 1000000.
        e.qtdTotal = total;
        std::string visto;
        try {
            GravaBipagem(db(), Contagem(), 12, e, "2024-03-05 10:00:00");
        } catch (const RecusaToast& r) {
            visto = r.texto;
        }
        EXPECT_EQ(visto, erro);
    }
    // Three calls were made and one row is expected, so neither the missing date nor the excessive
    // total left anything behind.
    SqlQuery q(db(), "SELECT QTD, QTDVOA, QUANTIDADEVOA, ENVIADO, DTVAL, ENDERECO FROM TBINVENTITE");
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.asFloat(0), 1000000);
    EXPECT_DOUBLE_EQ(q.asFloat(1), 2.5);
    EXPECT_DOUBLE_EQ(q.asFloat(2), 12);
    EXPECT_EQ(q.asString(3), "N");
    EXPECT_EQ(q.asString(4), "2025-01-31");
    EXPECT_FALSE(q.next());
}

// The products view sums the operator's lines of a product; a weighed count keeps its decimals there.
TEST_F(Banco, TheProductsViewShowsTheDecimalsOfACount)
{
    struct Caso {
        std::vector<double> linhas;  // QTD of each line of the product
        const char* mostrado;
    };
    // The sum is written with a point for thousands and a comma for decimals: 1000.25 + 234.5
    // shows as 1.234,75. Decimals that cancel out disappear, as 2.5 + 2.5 shows 5 and not 5,0.
    const Caso casos[] = {
        {{12.5}, "12,5\nQUILO"},  {{24}, "24\nQUILO"}, {{0.125}, "0,125\nQUILO"}, {{1000.25, 234.5}, "1.234,75\nQUILO"},
        {{2.5, 2.5}, "5\nQUILO"},
    };
    for (const Caso& c : casos) {
        // Lines left from the previous case would be added to this one's sum.
        db().execute("DELETE FROM TBINVENTITE");
        int seq = 0;
        for (double qtd : c.linhas) {
            SqlQuery q(db(),
                       "INSERT INTO TBINVENTITE (DTCONTAGEM, SEQUENCIA, CODEMP, CODLOCAL, CODPROD, DESCRPROD, "
                       "CODVOLPADRAO, DESCRVOLPADRAO, CONTROLE, QTD, QTDVOA, CODUSU, IDMOBILE, ENVIADO, "
                       "SEQUENCIABIPE) VALUES ('2024-03-05', 2, 3, 101, 10, 'QUEIJO', 'KG', 'QUILO', ' ', :Q, :Q, "
                       "12, :I, 'N', :S)");
            ++seq;
            // :Q stands twice in the statement, so this one bind fills both QTD and QTDVOA. Each
            // line gets its own IDMOBILE and SEQUENCIABIPE.
            q.bind(":Q", qtd).bind(":I", "id" + std::to_string(seq)).bind(":S", seq);
            q.exec();
        }
        // The 12 is the operator and must equal the CODUSU of the lines, or the view leaves them
        // out.
        const std::vector<Linha> linhas = AbreConsultaCteIteSint(db(), Contagem(), 12, {}, Preferencias{});
        ASSERT_EQ(linhas.size(), 1u) << c.mostrado;
        EXPECT_EQ(TextosDoProduto(linhas[0]).quantidade, c.mostrado);
    }
}

TEST_F(Banco, AScanIsStampedByTheSharedClockAndIdMaker)
{
    // The id and the times have the forms of every other operation; their values are the clock's.
    db().execute("INSERT INTO TBVOACOLETANDO (CODPROD, CONTROLE, CODVOLPADRAO, QUANTIDADE, USALOTEDTVAL, CODEMP) "
                 "VALUES ('10', 'L1', 'UN', 1, 'S', 3)");
    TBipagem e;
    // Fills the TBipagem from the lookup row and makes its id. The fixed parts of the pattern
    // below come from that row and the user: product 10, control L1, user 12. Only the digits
    // after dh and r vary from run to run.
    CompoeLote(db(), Contagem(), 12, e, nullptr, false);
    EXPECT_TRUE(std::regex_match(e.IDMOBILE, std::regex(R"(p10cL1u12dh\d{12}r\d{1,7})"))) << e.IDMOBILE;
    e.DTVAL = "2025-01-31";
    e.qtdDigitada = 1;
    e.qtdTotal = 1;
    // Called without a time, unlike in the recording test, so DHBIPAGEM comes from the clock. The
    // id made by CompoeLote must reach the table unchanged.
    GravaBipagem(db(), Contagem(), 12, e);
    SqlQuery q(db(), "SELECT IDMOBILE, DHBIPAGEM FROM TBINVENTITE");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.asString(0), e.IDMOBILE);
    EXPECT_TRUE(std::regex_match(q.asString(1), std::regex(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})"))) << q.asString(1);
}

// Inventory's unit rule: a unit stored without a factor (0 or none) counts as one standard unit, in the
// total, the label and the row the unit's field keeps; a unit with a factor multiplies by it; a unit the
// lookup's rows do not hold leaves no factor.
TEST_F(Banco, AUnitWithoutAFactorCountsAsOneStandardUnit)
{
    // FD stores the factor 0 and PT stores NULL, the two ways of having none. MC has 0.5, which is
    // a true factor and must not be rounded or replaced by 1.
    db().execute("INSERT INTO TBVOACOLETANDO (CODPROD, DESCRPROD, CODVOLPADRAO, DESCRVOLPADRAO, CODVOL, DESCRVOLVOA, "
                 "QUANTIDADE, QTDUNPALLET, CONTROLE, TIPCONTEST) VALUES "
                 "('10', 'ARROZ', 'UN', 'UNIDADE', 'CX', 'CAIXA', 12, 0, '', 'L'), "
                 "('10', 'ARROZ', 'UN', 'UNIDADE', 'FD', 'FARDO', 0, 0, '', 'L'), "
                 "('10', 'ARROZ', 'UN', 'UNIDADE', 'PT', 'PACOTE', NULL, 0, '', 'L'), "
                 "('10', 'ARROZ', 'UN', 'UNIDADE', 'MC', 'MEIA CAIXA', 0.5, 0, '', 'L')");
    // fator is what the TBipagem receives, not what the table stores: for FD and PT it is 1, and
    // then the label drops its "x 12 UNIDADE" part.
    struct Caso {
        const char* codVol;
        double fator;
        const char* unidade;  // the unit's label
        const char* total;
        const char* tag;  // the row the unit's field keeps
    };
    const Caso casos[] = {
        {"CX", 12, "CAIXA x 12 UNIDADE", "36 UNIDADE",
         R"({"CODVOL":"CX","DESCRVOL":"CAIXA","QUANTIDADE":12,"QTDUNPALLET":0,"CONTROLE":""})"},
        {"FD", 1, "FARDO", "3 UNIDADE",
         R"({"CODVOL":"FD","DESCRVOL":"FARDO","QUANTIDADE":1,"QTDUNPALLET":0,"CONTROLE":""})"},
        {"PT", 1, "PACOTE", "3 UNIDADE",
         R"({"CODVOL":"PT","DESCRVOL":"PACOTE","QUANTIDADE":1,"QTDUNPALLET":0,"CONTROLE":""})"},
        {"MC", 0.5, "MEIA CAIXA", "1,5 UNIDADE",
         R"({"CODVOL":"MC","DESCRVOL":"MEIA CAIXA","QUANTIDADE":0.5,"QTDUNPALLET":0,"CONTROLE":""})"},
        {"XX", 0, "", "0 UNIDADE", "{}"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codVol);
        TBipagem e;
        e.CODPROD = "10";
        e.TIPCONTEST = "L";
        e.DESCRVOLPADRAO = "UNIDADE";
        TPainel p;
        // The quantity is set as the text of its field before the unit is chosen, because the
        // total is worked out from it: 3 x 12 = 36 for CX and 3 x 0.5 = 1,5 for MC.
        p.qtde = "3";
        EscolheUnidade(db(), e, c.codVol, p);
        EXPECT_DOUBLE_EQ(e.QUANTIDADE, c.fator);
        EXPECT_DOUBLE_EQ(e.qtdTotal, 3 * c.fator);
        EXPECT_EQ(p.unidadeTexto, c.unidade);
        EXPECT_EQ(p.qtdTotal, c.total);
        // Compared as text, so the order of the members counts too. The row kept by the field
        // holds the factor in use, 1 for a stored 0 or NULL; a later reading of it gives the same
        // total.
        EXPECT_EQ(p.unidadeTag, c.tag);
    }
}

// Closing a count sends its numbers in quotes, while the lines of EnviaInventario send them bare.
// The time of day is kept when the count's date has one.
TEST(CorpoCTEOPE, EveryValueIsAString)
{
    TCTE c;
    c.SetCTE("2024-03-05 08:30:00", 3, 2, "N", 101);
    EXPECT_EQ(CorpoCTEOPE(c, 12).dump(), R"([{"DTCONTAGEM":"05/03/2024 08:30:00","SEQUENCIA":"2","CODEMP":"3",)"
                                         R"("CODLOCAL":"101","CODOPE":"12","STATUS":"OK"}])");
}

TEST(EnviaInventario, EachLineAloneAcceptedOnesSentRefusedOnesPendingAndReported)
{
    ConnectedClient c;
    PoeLinha(c.db(), "ok100", 10, "N");
    PoeLinha(c.db(), "ok4", 11, "N");
    PoeLinha(c.db(), "recusa", 12, "N");
    PoeLinha(c.db(), "outro", 13, "N");
    PoeLinha(c.db(), "jaenviado", 14, "S");
    // Answers by the line's id, one kind of reply for each way the sender must judge it. CODSTATUS
    // comes as text in some replies and as a number in another.
    c.server.setFallback([](const RecordedRequest& r) -> std::optional<ScriptedReply> {
        const json body = json::parse(r.body);
        const std::string id = body[0]["IDMOBILE"];
        if (id == "ok100")
            return ScriptedReply::json({{"STATUS", "OK"}, {"CODSTATUS", "100"}, {"IDMOBILE", id}});
        // Status 4 counts as sent although STATUS is not OK: the server already has the line, so
        // sending it again would gain nothing.
        if (id == "ok4")
            return ScriptedReply::json({{"STATUS", "JA EXISTE"}, {"CODSTATUS", 4}, {"IDMOBILE", id}});
        // CODSTATUS 100 is not enough by itself; with another STATUS the line is refused and that
        // text is reported.
        if (id == "recusa")
            return ScriptedReply::json({{"STATUS", "PRODUTO BLOQUEADO"}, {"CODSTATUS", "100"}, {"IDMOBILE", id}});
        // An OK that names another id says nothing about this line, so it stays pending.
        return ScriptedReply::json({{"STATUS", "OK"}, {"CODSTATUS", "100"}, {"IDMOBILE", "xyz"}});
    });
    // Refusals are returned in the result and do not throw, so the lines after a refused one are
    // still sent.
    const ResultadoEnvio r = EnviaInventario(*c.conn, c.db(), Contagem());
    EXPECT_EQ(r.enviadas, 2);
    EXPECT_EQ(r.recusadas,
              (std::vector<std::string>{"Produto 12: PRODUTO BLOQUEADO", "Produto 13: resposta de outra bipagem"}));
    const auto posts = c.server.requests("INVENTARIO");
    // Five lines are stored and one is already marked sent, which leaves four, each in a request
    // of its own.
    ASSERT_EQ(posts.size(), 4u);
    EXPECT_EQ(posts[0].target, "/Kelm/rest/TSMCOLETORKELM/INVENTARIO");
    // Parsing and dumping again removes differences of spacing but keeps the order of the members.
    // Dates are turned from the table's 2025-01-31 into 31/01/2025.
    EXPECT_EQ(json::parse(posts[0].body).dump(),
              R"([{"DTCONTAGEM":"05/03/2024","SEQUENCIA":2,"CODEMP":3,"CODLOCAL":101,"CODPROD":10,"QTD":5,)"
              R"("CODVOLPADRAO":"","QTDVOA":1,"CODVOL":"","DTVAL":"31/01/2025","CONTROLE":"","CODUSU":12,)"
              R"("IDMOBILE":"ok100","ENDERECO":"","CODBARRAS":"","ORDEMCARGA":0,"PALLET":0,"TIPCONTEST":"",)"
              R"("IDPALLET":""},{"STATUS":"OK"}])");
    SqlQuery q(c.db(), "SELECT IDMOBILE, ENVIADO FROM TBINVENTITE ORDER BY CODPROD");
    std::vector<std::string> estado;
    while (q.next())
        estado.push_back(q.asString(0) + "=" + q.asString(1));
    EXPECT_EQ(estado, (std::vector<std::string>{"ok100=S", "ok4=S", "recusa=N", "outro=N", "jaenviado=S"}));
    EXPECT_TRUE(PossuiPendentes(c.db(), Contagem()));
    // Nothing left to send once only refused lines remain is not the case: they go again.
    c.db().execute("UPDATE TBINVENTITE SET ENVIADO = 'S'");
    // The inner catch checks the message and throws again, so that the outer macro can still check
    // the type.
    EXPECT_THROW(
        {
            try {
                EnviaInventario(*c.conn, c.db(), Contagem());
            } catch (const AppError& e) {
                EXPECT_STREQ(e.what(), "Não possui dados para envio");
                throw;
            }
        },
        AppError);
}

TEST(FinalizaContagem, RefusalShowsTheStatusAndDownloadsNothing)
{
    ConnectedClient c;
    // A complete reply with a status other than acceptance: its STATUS becomes the second line of
    // the message.
    c.server.onPost("CTEOPE", ScriptedReply::json({{"STATUS", "CONTAGEM FECHADA"}, {"CODSTATUS", "3"}}));
    try {
        FinalizaContagem(*c.conn, c.db(), Contagem(), 12);
        ADD_FAILURE();
    } catch (const AppError& e) {
        EXPECT_STREQ(e.what(), "Não foi possível finalizar a contagem\nCONTAGEM FECHADA");
    }
    // Finishing is followed by a download of the counts only when the server has accepted it, so
    // no request here means that the flow stopped at the refusal.
    EXPECT_TRUE(c.server.requests("INVENTARIO").empty());
}

TEST(FinalizaContagem, AReplyWithoutStatusIsToldAndDownloadsNothing)
{
    ConnectedClient c;
    // STATUS says OK but CODSTATUS is absent, and this must not pass for a confirmation: the
    // operator is told to check the count and finish it again.
    c.server.onPost("CTEOPE", ScriptedReply::json({{"STATUS", "OK"}}));
    try {
        FinalizaContagem(*c.conn, c.db(), Contagem(), 12);
        ADD_FAILURE();
    } catch (const AppError& e) {
        EXPECT_STREQ(e.what(),
                     "O servidor não confirmou a finalização da contagem: confira a contagem e finalize de novo.");
    }
    EXPECT_TRUE(c.server.requests("INVENTARIO").empty());
}
