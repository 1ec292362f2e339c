#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/data/RegraUnidade.h"

class TConnWS;
class TDMConn;

// The lookup frames as data. Every frame lists rows of one local statement, shows one text a row, and
// hands the chosen row back as its JSON text with a display text. What differs from one frame to the
// next (its statement and parameters, its texts, its search rules, the download it runs first) is held
// here, free of widgets; one frame widget (lookups/TFBusca.h) shows any of them.

// Makes a new application-server client.
using ClientFactory = std::function<std::unique_ptr<TConnWS>()>;

// One listed row: the JSON object of a statement row (RegistroParaJSON).
using LinhaBusca = nlohmann::ordered_json;
using TextoBusca = std::function<std::string(const LinhaBusca& linha, const Separadores& separadores)>;

// A fixed parameter of a statement: a whole number, a text, or NULL.
struct ParametroBusca {
    std::string nome;
    std::variant<std::monostate, std::int64_t, std::string> valor;
};

// The download a frame runs before each load, with a client whose connection test passed.
using AtualizaBusca =
    std::function<void(TDMConn& db, TConnWS& conn, std::int64_t codOperador, const std::string& pesquisa)>;

struct BuscaDef {
    // Names (objectName) of the frame, its list and the text object of each row.
    std::string frame;
    std::string lista;
    std::string objetoTexto;
    // What the operator reads.
    std::string titulo;
    std::string naoLocalizado;
    bool estilizado = false;  // shown in the "PanelBlue" style

    // The local statement and its fixed parameters. On a frame with a search row the filters are bound
    // besides: FILTRO and the code filter named filtroCodigo (FiltroPesquisa).
    std::string sql;
    std::vector<ParametroBusca> parametros;
    // When not empty the frame cannot list anything: loading fails with this text and runs no statement.
    std::string recusa;

    TextoBusca textoLinha;
    TextoBusca textoEscolhido;  // the row text when empty
    bool aceitaMemo = false;    // a multi-line edit may receive the choice besides labels and edits

    // The search row; none when edPesquisa is empty.
    std::string edPesquisa;
    std::string limpaPesquisa;
    std::string btBuscar;  // a search button, when the frame has one
    std::string promptPesquisa;
    std::string filtroCodigo;
    bool pesquisaVaziaLista = false;   // a search with no text lists every row (otherwise it does nothing)
    int minimoNome = 0;                // a text that is no code needs this many characters (0: any)
    bool semTextoNadaCarrega = false;  // a load with no text runs nothing and lists nothing

    // The refresh from the server before each load; none for the frames on local tables only.
    AtualizaBusca atualiza;

    bool temPesquisa() const { return !edPesquisa.empty(); }
};

// The frames on local tables.
BuscaDef BuscaProd();
BuscaDef BuscaControle(const std::string& ACodprod);
BuscaDef BuscaUnid(const std::string& ACodprod, const std::string& AControle);
// The item table comes from the origin: "ENTRADAS" TBENTRADASITE, "SEPARACAO" TBSEPARAITE, "EXPEDICAO"
// TBEXPEDEITE. Any other origin gives a frame that refuses to load (recusa).
BuscaDef BuscaLoteDefVenda(std::int64_t AOrdemCarga, std::int64_t ANunota, const std::string& ACodprod,
                           const std::string& ATipo);
// 0 for either code means no condition on it.
BuscaDef BuscaEmpresa(std::int64_t ACodemp, std::int64_t ACodempNot);
BuscaDef BuscaLocal();

// The frames that refresh their table from the server before each load.
BuscaDef BuscaMotivoOcorrencia(const std::string& ATipMov, const std::string& AFaltaSobra);
BuscaDef BuscaAcaoOcorrencia(const std::string& ATipMov, const std::string& AFaltaSobra);
// Online: each search asks the server for the partners of the type that match the text, and a load
// without text lists nothing. Offline: only the local table is searched.
BuscaDef BuscaParceiros(const std::string& ATipoParc, bool APesquisaOnline);
BuscaDef BuscaTopTransfLocal();
BuscaDef BuscaTopTransfEmpresas();

// The search filters of a text: the code filter (the upper-cased text) and FILTRO ("%" + the text with
// every blank turned into "%", upper-cased, + "%"). No text gives "" and "%%", which list every row.
struct FiltroBusca {
    std::string codigo;
    std::string filtro;
};
FiltroBusca FiltroPesquisa(std::string_view texto);

// What a search started by the operator does with the (trimmed) text.
enum class DecisaoPesquisa {
    Nada,       // nothing happens
    Carregar,   // load and fill with the text
    NomeCurto,  // refused: "Informe nome maior para pesquisa"
};
DecisaoPesquisa DecidePesquisa(const BuscaDef& def, std::string_view texto);

// Whether the load with this text asks the server first (the frame then runs it on a worker).
bool BuscaConsultaServidor(const BuscaDef& def, const std::string& pesquisa);

// The load step: the refresh when the frame has one (a new client, its connection test, the download;
// "Não foi possível realizar conexão" when no server answers), then the local statement with the
// filters of the text. Gives each row's JSON text, in order, in `linhas`; a failed refresh still lists
// the rows the device holds, and its failure is raised after them. Runs on any thread.
void CarregaBusca(TDMConn& db, const BuscaDef& def, const std::string& pesquisa, const ClientFactory& novoCliente,
                  std::int64_t codOperador, std::vector<std::string>& linhas);
// The same, returning the rows; a failed refresh raises its failure.
std::vector<std::string> CarregaBusca(TDMConn& db, const BuscaDef& def, const std::string& pesquisa,
                                      const ClientFactory& novoCliente, std::int64_t codOperador);

// The row text and the chosen text of a listed row.
std::string TextoDaLinha(const BuscaDef& def, const LinhaBusca& linha, const Separadores& separadores);
std::string TextoEscolhido(const BuscaDef& def, const LinhaBusca& linha, const Separadores& separadores);

// A member of a row as text: a text as it is, a number in its decimal form, nothing for an absent member.
std::string CampoTexto(const LinhaBusca& linha, std::string_view nome);

// The display text of a unit row: the unit rule's label (RotuloUnidade) of its CODVOL, DESCRVOL,
// DESCRVOLPADRAO, DIVIDEMULTIPLICA and QUANTIDADE.
std::string TextoUnidade(const LinhaBusca& linha, const Separadores& separadores);
