#include "transfers/TelaTransfereUi.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/TFPrincipal.h"
#include "shell/TelaOperacao.h"
#include "shell/TelaUi.h"
#include "shell/lookups/TFBusca.h"
#include "toolkit/KelmUtils.h"
#include "toolkit/Notificacao.h"

namespace transfers::ui {

const char* Estilo()
{
    return R"(
TFrmTransfere { background: #3C3C3C; }
QFrame#LayCabHeader { background: white; border-radius: 10px; }
QFrame[linha="true"] { background: white; border-bottom: 1px solid #DDDDDD; }
QFrame[linha="true"] QLabel { color: #56606B; font-size: 12px; background: transparent; border: none; }
QFrame[linha="true"] QLineEdit { border: none; background: transparent; font-size: 16px; color: #14483B; }
QFrame[linha="true"]:disabled QLineEdit { color: #A0A0A0; }
QPushButton#img_borda { background: #E8E8E8; border: none; border-radius: 6px; font-size: 16px; color: #14483B; }
QFrame#RecCodBarras { background: white; border-radius: 10px; }
QFrame#RecCodBarras QLineEdit { border: none; background: transparent; font-size: 15px; }
QPushButton#BtEnviarCodBarras { background: #14483B; color: white; border-radius: 20px; font-size: 18px; padding: 0; }
QPushButton#BtNovoPedido, QPushButton#BtConfirmarLote, QPushButton#Button3 {
              background: #14483B; color: white; border-radius: 8px; font-size: 16px; font-weight: bold; padding: 0 14px; }
QPushButton:disabled { background: #8A8A8A; }
QScrollArea#LayCompoeLote { background: #3C3C3C; border: none; }
QWidget#LayCompoeLoteConteudo { background: #3C3C3C; }
QLabel#QtdTotal { color: white; font-size: 18px; font-weight: bold; background: transparent; }
QLabel#LbEndxProdDescrProd { color: white; font-size: 15px; background: transparent; }
QLabel[legenda="true"] { color: white; font-size: 12px; background: transparent; }
QPushButton[armazem="true"], QLabel[armazem="true"] { background: #FFFFFF; color: #008000; border: 1px solid #008000;
              border-radius: 5px; font-size: 15px; font-weight: bold; padding: 0 8px; }
QPushButton[armazem="true"][escolhido="true"], QLabel[armazem="true"][escolhido="true"] { background: #AFEEEE; }
)";
}

QString DentroDoPainel()
{
    return QStringLiteral("border: none; background: transparent; color: #14483B;");
}

QString RotuloDoPainel()
{
    return QStringLiteral("border: none; background: transparent; color: #56606B; font-size: 12px;");
}

QWidget* cabecalho(QWidget* parent, const char* name, QPushButton* voltar, QLabel* titulo, QPushButton* direita)
{
    titulo->setAlignment(Qt::AlignCenter);
    titulo->setWordWrap(true);
    QFrame* band = telaui::cabecalho(parent, name, voltar, titulo, direita, telaui::Banda{60, 4});
    band->setFixedHeight(60);
    return band;
}

QFrame* linhaRotulada(QWidget* parent, const char* nome, const char* nomeEdit, const QString& prompt, QLineEdit*& edit,
                      bool busca)
{
    auto* f = telaui::named(new QFrame(parent), nome);
    f->setProperty("linha", true);
    f->setFixedHeight(48);
    auto* lv = new QVBoxLayout(f);
    lv->setContentsMargins(8, 2, 8, 2);
    lv->setSpacing(0);
    auto* l = new QLabel(prompt, f);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    l->setStyleSheet(RotuloDoPainel());
    lv->addWidget(l);
    edit = telaui::named(new QLineEdit(f), nomeEdit);
    edit->setStyleSheet(DentroDoPainel() + QStringLiteral("font-size: 16px;"));
    edit->setPlaceholderText(prompt);
    lv->addWidget(edit);
    if (busca) {
        edit->setReadOnly(true);
        edit->setAttribute(Qt::WA_TransparentForMouseEvents);
        edit->setFocusPolicy(Qt::NoFocus);
        f->setCursor(Qt::PointingHandCursor);
    }
    return f;
}

Linha Tag(QWidget* w)
{
    const std::string tag = s(w->property("TagString").toString());
    if (tag.empty())
        return Linha::object();
    Linha row = Linha::parse(tag, nullptr, false);
    return row.is_object() ? row : Linha::object();
}

TBuscaAmbiente Ambiente(TTelaOperacao& tela)
{
    TBuscaAmbiente amb;
    amb.aguarde = &tela.FAguarde;
    amb.player = tela.Contexto().Som();
    return amb;
}

void Toast(TTelaOperacao& tela, const QString& texto)
{
    TLoading::ToastMessage(&tela.Contexto().Janela(), texto, Qt::AlignVCenter, nullptr, qnull, 0xFF696969, 0xFFFFFFFF, 3);
}

void TEscritas::Preenche(QLineEdit* edit, const std::string& tag, const QString& texto)
{
    Durante(edit, [&] {
        edit->setProperty("TagString", q(tag));
        edit->setText(texto);
    });
}

void TEscritas::Durante(QObject* edit, const std::function<void()>& escrita)
{
    em_.insert(edit);
    try {
        escrita();
    } catch (...) {
        em_.erase(edit);
        throw;
    }
    em_.erase(edit);
}

}  // namespace transfers::ui
