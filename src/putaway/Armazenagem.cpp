/*
 * Takes a label from the scan to the posted put-away, with the local database in between. A
 * scanned text is reduced to a label code, the server's rows for it replace TBVOACOLETANDO, and
 * CompoeLote turns those rows into one TLeituraArmazenagem. The functions that settle the
 * quantity, the address to post and the post itself take that struct. The label must therefore be
 * looked up before CompoeLote runs and, while addressing is in use, an address must be looked up
 * before it can be confirmed. Tasks and productivity follow the same pattern: a download fills a
 * table, then a query reads it.
 */
#include "putaway/Armazenagem.h"

#include "core/addressing/Enderecos.h"


#include "core/data/VolumesColetando.h"
#include "core/addressing/PalletEnderecos.h"
#include "core/data/Conversions.h"
#include "core/data/EtiquetaQr.h"
#include "core/server/MasterData.h"
#include "core/data/Parametros.h"
#include "core/data/RecordJson.h"
#include "core/data/TableDownload.h"
#include "core/db/TDMConn.h"
#include "core/data/GetReply.h"
#include "core/server/TConnWS.h"
#include "platform/AppError.h"

namespace putaway {

using ::InteiroDaLinha;
using ::LinhasDaConsulta;
using ::TextoDaLinha;

// Shared by the lookup, the confirmation check and the post, so that an empty address gives the
// same text at each stage.
const char* const kEnderecoVazio = "Informe o endereço de armazenagem.";

namespace {

using C = ColumnConversion;

// The first name of an entry is the table's column: CompoeLote selects SEQUENCIAORIG, QTD, QTDVOA
// and QUANTIDADE by it, so renaming one here means changing those queries too.
constexpr DownloadColumn kVolumesColetando[] = {
    {"IDPALLET", C::Text},
    {"NUNOTA", C::WholeOrZero},
    {"SEQUENCIAORIG", C::WholeOrZero, "SEQPED"},
    {"CODPARC", C::WholeOrZero},
    {"RAZAOSOCIAL", C::Text},
    {"ULTPALETE", C::Text, "ULTPALLET"},
    {"CODPROD", C::WholeOrZero},
    {"CONTROLE", C::Text},
    {"DESCRPROD", C::Text},
    {"QTD", C::Decimal, "QTDE"},
    {"CODVOLPADRAO", C::Text},
    {"QTDVOA", C::Decimal, "QTDEVOA"},
    {"CODVOL", C::Text},
    {"DIVIDEMULTIPLICA", C::Text},
    {"QUANTIDADE", C::Decimal, "QUANTIDADEVOA"},
    {"CODBARRA", C::Text},
    {"NROAMAR", C::WholeOrZero},
    {"PECAAMAR", C::WholeOrZero},
    {"LASTRO", C::WholeOrZero},
    {"CAMADAS", C::WholeOrZero},
    {"IDIPROC", C::WholeOrZero},
    {"STATUS", C::WholeOrZero},
    {"DTFAB", C::Date},
    {"QTDDEPALLETS", C::WholeOrZero},
    {"CODEND", C::WholeOrZero},
    {"EDRCODBARRAS", C::Text},
    {"DESCRENDRESUMIDA", C::Text},
    {"DESCRENDRESUMIDAPAI", C::Text},
    {"CODLOCAL", C::WholeOrZero},
    {"CODEMP", C::WholeOrZero},
    // The product's control type decides whether the panel shows the control row; a server that does not
    // send it leaves the row as it stands.
    {"TIPCONTEST", C::Text, {}, {}, true},
};

// ResumoTarefas groups by seven of these columns and reads IDPALLET as well; dropping one of them
// here breaks its query.
constexpr DownloadColumn kTarefas[] = {
    {"CODEMP", C::WholeOrZero},  {"ORDEMCARGA", C::WholeOrZero},
    {"NUNOTA", C::WholeOrZero},  {"CODOPERADOR", C::WholeOrZero},
    {"CODPROD", C::WholeOrZero}, {"DESCRPROD", C::Text},
    {"CONTROLE", C::Text},       {"CODVOL", C::Text},
    {"IDPALLET", C::Text},       {"QTDNEG", C::Decimal},
    {"CODBARRA", C::Text},       {"CODEND", C::WholeOrZero},
    {"DESCREND", C::Text},
};

constexpr DownloadTable kTBARMAZENTAREFA{"TBARMAZENTAREFA", kTarefas, {}, true};

std::string trimmed(std::string_view text) { return std::string(TrimBlanks(text)); }

// True for a blank text or exactly "0" once trimmed, since ids and counts use either for "none"; "
// 0 " has no value, while "00" counts as one.
bool semValor(std::string_view text)
{
    const std::string_view t = TrimBlanks(text);
    return t.empty() || t == "0";
}

// A member of a row as a decimal: a JSON number, or a text read with "." or "," as the mark; 0 otherwise.
double decimalDaLinha(const Linha& row, std::string_view key) { return DecimalDaLinha(row, key); }

std::vector<Linha> linhas(SqlQuery& q) { return LinhasDaConsulta(q); }

}  // namespace

// Works in two stages: the label is parsed as a whole, then each key is converted into a local
// copy that replaces the caller's values at the end.
void LeQrCode(TQrCodeBipado& qr, std::string_view text)
{
    // Reset before parsing, so that a label that fails does not leave the previous label's values
    // behind.
    qr.LimpaObjeto();
    const TEtiquetaQr etiqueta =
        TEtiquetaQr::Le(text, {.ascii7 = true, .naoObjeto = "QrCode Inválido: o conteúdo não é um objeto."});
    // A conversion that throws halfway drops this copy, leaving qr reset and not half filled.
    TQrCodeBipado lido;
    lido.ORDEMCARGA = etiqueta.Inteiro("ORDEMCARGA");
    lido.NUNOTA = etiqueta.Inteiro("NUNOTA");
    lido.PALLET = etiqueta.Inteiro("PALLET");
    lido.CODPROD = etiqueta.Inteiro("CODPROD");
    lido.DESCPROD = etiqueta.Texto("DESCPROD");
    lido.CONTROLE = etiqueta.Texto("CONTROLE");
    lido.LOTE = etiqueta.Texto("LOTE");
    lido.CODPRODFORN = etiqueta.Texto("CODPRODFORN");
    lido.QTDE = etiqueta.Decimal("QTDE");
    lido.UNIDADE = etiqueta.Texto("UNIDADE");
    lido.QTDEUNDCOMPRA = etiqueta.Decimal("QTDEUNDCOMPRA");
    lido.UNIDADECOMPRA = etiqueta.Texto("UNIDADECOMPRA");
    lido.CODBARRAS = etiqueta.Texto("CODBARRAS");
    lido.DESCRDANFE = etiqueta.Texto("DESCRDANFE");
    lido.VALIDADE = etiqueta.Texto("VALIDADE");
    qr = std::move(lido);
}

// A plain code leaves qr untouched, so after one it still holds the values of the last QR label.
std::string CodigoDaLeitura(std::string_view text, TQrCodeBipado& qr)
{
    if (EhEtiquetaQr(text)) {
        LeQrCode(qr, text);
        return qr.CODBARRAS;
    }
    return trimmed(text);
}

void GetArmazenagemCodEtq(TDMConn& db, TConnWS& conn, int codOperador, const std::string& code)
{
    // The reply is kept by the connection, so it is stored right after the request and before the
    // connection is used again.
    conn.GetServer(TConnWS::kServerClass, "ARMAZENAGEMCODETQ", {static_cast<long long>(codOperador), code, ""});
    GravarVolumesColetando(db, conn.reply());
}

void GravarVolumesColetando(TDMConn& db, const GetReply& reply)
{
    GravaVolumesColetando(db, reply, kVolumesColetando, MembroAusente::Recusa);
}

// An exception from the label request also skips the suggestions, so they are not requested for a
// label that was not stored.
void BuscaEtiqueta(TDMConn& db, TConnWS& conn, int codOperador, const std::string& code)
{
    GetArmazenagemCodEtq(db, conn, codOperador, code);
    BaixaSugestaoEnderecos(db, conn, codOperador, code, 0, "N");
}

// A partner code that is blank or no whole number counts as 0.
std::int64_t TLeituraArmazenagem::CodParcNumero() const { return WholeNumber(TrimBlanks(CodParc)).value_or(0); }

// Runs three queries, each narrowing the next: one product row, the first control of that product,
// then the unit row for the product and, for some control types, that control. The texts and flags
// of the panel are derived from these rows, most of them depending on Pallet.
TLeituraArmazenagem CompoeLote(TDMConn& db, std::int64_t codEmpPreferencial, const Separadores& sep)
{
    TLeituraArmazenagem l;
    {
        // One label may bring several products; the highest ATIVOPRO wins, then the description
        // and the code settle ties, so the same rows give the same product.
        SqlQuery q(db, "SELECT DISTINCT CODPROD, TRIM(DESCRPROD) AS DESCRPROD, CODPARC, RAZAOSOCIAL, "
                       "TRIM(CODBARRA) AS CODBARRA, USALOCAL, TIPCONTEST, USALOTEDTVAL, TRIM(CODVOLPADRAO) AS "
                       "CODVOLPADRAO, DESCRVOLPADRAO, LASTRO, CAMADAS, IDPALLET, DECQTD, DECVLR, QTDVOA, QTD, NUNOTA, "
                       "NUNOTAORIG, SEQUENCIAORIG, CODEND, DESCRENDRESUMIDA, DESCRENDRESUMIDAPAI, EDRCODBARRAS "
                       "FROM TBVOACOLETANDO ORDER BY ATIVOPRO DESC, DESCRPROD, CODPROD LIMIT 1");
        auto rows = linhas(q);
        if (rows.empty())
            throw AppError("Produto/Etiqueta não localizado!");
        l.LinhaProduto = std::move(rows.front());
    }
    const Linha& p = l.LinhaProduto;
    l.CodProd = TextoDaLinha(p, "CODPROD");
    l.DescrProd = trimmed(TextoDaLinha(p, "DESCRPROD"));
    l.CodBarra = trimmed(TextoDaLinha(p, "CODBARRA"));
    l.IdPallet = TextoDaLinha(p, "IDPALLET");
    // Splits the rest of the method: a pallet is posted with its own quantity, which cannot be
    // edited, while loose volumes are counted by the operator.
    l.Pallet = !semValor(l.IdPallet);
    l.Qtd = decimalDaLinha(p, "QTD");
    l.QtdVoa = decimalDaLinha(p, "QTDVOA");
    l.CodParc = TextoDaLinha(p, "CODPARC");
    l.RazaoSocial = TextoDaLinha(p, "RAZAOSOCIAL");
    l.TipContEst = trimmed(TextoDaLinha(p, "TIPCONTEST"));
    l.DescrVolPadrao = TextoDaLinha(p, "DESCRVOLPADRAO");
    l.Nunota = InteiroDaLinha(p, "NUNOTA");
    l.SeqItem = InteiroDaLinha(p, "SEQUENCIAORIG");
    l.MostraParceiro = !TrimBlanks(l.RazaoSocial).empty();
    // Note 1234 with item 2 gives "1234 / 2"; note 0 leaves the text empty, which hides the box.
    if (l.Nunota != 0)
        l.TextoPedidoItem = std::to_string(l.Nunota) + " / " + std::to_string(l.SeqItem);

    // For these two types the control is part of the key of the unit query below; for the others
    // the unit is looked up by product alone.
    const bool comFiltroControle = l.TipContEst == "N" || l.TipContEst == "S";
    {
        SqlQuery q(db, "SELECT DISTINCT CONTROLE, QUANTIDADE FROM TBVOACOLETANDO WHERE CODPROD = :CODPROD "
                       "ORDER BY CONTROLE LIMIT 1");
        q.bind("CODPROD", l.CodProd);
        auto rows = linhas(q);
        if (!rows.empty())
            l.LinhaControle = std::move(rows.front());
        const std::string controle = TextoDaLinha(l.LinhaControle, "CONTROLE");
        l.ControleVisivel = comFiltroControle;
        // With the filter on, a blank control is kept exactly as read, because the unit query
        // compares it for equality; without the filter a blank one becomes empty.
        l.Controle = comFiltroControle || !TrimBlanks(controle).empty() ? controle : std::string();
    }
    {
        // A null :CONTROLE switches the control filter off. A row without an alternative unit
        // falls back to the standard unit with a multiplier of 1.
        SqlQuery q(db, "SELECT DISTINCT IFNULL(CODVOL, CODVOLPADRAO) AS CODVOL, IFNULL(DESCRVOLVOA, DESCRVOLPADRAO) "
                       "AS DESCRVOL, IFNULL(QUANTIDADE, 1) AS QUANTIDADE, LASTRO, CAMADAS, PECAAMAR, IDPALLET "
                       "FROM TBVOACOLETANDO WHERE CODPROD = :CODPROD AND (:CONTROLE IS NULL OR CONTROLE = :CONTROLE) "
                       "ORDER BY CONTROLE LIMIT 1");
        q.bind("CODPROD", l.CodProd);
        if (comFiltroControle)
            q.bind("CONTROLE", l.Controle);
        else
            q.bindNull("CONTROLE");
        auto rows = linhas(q);
        if (!rows.empty())
            l.LinhaUnidade = std::move(rows.front());
    }
    const Linha& u = l.LinhaUnidade;
    l.Multiplicador = decimalDaLinha(u, "QUANTIDADE");
    l.TextoUnidade = TextoDaLinha(u, "DESCRVOL");
    const std::string sufixo = " x " + FormataQuantidade(l.Multiplicador, sep) + " " + l.DescrVolPadrao;
    // A pallet whose unit row carries a pallet id shows its layer figures, leaving out those that
    // are blank or "0". Otherwise the multiplier and standard unit are appended, except for loose
    // volumes with a multiplier of 1 or less: there the unit name stands alone.
    if (l.Pallet && !semValor(TextoDaLinha(u, "IDPALLET"))) {
        if (!semValor(TextoDaLinha(u, "LASTRO")))
            l.TextoUnidade += TextoDaLinha(u, "LASTRO");
        if (!semValor(TextoDaLinha(u, "CAMADAS")))
            l.TextoUnidade += " x " + TextoDaLinha(u, "CAMADAS");
        if (!semValor(TextoDaLinha(u, "PECAAMAR")))
            l.TextoUnidade += " x " + TextoDaLinha(u, "PECAAMAR");
    } else if (l.Pallet || l.Multiplicador > 1) {
        l.TextoUnidade += sufixo;
    }

    // The posted and the shown quantity come from different columns for a pallet: QTD goes to the
    // server, QTDVOA to the panel.
    if (l.Pallet) {
        l.QtdPostar = l.Qtd;
        l.QtdMostrada = l.QtdVoa;
        l.TextoQtde = FormataQuantidade(l.QtdVoa, sep);
    } else {
        // TextoQtde stays empty here, and QuantidadeAPostar reads an empty edit as 1, matching
        // this default. With a multiplier of 12 the panel shows 12 while 1 volume is posted.
        l.QtdPostar = 1;
        l.QtdMostrada = l.Multiplicador * 1;
    }

    // The barcode takes precedence as heading. The current address and the suggestion are filled
    // for a pallet without a barcode; in the other cases they stay empty.
    if (!semValor(l.CodBarra)) {
        l.Cabecalho = l.CodBarra;
    } else if (l.Pallet) {
        l.Cabecalho = l.IdPallet;
        l.EnderecoAtual = TextoDaLinha(p, "DESCRENDRESUMIDAPAI") + " " + TextoDaLinha(p, "DESCRENDRESUMIDA");
        l.Sugestao = EnderecoSugerido(db, codEmpPreferencial, l.Nunota, l.CodParcNumero());
    }

    // A type in neither list, a blank one included, keeps the default Mantem, so the row stays as
    // the panel last had it. "S" both filters by control and shows the row; "N" filters but hides
    // it.
    if (l.TipContEst == "P" || l.TipContEst == "S" || l.TipContEst == "V" || l.TipContEst == "I") {
        l.RowControle = EstadoLinhaControle::Mostra;
        l.ControleHabilitado = true;
    } else if (l.TipContEst == "L" || l.TipContEst == "E" || l.TipContEst == "N" || l.TipContEst == "O" ||
               l.TipContEst == "C") {
        l.RowControle = EstadoLinhaControle::Oculta;
    }
    l.QtdeEditavel = !l.Pallet;
    // Compared as exact text, so any other setting of the parameter turns the address checks off.
    l.Enderecamento = LerParametro(db, "UTILIZAENDERECAMENTO").ResultLista == "UTILIZA AGRUPADO POR CLIENTE x PRODUTO";
    return l;
}

double QuantidadeAPostar(const TLeituraArmazenagem& leitura, std::string_view textoQtde)
{
    if (leitura.Pallet)
        return leitura.QtdPostar;
    const std::string_view text = TrimBlanks(textoQtde);
    if (text.empty())
        return 1;
    const auto whole = WholeNumber(text);
    // The sign is tested apart from the value, so "+5" is refused although it is positive; "12"
    // gives 12 and "0" is refused. The early return for an empty text above is what allows front()
    // here.
    if (!whole || *whole <= 0 || text.front() == '+' || text.front() == '-')
        throw AppError("Quantidade inválida: informe um número inteiro maior que zero.");
    return static_cast<double>(*whole);
}

std::optional<TEnderecoLocalizado> BuscaEndereco(TDMConn& db, TConnWS& conn, int codOperador, const std::string& code)
{
    if (TrimBlanks(code).empty())
        throw AppError(kEnderecoVazio);
    ::TEnderecoArmazem::GetArmazem(db, conn, codOperador, code);
    // Starts as an empty object, and still being empty after the read is the sign that the address
    // was not found.
    nlohmann::ordered_json row = nlohmann::ordered_json::object();
    LerEnderecoJSON(db, row, code);
    if (row.empty())
        return std::nullopt;
    TEnderecoLocalizado e;
    e.CodBarras = TextoDaLinha(row, "CODBARRAS");
    const auto pai = row.find("DESCRENDRESUMIDAPAI");
    const auto end = row.find("DESCRENDRESUMIDA");
    // Both keys must be there, so a description is not shown with one half missing; parent "R01"
    // and address "03" give "R01 | 03".
    if (pai != row.end() && end != row.end())
        e.Descricao = TextoDaLinha(row, "DESCRENDRESUMIDAPAI") + " | " + TextoDaLinha(row, "DESCRENDRESUMIDA");
    return e;
}

std::string EnderecoArmazenadoDoPalete(TDMConn& db)
{
    // The conditions are the SQL form of the pallet test in CompoeLote (semValor), plus null;
    // change the two together.
    SqlQuery q(db, "SELECT EDRCODBARRAS FROM TBVOACOLETANDO WHERE IDPALLET IS NOT NULL AND TRIM(IDPALLET) <> '' "
                   "AND IDPALLET <> '0' LIMIT 1");
    return q.next() ? q.asString(0) : std::string();
}

void ValidaEnderecoConfirmacao(const std::optional<TEnderecoLocalizado>& found, std::string_view typed)
{
    const std::string_view text = TrimBlanks(typed);
    if (text.empty())
        throw AppError(kEnderecoVazio);
    // Comparing with the text now in the edit catches an edit changed after the lookup: with
    // "0102" found, " 0102 " passes and "0103" is refused.
    if (!found || found->CodBarras.empty() || found->CodBarras != text)
        throw AppError("Endereço não localizado! Leia ou escolha um endereço cadastrado.");
}

std::string EnderecoAPostar(const TLeituraArmazenagem& leitura, const std::optional<TEnderecoLocalizado>& found,
                            const std::string& typed)
{
    if (!leitura.Enderecamento)
        return typed;
    // Throws when found is empty, which is why it can be dereferenced on the next line.
    ValidaEnderecoConfirmacao(found, typed);
    return found->CodBarras;
}

TResultadoArmazenagem ConfirmarLote(TDMConn& db, TConnWS& conn, int codOperador, const TLeituraArmazenagem& leitura,
                                    const std::string& endereco, double qtdNeg, const std::string& hoje)
{
    if (leitura.Enderecamento && TrimBlanks(endereco).empty())
        throw AppError(kEnderecoVazio);
    // Outside the try block on purpose of the result: a refused post reaches the caller as an
    // exception, and the productivity download is not started.
    EnderecaPallet(conn, codOperador, leitura.IdPallet, leitura.CodProd, leitura.Controle, qtdNeg, endereco);
    TResultadoArmazenagem r;
    try {
        BaixaProdutividade(db, conn, codOperador, hoje, "");
    } catch (const std::exception& e) {
        // The post has already been accepted, so the failure is returned as text; raising it would
        // look like a failed put-away and invite a second post.
        r.FalhaProdutividade = e.what();
    }
    return r;
}

void BuscaTarefas(TDMConn& db, TConnWS& conn, int codOperador)
{
    conn.GetServer(TConnWS::kServerClass, "ARMAZENAGEMTAREFADISPONIVEL", {static_cast<long long>(codOperador), ""});
    ReplaceTableRows(db, conn.reply(), kTBARMAZENTAREFA);
}

std::optional<TResumoTarefas> ResumoTarefas(TDMConn& db)
{
    // COUNT(1) counts task rows per group: three rows for one product and address against two for
    // another give a summary of 3. The values are read below by position, so the order of the
    // columns matters.
    SqlQuery q(db, "SELECT DESCRPROD, DESCREND, MAX(IDPALLET) AS IDPALLET, COUNT(1) AS QTDPALLET FROM TBARMAZENTAREFA "
                   "GROUP BY CODEMP, CODOPERADOR, CODPROD, DESCRPROD, CONTROLE, CODEND, DESCREND "
                   "ORDER BY QTDPALLET DESC, DESCRPROD, DESCREND LIMIT 1");
    if (!q.next())
        return std::nullopt;
    return TResumoTarefas{q.asInt(3), q.asString(0), q.asString(1)};
}

std::vector<Linha> ConsultaProdutividade(TDMConn& db)
{
    // Pairs each entry row (ESEATUALEST 1) with the exit row (-1) of the same time and pallet. The
    // -1 test belongs in the join: moved to WHERE, it would drop entries that have no exit. The
    // ENT and SAI suffixes are the keys CartaoProdutividade reads.
    SqlQuery q(db,
               "SELECT ENT.DTREFERENCIA, strftime('%d/%m/%Y', ENT.DTREFERENCIA) AS DTREFERENCIA_datetime, ENT.DHALTER, "
               "strftime('%H:%M:%S', ENT.DHALTER) AS DHALTER_datetime, ENT.IDPALLET, ENT.NUNOTA, ENT.SEQPED, "
               "ENT.CODPARC, ENT.RAZAOSOCIAL, ENT.CODPROD, ENT.DESCRPROD, ENT.CONTROLE, ENT.ETQCODVOL, ENT.ETQQTDVOA, "
               "ENT.EDRDESCRENDRESUMIDA AS EDRDESCRENDRESUMIDAENT, ENT.EDRDESCRENDRESUMIDAPAI AS "
               "EDRDESCRENDRESUMIDAPAIENT, ENT.ESEATUALEST AS ESEATUALESTENT, ENT.ESEATUALESTDESC AS "
               "ESEATUALESTDESCENT, SAI.ESEATUALEST AS ESEATUALESTSAI, SAI.ESEATUALESTDESC AS ESEATUALESTDESCSAI, "
               "SAI.EDRDESCRENDRESUMIDA AS EDRDESCRENDRESUMIDASAI, SAI.EDRDESCRENDRESUMIDAPAI AS "
               "EDRDESCRENDRESUMIDAPAISAI "
               "FROM TBENDXPRODUTIV ENT LEFT JOIN TBENDXPRODUTIV SAI ON SAI.DHALTER = ENT.DHALTER AND "
               "SAI.IDPALLET = ENT.IDPALLET AND SAI.ESEATUALEST = -1 "
               "WHERE ENT.ESEATUALEST = 1 ORDER BY ENT.DHALTER DESC, ENT.ESEATUALEST DESC");
    return linhas(q);
}

TCartaoProdutividade CartaoProdutividade(const Linha& row, const Separadores& sep)
{
    const auto t = [&](const char* key) { return trimmed(TextoDaLinha(row, key)); };
    TCartaoProdutividade c;
    if (!semValor(t("IDPALLET")))
        c.Pallet = "PALETE " + t("IDPALLET");
    c.Produto = t("DESCRPROD");
    if (!t("CONTROLE").empty())
        c.Produto += " " + t("CONTROLE");
    c.Parceiro = t("RAZAOSOCIAL");
    if (!semValor(t("NUNOTA")))
        c.PedidoItem = t("NUNOTA") + "/" + t("SEQPED");
    // Tested against zero and not for a positive value, because an exit is marked -1.
    c.Entrou = InteiroDaLinha(row, "ESEATUALESTENT") != 0;
    if (c.Entrou)
        c.EnderecoEntrada = t("EDRDESCRENDRESUMIDAPAIENT") + "\n" + t("EDRDESCRENDRESUMIDAENT");
    c.Saiu = InteiroDaLinha(row, "ESEATUALESTSAI") != 0;
    if (c.Saiu)
        c.EnderecoSaida = t("EDRDESCRENDRESUMIDAPAISAI") + "\n" + t("EDRDESCRENDRESUMIDASAI");
    c.Quantidade = FormataQuantidade(DecimalDaLinha(row, "ETQQTDVOA"), sep) + "\n" + t("ETQCODVOL");
    return c;
}

TLinhaEndereco LinhaEndereco(const Linha& row)
{
    TLinhaEndereco l;
    l.Grupo = TextoDaLinha(row, "EDRTIPO") == "P";
    l.QtdPedido = InteiroDaLinha(row, "QTDPALLETPEDIDO");
    l.QtdParceiro = InteiroDaLinha(row, "QTDPALLETCODPARC");
    l.CodBarras = TextoDaLinha(row, "EDRCODBARRAS");
    // A group bar shows its own name; an address is prefixed with its parent's, as in "R01 | 03".
    l.Texto = l.Grupo ? TextoDaLinha(row, "DESCRENDRESUMIDA")
                      : TextoDaLinha(row, "DESCRENDRESUMIDAPAI") + " | " + TextoDaLinha(row, "DESCRENDRESUMIDA");
    return l;
}

}  // namespace putaway
