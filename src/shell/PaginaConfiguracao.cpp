/*
 * Builds the page that tells the device its server, as three tabs in one stack: a start tab, a
 * memo for the connection text and a form of five fields. Both save buttons end in the form's
 * SalvarConfigServer; the memo's text is first turned into the same five values by
 * ConfigurarPorTexto. The page keeps no configuration of its own: CarregarConfigManual reads the
 * stored one from CSERVER when the manual tab is opened from the start tab. The current tab also
 * decides where a scanned text goes, through DestinoDaLeitura.
 */
#include "shell/PaginaConfiguracao.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/data/Conversions.h"
#include "core/db/TextRules.h"
#include "core/db/TDMConn.h"
#include "core/session/ConfigServer.h"
#include "platform/AppError.h"
#include "shell/FormWorker.h"
#include "shell/PrincipalUi.h"
#include "shell/BasePrincipal.h"
#include "shell/TelaUi.h"
#include "toolkit/Funcoes.h"
#include "toolkit/KelmUtils.h"
#include "toolkit/Toque.h"
#include "toolkit/Tratador.h"

using namespace principalui;
using telaui::named;

// Keeps a reference to the form and uses it in the button handlers, so the form has to outlive the
// page.
TPaginaConfiguracao::TPaginaConfiguracao(TBasePrincipal& form) : QWidget(nullptr), form_(form)
{
    setObjectName(QStringLiteral("TbConfig"));
    QWidget* page = this;
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    BtVoltarConfig = named(new QPushButton(QStringLiteral("‹")), "BtVoltarConfig");
    BtVoltarConfig->setFocusPolicy(Qt::NoFocus);
    // Hidden, it keeps its place, so that the title stays centred.
    QSizePolicy keep = BtVoltarConfig->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    BtVoltarConfig->setSizePolicy(keep);
    v->addWidget(headerBar(page, "HeaderConfig", QStringLiteral("CONFIGURAÇÕES"), BtVoltarConfig));

    auto* body = new QVBoxLayout;
    body->setContentsMargins(20, 16, 20, 20);
    body->setSpacing(12);
    auto* hint = label(page, QStringLiteral("Leia o QR Code com as Configurações de Conexão"), nullptr, 15);
    hint->setAlignment(Qt::AlignCenter);
    body->addWidget(hint);
    TbCConfig = named(new QStackedWidget(page), "TbCConfig");
    body->addWidget(TbCConfig, 1);
    v->addLayout(body, 1);

    // "Ler QrCode"
    TabItemConfigQrCode = named(new QWidget, "TabItemConfigQrCode");
    {
        auto* t = new QVBoxLayout(TabItemConfigQrCode);
        // One part of the spare height goes above the buttons and two below: with 300 pixels free,
        // 100 and 200, so the pair sits above the middle.
        t->addStretch(1);
        auto* texto = bigButton(TabItemConfigQrCode, "BtConfigTextConn", QStringLiteral("Inserir Texto de Conexão"));
        auto* manual =
            bigButton(TabItemConfigQrCode, "BtConfigManual", QStringLiteral("Configurar Manualmente"), false);
        t->addWidget(texto);
        t->addSpacing(8);
        t->addWidget(manual);
        t->addStretch(2);
        toolkit::LigaGuardado(texto, &QPushButton::clicked, this, &form_, [this] { AbreTexto(true); });
        // The tab is shown before the load: when CSERVER has no row, CarregarConfigManual throws
        // with the operator already on the manual tab, its fields empty and ready for typing.
        toolkit::LigaGuardado(manual, &QPushButton::clicked, this, &form_, [this] {
            MostraAba(Aba::Manual);
            CarregarConfigManual();
        });
    }

    // "Token Manual"
    TabItemConfigJson = named(new QWidget, "TabItemConfigJson");
    {
        auto* t = new QVBoxLayout(TabItemConfigJson);
        auto* row = new QHBoxLayout;
        row->addWidget(label(TabItemConfigJson, QStringLiteral("Texto de Conexão"), nullptr, 15, true), 1);
        auto* limpar = named(new QPushButton(QStringLiteral("X"), TabItemConfigJson), "BtLimparMemoConfigCon");
        limpar->setFixedSize(48, 48);
        limpar->setFocusPolicy(Qt::NoFocus);
        row->addWidget(limpar);
        t->addLayout(row);
        MemConfigCon = named(new QPlainTextEdit(TabItemConfigJson), "MemConfigCon");
        MemConfigCon->setMinimumHeight(160);
        t->addWidget(MemConfigCon, 1);
        auto* salvar = bigButton(TabItemConfigJson, "BtSalvaConfigServerToken", QStringLiteral("Salvar Configurações"));
        t->addWidget(salvar);
        toolkit::LigaGuardado(limpar, &QPushButton::clicked, this, [this] {
            MemConfigCon->clear();
            CustomSetFocus(MemConfigCon, false);
        });
        toolkit::LigaGuardado(salvar, &QPushButton::clicked, this, &form_, [this] {
            // Trimmed before the test, so a memo holding only blanks counts as empty and never
            // reaches the parser.
            const std::string text = std::string(TrimBlanks(s(MemConfigCon->toPlainText())));
            if (text.empty()) {
                MostraMensagemSimples(this, QStringLiteral("configuração não informada"));
                return;
            }
            // Declared outside the try, which covers the parsing alone: an AppError there becomes
            // a message and leaves the text in the memo to be corrected, while a failure in
            // SalvarConfigServer is not caught here.
            TConfigServer config;
            try {
                config = ConfigurarPorTexto(text);
            } catch (const AppError& e) {
                MostraMensagemSimples(this, ExceptionText(std::current_exception()));
                return;
            }
            form_.SalvarConfigServer(q(config.server1), q(config.port1), q(config.server2), q(config.port2),
                                     q(config.token));
        });
    }

    // "Configurar Manual"
    TabItemConfigManual = named(new QWidget, "TabItemConfigManual");
    {
        // The fields scroll under the finger when a keyboard leaves them too little room; the save button
        // stays under them, in sight.
        auto* t = new QVBoxLayout(TabItemConfigManual);
        auto* rolagem = named(new QScrollArea(TabItemConfigManual), "RolagemConfigManual");
        // Lets the scroll area stretch the fields to its own width; otherwise they would keep the
        // size their layout asks for.
        rolagem->setWidgetResizable(true);
        rolagem->setFrameShape(QFrame::NoFrame);
        rolagem->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        rolagem->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        toolkit::RolagemPorToque(rolagem);
        toolkit::MantemFocoVisivel(rolagem);
        // Each caption beside its field, so that the five fields and the save button fit above the
        // on-screen keyboard: none stands cut at the foot of the room the keys leave.
        auto* campos = named(new QWidget, "CamposConfigManual");
        auto* c = new QGridLayout(campos);
        c->setContentsMargins(0, 0, 0, 0);
        c->setHorizontalSpacing(10);
        c->setVerticalSpacing(6);
        c->setColumnStretch(1, 1);
        int row = 0;
        // Puts a caption and its field on the same row: row is captured by reference and goes up
        // only once the field is placed, so the five calls below fill rows 0 to 4.
        auto add = [&](const QString& caption, QLineEdit* edit) {
            auto* rotulo = label(campos, caption, nullptr, 14, true);
            rotulo->setBuddy(edit);
            c->addWidget(rotulo, row, 0, Qt::AlignVCenter);
            c->addWidget(edit, row++, 1);
        };
        EdIpServer1Config = field(campos, "EdIpServer1Config", QString());
        EdPortaServer1Config = field(campos, "EdPortaServer1Config", QString());
        EdIpServer2Config = field(campos, "EdIpServer2Config", QString());
        EdPortaServer2Config = field(campos, "EdPortaServer2Config", QString());
        EdTokenServerConfig = field(campos, "EdTokenServerConfig", QString());
        EdPortaServer1Config->setInputMethodHints(Qt::ImhDigitsOnly);
        EdPortaServer2Config->setInputMethodHints(Qt::ImhDigitsOnly);
        // The token is a credential: it is never shown.
        EdTokenServerConfig->setEchoMode(QLineEdit::Password);
        add(QStringLiteral("Servidor Principal"), EdIpServer1Config);
        add(QStringLiteral("Porta Principal"), EdPortaServer1Config);
        add(QStringLiteral("Servidor Secundário"), EdIpServer2Config);
        add(QStringLiteral("Porta Secundária"), EdPortaServer2Config);
        add(QStringLiteral("Token"), EdTokenServerConfig);
        // Here row is 5, one past the last field: that empty row takes the spare height and keeps
        // the fields together at the top.
        c->setRowStretch(row, 1);
        // The scroll area takes ownership of campos, whose layout must already be set for the
        // content to be sized.
        rolagem->setWidget(campos);
        t->addWidget(rolagem, 1);
        auto* salvar =
            bigButton(TabItemConfigManual, "BtSalvaConfigServerManual", QStringLiteral("Salvar Configurações"));
        t->addWidget(salvar);
        EdIpServer1Config->installEventFilter(this);
        EdIpServer2Config->installEventFilter(this);
        // The texts are read when the button is tapped and go over as they stand, with no trimming
        // on this side.
        toolkit::LigaGuardado(salvar, &QPushButton::clicked, this, &form_, [this] {
            form_.SalvarConfigServer(EdIpServer1Config->text(), EdPortaServer1Config->text(), EdIpServer2Config->text(),
                                     EdPortaServer2Config->text(), EdTokenServerConfig->text());
        });
    }
    // The first widget added becomes the current one, so the page opens on the start tab. The
    // stack also takes ownership of the tabs, which were made without a parent.
    for (QWidget* tab : {TabItemConfigQrCode, TabItemConfigJson, TabItemConfigManual})
        TbCConfig->addWidget(tab);
    // Connected after the tabs are added, so filling the stack does not run it. It fires only on a
    // change of tab: asking for the text tab while it already shows does not move the focus.
    toolkit::LigaGuardado(TbCConfig, &QStackedWidget::currentChanged, this, [this] {
        if (TbCConfig->currentWidget() == TabItemConfigJson)
            CustomSetFocus(MemConfigCon, false);
    });
    toolkit::LigaGuardado(BtVoltarConfig, &QPushButton::clicked, this, [this] { emit voltar(); });
}

