/*
 * Shows an update offer as a page over the main form, with a link to copy when the update site is
 * known and the choice to update now or later. The constructor builds the widgets once and leaves
 * the page hidden; each call to Mostrar refreshes the texts, fits the page to the form and starts
 * the entrance animations. Mostrar finds several widgets by object name without checking the
 * result, so the names in both places must stay equal. Closing the page only hides it, ready for
 * the next offer.
 */
#include "shell/OfertaAtualizacao.h"

#include <QClipboard>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "platform/AppSettings.h"
#include "platform/AppVersion.h"
#include "shell/PrincipalUi.h"
#include "shell/BasePrincipal.h"
#include "shell/TelaUi.h"
#include "toolkit/Tratador.h"

using namespace principalui;
using telaui::named;

namespace {

// Shared by the constructor, which sets this text, and Mostrar, which restores it after a copy has
// changed the button.
QString textoCopiarLink() { return QStringLiteral("COPIAR LINK"); }

}  // namespace

std::string UrlAtualizacao(const std::string& site, int versao)
{
    // The parts are joined as they stand, so the site is expected without a closing slash; with
    // one, the address would hold two in a row.
    return site + "/versoes/Vandrel/" + platform::formatVersionMask(versao) + "/" + "ColetorKelm.zip";
}

TOfertaAtualizacao::TOfertaAtualizacao(TBasePrincipal& form) : QWidget(&form), form_(form)
{
    QWidget* rect_update = this;
    setObjectName(QStringLiteral("rect_update"));
    rect_update->setAttribute(Qt::WA_StyledBackground);
    auto* pagina = new QVBoxLayout(rect_update);
    pagina->setContentsMargins(0, 0, 0, 0);
    pagina->setSpacing(0);
    // The band every page has, with its way back to the menu: the update can be taken later.
    auto* voltar = named(new QPushButton(QStringLiteral("‹")), "BtVoltarAtualizacao");
    voltar->setFocusPolicy(Qt::NoFocus);
    pagina->addWidget(headerBar(rect_update, "HeaderAtualizacao", QStringLiteral("ATUALIZAÇÃO"), voltar));
    auto* v = new QVBoxLayout;
    v->setContentsMargins(28, 24, 28, 40);
    v->setSpacing(16);
    pagina->addLayout(v, 1);
    auto* seta = named(new QLabel(rect_update), "img_seta");
    {
        QPixmap arrow(96, 96);
        arrow.fill(Qt::transparent);
        QPainter p(&arrow);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(kAzul));
        p.drawEllipse(QRectF(4, 4, 88, 88));
        p.setBrush(Qt::white);
        QPainterPath path;
        // A downward arrow centred on x = 48: the tip at y 72, a head 44 wide at y 46 and a shaft
        // 16 wide that starts at y 22.
        path.addPolygon(QPolygonF({QPointF(48, 72), QPointF(26, 46), QPointF(40, 46), QPointF(40, 22), QPointF(56, 22),
                                   QPointF(56, 46), QPointF(70, 46)}));
        p.drawPath(path);
        seta->setPixmap(arrow);
    }
    seta->setAlignment(Qt::AlignCenter);
    v->addStretch(1);
    // The arrow gets an area of its own so that Mostrar can move it by changing this inner
    // layout's top margin.
    auto* setaArea = named(new QWidget(rect_update), "img_seta_area");
    auto* setaBox = new QVBoxLayout(setaArea);
    setaBox->setContentsMargins(0, 0, 0, 0);
    seta->setParent(setaArea);
    setaBox->addWidget(seta);
    v->addWidget(setaArea);
    auto* titulo = label(rect_update, QStringLiteral("Nova versão disponível"), "lbl_titulo", 22, true);
    titulo->setAlignment(Qt::AlignCenter);
    v->addWidget(titulo);
    lbl_texto = label(rect_update, QString(), "lbl_texto", 15);
    lbl_texto->setAlignment(Qt::AlignCenter);
    v->addWidget(lbl_texto);
    // The link, with the control that copies it, as the text asks.
    auto* link = named(new QWidget(rect_update), "LayURLVERSAO");
    auto* l = new QVBoxLayout(link);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(8);
    LbURLVERSAO = label(link, QString(), "LbURLVERSAO", 14);
    LbURLVERSAO->setAlignment(Qt::AlignCenter);
    LbURLVERSAO->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->addWidget(LbURLVERSAO);
    BtCopiarLink = bigButton(link, "BtCopiarLink", textoCopiarLink(), false);
    l->addWidget(BtCopiarLink);
    v->addWidget(link);
    auto* botao = named(new QWidget(rect_update), "rect_botao");
    auto* b = new QVBoxLayout(botao);
    b->setContentsMargins(0, 0, 0, 0);
    b->setSpacing(12);
    auto* update = bigButton(botao, "btn_update", QStringLiteral("ATUALIZAR AGORA"));
    b->addWidget(update);
    auto* depois = bigButton(botao, "btn_depois", QStringLiteral("ATUALIZAR DEPOIS"), false);
    b->addWidget(depois);
    v->addWidget(botao);
    // Together with the stretch of 1 at the top, this puts one third of the spare height above the
    // content and two thirds below it.
    v->addStretch(2);
    toolkit::LigaGuardado(update, &QPushButton::clicked, this, &form_,
                          [this] { form_.AbrirEntrada(MenuEntry::DownloadAtualizacao); });
    toolkit::LigaGuardado(BtCopiarLink, &QPushButton::clicked, this, &form_, [this] {
        QGuiApplication::clipboard()->setText(LbURLVERSAO->text());
        // The changed text confirms the copy and stays until the next Mostrar.
        BtCopiarLink->setText(QStringLiteral("LINK COPIADO"));
    });
    for (QPushButton* volta : {voltar, depois})
        toolkit::LigaGuardado(volta, &QPushButton::clicked, this, &form_, [this] { hide(); });
    rect_update->hide();
}

