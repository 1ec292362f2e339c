/*
 * Moves the receiving state from one header or pallet to another. A header has to be opened first,
 * because a new GPallet takes its key from GCarga and a missing GCarga raises. Opening and closing
 * work on the GPallet chosen before and keep their reads and the status change in one transaction.
 * When loading the header, adding a pallet or choosing one fails, the object concerned is dropped,
 * so later steps find an empty optional and not a half-filled object.
 */
#include "receiving/EstadoEntrada.h"

#include "core/db/TDMConn.h"
#include "platform/AppError.h"

namespace receiving {

namespace {

const char* const kSemPallet = "Nenhum Item Conferido!";

TCarga& CargaAtual(Estado& estado)
{
    if (!estado.GCarga)
        throw AppError("Não foi possível localizar a Entrada selecionada!");
    return *estado.GCarga;
}

TPallet& PalletAtual(Estado& estado)
{
    if (!estado.GPallet)
        throw AppError(kSemPallet);
    return *estado.GPallet;
}

TPallet& NovoGPallet(Estado& estado, int ANuPallet)
{
    const TCarga& carga = CargaAtual(estado);
    // An existing pallet object is kept and only given the new key; PalletZero empties the
    // optional first to start from a fresh one.
    if (!estado.GPallet)
        estado.GPallet.emplace();
    estado.GPallet->SetId(carga.FCodemp, carga.FNunota, carga.FOrdemcarga, carga.FSequenciaCol, ANuPallet);
    return *estado.GPallet;
}

}  // namespace

TCarga& DetalharCargaNota(Estado& estado, TDMConn& db, int ACodemp, int AOrdemCarga, int ANunota, int ASequenciaCol,
                          const std::string& ATipmov)
{
    if (!estado.GCarga)
        estado.GCarga.emplace();
    estado.GCarga->SetID(ACodemp, AOrdemCarga, ANunota, ASequenciaCol, ATipmov);
    try {
        estado.GCarga->CarregaCarga(db);
    } catch (...) {
        estado.GCarga.reset();
        throw;
    }
    return *estado.GCarga;
}

std::vector<Linha> AbrirPallet(TDMConn& db, Estado& estado)
{
    TPallet& pallet = PalletAtual(estado);
    db.transaction([&] {
        pallet.CarregaPallet(db);
        const int aberto = PalletAberto(db, pallet.chave());
        if (aberto != 0 && aberto != pallet.FNuPallet) {
            // This destroys the object that pallet refers to, so the reference is dead from here
            // on; the throw leaves the function before anything uses it again.
            estado.GPallet.reset();
            throw AppError("Possui outro pallet Aberto!\rPAllet: " + std::to_string(aberto));
        }
        pallet.AlteraStatus(db, "A");
    });
    pallet.FRecnoAnaliticoMAX = 0;
    return pallet.AbreListaProdutos(db, "");
}

std::vector<Linha> FecharPallet(TDMConn& db, Estado& estado)
{
    TPallet& pallet = PalletAtual(estado);
    db.transaction([&] {
        pallet.CarregaPallet(db);
        std::string mensagem;
        if (!pallet.VerificaItensPallet(db, mensagem))
            throw AppError(mensagem);
        pallet.AlteraStatus(db, "F");
    });
    return ListaPallets(db, pallet.chave());
}

TPallet& AddPallet(TDMConn& db, Estado& estado)
{
    TPallet& pallet = NovoGPallet(estado, 0);
    try {
        pallet.AcrescentaNovoPallet(db);
    } catch (...) {
        estado.GPallet.reset();
        throw;
    }
    return pallet;
}

TPallet& SelecionaPallet(TDMConn& db, Estado& estado, int ANuPallet)
{
    TPallet& pallet = NovoGPallet(estado, ANuPallet);
    try {
        pallet.CarregaPallet(db);
    } catch (...) {
        estado.GPallet.reset();
        throw;
    }
    return pallet;
}

TPallet& PalletZero(Estado& estado)
{
    estado.GPallet.reset();
    return NovoGPallet(estado, 0);
}

}  // namespace receiving