// Shows the first row of CSERVER in the five fields, and throws AppError when there is none.
void TPaginaConfiguracao::CarregarConfigManual()
{
    // Cleared before the query, so that a failed or empty read leaves no values of an earlier
    // visit on the screen.
    for (QLineEdit* e :
         {EdIpServer1Config, EdPortaServer1Config, EdIpServer2Config, EdPortaServer2Config, EdTokenServerConfig})
        e->clear();
    SqlQuery c(form_.DMConn(), "SELECT SERVER1, PORT1, SERVER2, PORT2, TOKEN FROM CSERVER");
    if (!c.next())
        throw AppError("Dados de configuração não encontrado.");
    EdIpServer1Config->setText(q(c.asString("SERVER1")));
    EdPortaServer1Config->setText(q(c.asString("PORT1")));
    EdIpServer2Config->setText(q(c.asString("SERVER2")));
    EdPortaServer2Config->setText(q(c.asString("PORT2")));
    EdTokenServerConfig->setText(q(c.asString("TOKEN")));
}

// Any value other than LerQrCode and Texto leads to the manual tab, so a new Aba needs a case of
// its own here.
void TPaginaConfiguracao::MostraAba(Aba aba)
{
    TbCConfig->setCurrentWidget(aba == Aba::LerQrCode ? TabItemConfigQrCode
                                : aba == Aba::Texto   ? TabItemConfigJson
                                                      : TabItemConfigManual);
}

