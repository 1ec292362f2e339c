// The dispatch conference screen: comparison, finalisation, sending and labels.
#include "dispatch/TFrmExpedicao.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/data/Conversions.h"
#include "core/data/Parametros.h"
#include "core/db/TDMConn.h"
#include "core/server/TConnWS.h"
#include "dispatch/EtiquetasExpedicao.h"
#include "dispatch/FinalizaExpedicao.h"
#include "dispatch/ItensConferidos.h"
#include "dispatch/ListaExpedicao.h"
#include "dispatch/ListasTelaExpedicao.h"
#include "dispatch/PaginaComparativo.h"
#include "dispatch/TFEtiquetaExpede1.h"
#include "dispatch/TFrmEtiquetas.h"
#include "dispatch/TelaComum.h"
#include "dispatch/TelaExpedicaoUi.h"
#include "dispatch/TPDFPrint.h"
#include "shell/MenuScreens.h"
#include "shell/TagLinha.h"
#include "shell/TelaUi.h"
#include "shell/lookups/Buscas.h"
#include "shell/lookups/TFBusca.h"
#include "toolkit/ActionSheet.h"
#include "toolkit/Funcoes.h"
#include "toolkit/KelmShowMessage.h"
#include "toolkit/KelmUtils.h"
#include "platform/AppError.h"
using namespace dispatch;
using namespace dispatch::ui;

