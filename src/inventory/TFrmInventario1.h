#pragma once

// The inventory screen: the counts offered to the operator, the counted products of the chosen count
// with their scans, the entry panel of a scan, and sending and finishing a count. The screen shows,
// reacts and runs the inventory services on its worker; it is freed when it closes.
// Each page is a class of its own (Pagina*.h, PainelFiltroLocalizacao.h, PainelCompoeLote.h) that keeps
// its controls and says what the operator did; this class holds the page flow, the state the pages
// share (the count, the product, the entry being scanned) and the steps the pages' signals start.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/TelaOperacao.h"
#include "inventory/InventarioBipagem.h"
#include "inventory/InventarioContagens.h"
#include "inventory/InventarioEtiqueta.h"

class QPushButton;
class QStackedWidget;
class QTimer;
class TActionSheet;
class TContextoTela;

namespace inventory {
class TListaInventario;
class TPaginaBipagens;
class TPainelCompoeLote;
class TPaginaContagens;
class TPaginaProdutos;
class TPainelFiltroLocalizacao;
}

class TFrmInventario1 : public TTelaOperacao {
    Q_OBJECT
public:
    explicit TFrmInventario1(TContextoTela& contexto);
    ~TFrmInventario1() override;

    void CriaListaCTEDisponivel();
    void SelecionaContagem(const inventory::TCTE& cte);
    void CriaListaCteIteSint(const std::string& busca);
    void ProcessaCodigoBarras(const std::string& texto);

    TActionSheet* MenuSheet() const { return FMenuSheet.get(); }
    const std::optional<inventory::TCTE>& Contagem() const { return FCTE; }

protected:
    void FormShow() override;
    void FormClose() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void LigaContagens();
    void LigaProdutos();
    void LigaBipagens();
    void LigaCompoeLote();
    // What the hardware Back key does on each page and layer.
    void LigaTeclas();

    void MostraLayout(QWidget* layer);
    void IniciaTela();
    void FechaComposicaoLote();
    void AbrePesquisa();
    void FechaPesquisa();
    bool PesquisaAberta() const;
    void NovoMenuSheet();
    void Toast(const QString& texto, int som);
    void FocaCodBarras();

    void AbreBipagensProduto(int codProd, const std::string& descr, const std::string& controle);
    void CriaListaCteIteAnalitic();
    void BtVoltarBipagensClick();
    void BtVoltarProdutosClick();
    void lvCteIteAnaliticItemClick(int row);
    void BtExcluiBipagemClick(const std::string& tag);
    void BtPesquisarVoltarClick();
    void BtOrdenarClick();
    void ClearEdPesquisaProdutosClick();
    void BtFiltrarRECONTARClick();
    void OrdenaLista(const char* ordem);
    void FiltraRecontar(const char* filtro);
    void AtualizaFiltroLocalizacao();
    void AtualizaFiltroRecontar();
    void AbreFiltroLocalizacao();
    void EscolheLocalizacao(int row);
    void BtMenuClick();
    void EnviaInventario();
    void Finalizar();

    void EnviarCodBarras(const std::string& codigo, bool etiqueta);
    void CompoeLote(bool etiqueta);
    void MostraPainel();
    void ConfirmarLote();
    // A product, control or unit chosen on the entry panel (none: the field was left without a row).
    void EdDescrProdValidate(const std::optional<std::string>& codProd);
    void EdControleValidate(const std::optional<std::string>& controle);
    void EdUnidadeValidate(const std::optional<std::string>& codVol);

    std::optional<inventory::TCTE> FCTE;
    struct CteIte {
        int CodProd = 0;
        std::string Controle;
    };
    std::optional<CteIte> FCteIte;
    std::optional<inventory::TQrCodeBipado> FQrCodeBipado;
    inventory::TBipagem entrada_;
    inventory::TPainel painel_;
    std::unique_ptr<TActionSheet> FMenuSheet;

    // The pages (named as the layers they are) and the location filter over the products page.
    QStackedWidget* tbcInventario = nullptr;
    inventory::TPaginaContagens* TbContagensDisponiveis = nullptr;
    QWidget* tbProdutos = nullptr;
    QStackedWidget* camadas_ = nullptr;
    inventory::TPaginaProdutos* LayProdutosGERAL = nullptr;
    inventory::TPaginaBipagens* LayBipagens = nullptr;
    inventory::TPainelCompoeLote* LayCompoeLote = nullptr;
    inventory::TPainelFiltroLocalizacao* LayProdFiltrarLocalizacao = nullptr;
    QWidget* LayBusca = nullptr;

    QTimer* TimerCodBarras = nullptr;
    QTimer* TimerEnviaCTG = nullptr;
};

// Registers the opener of the main menu's INVENTÁRIO tile: a new screen when none is open, then Abrir().
void RegistraTelasInventario();