void TOfertaAtualizacao::Mostrar(int versao)
{
    QWidget* rect_update = this;
    const std::string site = AppSettings::instance().value(AppSettings::kUpdateSite).value_or(std::string());
    LbURLVERSAO->setText(q(UrlAtualizacao(site, versao)));
    // Without the update site's address the link would be a bare path no browser opens: the offer then
    // says only what this program does.
    const bool comLink = !site.empty();
    findChild<QWidget*>(QStringLiteral("LayURLVERSAO"))->setVisible(comLink);
    BtCopiarLink->setText(textoCopiarLink());
    lbl_texto->setText(comLink ? QStringLiteral("Clique no botão ATUALIZAR AGORA ou Copie o Link abaixo e cole no "
                                                "navegador para receber a nova atualização do aplicativo.")
                               : QStringLiteral("Toque em ATUALIZAR AGORA para baixar e instalar a nova versão do "
                                                "aplicativo, ou em ATUALIZAR DEPOIS para voltar ao menu."));
    // The form may have been resized since the last offer, so its present size is taken each time;
    // raise then puts the page above its siblings.
    rect_update->setGeometry(form_.rect());
    rect_update->show();
    rect_update->raise();

    struct Step {
        const char* name;
        int duration;
        int delay;
    };
    // Durations and delays are in milliseconds. The slide below lasts 800, so the first fade
    // starts at 900 with the page in place, and the last one, the buttons', ends at 1900 + 700 =
    // 2600. Fading a container fades what it holds.
    const Step steps[] = {{"img_seta", 400, 900},
                          {"lbl_titulo", 700, 1300},
                          {"lbl_texto", 700, 1600},
                          {"LayURLVERSAO", 700, 1600},
                          {"rect_botao", 700, 1900}};
    for (const auto& step : steps) {
        auto* w = rect_update->findChild<QWidget*>(QString::fromLatin1(step.name));
        auto* effect = new QGraphicsOpacityEffect(w);
        effect->setOpacity(0);
        // The widget owns its effect and deletes the one from an earlier showing. The old
        // animation goes with it, being the effect's child, so repeated offers do not pile up
        // fades.
        w->setGraphicsEffect(effect);
        auto* a = new QPropertyAnimation(effect, "opacity", effect);
        a->setDuration(step.duration);
        a->setStartValue(0.0);
        a->setEndValue(1.0);
        // The animation is also the timer's context: if it is deleted before the delay ends, the
        // call is dropped.
        QTimer::singleShot(step.delay, a, [a] { a->start(); });
    }
    // The arrow drops from the top of its place to 50 below it, overshooting a little.
    auto* setaBox = rect_update->findChild<QWidget*>(QStringLiteral("img_seta_area"))->layout();
    // An earlier drop left the top margin at 50, so it goes back to 0 before the arrow falls
    // again.
    setaBox->setContentsMargins(0, 0, 0, 0);
    auto* drop = new QVariantAnimation(rect_update);
    drop->setObjectName(QStringLiteral("img_setaAnimeY"));
    drop->setDuration(500);
    drop->setStartValue(0);
    drop->setEndValue(50);
    drop->setEasingCurve(QEasingCurve::OutBack);
    connect(drop, &QVariantAnimation::valueChanged, rect_update,
            [setaBox](const QVariant& v) { setaBox->setContentsMargins(0, v.toInt(), 0, 0); });
    // Starts 100 after the arrow begins to fade in, so the fall is seen. Each showing creates a
    // new animation, which deletes itself when it stops.
    QTimer::singleShot(1000, drop, [drop] { drop->start(QAbstractAnimation::DeleteWhenStopped); });

    auto* slide = new QVariantAnimation(rect_update);
    slide->setDuration(800);
    // The page starts just below the form's lower edge and rises until its top meets the form's.
    slide->setStartValue(form_.height());
    slide->setEndValue(0);
    slide->setEasingCurve(QEasingCurve::InOutCirc);
    connect(slide, &QVariantAnimation::valueChanged, rect_update, [this](const QVariant& v) { move(0, v.toInt()); });
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}
