/*
 * Shows one volume by wrapping a shared list page and adding a state badge, a scan bar and a
 * footer. The constructor makes the tab page first, because the scan bar takes it as an argument
 * and must itself exist before TPaginaLista lays everything out. From then on codes and taps go
 * out as signals. MostraVolume sets the header, badge and buttons from the volume's state, while
 * the item methods work on the list alone.
 */
#include "dispatch/PaginaVolume.h"

#include <QStyle>

#include <QHBoxLayout>
#include <QStackedWidget>

#include "dispatch/ListasTelaExpedicao.h"
#include "dispatch/TelaExpedicaoUi.h"
#include "shell/PaginaLista.h"
#include "shell/BarraLeitura.h"
#include "shell/TelaOperacao.h"
#include "toolkit/KelmUtils.h"
#include "toolkit/Tratador.h"

using namespace dispatch::ui;

namespace dispatch {

TPaginaVolume::TPaginaVolume(QStackedWidget* abas, TTelaOperacao& tela) : QObject(&tela)
{
    tbVolumeCaixa = TPaginaLista::NovaPagina(abas, "tbVolumeCaixa");
    QWidget* page = tbVolumeCaixa;
    auto* voltarBt = botao(nullptr, "BtVoltarVolume", QStringLiteral("‹"));
    LbVOLUMEIdePEDIDOouOC = rotuloComTexto(nullptr, "LbVOLUMEIdePEDIDOouOC", QString(), 15, true);
    LbVOLUMEIdeParceiro = rotuloComTexto(nullptr, "LbVOLUMEIdeParceiro", QString(), 13);
    RecVolumeStatus = named(new QFrame, "RecVolumeStatus");
    LbVolumeStatus = rotuloComTexto(RecVolumeStatus, "LbVolumeStatus", QString(), 12, true);
    LbVolumeStatus->setAlignment(Qt::AlignCenter);
    (new QVBoxLayout(RecVolumeStatus))->addWidget(LbVolumeStatus);
    RecVolumeStatus->layout()->setContentsMargins(0, 0, 0, 0);

    TBarraLeitura::Opcoes opcoes;
    opcoes.nome = "LayCodBarrasVOLUME";
    opcoes.campo = "EdCodBarrasVOLUME";
    opcoes.teclado = "BtTecladoCodBarrasVOLUMECX";
    opcoes.enviar = "BtEnviarCodBarrasVOLUMECX";
    opcoes.timer = "TimerCodBarrasVOLUME";
    opcoes.aoEnviar = [this] {
        emit lido(EdCodBarrasVOLUME->text().trimmed());
        return false;
    };
    LayCodBarrasVOLUME = new TBarraLeitura(tela, page, page, opcoes);
    EdCodBarrasVOLUME = LayCodBarrasVOLUME->Campo();
    EdCodBarrasVOLUME->installEventFilter(&tela);
    toolkit::LigaGuardado(LayCodBarrasVOLUME, &TBarraLeitura::lido, this,
                          [this](const QString& codigo) { emit lido(codigo); });

    lvVolume = new TListaExpedicao(nullptr, QStringLiteral("lvVolume"), 70, &DesenhoItemVolume);
    pagina_ = new TPaginaLista(
        page, {"RecCabecalhoVolume", "LbVolumeNaoLocalizado", QStringLiteral("Nenhum produto conferido")},
        {voltarBt, coluna({LbVOLUMEIdePEDIDOouOC, LbVOLUMEIdeParceiro}), RecVolumeStatus}, lvVolume,
        {LayCodBarrasVOLUME});
    RecVolumeStatus->setFixedSize(70, 28);
    toolkit::LigaGuardado(pagina_, &TPaginaLista::voltar, this, [this] { emit voltar(); });
    toolkit::LigaGuardado(pagina_, &TPaginaLista::tocado, this, [this](int row) { emit tocado(row); });
    QVBoxLayout* v = pagina_->Layout();

    auto* menuBt = botao(nullptr, "BtMenuVolume", QStringLiteral("OPÇÕES"));
    BtAbrirVolume = botao(nullptr, "BtAbrirVolume", QStringLiteral("ABRIR"));
    BtFecharVolume = botao(nullptr, "BtFecharVolume", QStringLiteral("FECHAR"));
    RecVolumeFooter = telaui::rodape(page, {menuBt}, {BtAbrirVolume, BtFecharVolume});
    RecVolumeFooter->setObjectName(QStringLiteral("RecVolumeFooter"));
    // The footer joins the wrapped page's own layout after what TPaginaLista has put there, so it
    // lands at the bottom.
    v->addWidget(RecVolumeFooter);
    toolkit::LigaGuardado(menuBt, &QPushButton::clicked, this, [this] { emit menu(); });
    toolkit::LigaGuardado(BtAbrirVolume, &QPushButton::clicked, this, [this] { emit abrir(); });
    toolkit::LigaGuardado(BtFecharVolume, &QPushButton::clicked, this, [this] { emit fechar(); });
}

void TPaginaVolume::Limpa() { pagina_->Limpa(); }

void TPaginaVolume::MostraVazio()
{
    Limpa();
    pagina_->MostraAviso(true);
}

void TPaginaVolume::Mostra(std::vector<Linha> linhas) { pagina_->Mostra(std::move(linhas)); }

const Linha& TPaginaVolume::Item(int row) const { return pagina_->Item(row); }

// The status chooses first, then outroAberto can only take buttons away. With "A" and outroAberto
// true, FECHAR is turned on and then off again, ABRIR stays hidden and the scan bar stays shown.
// With "F" and false, only ABRIR shows. Any other status leaves the badge and the scan bar as they
// were, and the buttons can then be hidden but not brought back.
void TPaginaVolume::MostraVolume(const QString& titulo, const QString& parceiro, const std::string& status,
                                 bool outroAberto)
{
    LbVOLUMEIdeParceiro->setText(parceiro);
    LbVOLUMEIdePEDIDOouOC->setText(titulo);
    if (status == "A" || status == "F") {
        const bool aberto = status == "A";
        RecVolumeStatus->setProperty("aberto", aberto);
        // Setting a dynamic property does not by itself reapply the style sheet rules that select
        // on it; unpolish and polish make the style read "aberto" anew.
        RecVolumeStatus->style()->unpolish(RecVolumeStatus);
        RecVolumeStatus->style()->polish(RecVolumeStatus);
        LbVolumeStatus->setText(aberto ? QStringLiteral("ABERTO") : QStringLiteral("FECHADO"));
        BtAbrirVolume->setVisible(!aberto);
        BtFecharVolume->setVisible(aberto);
        LayCodBarrasVOLUME->setVisible(aberto);
    }
    // isVisibleTo tells whether the button would show if the footer did. isVisible would be false
    // while the page is off screen, and this line would then hide a button that was just turned
    // on.
    BtAbrirVolume->setVisible(BtAbrirVolume->isVisibleTo(RecVolumeFooter) && !outroAberto);
    BtFecharVolume->setVisible(BtFecharVolume->isVisibleTo(RecVolumeFooter) && !outroAberto);
}

void TPaginaVolume::FocoNaLeitura()
{
    // Skipped for a closed volume, whose scan bar is hidden, and while the page itself is not on
    // screen.
    if (EdCodBarrasVOLUME->isVisible())
        CustomSetFocus(EdCodBarrasVOLUME, false);
}

}  // namespace dispatch
