#pragma once

// The inventory screen: the counts offered to the operator, the counted products of the chosen count
// with their scans, the entry panel of a scan, and sending and finishing a count. The screen shows,
// reacts and runs the inventory services on its worker; it is freed when it closes.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/TelaOperacao.h"
#include "inventory/InventarioBipagem.h"
#include "inventory/InventarioContagens.h"
#include "inventory/InventarioEtiqueta.h"

class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTimer;
class QVariantAnimation;
class TActionSheet;

namespace inventario {
class TListaInventario;
}

class TFrmInventario1 : public TTelaOperacao {
    Q_OBJECT
public:
    explicit TFrmInventario1(TFPrincipal& principal);
    ~TFrmInventario1() override;

    // The screen in use, or null once it has closed.
    static TFrmInventario1* Atual();

    void CriaListaCTEDisponivel();
    void SelecionaContagem(const inventario::TCTE& cte);
    void CriaListaCteIteSint(const std::string& busca);
    void ProcessaCodigoBarras(const std::string& texto);

    TActionSheet* MenuSheet() const { return FMenuSheet.get(); }
    const std::optional<inventario::TCTE>& Contagem() const { return FCTE; }

protected:
    void FormShow() override;
    void FormClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* BuildContagens();
    QWidget* BuildProdutos();
    QWidget* BuildProdutosGeral();
    QWidget* BuildBipagens();
    QWidget* BuildCompoeLote();
    void BuildFiltroLocalizacao(QWidget* parent);

    bool Inicia(std::function<void(TTrabalho&)> corpo, std::function<void()> terminate, std::function<void()> finally = {});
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
    void BtExcluiBipagemClick();
    void OrdenaLista(const char* ordem);
    void FiltraRecontar(const char* filtro);
    void AtualizaFiltroLocalizacao();
    void AtualizaFiltroRecontar();
    void AbreFiltroLocalizacao();
    void FechaFiltroLocalizacao();
    void FechaFiltroLocalizacaoJa();
    void PosicionaFiltroLocalizacao();
    void EscolheLocalizacao(int row);
    void BtMenuClick();
    void EnviaInventario();
    void Finalizar();

    void EnviarCodBarras(const std::string& codigo, bool etiqueta);
    void CompoeLote(bool etiqueta);
    void MostraPainel();
    void ConfirmarLote();
    void EdDescrProdValidate();
    void EdControleValidate();
    void EdUnidadeValidate();

    std::optional<inventario::TCTE> FCTE;
    struct CteIte {
        int CodProd = 0;
        std::string Controle;
    };
    std::optional<CteIte> FCteIte;
    std::optional<inventario::TQrCodeBipado> FQrCodeBipado;
    inventario::TBipagem entrada_;
    inventario::TPainel painel_;
    bool atualizando_ = false;
    std::unique_ptr<TActionSheet> FMenuSheet;

    QStackedWidget* tbcInventario = nullptr;
    QWidget* TbContagensDisponiveis = nullptr;
    QWidget* tbProdutos = nullptr;
    QStackedWidget* camadas_ = nullptr;
    QWidget* LayProdutosGERAL = nullptr;
    QWidget* LayBipagens = nullptr;
    QWidget* LayCompoeLote = nullptr;
    QWidget* LayBusca = nullptr;
    // Counts.
    inventario::TListaInventario* lvCTEDisponivel = nullptr;
    QLabel* LbCTEDisponivelNaoLocalizado = nullptr;
    // Products.
    QStackedWidget* TabControlHeaderProdutos = nullptr;
    QWidget* TabItemCodBarras = nullptr;
    QWidget* TabItemPesquisaCodBarras = nullptr;
    QLabel* LbIDECte = nullptr;
    QLineEdit* EdCodBarras = nullptr;
    QLineEdit* EdPesquisaProdutos = nullptr;
    QPushButton* BtFiltrarLOCALIZACAO = nullptr;
    QPushButton* BtFiltrarRECONTAR = nullptr;
    QLabel* LbFiltrarBtFiltrarLOCALIZACAO = nullptr;
    QLabel* LbFiltrarBtFiltrarRECONTAR = nullptr;
    inventario::TListaInventario* lvCTEIteSint = nullptr;
    QLabel* LbCteIteSintNaoLocalizado = nullptr;
    QWidget* layout_menu = nullptr;
    QWidget* LayProdFiltrarLocalizacao = nullptr;
    inventario::TListaInventario* LvProdFiltrarLocalizacao = nullptr;
    QFrame* RecProdFiltrarLocalizacao = nullptr;
    QVariantAnimation* AnimeRecFiltrarLocalizacao = nullptr;
    int margemFiltro_ = 0;   // the panel's bottom margin: 0 at rest, below the page when negative
    int tagFiltro_ = 0;      // 1 opening or open, 0 closing or closed
    bool fundoFechaFiltro_ = false;  // a tap on the background closes the panel
    // Scans.
    QLabel* LbIDECteCab = nullptr;
    QLabel* LbIDECteIte = nullptr;
    inventario::TListaInventario* lvCteIteAnalitic = nullptr;
    QLabel* LbCteIteAnaliticNaoLocalizado = nullptr;
    // Entry panel.
    QLabel* LbIdPalletCodBarra = nullptr;
    QLineEdit* EdDescrProd = nullptr;
    QWidget* ListBoxItemControle = nullptr;
    QLineEdit* EdControle = nullptr;
    QWidget* ListBoxItemLote = nullptr;
    QLineEdit* EdLote = nullptr;
    QPushButton* BtBuscaLoteSerie = nullptr;
    QLineEdit* EdQtde = nullptr;
    QLineEdit* EdUnidade = nullptr;
    QWidget* LayCompoeLoteValidade = nullptr;
    QDateEdit* EdDtVcto = nullptr;
    QLabel* QtdTotal = nullptr;
    QWidget* ListBoxItemEnderecamento = nullptr;
    QLineEdit* EdEnderecamento = nullptr;
    QWidget* ListBoxItemIDPALLET = nullptr;
    QLabel* LbIdPallet = nullptr;
    QLineEdit* EdOrdemCarga = nullptr;
    QLineEdit* EdPallet = nullptr;
    QPushButton* BtConfirmarLote = nullptr;

    QTimer* TimerCodBarras = nullptr;
    QTimer* TimerEnviaCTG = nullptr;
};

// Registers the opener of the main menu's INVENTÁRIO tile: a new screen when none is open, then Abrir().
void RegistraTelasInventario();
