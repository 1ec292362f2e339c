/*
 * Turns a scanned code or a product name into a server request and stores or returns the reply.
 * For a code, the document key and the cleaned code become a path, the reply stays in the client,
 * and GravarVolumesColetando checks it before handing it to the shared table writer. The name
 * search writes no table here and returns the reply array to its caller. EnviarCodBarras and
 * PesquisaProdutos test the connection before the request, while the Get functions they call
 * assume that this has been done.
 */
#include "receiving/LeituraEntrada.h"

#include <array>
#include <cmath>
#include <limits>

#include "core/data/Conversions.h"
#include "core/data/LinhaDados.h"
#include "core/data/TableDownload.h"
#include "core/data/VolumesColetando.h"
#include "core/db/TDMConn.h"
#include "core/data/GetReply.h"
#include "core/server/TConnWS.h"
#include "platform/AppError.h"

namespace receiving {

namespace {

using C = ColumnConversion;

// CODEMP and ESTOQUE are not read from the reply: every stored row gets the constant 0. SOLICITADO
// is filled from the reply member FLGSOLICITADO; the other columns take the member of their own
// name.
constexpr std::array<DownloadColumn, 27> kVolumesColetando = {{
    {"CODPROD", C::WholeOrZero},
    {"DESCRPROD", C::Text},
    {"CODVOLPADRAO", C::Text},
    {"ATIVOPRO", C::Text},
    {"USALOCAL", C::Text},
    {"TIPCONTEST", C::Text},
    {"USALOTEDTVAL", C::Text},
    {"CODPRODMATRIZ", C::WholeStrict},
    {"CONTROLE", C::Text},
    {"CODVOL", C::Text},
    {"DIVIDEMULTIPLICA", C::Text},
    {"QUANTIDADE", C::Decimal},  // checked strictly before the transaction (QuantidadesValidas)
    {"CODBARRA", C::Text},
    {"ATIVOVOA", C::Text},
    {"FORADELINHA", C::Text},
    {"CODEMP", C::Constant, {}, "0"},
    {"ESTOQUE", C::Constant, {}, "0"},
    {"DESCRVOLPADRAO", C::Text},
    {"DESCRVOLVOA", C::Text},
    {"LASTRO", C::WholeOrZero},
    {"CAMADAS", C::WholeOrZero},
    {"IDPALLET", C::Text},
    {"QTD", C::Decimal},
    {"QTDVOA", C::Decimal},
    {"DTVAL", C::Date},
    {"SHELFLIFE", C::WholeOrZero},
    {"SOLICITADO", C::Text, "FLGSOLICITADO"},
}};

// QUANTIDADE of every data row must be a number (a JSON number, or a text "12", "1,5", "1.5"): one that
// is not fails the lookup before anything is written.
void QuantidadesValidas(const GetReply& reply)
{
    std::size_t row = 0;
    // The reply's last element is the status record, which has no QUANTIDADE. With rowCount() 2
    // there are three elements: rows 0 and 1 are checked and the loop ends on reaching the third.
    for (GetReply::Element element : reply.elements()) {
        if (row++ == reply.rowCount())
            break;
        if (element.is_object()) {
            auto value = element["QUANTIDADE"];
            if (!value.error() && value.value_unsafe().is_number())
                continue;
        }
        // Reached by values that are not JSON numbers, so a quantity sent as text is judged by the
        // same decimal parser that supplies the error's wording.
        const std::string text = JsonMemberText(element, "QUANTIDADE");
        if (!DecimalDoTexto(text))
            throw AppError(TextoDecimalInvalido(text, "QUANTIDADE"));
    }
}

}  // namespace

std::string CodigoDoCaminho(std::string_view ACodBarras)
{
    std::string code(TrimBlanks(ACodBarras));
    // For example, " 12/34 " becomes "12_34".
    for (char& c : code)
        if (c == '/')
            c = '_';
    return code;
}

UrlPath CaminhoCodBarras(int codOperador, const ChaveDocumento& carga, std::string_view ACodBarras, int ACodprod)
{
    // The final empty segment gives the path its closing slash after CODPROD.
    return UrlPath{codOperador,        carga.CODEMP,
                   carga.ORDEMCARGA,   carga.NUNOTA,
                   carga.SEQUENCIACOL, CodigoDoCaminho(ACodBarras),
                   ACodprod,           ""};
}

void GetEntradasCodBarras(TConnWS& client, TDMConn& db, int codOperador, const ChaveDocumento& carga,
                          std::string_view ACodBarras, int ACodprod)
{
    client.GetServer(TConnWS::kServerClass, "ENTRADASCODBARRAS",
                     CaminhoCodBarras(codOperador, carga, ACodBarras, ACodprod));
    GravarVolumesColetando(db, client.reply());
}

void EnviarCodBarras(TConnWS& client, TDMConn& db, int codOperador, const ChaveDocumento& carga,
                     std::string_view ACodBarras, int ACodprod)
{
    ConectaServidor(client, db);
    GetEntradasCodBarras(client, db, codOperador, carga, ACodBarras, ACodprod);
}

void GravarVolumesColetando(TDMConn& db, const GetReply& reply)
{
    // A reply of the status record alone has nothing to count, whatever its STATUS says ("OK" included).
    if (reply.rowCount() == 0)
        throw AppError("Nenhum dado encontrado.");
    // This must precede the write, since the Decimal conversion of the column table is not relied
    // on to refuse a bad quantity.
    QuantidadesValidas(reply);
    GravaVolumesColetando(db, reply, kVolumesColetando, MembroAusente::LeVazio);
}

Linha GetBuscaProdutos(TConnWS& client, std::string_view AFiltroProd)
{
    client.GetServer(TConnWS::kServerClass, "ENTRADASPESQUISAPROD", UrlPath{std::string(TrimBlanks(AFiltroProd))});
    return ArrayDaBusca(client);
}

Linha PesquisaProdutos(TConnWS& client, TDMConn& db, std::string_view AFiltroProd)
{
    ConectaServidor(client, db);
    return GetBuscaProdutos(client, AFiltroProd);
}

}  // namespace receiving
