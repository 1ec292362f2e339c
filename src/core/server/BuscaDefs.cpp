/*
 * Describes the search frames as data and runs them through one loader. Each Busca function that
 * returns a BuscaDef fills in the frame's names, its SQL with named parameters, the text of a row
 * and, for some, a server step. DecidePesquisa judges the typed text; CarregaBusca then runs the
 * server step, queries the local database and hands back each row as serialized text. TextoDaLinha
 * and TextoEscolhido turn a row into what is displayed. No state is kept between calls: a load
 * depends on the BuscaDef, the arguments and the database.
 */
#include "core/server/BuscaDefs.h"

#include <cmath>
#include <cstdio>
#include <exception>

#include "core/data/Conversions.h"
#include "core/server/BuscaProdutos.h"
#include "core/data/LinhaDados.h"
#include "core/server/MasterData.h"
#include "core/server/OcorrenciaDownloads.h"
#include "core/data/RecordJson.h"
#include "core/server/TConnWS.h"
#include "core/db/TDMConn.h"
#include "core/db/TextRules.h"
#include "platform/AppError.h"

namespace {

// A text made of row members and fixed text: "{CODOCO}    {DESCOCO}".
TextoBusca Modelo(std::string modelo)
{
    // The template is captured by value, since the function outlives this call. "{CODPROD} -
    // {DESCRPROD}" with the texts 10 and ARROZ gives "10 - ARROZ". Inserted values are not scanned
    // again, so a brace inside a description is printed as it is.
    return [modelo = std::move(modelo)](const LinhaBusca& linha, const Separadores&) {
        std::string out;
        std::size_t i = 0;
        while (i < modelo.size()) {
            const std::size_t open = modelo.find('{', i);
            if (open == std::string::npos) {
                out += modelo.substr(i);
                break;
            }
            const std::size_t close = modelo.find('}', open);
            if (close == std::string::npos) {
                // A brace that is never closed is plain text: the rest is copied from i, the brace
                // included.
                out += modelo.substr(i);
                break;
            }
            out += modelo.substr(i, open - i);
            out += CampoTexto(linha, std::string_view(modelo).substr(open + 1, close - open - 1));
            i = close + 1;
        }
        return out;
    };
}

// The columns of the products of the last scanned code, in the order the product frame lists them;
// `codbarra`, `qtdvoa` and `qtd` are the expressions of those three.
std::string colunasProduto(const char* codbarra, const char* qtdvoa, const char* qtd)
{
    // The arguments become part of the SQL text, so they must be expressions written in the code,
    // not row values. Both halves of the UNION in BuscaProd use this list, which keeps their
    // columns equal in number and order.
    return std::string("CODPROD, TRIM(DESCRPROD) AS DESCRPROD, ") + codbarra +
           " AS CODBARRA, TRIM(USALOCAL) AS USALOCAL, TRIM(TIPCONTEST) AS TIPCONTEST,"
           " TRIM(USALOTEDTVAL) AS USALOTEDTVAL, TRIM(CODVOLPADRAO) AS CODVOLPADRAO, DESCRVOLPADRAO, LASTRO,"
           " CAMADAS, IDPALLET, DECQTD, DECVLR, " +
           qtdvoa + " AS QTDVOA, " + qtd + " AS QTD, SOLICITADO, ATIVOPRO";
}

// The leading space separates it from the SQL it is appended to. After a UNION it sorts the
// combined result, so the names used here must be output columns there.
constexpr const char* kOrdemProduto = " ORDER BY SOLICITADO DESC, ATIVOPRO DESC, DESCRPROD, CODPROD";

// A frame's names and texts: the frame, its list, each row's text object, its title and not-found text.
BuscaDef moldura(const char* frame, const char* lista, const char* objetoTexto, const char* titulo,
                 const char* naoLocalizado, bool estilizado = false)
{
    BuscaDef def;
    def.frame = frame;
    def.lista = lista;
    def.objetoTexto = objetoTexto;
    def.titulo = titulo;
    def.naoLocalizado = naoLocalizado;
    def.estilizado = estilizado;
    return def;
}

// The search row of the frames with a search on one master table.
void pesquisaMaster(BuscaDef& def, const char* filtroCodigo)
{
    // filtroCodigo is the parameter's name without the colon and must be the one used in the
    // frame's SQL, because CarregaBusca binds the typed text under it. The description filter has
    // the fixed name FILTRO.
    def.edPesquisa = "EdPesquisaMaster";
    def.limpaPesquisa = "ClearEdPesquisaMaster";
    def.promptPesquisa = "Pesquisa";
    def.filtroCodigo = filtroCodigo;
}

// The frames of one master table with a code and a description, searched by either.
BuscaDef master(const char* frame, const char* titulo, const char* naoLocalizado, std::string sql,
                const char* filtroCodigo, const char* linha, const char* escolhido)
{
    // The SQL passed in must contain both the parameter named by filtroCodigo and :FILTRO. With a
    // null escolhido, textoEscolhido stays unset and TextoEscolhido falls back to the row's text.
    BuscaDef def = moldura(frame, "LvListaMaster", "LvListaMasterDESCRICAO", titulo, naoLocalizado, true);
    def.sql = std::move(sql);
    def.textoLinha = Modelo(linha);
    if (escolhido)
        def.textoEscolhido = Modelo(escolhido);
    pesquisaMaster(def, filtroCodigo);
    return def;
}

BuscaDef ocorrencia(const char* frame, const char* titulo, const char* tabela, const char* colunas, const char* codigo,
                    const char* descricao, const std::string& ATipMov, const std::string& AFaltaSobra)
{
    const std::string cod = codigo, desc = descricao;
    // Table and column names cannot be bound, so they are joined into the SQL, while the two
    // filter values are parameters. The row template passed through c_str() is a temporary that
    // lives until this statement ends; Modelo has copied it into its own string by then.
    BuscaDef def =
        master(frame, titulo, "Nenhuma Dado Localizado",
               std::string("SELECT ") + colunas + " FROM " + tabela +
                   " WHERE TIPMOV = :TIPMOV AND USADOQUANDO = :USADOQUANDO AND " + desc + " <> '' AND " + cod +
                   " <> 0 AND (" + cod + " = :FILTROCOD OR UPPERU(" + desc + ") LIKE :FILTRO) ORDER BY " + desc,
               "FILTROCOD", ("{" + cod + "}    {" + desc + "}").c_str(), nullptr);
    def.parametros = {{"TIPMOV", ATipMov}, {"USADOQUANDO", AFaltaSobra}};
    return def;
}

BuscaDef tipoOperacao(const char* frame, const char* tabela)
{
    // The list displays code and description, but the chosen text is the description alone. Only
    // the table differs between the two frames built here, so both tables need these three
    // columns.
    return master(frame, "TIPO DE OPERAÇÃO", "Nenhuma Dado Localizado",
                  std::string("SELECT CODTIPOPER, DHALTER, DESCROPER FROM ") + tabela +
                      " WHERE DESCROPER <> '' AND CODTIPOPER <> 0 AND (CODTIPOPER = :FILTROCOD OR UPPERU(DESCROPER)"
                      " LIKE :FILTRO) ORDER BY DESCROPER",
                  "FILTROCOD", "{CODTIPOPER}    {DESCROPER}", "{DESCROPER}");
}

// A frame without a search row on TBVOACOLETANDO.
BuscaDef produto(const char* frame, const char* lista, const char* objetoTexto, const char* titulo, std::string sql,
                 TextoBusca linha)
{
    BuscaDef def = moldura(frame, lista, objetoTexto, titulo, "Nenhuma Unidade Localizada");
    def.sql = std::move(sql);
    def.textoLinha = std::move(linha);
    return def;
}

bool soDigitos(std::string_view texto)
{
    // An empty text does not count as a number, so DecidePesquisa goes on to its length and empty
    // tests instead of loading at once.
    if (texto.empty())
        return false;
    for (char c : texto)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// Characters of a UTF-8 text (a letter with an accent is one).
std::size_t caracteres(std::string_view texto)
{
    // Counts the bytes that are not UTF-8 continuation bytes: "ção" has five bytes and gives 3.
    // The minimum name length is thus measured in letters, not bytes.
    std::size_t n = 0;
    for (char c : texto)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++n;
    return n;
}

void bindParametro(SqlQuery& q, const ParametroBusca& p)
{
    // The third alternative, monostate, stands for SQL NULL, which the optional conditions in
    // BuscaEmpresa test for.
    if (const auto* n = std::get_if<std::int64_t>(&p.valor))
        q.bind(p.nome, *n);
    else if (const auto* t = std::get_if<std::string>(&p.valor))
        q.bind(p.nome, *t);
    else
        q.bindNull(p.nome);
}

// A whole number, or NULL for 0.
ParametroBusca codigoOuNulo(const char* nome, std::int64_t valor)
{
    if (valor == 0)
        return {nome, std::monostate{}};
    return {nome, valor};
}

}  // namespace

BuscaDef BuscaProd()
{
    // Rows with a pallet keep their bar code and quantities. For rows whose IDPALLET is null,
    // empty or '0' these are replaced by '' and 0, so that UNION, which drops duplicates, merges
    // rows of a product that differ only there: bar codes 111 and 222 leave one line.
    return produto("TFBuscaProd", "LvListaProd", "LvListaProdIDEPROD", "SELECIONE A UNIDADE DE VENDA",
                   "SELECT " + colunasProduto("TRIM(CODBARRA)", "QTDVOA", "QTD") +
                       " FROM TBVOACOLETANDO WHERE COALESCE(IDPALLET, '') NOT IN ('', '0')"
                       " UNION SELECT " +
                       colunasProduto("''", "0", "0") +
                       " FROM TBVOACOLETANDO WHERE COALESCE(IDPALLET, '') IN ('', '0')" + kOrdemProduto,
                   Modelo("{CODPROD} - {DESCRPROD}"));
}

BuscaDef BuscaControle(const std::string& ACodprod)
{
    // DISTINCT covers all selected columns, not just CONTROLE. A control whose rows differ in bar
    // code, pallet or quantity is therefore listed once for each difference, with the same visible
    // text.
    BuscaDef def = produto(
        "TFBuscaControle", "LvListaControle", "LvListaControleCONTROLE", "SELECIONE O CONTROLE",
        std::string("SELECT DISTINCT CODPROD, TRIM(DESCRPROD) AS DESCRPROD, CONTROLE, TRIM(CODBARRA) AS CODBARRA,"
                    " TRIM(USALOCAL) AS USALOCAL, TRIM(TIPCONTEST) AS TIPCONTEST, TRIM(USALOTEDTVAL) AS USALOTEDTVAL,"
                    " TRIM(CODVOLPADRAO) AS CODVOLPADRAO, DESCRVOLPADRAO, LASTRO, CAMADAS, IDPALLET, DECQTD, DECVLR,"
                    " QTDVOA, QTD FROM TBVOACOLETANDO WHERE CODPROD = :CODPROD") +
            kOrdemProduto,
        Modelo("{CONTROLE}"));
    def.parametros = {{"CODPROD", ACodprod}};
    return def;
}

BuscaDef BuscaUnid(const std::string& ACodprod, const std::string& AControle)
{
    // The control restricts the rows only where TIPCONTEST is 'S'; for other products AControle
    // has no effect. A row without CODVOL takes the default unit's code, which makes TextoUnidade
    // display the default description. MAX(SOLICITADO) keeps the highest value of each group, for
    // the sort.
    BuscaDef def = produto(
        "TFBuscaUnid", "LvListaUnid", "LvListaUnidIDE", "SELECIONE A UNIDADE",
        std::string(
            "SELECT CODPROD, TRIM(DESCRPROD) AS DESCRPROD, TRIM(USALOCAL) AS USALOCAL, TRIM(TIPCONTEST) AS TIPCONTEST,"
            " TRIM(USALOTEDTVAL) AS USALOTEDTVAL, TRIM(CODVOLPADRAO) AS CODVOLPADRAO, DESCRVOLPADRAO, LASTRO, CAMADAS,"
            " IDPALLET, DECQTD, DECVLR, QTDVOA, QTD, QUANTIDADE,"
            " COALESCE(TRIM(CODVOL), TRIM(CODVOLPADRAO)) AS CODVOL,"
            " COALESCE(TRIM(DESCRVOLVOA), TRIM(DESCRVOLPADRAO)) AS DESCRVOL, MAX(SOLICITADO) AS SOLICITADO,"
            " COALESCE(DIVIDEMULTIPLICA, 'M') AS DIVIDEMULTIPLICA"
            " FROM TBVOACOLETANDO WHERE CODPROD = :CODPROD"
            " AND ((TIPCONTEST = 'S' AND CONTROLE = :CONTROLE) OR COALESCE(TIPCONTEST, '') <> 'S')"
            " GROUP BY CODPROD, DESCRPROD, CONTROLE, CODBARRA, USALOCAL, TIPCONTEST, USALOTEDTVAL, CODVOLPADRAO,"
            " DESCRVOLPADRAO, LASTRO, CAMADAS, IDPALLET, DECQTD, DECVLR, QTDVOA, QTD, QUANTIDADE, CODVOL, DESCRVOLVOA,"
            " DIVIDEMULTIPLICA") +
            kOrdemProduto,
        TextoUnidade);
    def.parametros = {{"CODPROD", ACodprod}, {"CONTROLE", AControle}};
    def.aceitaMemo = true;
    return def;
}

BuscaDef BuscaLoteDefVenda(std::int64_t AOrdemCarga, std::int64_t ANunota, const std::string& ACodprod,
                           const std::string& ATipo)
{
    BuscaDef def = moldura("TFBuscaLoteDefVenda", "LvListaLoteDefVenda", "LvListaLoteDefVendaCONTROLE",
                           "SELECIONE O LOTE - SERIE ", "Nenhum Lote-Série Localizado");
    def.textoLinha = Modelo("{CONTROLE}");

    // The origin picks one of three fixed table names and is not itself put into the SQL. The
    // match is exact, so "entradas" or an empty text gives nullptr.
    const char* tabela = ATipo == "ENTRADAS"    ? "TBENTRADASITE"
                         : ATipo == "SEPARACAO" ? "TBSEPARAITE"
                         : ATipo == "EXPEDICAO" ? "TBEXPEDEITE"
                                                : nullptr;
    if (!tabela) {
        // Returned with an empty sql: CarregaBusca throws this message before it prepares a query,
        // and BuscaConsultaServidor answers false for it.
        def.recusa = "Busca de lote não disponível para a origem \"" + ATipo + "\".";
        return def;
    }
    def.sql = std::string("SELECT DISTINCT CONTROLE FROM ") + tabela +
              " WHERE ORDEMCARGA = :ORDEMCARGA AND NUNOTA = :NUNOTA AND CODPROD = :CODPROD";
    def.parametros = {{"ORDEMCARGA", AOrdemCarga}, {"NUNOTA", ANunota}, {"CODPROD", ACodprod}};
    return def;
}

BuscaDef BuscaEmpresa(std::int64_t ACodemp, std::int64_t ACodempNot)
{
    BuscaDef def = moldura("TFBuscaEmpresa1", "LvListaEmpresa", "LvListaEmpresaNOMEFANTASIA", "EMPRESAS",
                           "Nenhuma Empresa Localizada", true);
    // Each condition is lifted when its parameter is NULL, which codigoOuNulo binds for 0. With
    // ACodemp 0 and ACodempNot 3, all companies from code 0 up except 3 are listed.
    def.sql = "SELECT CODEMP, NOMEFANTASIA, RAZAOSOCIAL, ATIVO FROM TBEMP WHERE CODEMP > -1"
              " AND (:CODEMP IS NULL OR CODEMP = :CODEMP) AND (:CODEMPNOT IS NULL OR CODEMP <> :CODEMPNOT)"
              " ORDER BY NOMEFANTASIA";
    def.parametros = {codigoOuNulo("CODEMP", ACodemp), codigoOuNulo("CODEMPNOT", ACodempNot)};
    def.textoLinha = Modelo("{NOMEFANTASIA}");
    return def;
}

BuscaDef BuscaLocal()
{
    return master("TFBuscaLocal", "LOCAL", "Nenhum Local Localizado",
                  "SELECT CODLOCAL, DESCRLOCAL FROM TBLOC WHERE DESCRLOCAL <> '' AND CODLOCAL <> 0"
                  " AND (CODLOCAL = :FILTROCODPAR OR UPPERU(DESCRLOCAL) LIKE :FILTRO) ORDER BY DESCRLOCAL",
                  "FILTROCODPAR", "{CODLOCAL}    {DESCRLOCAL}", "{DESCRLOCAL}");
}

BuscaDef BuscaMotivoOcorrencia(const std::string& ATipMov, const std::string& AFaltaSobra)
{
    BuscaDef def = ocorrencia("TFBuscaMotivoOcorrencia", "OCORRÊNCIA", "TBMOTIVOOCORRENCIA",
                              "CODOCO, DESCOCO, ATIVO, TIPMOV, USADOQUANDO", "CODOCO", "DESCOCO", ATipMov, AFaltaSobra);
    // ATipMov is captured by value because the step runs after this function has returned. Only
    // the movement type goes to the server step; AFaltaSobra narrows the local query alone.
    def.atualiza = [ATipMov](TDMConn& db, TConnWS& conn, std::int64_t codOperador, const std::string&) {
        TGetMotivoOcorrencia::Execute(db, conn, ATipMov, codOperador);
    };
    return def;
}

BuscaDef BuscaAcaoOcorrencia(const std::string& ATipMov, const std::string& AFaltaSobra)
{
    // CODTIPOPER and EXIGEPARC are not in the row's text, but they travel in the serialized row to
    // whoever receives the choice.
    BuscaDef def = ocorrencia("TFBuscaAcaoOcorrencia", "AÇÃO", "TBACAOOCORRENCIA",
                              "CODACAO, DESCACAO, ATIVO, TIPMOV, EXIGEPARC, USADOQUANDO, CODTIPOPER", "CODACAO",
                              "DESCACAO", ATipMov, AFaltaSobra);
    def.atualiza = [ATipMov](TDMConn& db, TConnWS& conn, std::int64_t codOperador, const std::string&) {
        TGetAcaoOcorrencia::Execute(db, conn, ATipMov, codOperador);
    };
    return def;
}

BuscaDef BuscaParceiros(const std::string& ATipoParc, bool APesquisaOnline)
{
    BuscaDef def = moldura("TFBuscaParceiros", "LvListaNatureza", "LvListaNaturezaDESCRNAT", "SELECIONE O PARCEIRO",
                           "Nenhum Parceiro Localizado");
    // The typed text is tried as a code, within both names and within CGC_CPF, so "123" finds
    // partner 123 and also documents that contain those digits.
    def.sql =
        "SELECT CODPARC, TIPPESSOA, NOMEPARC, RAZAOSOCIAL, GRUPOAUTOR, CGC_CPF, UF, NOMEEND, NUMEND, NOMEBAI, NOMECID,"
        " COALESCE(BLOQUEAR, 'N') AS BLOQUEAR, COALESCE(MOTBLOQ, '') AS MOTBLOQ, CODTAB, SUGTIPNEGSAID,"
        " COALESCE(CODEMPPREF, 0) AS CODEMPPREF FROM TBPARC WHERE ATIVO = 'S'"
        " AND (CODPARC = :FILTROCODPAR OR UPPERU(NOMEPARC) LIKE :FILTRO OR UPPERU(RAZAOSOCIAL) LIKE :FILTRO"
        " OR CGC_CPF LIKE :FILTRO) ORDER BY NOMEPARC";
    def.textoLinha = Modelo("{CODPARC}-{NOMEPARC}");
    def.edPesquisa = "EdPesquisaClientes";
    def.limpaPesquisa = "ClearEdPesquisaClientes";
    def.btBuscar = "BtBuscarParceiros";
    def.promptPesquisa = "Pesquisa de Clientes";
    def.filtroCodigo = "FILTROCODPAR";
    // The two modes treat an empty search in opposite ways. Online, CarregaBusca returns without
    // rows or a server call; offline, the filter becomes "%%" and the active partners held locally
    // are listed.
    if (APesquisaOnline) {
        def.minimoNome = static_cast<int>(kMinimoNomeProduto);
        def.semTextoNadaCarrega = true;
        def.atualiza = [ATipoParc](TDMConn& db, TConnWS& conn, std::int64_t codOperador, const std::string& pesquisa) {
            TGetParceiro::Execute(db, conn, codOperador, 0, ATipoParc, pesquisa, false);
        };
    } else {
        def.pesquisaVaziaLista = true;
    }
    return def;
}

BuscaDef BuscaTopTransfLocal()
{
    BuscaDef def = tipoOperacao("TFBuscaTopTransfLocal", "TBTRANFLOCALTOP");
    def.atualiza = [](TDMConn& db, TConnWS& conn, std::int64_t codOperador, const std::string&) {
        TGetTransfLocalTop::Execute(db, conn, codOperador);
    };
    return def;
}

BuscaDef BuscaTopTransfEmpresas()
{
    BuscaDef def = tipoOperacao("TFBuscaTopTransfEmpresas", "TBTRANFEMPTOP");
    def.atualiza = [](TDMConn& db, TConnWS& conn, std::int64_t codOperador, const std::string&) {
        TGetTransfEmpTop::Execute(db, conn, codOperador);
    };
    return def;
}

FiltroBusca FiltroPesquisa(std::string_view texto)
{
    // Spaces become wildcards, so words match in the typed order with anything between them:
    // "arroz tipo" gives the code filter "ARROZ TIPO" and the text filter "%ARROZ%TIPO%". The SQL
    // applies UPPERU to the description columns; without the same folding here, small letters
    // would miss.
    std::string curingas(texto);
    for (char& c : curingas)
        if (c == ' ')
            c = '%';
    return {UpperText(texto), "%" + UpperText(curingas) + "%"};
}

DecisaoPesquisa DecidePesquisa(const BuscaDef& def, std::string_view texto)
{
    // Digits come first so that a short code such as "7" is accepted even where names need a
    // minimum length.
    if (soDigitos(texto))
        return DecisaoPesquisa::Carregar;
    // Runs before the empty test: with a minimum set, an empty text is answered with NomeCurto,
    // not Nada.
    if (def.minimoNome > 0 && caracteres(texto) < static_cast<std::size_t>(def.minimoNome))
        return DecisaoPesquisa::NomeCurto;
    if (texto.empty())
        return def.pesquisaVaziaLista ? DecisaoPesquisa::Carregar : DecisaoPesquisa::Nada;
    return DecisaoPesquisa::Carregar;
}

bool BuscaConsultaServidor(const BuscaDef& def, const std::string& pesquisa)
{
    // Repeats the conditions under which CarregaBusca reaches its server step; a change to one
    // must be made in the other.
    return def.atualiza && def.recusa.empty() && !(def.semTextoNadaCarrega && pesquisa.empty());
}

void CarregaBusca(TDMConn& db, const BuscaDef& def, const std::string& pesquisa, const ClientFactory& novoCliente,
                  std::int64_t codOperador, std::vector<std::string>& linhas)
{
    // The rows go to the caller's vector so that they survive an exception: after a failed server
    // step it is filled and then the error is raised. Clearing first means that a refusal or an
    // empty search leaves no rows of an earlier load.
    linhas.clear();
    if (!def.recusa.empty())
        throw AppError(def.recusa);
    if (def.semTextoNadaCarrega && pesquisa.empty())
        return;
    std::exception_ptr falha;
    if (def.atualiza) {
        try {
            // The connection belongs to this block and is released before the local query starts,
            // whether or not the step succeeded.
            std::unique_ptr<TConnWS> conn = novoCliente();
            ConectaServidor(*conn, db);
            def.atualiza(db, *conn, codOperador, pesquisa);
        } catch (...) {
            // The rows the device holds are still listed; the failure is raised after them.
            falha = std::current_exception();
        }
    }

    // Prepared after the server step so that the list reflects what that step stored. If this
    // query throws, its own error reaches the caller and the held server failure is dropped.
    SqlQuery q(db, def.sql);
    for (const auto& p : def.parametros)
        bindParametro(q, p);
    // The filters are bound only for frames with a search; the SQL of the others has no such
    // parameters.
    if (def.temPesquisa()) {
        const FiltroBusca filtro = FiltroPesquisa(pesquisa);
        q.bind(def.filtroCodigo, filtro.codigo);
        q.bind("FILTRO", filtro.filtro);
    }
    while (q.next()) {
        LinhaBusca linha = LinhaBusca::object();
        RegistroParaJSON(q, linha);
        linhas.push_back(linha.dump());
    }
    if (falha)
        std::rethrow_exception(falha);
}

std::vector<std::string> CarregaBusca(TDMConn& db, const BuscaDef& def, const std::string& pesquisa,
                                      const ClientFactory& novoCliente, std::int64_t codOperador)
{
    // Suits callers that need all or nothing: when the load throws, this local vector is lost with
    // the rows already read. Use the overload with `linhas` to keep them.
    std::vector<std::string> linhas;
    CarregaBusca(db, def, pesquisa, novoCliente, codOperador, linhas);
    return linhas;
}

std::string TextoDaLinha(const BuscaDef& def, const LinhaBusca& linha, const Separadores& separadores)
{
    return def.textoLinha ? def.textoLinha(linha, separadores) : std::string();
}

std::string TextoEscolhido(const BuscaDef& def, const LinhaBusca& linha, const Separadores& separadores)
{
    // Without a text of its own, the choice reads exactly like its row in the list.
    return def.textoEscolhido ? def.textoEscolhido(linha, separadores) : TextoDaLinha(def, linha, separadores);
}

// Calls the TextoDaLinha that takes a row and a member name, not the one above that takes a
// BuscaDef.
std::string CampoTexto(const LinhaBusca& linha, std::string_view nome) { return TextoDaLinha(linha, nome); }

std::string TextoUnidade(const LinhaBusca& linha, const Separadores& separadores)
{
    // The default unit displays just its description. Any other unit gets a label made from both
    // descriptions, the quantity and DIVIDEMULTIPLICA, which the query in BuscaUnid sets to 'M'
    // when it is null.
    const std::string descrVol = CampoTexto(linha, "DESCRVOL");
    std::string descrPadrao = CampoTexto(linha, "DESCRVOLPADRAO");
    if (CampoTexto(linha, "CODVOL") == CampoTexto(linha, "CODVOLPADRAO"))
        return descrPadrao;
    return RotuloUnidade(false, descrVol, descrPadrao, CampoTexto(linha, "DIVIDEMULTIPLICA"),
                         DecimalDaLinha(linha, "QUANTIDADE"), separadores);
}
