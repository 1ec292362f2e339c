/*
 * Builds the order label and the volume labels of a conference, previews them and writes them to a
 * PDF. Both commands query and draw through tela_.Executa, then fill the labels page in the second
 * function they pass. The order label waits for the operator: ConfirmarEtiquetas records it and
 * writes the file from the cards kept in cartoes_. The volume labels have their file written
 * during the work and opened at once, with nothing to confirm. The flag confirmaEtiquetas_ tells
 * which of the two the page is showing.
 */
#include "dispatch/EtiquetasDaExpedicao.h"

#include <QImage>
#include <QPainter>
#include <QString>

#include <cstddef>
#include <string>
#include <vector>

#include "core/db/TDMConn.h"
#include "dispatch/EtiquetasExpedicao.h"
#include "dispatch/MensagensExpedicao.h"
#include "dispatch/TFEtiquetaExpede1.h"
#include "dispatch/TFrmEtiquetas.h"
#include "dispatch/TPDFPrint.h"
#include "platform/AppError.h"
#include "shell/TelaOperacao.h"
#include "toolkit/ActionSheet.h"
#include "toolkit/TextoQt.h"
#include "toolkit/Tratador.h"

namespace dispatch {

using toolkit::q;

namespace {

// A label drawn on the worker: its tag, its card's texts, the card drawn and what it reads.
struct EtiquetaDesenhada {
    // The label's id as JSON text, such as {"IDETQ":"12"} for the id 12. ConfirmarEtiquetas gets
    // it back from the labels page and parses it, so both sides must keep this form.
    QString tag;
    CartaoEtiqueta cartao;
    QImage imagem;
    QString texto;
};

// The card on a label page of 1500 x 500 pixels: three pixels a unit of the card, its texts kept as texts.
void ImprimeCartao(TPDFPrint& pdf, const CartaoEtiqueta& cartao)
{
    // At three pixels a unit the 1500-pixel page width holds 500 units of the card. The previews
    // ask RecFundo for the same scale of 3, so a change here should be made there too.
    constexpr int kEscala = 3;
    pdf.ImpDesenho(0, 0, kEscala, [&](QPainter& p) { TFEtiquetaExpede1::Desenha(p, cartao, kEscala); });
}

}  // namespace

// The menu is kept as a reference to the caller's pointer, so that pointer must outlive this
// object. It may still be empty, which is why it is tested before HideMenu.
TEtiquetasDaExpedicao::TEtiquetasDaExpedicao(TTelaOperacao& tela, const std::optional<ChaveDocumento>& lista,
                                             const std::unique_ptr<TActionSheet>& menu)
    : tela_(tela), FListaSeparaProdutos(lista), FMenuSheet(menu)
{
    FrmEtiquetas_ = new TFrmEtiquetas(&tela_);
    // The labels page takes no read.
    tela_.Leitura().PaginaSemLeitura(FrmEtiquetas_);
    toolkit::LigaGuardado(FrmEtiquetas_, &TFrmEtiquetas::fechado, this, &tela_, [this] { emit fechado(); });
    // The page's confirm signal acts for the order label alone; while volume labels are shown the
    // flag is false and the signal does nothing.
    toolkit::LigaGuardado(FrmEtiquetas_, &TFrmEtiquetas::confirmar, this, &tela_, [this] {
        if (confirmaEtiquetas_)
            ConfirmarEtiquetas();
    });
}

TEtiquetasDaExpedicao::~TEtiquetasDaExpedicao() = default;

void TEtiquetasDaExpedicao::MostraEtiquetas(bool confirmar)
{
    FrmEtiquetas_->MostraConfirmar(confirmar);
    FrmEtiquetas_->Mostrar();
}

void TEtiquetasDaExpedicao::GerarAbrirEtiquetaPedido()
{
    // Nothing starts while the screen is busy, and without a chosen conference there would be no
    // value to dereference below.
    if (tela_.Ocupada() || !FListaSeparaProdutos)
        return;
    if (FMenuSheet)
        FMenuSheet->HideMenu();
    // The previous label and its card go before the work starts, so the old preview is not left
    // standing for the new order.
    FrmEtiquetas_->LimpaLista();
    cartoes_.clear();
    // The query and the drawing run on the worker (an image, no widget); the preview list is filled here.
    auto etiqueta = std::make_shared<EtiquetaDesenhada>();
    // The conference is copied into the work, which therefore does not depend on the screen's
    // choice staying the same meanwhile. The shared label carries the result: the work fills it,
    // and the second function reads it and touches the page.
    tela_.Executa(
        [db = &tela_.DMConn(), lista = *FListaSeparaProdutos, etiqueta](TTrabalho&) {
            const std::vector<Linha> dados = GetDadosEtiquetaPedido(*db, lista);
            // Refused here because front() on an empty vector is undefined; the label is drawn
            // from the first row alone.
            if (dados.empty())
                throw AppError("Nenhum item conferido para a etiqueta do pedido.");
            TFEtiquetaExpede1 cartao;
            cartao.LimpaItens();
            std::string id;
            // Fills id as well as the card, so the tag, the copy of the card and the image can be
            // taken only after this call.
            cartao.GeraImgEtqPEDIDO(id, dados.front(), 0, 0);
            etiqueta->tag = q(Linha{{"IDETQ", id}}.dump());
            etiqueta->cartao = cartao.Cartao();
            etiqueta->imagem = cartao.RecFundo(3);
            etiqueta->texto = TFEtiquetaExpede1::Texto(etiqueta->cartao);
        },
        [this, etiqueta] {
            FrmEtiquetas_->LimpaLista();
            FrmEtiquetas_->GerarEtiquetaVC(etiqueta->tag, etiqueta->imagem, etiqueta->texto);
            // Kept for ConfirmarEtiquetas, which prints from the cards and not from the preview
            // images.
            cartoes_ = {etiqueta->cartao};
            confirmaEtiquetas_ = true;
            MostraEtiquetas(true);
        });
}

void TEtiquetasDaExpedicao::ConfirmarEtiquetas()
{
    if (tela_.Ocupada() || !FListaSeparaProdutos)
        return;
    std::vector<Linha> etiquetas;
    // The ids come from the tags on the page, while the printed cards come from cartoes_; the two
    // must be filled together to describe the same labels.
    for (const QString& tag : FrmEtiquetas_->TagStrings())
        etiquetas.push_back(Linha::parse(tag.toStdString()));
    // Recorded before the file is made: if this throws, neither the success message nor the PDF
    // follows.
    ConfirmaEtiquetas(tela_.DMConn(), *FListaSeparaProdutos, etiquetas);
    tela_.Contexto().ToastSucesso(QStringLiteral("Etiquetas confirmadas"));
    // The file goes into the folder of the local database.
    TPDFPrint pdf("Expedicao", tela_.DMConn().file().parent_path());
    pdf.Abrir(1500, 500);
    bool primeira = true;
    for (const CartaoEtiqueta& cartao : cartoes_) {
        // The page break comes before a card, not after it, so the file does not end on a blank
        // page: three cards make two breaks.
        if (!primeira)
            pdf.NovaPagina();
        primeira = false;
        ImprimeCartao(pdf, cartao);
    }
    // Closed before it is handed to the viewer, so that the viewer finds a finished file.
    pdf.Fechar();
    AbreArquivoEtiquetas(pdf);
}

void TEtiquetasDaExpedicao::AbreArquivoEtiquetas(TPDFPrint& pdf)
{
    // Each kind of label has one file, rewritten every time; without a viewer the operator learns where it is.
    if (!pdf.VisualizarPDF())
        Aviso(tela_.Contexto(), QStringLiteral("ETIQUETAS"),
              QStringLiteral("Não foi possível abrir o visualizador de PDF. As etiquetas foram gravadas em:\n%1")
                  .arg(QString::fromStdString(pdf.Arquivo().string())));
}

void TEtiquetasDaExpedicao::GerarAbrirEtiquetaVolume()
{
    if (tela_.Ocupada() || !FListaSeparaProdutos)
        return;
    if (FMenuSheet)
        FMenuSheet->HideMenu();
    // The query, the drawing and the file run on the worker; the preview list and the viewer come here.
    struct Etiquetas {
        std::vector<EtiquetaDesenhada> desenhadas;
        // Handed over once the file is closed; the second function needs the object to open the
        // file or to tell its path.
        std::unique_ptr<TPDFPrint> pdf;
    };
    auto etiquetas = std::make_shared<Etiquetas>();
    tela_.Executa(
        [db = &tela_.DMConn(), lista = *FListaSeparaProdutos, pasta = tela_.DMConn().file().parent_path(),
         etiquetas](TTrabalho&) {
            const std::vector<Linha> dados = GetDadosEtiquetaVolume(*db, lista);
            auto pdf = std::make_unique<TPDFPrint>("pedido", pasta);
            pdf->Abrir(1500, 500);
            TFEtiquetaExpede1 cartao;
            for (std::size_t i = 0; i < dados.size(); ++i) {
                if (i > 0)
                    pdf->NovaPagina();
                // One card object serves all the rows, so it is cleared before the next volume is
                // drawn.
                cartao.LimpaItens();
                std::string id;
                cartao.GeraImgEtqVOLUME(id, dados[i], 0, 0);
                EtiquetaDesenhada d{q(Linha{{"IDETQ", id}}.dump()), cartao.Cartao(), cartao.RecFundo(3),
                                    TFEtiquetaExpede1::Texto(cartao.Cartao())};
                // Printed before the move below, which leaves d without its contents.
                ImprimeCartao(*pdf, d.cartao);
                etiquetas->desenhadas.push_back(std::move(d));
            }
            pdf->Fechar();
            etiquetas->pdf = std::move(pdf);
        },
        [this, etiquetas] {
            FrmEtiquetas_->LimpaLista();
            // Set before the page is shown, so a flag left true by an earlier order label cannot
            // let these labels be confirmed.
            confirmaEtiquetas_ = false;
            cartoes_.clear();
            for (const EtiquetaDesenhada& d : etiquetas->desenhadas) {
                FrmEtiquetas_->GerarEtiquetaVC(d.tag, d.imagem, d.texto);
                cartoes_.push_back(d.cartao);
            }
            MostraEtiquetas(false);
            AbreArquivoEtiquetas(*etiquetas->pdf);
        });
}

}  // namespace dispatch
