#pragma once

// The scan path of receiving: a scanned (or typed) code, or a product picked by name, is sent with the
// current load or note to "ENTRADASCODBARRAS"; the reply's data rows replace the scratch table
// TBVOACOLETANDO, which the compose-lot panel then reads. Also the product search by name
// ("ENTRADASPESQUISAPROD").
//
// Every segment of the paths is percent-encoded (UrlPath), after the code's own substitution of "/" by
// "_". The scratch table is replaced in one transaction: a failed lookup (no connection, a refusal, a
// reply without data rows, a row that does not convert) leaves the rows of the last successful lookup.

#include <string>
#include <string_view>
#include <vector>

#include "core/server/BuscaProdutos.h"
#include "core/server/UrlPath.h"
#include "receiving/EntradaComum.h"

class GetReply;
class TConnWS;
class TDMConn;

namespace receiving {

// The code as it goes into the path: trimmed, every "/" replaced by "_".
std::string CodigoDoCaminho(std::string_view ACodBarras);

// operator/CODEMP/ORDEMCARGA/NUNOTA/SEQUENCIACOL/code/CODPROD/ (an empty code leaves an empty segment).
UrlPath CaminhoCodBarras(int codOperador, const ChaveDocumento& carga, std::string_view ACodBarras, int ACodprod);

// GET "ENTRADASCODBARRAS" with that path, then GravarVolumesColetando. Thread: a worker, with a client of
// its own whose connection test has passed.
void GetEntradasCodBarras(TConnWS& client, TDMConn& db, int codOperador, const ChaveDocumento& carga,
                          std::string_view ACodBarras, int ACodprod);

// The lookup worker's whole body: the connection test of the worker's own client ("Não foi possível
// realizar conexão"), then GetEntradasCodBarras.
void EnviarCodBarras(TConnWS& client, TDMConn& db, int codOperador, const ChaveDocumento& carga,
                     std::string_view ACodBarras, int ACodprod);

// Replaces TBVOACOLETANDO with the reply's data rows, in one transaction. A reply with no data row
// fails with "Nenhum dado encontrado." (a refusal has already failed with its STATUS text in the client);
// CODPRODMATRIZ that is no whole number and QUANTIDADE that is no number fail the whole reply.
void GravarVolumesColetando(TDMConn& db, const GetReply& reply);

// The product search by name (the shared rules of core/server/BuscaProdutos.h).
using ::kMinimoNomeProduto;
using ::kNomeProdutoCurto;
using ::NomeProdutoSuficiente;

// GET "ENTRADASPESQUISAPROD" with the trimmed text as the only segment; the whole reply array (status
// record last). Thread: a worker, with a client of its own.
Linha GetBuscaProdutos(TConnWS& client, std::string_view AFiltroProd);
// The connection test, then GetBuscaProdutos.
Linha PesquisaProdutos(TConnWS& client, TDMConn& db, std::string_view AFiltroProd);

// The listed products of a search reply (the screen shows "Nenhum Produto Localizado" when it fails).
using ::CodprodDaBusca;
using ::ListaBuscaProdutos;

}  // namespace receiving
