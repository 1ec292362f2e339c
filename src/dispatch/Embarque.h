#pragma once

// Loading: the shipments released for loading (EMBARQUECAB into TBEMBARCACAB), the labels scanned while
// they are loaded (EMBARQUECODBARRAS, the items each label covers, into TBEMBARCAITENSEMBARCADO) and the
// finish (EMBARQUEFINALIZA with every scanned row).

#include <string>
#include <vector>

#include "dispatch/ExpedicaoComum.h"

class TConnWS;
class TDMConn;

namespace dispatch {

// The chosen shipment: a load (ORDEMCARGA, NUNOTA 0) or an order without load (ORDEMCARGA 0).
class TEmbarque {
public:
    TEmbarque(int ACodEmp, int AOrdemCarga, int ANunota) : FCodemp(ACodEmp), FNunota(ANunota), FOrdemcarga(AOrdemCarga)
    {
    }

    int Codemp() const { return FCodemp; }
    int Ordemcarga() const { return FOrdemcarga; }
    int Nunota() const { return FNunota; }
    // Whether the shipment's first header row carries an order.
    bool CargaPossuiNota(TDMConn& db) const;

private:
    int FCodemp = 0, FNunota = 0, FOrdemcarga = 0;
};

// GET "EMBARQUECAB" / operator; the reply's data rows replace TBEMBARCACAB in one transaction.
void GetEmbarqueCab(TConnWS& client, TDMConn& db, int codOperador);

// The shipments: the loads (NUNOTA 0) and the orders without load, the search number (0: every one)
// matching the load or the order, by load then order descending, at most 50.
std::vector<Linha> ConsultaEmbarques(TDMConn& db, int AOrdemcargaNunota);
// "PEDIDO 345" or "CARGA 88".
std::string TituloEmbarque(const Linha& row);
// Whether choosing the shipment lists its products: a load without orders in its headers, or an order
// without load.
bool AbreProdutos(TDMConn& db, const TEmbarque& embarque);
// "   EMPRESA 1   CARGA 88   PEDIDO 345", each part only when not 0.
std::string TituloProdutos(const TEmbarque& embarque);

// The rows of the labels scanned for the shipment, by volume number then description.
std::vector<Linha> ConsultaItensEmbarcados(TDMConn& db, const TEmbarque& embarque);
// The quantity of an item row as shown: QTDNEGTELA ("###,##0.###") + " " + CODVOL.
std::string QuantidadeEmbarcada(const Linha& row);

// "Etiqueta já bipada!" when the label was scanned for the shipment before.
inline constexpr const char* kEtiquetaJaBipada = "Etiqueta já bipada!";
void VerificaEtiquetaBipada(TDMConn& db, const TEmbarque& embarque, const std::string& ACodBarras);
// The path of EMBARQUECODBARRAS: operator / company / load / order / label /.
UrlPath CaminhoEmbarqueCodBarras(int codOperador, const TEmbarque& embarque, const std::string& ACodBarras);
// The scan of a label: refused when scanned before; otherwise GET of the label and its rows added to
// TBEMBARCAITENSEMBARCADO in one transaction.
void EnviarCodBarrasEmbarque(TConnWS& client, TDMConn& db, int codOperador, const TEmbarque& embarque,
                             const std::string& ACodBarras);

// The body of EMBARQUEFINALIZA: every scanned row of the shipment with CODOPERADOR, then {"STATUS":"OK"}.
// "Não consta Etiqueta bipada!" when nothing was scanned.
nlohmann::ordered_json CorpoFinalizaEmbarque(TDMConn& db, const TEmbarque& embarque, int codOperador);
// POST of the body; a reply without CODSTATUS, or with 100, is done; another CODSTATUS raises its STATUS.
void PostEmbarqueFinaliza(TConnWS& client, const nlohmann::ordered_json& body);

}  // namespace dispatch