void TPaginaConfiguracao::MostraVoltar(bool show) { BtVoltarConfig->setVisible(show); }

// Opens the on-screen keyboard when a tap on an address field ends. The event is not consumed: the
// base class returns false, so the field still handles the release itself.
bool TPaginaConfiguracao::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == EdIpServer1Config)
            AbrirTeclado(form_.teclado, &form_, EdIpServer1Config, ttTexto, QStringLiteral("Servidor 1"), 0);
        else if (watched == EdIpServer2Config)
            AbrirTeclado(form_.teclado, &form_, EdIpServer2Config, ttTexto, QString(), 0);
    }
    return QWidget::eventFilter(watched, event);
}

// The tab is switched first, because a change of tab runs the currentChanged handler that sends
// the focus to the memo; the keyboard comes last, over a memo already showing and empty.
void TPaginaConfiguracao::AbreTexto(bool teclado)
{
    MostraAba(Aba::Texto);
    BtVoltarConfig->setVisible(true);
    MemConfigCon->clear();
    if (teclado)
        AbrirTeclado(form_.teclado, &form_, MemConfigCon, ttTexto, QStringLiteral("configuração"), 0);
}

// Decides by the widget on show, so it holds however the tab was changed. The step returned for
// the start tab runs AbreTexto, which empties the memo; the text tab has no such step, so nothing
// here clears what the memo already holds. That step captures the page and must not run after the
// page is gone.
TDestinoLeitura TPaginaConfiguracao::DestinoDaLeitura()
{
    if (TbCConfig->currentWidget() == TabItemConfigJson)
        return {MemConfigCon, {}, {}};
    if (TbCConfig->currentWidget() == TabItemConfigQrCode)
        return {MemConfigCon, {}, [this] { AbreTexto(false); }};
    return {};
}