namespace {

// A label drawn on the worker: its tag and its card.
struct EtiquetaDesenhada {
    // The tag is JSON text such as {"IDETQ": "..."}; ConfirmarEtiquetas parses it back from the
    // preview list to know which label ids to confirm.
    QString tag;
    QImage imagem;
};

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Comparison and finalisation

void TFrmExpedicao::Aviso(const QString& titulo, const QString& texto)
{
    // One OK button and no handler: nothing resumes when the notice is dismissed, so a caller that
    // must stop has to return by itself, as the checks below do.
    Contexto().NovaMensagem().KelmShowmsg(&Contexto().Janela(), titulo, texto, {mbOk}, {QStringLiteral("OK")}, {});
}

// Looked up at each call and not kept in a field, so the button, the comparison and the finish
// each test the switch as it stands at that moment.
bool TFrmExpedicao::EtiquetaExigida()
{
    return ChaveAtiva(DMConn(), "BTFINALIZAR", "IMPRIME ETIQUETA");
}

// Reads the label state of the open order from the local database; with no order open it returns a
// default-constructed state instead of reaching into an empty optional.
EtiquetaDoPedido TFrmExpedicao::SituacaoEtiqueta()
{
    return FPedido_ ? SituacaoEtiquetaPedido(DMConn(), FPedido_->chave) : EtiquetaDoPedido{};
}

// The label state is queried only when the switch is on. Needs calling again after anything that
// changes the coverage, as FinalizarConferencia does when it finds an item without a label.
void TFrmExpedicao::AtualizaBtFinalizar()
{
    BtFinalizar->setVisible(!EtiquetaExigida() || SituacaoEtiqueta().emDia());
}

// Entry from the product list. The finish it asks for passes true, so differences lead to the
// comparison page first; the entry from the comparison passes false and leads to the cut question
// instead.
void TFrmExpedicao::FinalizarConferenciaPrepare()
{
    if (Ocupada() || !FListaSeparaProdutos_)
        return;
    // Thrown before the question is put, so a conference without a single recorded item never
    // reaches the sending.
    if (!PossuiItensConferidos(DMConn(), *FListaSeparaProdutos_))
        throw AppError("Nenhuma conferencia realizada");
    // Handlers pair with the buttons by position: nullptr belongs to "Não", the lambda to "Sim".
    Pergunta(QStringLiteral(" FINALIZAÇÃO "), QStringLiteral("Deseja finalizar a Conferência?"),
             {QStringLiteral("Não"), QStringLiteral("Sim")},
             {nullptr, [this] { FinalizarConferencia(true); }}, true);
}

// Checks run in a fixed order: open volume, label coverage, differences, and only then the
// sending. AConfirmado only decides what happens on differences: true shows the comparison, false
// asks whether to cut what was not scanned.
void TFrmExpedicao::FinalizarConferencia(bool AConfirmado)
{
    if (Ocupada() || !FPedido_)
        return;
    TDMConn& db = DMConn();
    const ChaveConferencia& k = FPedido_->chave;
    // A non-zero result is an open volume, which blocks the finish. The viewed volume is dropped
    // as well, so later steps that test FVOLUMECAIXA_ fall back to the product list.
    if (TVOLUMECAIXA::GetPalletAberto(db, k.CODEMP, k.SEQUENCIACOL, k.NUNOTA, k.ORDEMCARGA) != 0) {
        FVOLUMECAIXA_.reset();
        Aviso(QStringLiteral(" VALIDAÇÃO "), q(kPossuiVolumeAberto));
        return;
    }
    // A label that does not cover every item (one conferred after it) is asked for again: the items
    // without its id would leave unlabelled and the printed volume count would be wrong.
    const EtiquetaDoPedido etiqueta = SituacaoEtiqueta();
    // An unlabelled item blocks when labels are required, and also when they are optional but one
    // was already confirmed. With the switch off and no label confirmed, the same item passes.
    if (etiqueta.itemSemEtiqueta && (etiqueta.confirmada || EtiquetaExigida())) {
        AtualizaBtFinalizar();
        Aviso(QStringLiteral(" VALIDAÇÃO "), QStringLiteral("Há itens conferidos depois da etiqueta do pedido. "
                                                            "Gere e confirme a ETIQUETA DO PEDIDO novamente."));
        return;
    }
    // PossuiDiferencas runs only with the switch on; with it off, a conference with differences
    // goes straight to EnviaConferencia.
    if (ChaveAtiva(db, "BTFINALIZAR", "VALIDA COMPARATIVO") && PossuiDiferencas(db, k)) {
        if (AConfirmado) {
            ComparativoConferencia(k.CODEMP, k.ORDEMCARGA, k.NUNOTA, k.SEQUENCIACOL);
            return;
        }
        // Reached from the comparison, where the operator has already seen the differences. "OK"
        // sends and finishes directly, without passing through the checks above again.
        Pergunta(QStringLiteral(" VALIDAÇÃO "), QStringLiteral("Deseja Cortar os Produtos não bipados?"),
                 {QStringLiteral("CANCELAR"), QStringLiteral("OK")},
                 {nullptr, [this] { EnviaConferencia(true, false, {}); }}, false);
        return;
    }
    EnviaConferencia(true, false, {});
}

// Switches to the page and empties it before the worker starts, so the rows of an earlier
// comparison are not on view while the new one is computed.
void TFrmExpedicao::ComparativoConferencia(int ACodemp, int AOrdemCarga, int ANunota, int ASequenciaCol)
{
    if (Ocupada())
        return;
    TbcExpedicao->setCurrentWidget(comparativo_->Pagina());
    comparativo_->Limpa();
    // Shared by the worker, which fills it, and the next step, which shows it; shared ownership
    // keeps it alive after this method has returned.
    auto resultado = std::make_shared<Comparativo>();
    TDMConn* db = &DMConn();
    // Filled by position: load before order number, sequence last. The parameters are all int, so
    // a swapped pair would compile and select another conference.
    const ChaveConferencia chave{ACodemp, AOrdemCarga, ANunota, ASequenciaCol};
    // The dispatch:: qualifier is required: inside the class the plain name finds this member
    // function first and hides the free function that does the comparing.
    Executa([db, resultado, chave](TTrabalho&) { *resultado = dispatch::ComparativoConferencia(*db, chave); },
           [this, resultado, chave] {
               comparativo_->Mostra(q(TituloComparativo(chave.ORDEMCARGA, chave.NUNOTA)), *resultado);
           },
           [this] {
               // Same label rule as AtualizaBtFinalizar, combined here with the page's own switch:
               // both must hold for Conclui to receive true.
               const bool etiqueta = !EtiquetaExigida() || SituacaoEtiqueta().emDia();
               comparativo_->Conclui(ChaveAtiva(DMConn(), "BTFINALIZARCOMPARATIVO", "CORTA PRODUTOS NÃO SOLICITADO") &&
                                     etiqueta);
           });
}

// Entry from the comparison page. Something must have been conferred and the balance must be right
// before the question appears; an unbalanced result shows the text that VerificaBalanceamento
// built.
void TFrmExpedicao::BtFinalizarComparativoClick()
{
    if (Ocupada() || !FListaSeparaProdutos_ || !FPedido_)
        return;
    TDMConn& db = DMConn();
    if (!PossuiItensConferidos(db, *FListaSeparaProdutos_)) {
        Aviso(QStringLiteral("ATENÇÃO"), QStringLiteral("Conferência não realizada"));
        return;
    }
    const Balanceamento b = VerificaBalanceamento(db, FPedido_->chave);
    if (!b.balanceado) {
        Aviso(QStringLiteral("BALANCEAMENTO INCORRETO"), q(b.texto));
        return;
    }
    Pergunta(QStringLiteral(" FINALIZAÇÃO "), QStringLiteral("Deseja finalizar a Conferência?"),
             {QStringLiteral("Não"), QStringLiteral("Sim")},
             {nullptr, [this] { FinalizarConferencia(false); }}, true);
}

// Sends the conference and, with AFinaliza, closes it. ACompoeLote tells whether work goes on:
// true starts the reload of the current list, false starts the timer that leaves the product page.
void TFrmExpedicao::EnviaConferencia(bool AFinaliza, bool ACompoeLote, const std::string& AIDPallet)
{
    if (Ocupada() || !FListaSeparaProdutos_)
        return;
    TDMConn* db = &DMConn();
    // A copy, as the worker must not read the screen's optional, which the interface thread may
    // change or reset meanwhile.
    const ChaveConferencia lista = *FListaSeparaProdutos_;
    Executa(
        [db, lista, AFinaliza, AIDPallet, operador = Contexto().Operador().CodOperador](TTrabalho& t) {
            TConnWS* client = &t.Cliente();
            // The items go first: an exception here skips the finalisation, so the server is not
            // asked to close a conference whose items failed to go out.
            SetServerExpedicao(*client, *db, lista, AIDPallet, operador);
            if (AFinaliza)
                SetServerFinalizaExpedicao(*client, *db, lista, operador);
        },
        [this, ACompoeLote, AFinaliza] {
            // A finish the server accepted ends visibly.
            if (AFinaliza)
                ConfirmaFinalizacao(QStringLiteral("Conferência finalizada"));
            // With a volume in view its own list is reloaded, otherwise the product list.
            if (ACompoeLote)
                (FVOLUMECAIXA_ ? TimerListaVolumeCaixa : TimerListaProdutos)->start();
            else
                TimerVoltarProduto->start();
        },
        [this] {
            if (FMenuSheet)
                FMenuSheet->HideMenu();
        });
}

// ---------------------------------------------------------------------------------------------------
// Labels

void TFrmExpedicao::MostraEtiquetas(bool confirmar)
{
    // The confirm option is set before the preview is shown: on for the order label, whose ids get
    // recorded, off for volume labels.
    FrmEtiquetas_->MostraConfirmar(confirmar);
    FrmEtiquetas_->Mostrar();
}

void TFrmExpedicao::GerarAbrirEtiquetaPedido()
{
    if (Ocupada() || !FListaSeparaProdutos_)
        return;
    if (FMenuSheet)
        FMenuSheet->HideMenu();
    // Emptied now so that cards of an earlier label are gone even if the worker step fails; the
    // success step empties it again just before filling.
    FrmEtiquetas_->LimpaLista();
    // The query and the drawing run on the worker (an image, no widget); the preview list is filled here.
    auto etiqueta = std::make_shared<EtiquetaDesenhada>();
    Executa(
        [db = &DMConn(), lista = *FListaSeparaProdutos_, etiqueta](TTrabalho&) {
            // Only the first row is drawn, giving one label for the whole order. No row at all
            // throws, so the preview is not opened.
            const std::vector<Linha> dados = GetDadosEtiquetaPedido(*db, lista);
            if (dados.empty())
                throw AppError("Nenhum item conferido para a etiqueta do pedido.");
            TFEtiquetaExpede1 cartao;
            cartao.LimpaItens();
            std::string id;
            cartao.GeraImgEtqPEDIDO(id, dados.front(), 0, 0);
            // GeraImgEtqPEDIDO hands the id back through its first argument, so the tag can only
            // be built after that call. The double braces make a JSON object with one key.
            etiqueta->tag = q(Linha{{"IDETQ", id}}.dump());
            etiqueta->imagem = cartao.RecFundo(3);
        },
        [this, etiqueta] {
            FrmEtiquetas_->LimpaLista();
            FrmEtiquetas_->GerarEtiquetaVC(etiqueta->tag, etiqueta->imagem);
            // Set at each opening, because the preview is shared with the volume labels, which
            // clear this handler.
            FrmEtiquetas_->EventConfirmarEtiquetas = [this](QObject*) { ConfirmarEtiquetas(); };
            MostraEtiquetas(true);
        });
}

// Runs from the preview's confirmation. The ids are recorded before the PDF is written: if
// recording throws, there is neither a success toast nor a file.
void TFrmExpedicao::ConfirmarEtiquetas()
{
    if (Ocupada() || !FListaSeparaProdutos_)
        return;
    std::vector<Linha> etiquetas;
    for (const QString& tag : FrmEtiquetas_->TagStrings())
        etiquetas.push_back(Linha::parse(tag.toStdString()));
    ConfirmaEtiquetas(DMConn(), *FListaSeparaProdutos_, etiquetas);
    Contexto().ToastSucesso(QStringLiteral("Etiquetas confirmadas"));
    // The name differs from the "pedido" used for volume labels, and the folder is that of the
    // local database file.
    TPDFPrint pdf("Expedicao", DMConn().file().parent_path());
    pdf.Abrir(1500, 500);
    bool primeira = true;
    for (const QImage& imagem : FrmEtiquetas_->Imagens()) {
        // New pages are added only between images: three labels call NovaPagina twice, so the
        // first image lands on the page Abrir leaves ready.
        if (!primeira)
            pdf.NovaPagina();
        primeira = false;
        pdf.ImpImage(imagem, 0, 0);
    }
    // The file is closed before the viewer is asked to open it.
    pdf.Fechar();
    AbreArquivoEtiquetas(pdf);
}

void TFrmExpedicao::AbreArquivoEtiquetas(TPDFPrint& pdf)
{
    // Each kind of label has one file, rewritten every time; without a viewer the operator learns where it is.
    if (!pdf.VisualizarPDF())
        Aviso(QStringLiteral("ETIQUETAS"),
              QStringLiteral("Não foi possível abrir o visualizador de PDF. As etiquetas foram gravadas em:\n%1")
                  .arg(QString::fromStdString(pdf.Arquivo().string())));
}

// Draws one card per row, each on its own PDF page, then previews them without a confirm step and
// opens the file at once.
void TFrmExpedicao::GerarAbrirEtiquetaVolume()
{
    if (Ocupada() || !FListaSeparaProdutos_)
        return;
    if (FMenuSheet)
        FMenuSheet->HideMenu();
    // The query, the drawing and the file run on the worker; the preview list and the viewer come here.
    struct Etiquetas {
        std::vector<EtiquetaDesenhada> desenhadas;
        // Held by pointer so that the worker can create the PDF and the interface step can still
        // open it afterwards.
        std::unique_ptr<TPDFPrint> pdf;
    };
    auto etiquetas = std::make_shared<Etiquetas>();
    Executa(
        [db = &DMConn(), lista = *FListaSeparaProdutos_, pasta = DMConn().file().parent_path(), etiquetas](TTrabalho&) {
            const std::vector<Linha> dados = GetDadosEtiquetaVolume(*db, lista);
            auto pdf = std::make_unique<TPDFPrint>("pedido", pasta);
            pdf->Abrir(1500, 500);
            TFEtiquetaExpede1 cartao;
            for (std::size_t i = 0; i < dados.size(); ++i) {
                if (i > 0)
                    pdf->NovaPagina();
                // One card object serves all the labels, so it is cleared before each to keep a
                // volume's lines off the next label.
                cartao.LimpaItens();
                std::string id;
                cartao.GeraImgEtqVOLUME(id, dados[i], 0, 0);
                EtiquetaDesenhada d{q(Linha{{"IDETQ", id}}.dump()), cartao.RecFundo(3)};
                pdf->ImpImage(d.imagem, 0, 0);
                // Moved only after the page was printed, since the move leaves d without its
                // image.
                etiquetas->desenhadas.push_back(std::move(d));
            }
            pdf->Fechar();
            // Handed over after Fechar, so the interface step receives a finished file.
            etiquetas->pdf = std::move(pdf);
        },
        [this, etiquetas] {
            FrmEtiquetas_->LimpaLista();
            // Drops the handler an order label may have left in the shared preview; otherwise
            // volume tags could be confirmed through ConfirmarEtiquetas.
            FrmEtiquetas_->EventConfirmarEtiquetas = nullptr;
            for (const EtiquetaDesenhada& d : etiquetas->desenhadas)
                FrmEtiquetas_->GerarEtiquetaVC(d.tag, d.imagem);
            MostraEtiquetas(false);
            AbreArquivoEtiquetas(*etiquetas->pdf);
        });
}
