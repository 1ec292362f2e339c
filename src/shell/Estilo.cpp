#include "shell/Estilo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QStyle>

#include <cmath>

namespace estilo {

namespace {

// @V green, @P pressed green, @A blue, @R red, @T text, @S second-rank text.
const char* const kFolha = R"(
QPushButton { background: @V; color: white; border: none; border-radius: 10px; font-size: 16px; font-weight: bold;
              padding: 0 4px; }
QPushButton:pressed { background: @P; }
QPushButton:disabled { background: #6E6E6E; color: white; }
QLineEdit, QPlainTextEdit { background: white; border: 2px solid #C5CBD8; border-radius: 10px; padding: 4px 8px;
              font-size: 18px; color: @T; }
QLineEdit:focus, QPlainTextEdit:focus { border-color: @V; }
QWidget[header="true"] { background: @V; border-radius: 10px; }
QWidget[header="true"] QLabel { color: white; background: transparent; border: none; }
QWidget[header="true"] QPushButton { background: transparent; border: none; color: white; font-size: 28px;
              font-weight: bold; padding: 0; }
QWidget[header="true"] QPushButton:pressed { background: @P; }
QWidget[footer="true"] { background: transparent; }
QPushButton[papel="primario"] { background: @V; color: white; border: none; border-radius: 10px; font-size: 16px;
              font-weight: bold; padding: 0 12px; }
QPushButton[papel="secundario"] { background: white; color: @V; border: 2px solid @V; border-radius: 10px;
              font-size: 16px; font-weight: bold; padding: 0 12px; }
QPushButton[papel="destrutivo"] { background: @R; color: white; border: none; border-radius: 10px; font-size: 16px;
              font-weight: bold; padding: 0 12px; }
QPushButton[papel="primario"]:pressed, QPushButton[papel="destrutivo"]:pressed { background: @P; }
QPushButton[papel="secundario"]:pressed { background: #DDE7E4; }
QPushButton[papel]:disabled { background: #6E6E6E; color: white; border: none; }
QLabel[naolocalizado="true"] { color: @S; font-size: 13px; background: white; border-radius: 6px; padding: 4px 8px; }
QFrame[barra="true"] { background: white; border-radius: 10px; }
QFrame[barra="true"] QLineEdit { border: none; background: transparent; font-size: 16px; color: @T; }
QMessageBox { background: white; }
QMessageBox QLabel { font-size: 16px; color: @T; background: transparent; }
QMessageBox QPushButton { min-width: 112px; min-height: 48px; font-size: 16px; font-weight: bold; background: @V;
              color: white; border: none; border-radius: 10px; padding: 0 12px; }
QMessageBox QPushButton:pressed { background: @P; }
)";

double Canal(int c)
{
    const double v = c / 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double Luminancia(const QColor& c)
{
    return 0.2126 * Canal(c.red()) + 0.7152 * Canal(c.green()) + 0.0722 * Canal(c.blue());
}

}  // namespace

QString Folha()
{
    QString s = QString::fromLatin1(kFolha);
    s.replace(QLatin1String("@V"), QLatin1String(kVerde));
    s.replace(QLatin1String("@P"), QLatin1String(kVerdePressionado));
    s.replace(QLatin1String("@A"), QLatin1String(kAzul));
    s.replace(QLatin1String("@R"), QLatin1String(kVermelho));
    s.replace(QLatin1String("@T"), QLatin1String(kTexto));
    s.replace(QLatin1String("@S"), QLatin1String(kTextoSecundario));
    return s;
}

void Aplica()
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app)
        return;
    const QString folha = Folha();
    if (app->styleSheet() != folha)
        app->setStyleSheet(folha);
}

double Contraste(const QColor& a, const QColor& b)
{
    const double la = Luminancia(a);
    const double lb = Luminancia(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::vector<ParDeCores> ParesDeCores()
{
    const auto cor = [](const char* nome) { return QColor(QString::fromLatin1(nome)); };
    const QColor branco(Qt::white);
    const QColor verde = cor(kVerde);
    return {
        {"botão", branco, verde},
        {"campo", cor(kTexto), branco},
        {"texto da banda", branco, verde},
        {"botão da banda pressionado", branco, cor(kVerdePressionado)},
        {"botão primário", branco, verde},
        {"botão secundário", verde, branco},
        {"botão destrutivo", branco, cor(kVermelho)},
        {"botão desabilitado", branco, QColor(0x6E, 0x6E, 0x6E)},
        {"nada encontrado", cor(kTextoSecundario), branco},
        {"barra de leitura", cor(kTexto), branco},
        {"caixa de mensagem", cor(kTexto), branco},
        {"botão da caixa de mensagem", branco, verde},
        {"banda azul", branco, cor(kAzul)},
    };
}

}  // namespace estilo

namespace telaui {

QAbstractButton* papel(QAbstractButton* botao, Papel p)
{
    static const char* const kNomes[] = {"primario", "secundario", "destrutivo"};
    botao->setProperty("papel", QString::fromLatin1(kNomes[static_cast<int>(p)]));
    // A property read by the style sheet takes effect once the style polishes the button again.
    botao->style()->unpolish(botao);
    botao->style()->polish(botao);
    return botao;
}

}  // namespace telaui
