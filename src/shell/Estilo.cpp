/*
 * Builds the program's style sheet, applies it with the palette and font that go with it, and
 * measures how well its texts stand out. Folha joins two sheet texts and puts the shared colours
 * in place of their @ marks; Aplica sets the result on the running application, between the text
 * fields' palette and the buttons' font. Contraste and ParesDeCores work on colours alone and
 * touch no widget. telaui::papel tags a button with a property that the sheet's selectors read, so
 * its names and the sheet's must match letter for letter.
 */
#include "shell/Estilo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPalette>
#include <QStyle>

#include <cmath>

namespace estilo {

namespace {

// @V green, @P pressed green, @A blue, @R red, @T text, @S second-rank text, @C a chip's green text.
// No rule gives a text field a colour: its text, its placeholder and its locked text take the fields' own
// palette (QApplication::setPalette for the class), since a colour set by the sheet paints the placeholder
// at half its strength.
const char* const kFolha = R"(
QPushButton { background: @V; color: white; border: none; border-radius: 10px; font-size: 16px; font-weight: bold;
              padding: 0 4px; }
QPushButton:pressed { background: @P; }
QPushButton:disabled { background: #6E6E6E; color: white; }
QLineEdit, QPlainTextEdit { background: white; border: 2px solid #C5CBD8; border-radius: 10px; padding: 4px 8px;
              font-size: 18px; }
QLineEdit:focus, QPlainTextEdit:focus { border-color: @V; background: #EAF4F0; }
QLineEdit, QPlainTextEdit, QAbstractSpinBox { selection-background-color: @V; selection-color: white; }
QWidget[header="true"] { background: @V; border-radius: 10px; }
QWidget[header="true"][fundoProprio="true"],
QWidget[principal="true"] QWidget[header="true"][fundoProprio="true"] { background: transparent; }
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
QPushButton[voltarBanda="true"] { background: transparent; border: none; color: white; font-size: 28px;
              font-weight: bold; padding: 0; }
QPushButton[voltarBanda="true"]:pressed { background: rgba(0, 0, 0, 60); }
QLineEdit[campoEmbutido="true"] { background: transparent; border: none; }
QCheckBox { font-size: 16px; }
QCheckBox::indicator { width: 44px; height: 44px; }
QFrame[barra="true"] { background: white; border: 1px solid #7A8480; border-radius: 10px; }
QFrame[barra="true"] QLineEdit { border: none; background: transparent; font-size: 16px; padding: 0 6px; }
QFrame[barra="true"] QPushButton { background: #3C3C3C; color: white; border: none; border-radius: 8px; padding: 0 12px; }
QFrame[barra="true"] QPushButton:pressed { background: #1E1E1E; }
QFrame[barra="true"] QPushButton[envio="true"] { background: @V; }
QFrame[barra="true"] QPushButton[envio="true"]:pressed { background: @P; }
QAbstractItemView QScrollBar:vertical { width: 6px; background: transparent; border: none; margin: 0; }
QAbstractItemView QScrollBar::handle:vertical { background: #9AA3AE; border-radius: 3px; min-height: 40px; }
QAbstractItemView QScrollBar::add-line:vertical, QAbstractItemView QScrollBar::sub-line:vertical { height: 0; border: none; }
QAbstractItemView QScrollBar::add-page:vertical, QAbstractItemView QScrollBar::sub-page:vertical { background: transparent; }
QMessageBox { background: white; }
QMessageBox QLabel { font-size: 16px; color: @T; background: transparent; }
QMessageBox QPushButton { min-width: 112px; min-height: 48px; font-size: 16px; font-weight: bold; background: @V;
              color: white; border: none; border-radius: 10px; padding: 0 12px; }
QMessageBox QPushButton:pressed { background: @P; }
)";

// The screens' and panels' own looks, each under the object name of its screen or panel.
const char* const kFolhaDasTelas = R"(
/* The main form, scoped to its own pages and the update offer: the operation screens it hosts in the same
   column and the toolkit's overlays, which stand on the form itself, keep the program's look. */
QWidget#FPrincipal { background: #E9EDF5; }
QScrollArea#VertScrollBox1, QWidget#VertScrollBox1Conteudo { background: #F7F8FB; border: none; }
QScrollArea#RolagemConfigManual, QWidget#CamposConfigManual { background: transparent; border: none; }
QWidget[principal="true"] QWidget[header="true"], #rect_update QWidget[header="true"] { background: #00008B; }
QWidget[principal="true"] QWidget[header="true"] QLabel, #rect_update QWidget[header="true"] QLabel { color: white; }
QWidget[principal="true"] QWidget[header="true"] QPushButton, #rect_update QWidget[header="true"] QPushButton {
              background: transparent; border: none; color: white;
              font-size: 28px; font-weight: bold; padding: 0; }
QWidget[principal="true"] QWidget[header="true"] QPushButton:pressed,
#rect_update QWidget[header="true"] QPushButton:pressed { background: rgba(0, 0, 0, 60); }
QWidget[principal="true"] QLabel, #rect_update QLabel { color: #1C2233; }
QWidget[principal="true"] QPushButton, #rect_update QPushButton { border: none; border-radius: 12px; font-size: 16px;
              font-weight: bold; padding: 8px 16px; background: #00008B; color: white; }
QWidget[principal="true"] QPushButton[primary="false"], #rect_update QPushButton[primary="false"] { background: white;
              color: #00008B; border: 2px solid #00008B; }
QWidget[principal="true"] QPushButton:pressed, #rect_update QPushButton:pressed { background: #2D2D2D; color: white; }
QWidget[principal="true"] QPushButton[tile="true"] { background: #E0E0E0; color: #1C2233; border-radius: 16px; font-size: 15px; }
QWidget[principal="true"] QPushButton[link="true"] { background: transparent; color: #00008B; text-decoration: underline;
              font-weight: normal; }
QWidget[principal="true"] QLineEdit, QWidget[principal="true"] QPlainTextEdit { background: white; border: 2px solid #C5CBD8;
              border-radius: 10px; padding: 6px 10px; font-size: 18px; }
QWidget[principal="true"] QLineEdit:focus, QWidget[principal="true"] QPlainTextEdit:focus { border-color: #00008B; }
/* The drawer's entries stand 16 px clear of the screen's edge: the list's own padding, which the item's would
   not give. */
QListWidget#MvMenuPrincipalLista { background: white; border: none; font-size: 17px; padding-left: 16px; }
QListWidget#MvMenuPrincipalLista::item { min-height: 52px; }
QWidget#RecMenuMovInterna { background: white; border-top-left-radius: 18px; border-top-right-radius: 18px; }
QWidget#rect_update { background: #F7F8FB; }

/* Receiving: a dark background */
#FEntrada { background: #3C3C3C; }

/* Loading */
#FrmEmbarque { background: #F2F2F8; }
#FrmEmbarque QFrame[header="true"] { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #148389, stop:1 #14838A);
              border-radius: 7px; }
#FrmEmbarque QFrame[header="true"] QLabel { color: white; background: transparent; }
#FrmEmbarque QFrame[header="true"] QPushButton { background: transparent; border: none; color: white; font-size: 28px;
              font-weight: bold; padding: 0; }

/* Dispatch */
#FrmExpedicao { background: #3C3C3C; }
#FrmExpedicao QFrame[header="true"] QPushButton#BtVolumeProdutos { font-size: 14px; background: #177E79; border-radius: 8px; }

/* Labels */
#FrmEtiquetas { background: #F2F2F8; }
#FrmEtiquetas QFrame[header="true"] { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #148389, stop:1 #14838A);
              border-radius: 7px; }
#FrmEtiquetas QFrame[header="true"] QLabel { color: white; background: transparent; }
#FrmEtiquetas QFrame[header="true"] QPushButton { background: transparent; border: none; color: white; font-size: 28px;
              font-weight: bold; }
#FrmEtiquetas QListWidget { background: #F2F2F8; border: none; }
#FrmEtiquetas QPushButton#Rectangle10 { color: white; font-size: 20px; border: none;
              background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #148389, stop:0.5 #14838A, stop:1 #148389); }

/* Inventory */
#FrmInventario1 { background: #3C3C3C; }
#FrmInventario1 QPushButton[acao="true"] { background: #14483B; color: white; border-radius: 8px; font-size: 13px;
              font-weight: bold; padding: 0 8px; }
#FrmInventario1 QPushButton[filtro="true"] { background: white; border-radius: 8px; }
#FrmInventario1 QPushButton[filtro="true"][ativo="true"] { background: #66CDAA; }
#FrmInventario1 QPushButton[filtro="true"] QLabel { color: #14483B; font-size: 14px; font-weight: bold; background: transparent; }
#FrmInventario1 QPushButton#BtConfirmarLote { background: #14483B; color: white; border-radius: 10px; font-size: 18px;
              font-weight: bold; }
#FrmInventario1 QWidget#PainelCompoeLote QDateEdit { border: 1px solid #B0B8C4; border-radius: 6px; padding: 4px; }
#FrmInventario1 QWidget#PainelCompoeLote QDateEdit:disabled { background: #EEF0F3; color: #555; }
#FrmInventario1 QLabel#QtdTotal { font-size: 16px; font-weight: bold; }
#FrmInventario1 QWidget#LayProdFiltrarLocalizacao { background: rgba(0,0,0,110); }
#FrmInventario1 QWidget#LayBusca { background: #3C3C3C; }

/* Picking and requisitions (one screen of two names) */
QWidget[separacao="true"] { background: #3C3C3C; }

/* Put-away */
#FrmArmazenagem { background: white; }

/* Demo download */
#FormDownloadDemo { background: white; }

/* Product search */
#LayPesquisaProdutos { background: #F2F2F8; }
#LayPesquisaProdutos QListView { background: white; border: none; }
#LayPesquisaProdutos QLabel[aviso="true"] { color: #505A64; font-size: 14px; }

/* Put-away: the tasks box */
QWidget#Rectarefas { background: #14483B; border-radius: 8px; }

/* Picking: the dock panel */
#LayEndProd { background: rgba(0,0,0,110); }
#LayEndProd #LayEndProdCaixa { background: white; border-radius: 12px; }
#LayEndProd #LayEndProdCaixa QLineEdit { border: 1px solid #14483B; border-radius: 17px; padding: 0 10px; font-size: 16px;
              min-height: 44px; }
#LayEndProd QPushButton#BtFinalizarSeparacaoEnd { background: #14483B; color: white; border-radius: 8px; font-size: 16px;
              font-weight: bold; min-height: 48px; }
#LayEndProd QPushButton#BtFinalizarSeparacaoEnd:pressed { background: #0E3029; }
#LayEndProd QLabel#LbDesrendFinalizar { color: #696969; }

/* Inventory: the location filter */
QFrame#RecProdFiltrarLocalizacao { background: white; border-radius: 12px; }
QFrame#RecProdFiltrarLocalizacao QLabel#LbFiltrarLocalizacao { color: #14483B; }

/* Receiving: the occurrence totals */
QLabel#LbOcorrenciaDivergencia, QLabel#LbOcorrenciaOco { color: white; }

/* A button whose caption takes the whole button */
QPushButton[semMargem="true"] { padding: 0; }

/* The tap lists: white or light grey, without a frame */
QListView[fundoLista="branco"] { background: white; border: none; }
QListView[fundoLista="cinza"] { background: #F2F2F2; border: none; }

/* The address browser */
#TbEnderecamentoXProduto { background: white; }
#TbEnderecamentoXProduto #RecLegendaAgrupador QLabel { color: #3C3C3C; font-size: 14px; background: transparent; border: none; }
#TbEnderecamentoXProduto #RecLegendaAgrupador QLabel[marca="pedido"] { background: #1E64C8; border-radius: 8px; }
#TbEnderecamentoXProduto #RecLegendaAgrupador QLabel[marca="cliente"] { background: #008000; border-radius: 8px; }
#TbEnderecamentoXProduto QPushButton[endereco="true"], #TbEnderecamentoXProduto QLabel[endereco="true"] { background: white;
              color: @C; border: 2px solid #008000; border-radius: 5px; font-size: 15px; font-weight: bold; padding: 0 4px; }
#TbEnderecamentoXProduto QPushButton[endereco="true"][escolhido="true"],
#TbEnderecamentoXProduto QLabel[endereco="true"][escolhido="true"] { background: #AFEEEE; }
#TbEnderecamentoXProduto QPushButton[rua="true"] { background: transparent; border: none; padding: 0; }
#TbEnderecamentoXProduto #ListBoxARMAZEMItens, #TbEnderecamentoXProduto #ListBoxRUAItens { background: transparent; }
#TbEnderecamentoXProduto QPushButton[seta="true"] { background: white; color: #008000; border: none; font-size: 30px;
              font-weight: bold; }
#TbEnderecamentoXProduto QScrollArea { background: transparent; }
#TbEnderecamentoXProduto QLabel#LbEndxProdDescrProd { color: #14483B; background: transparent; }
#TbEnderecamentoXProduto QWidget[header="true"] QLabel#LbEndxProdDescrProd { color: white; }

/* The lookups' lists */
QListWidget[listaBusca="true"] { background: transparent; border: none; }
QListWidget[listaBusca="true"]::item { border-bottom: 1px solid #DCDCE4; }
QListWidget[listaBusca="true"]::item:selected, QListWidget[listaBusca="true"]::item:hover { background: transparent; }

/* The menu: the side menu's and the sub-menu's dimmed backdrops, a tile flashing as it is tapped */
QPushButton#MvMenuPrincipalFundo { background: rgba(0,0,0,110); border: none; border-radius: 0; }
#LayMenuMovInterna QPushButton#x { background: rgba(0,0,0,153); border-radius: 0; }
QWidget[principal="true"] QPushButton[tile="true"][piscando="true"] { background: #2D2D2D; }

/* Dispatch: the volume's state, open or closed */
QWidget#RecVolumeStatus[aberto="true"] { background: #8A2BE2; border-radius: 6px; }
QWidget#RecVolumeStatus[aberto="false"] { background: #008000; border-radius: 6px; }

/* The compose-lot panels */
QFrame[painelLote="true"][camada="true"] { background: rgba(0, 0, 0, 120); }
QFrame[painelLote="true"][camada="false"] { background: #F2F2F8; }
QFrame[painelLote="true"] QWidget[caixaLote="true"] { background: white; border-radius: 12px; }
QFrame[painelLote="true"] QWidget[caixaLote="true"] QScrollArea, QFrame[painelLote="true"] QWidget[corpoLote="true"] { background: transparent; }
QFrame[painelLote="true"] QFrame[bandaLote="true"] { background: #14483B; border-radius: 8px; }
QFrame[painelLote="true"] QFrame[bandaLote="true"][corte="true"] { background: #DB3B00; }
QFrame[painelLote="true"] QFrame[bandaLote="true"] QLabel { color: white; background: transparent; }
QFrame[painelLote="true"] QFrame[bandaLote="true"] QPushButton { background: transparent; border: none; color: white; font-size: 30px;
              font-weight: bold; padding: 0; }
QFrame[painelLote="true"] QWidget[linhaLote="true"] QLabel { color: #14483B; font-size: 13px; background: transparent; }
QFrame[painelLote="true"] QLineEdit { border: 1px solid #8A949E; border-radius: 6px; padding: 4px; font-size: 16px; background: white;
              min-height: 34px; }
QFrame[painelLote="true"] QLineEdit:read-only { background: #F1F3F7; }
QFrame[painelLote="true"] QLineEdit:focus { border: 2px solid #14483B; background: #EAF4F0; }
QFrame[painelLote="true"] QLineEdit:disabled { background: #E4E7EC; }
QFrame[painelLote="true"] QDateEdit { min-height: 44px; font-size: 16px; }
QFrame[painelLote="true"] QPushButton[acaoLote="true"] { background: #14483B; color: white; border: none; border-radius: 8px;
              font-size: 15px; font-weight: bold; padding: 0 10px; }
QFrame[painelLote="true"] QPushButton[acaoLote="true"]:disabled { background: #5E6E6A; color: #F0F0F0; }
QFrame[painelLote="true"] QWidget#RecPedidoxItem { background: #14483B; border-radius: 6px; }
QFrame[painelLote="true"] QWidget#RecPedidoxItem QLabel { color: white; font-weight: bold; font-size: 13px; }
QFrame[painelLote="true"] QLabel[totalLote="true"] { color: #14483B; font-size: 15px; font-weight: bold; }

/* Transfers (one screen of two names) */
QWidget[transfere="true"] { background: #3C3C3C; }
QWidget[transfere="true"] QFrame#LayCabHeader { background: white; border-radius: 10px; }
QWidget[transfere="true"] QFrame[linha="true"] { background: white; border-bottom: 1px solid #DDDDDD; }
QWidget[transfere="true"] QFrame[linha="true"] QLabel { color: #56606B; font-size: 12px; background: transparent; border: none; }
QWidget[transfere="true"] QFrame[linha="true"] QLineEdit { border: none; background: transparent; font-size: 16px; }
QWidget[transfere="true"] QPushButton#img_borda { background: #E8E8E8; border: none; border-radius: 6px; font-size: 16px; color: #14483B; }
QWidget[transfere="true"] QPushButton#BtEnviarCodBarras { background: #14483B; color: white; border-radius: 8px; font-size: 18px; padding: 0; }
QWidget[transfere="true"] QPushButton#BtNovoPedido, QWidget[transfere="true"] QPushButton#BtConfirmarLote, QWidget[transfere="true"] QPushButton#Button3 {
              background: #14483B; color: white; border-radius: 8px; font-size: 16px; font-weight: bold; padding: 0 14px; }
QWidget[transfere="true"] QPushButton:disabled { background: #8A8A8A; }
QWidget[transfere="true"] QScrollArea#LayCompoeLote { background: #3C3C3C; border: none; }
QWidget[transfere="true"] QWidget#LayCompoeLoteConteudo { background: #3C3C3C; }
QWidget[transfere="true"] QLabel#QtdTotal { color: white; font-size: 18px; font-weight: bold; background: transparent; }
QWidget[transfere="true"] QLabel#LbEndxProdDescrProd { color: white; background: transparent; }
QWidget[transfere="true"] QLabel[legenda="true"] { color: white; font-size: 12px; background: transparent; }
QWidget[transfere="true"] QPushButton[armazem="true"], QWidget[transfere="true"] QLabel[armazem="true"] { background: #FFFFFF; color: @C; border: 1px solid #008000;
              border-radius: 5px; font-size: 15px; font-weight: bold; padding: 0 8px; }
QWidget[transfere="true"] QPushButton[armazem="true"][escolhido="true"], QWidget[transfere="true"] QLabel[armazem="true"][escolhido="true"] { background: #AFEEEE; }
QWidget[transfere="true"] QFrame[linha="true"] QLabel[rotuloLinha="true"] { border: none; background: transparent; color: #56606B; font-size: 12px; }
QWidget[transfere="true"] QFrame[linha="true"] QLineEdit[campoLinha="true"] { border: none; background: transparent; font-size: 16px; }

/* The date field's calendar: a green navigation bar, cells and menus a finger high */
QCalendarWidget QWidget#qt_calendar_navigationbar { background: #14483B; min-height: 48px; }
QCalendarWidget QToolButton { color: white; font-size: 18px; font-weight: bold; min-height: 44px; min-width: 44px;
              background: transparent; border: none; padding: 0 8px; }
QCalendarWidget QToolButton::menu-indicator { image: none; width: 0; }
QCalendarWidget QAbstractItemView { font-size: 18px; selection-background-color: #14483B; selection-color: white; }
QCalendarWidget QAbstractItemView:disabled { color: #6E6E6E; }
QCalendarWidget QMenu { font-size: 18px; }
QCalendarWidget QMenu::item { min-height: 44px; padding: 0 28px; }
)";

// Turns one sRGB channel, 0 to 255, into linear light from 0 to 1, as the WCAG contrast formula
// wants it. The stored values follow a curve, so weighing them directly would give a wrong
// brightness: 110 (hex 6E) is 43% of the range but only about 16% of the light.
double Canal(int c)
{
    const double v = c / 255.0;
    // Dark values lie on a straight stretch, the others on a power curve. 10 gives 10/255 =
    // 0.0392, still under the limit, and so 0.0392/12.92 = 0.0030; 11 gives 0.0431 and takes the
    // curve. At the top, 255 gives (1 + 0.055)/1.055 = 1, which the power leaves at 1.
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

// The relative luminance of WCAG: 0 for black, 1 for white. Alpha is not read, so a translucent
// colour, such as the sheet's rgba backdrops, has to be blended with what lies under it before it
// is measured here.
double Luminancia(const QColor& c)
{
    // The weights follow the eye, which is most sensitive to green and least to blue. They add up
    // to 1, so a grey keeps its channel's value: #6E6E6E has 0.156 in each channel and 0.156 as
    // its luminance.
    return 0.2126 * Canal(c.red()) + 0.7152 * Canal(c.green()) + 0.0722 * Canal(c.blue());
}

}  // namespace

QString Folha()
{
    // The program-wide rules come first because Qt, like CSS, lets the later of two rules of equal
    // weight win. A button with both papel="primario" and semMargem="true" matches one selector in
    // each text, each of one type and one attribute; the second text's padding of 0 then wins over
    // the first's 12 px, and would lose with the order turned round. Weight goes before order: the
    // main form's button rule names one more type, so it beats the papel rules in its pages.
    QString s = QString::fromLatin1(kFolha) + QString::fromUtf8(kFolhaDasTelas);
    // replace() swaps each occurrence as plain text, also inside a longer word: a new mark @VX
    // would be broken here into the green followed by X. The search minds case. The marks can go
    // in any order, since they all differ and a colour name holds no @. A mark without its line
    // here would stay in the sheet, where the parser cannot read it as a colour.
    s.replace(QLatin1String("@V"), QLatin1String(kVerde));
    s.replace(QLatin1String("@P"), QLatin1String(kVerdePressionado));
    s.replace(QLatin1String("@A"), QLatin1String(kAzul));
    s.replace(QLatin1String("@R"), QLatin1String(kVermelho));
    s.replace(QLatin1String("@T"), QLatin1String(kTexto));
    s.replace(QLatin1String("@S"), QLatin1String(kTextoSecundario));
    s.replace(QLatin1String("@C"), QLatin1String(kVerdeDoSelo));
    return s;
}

// Can be called more than once. Palette, sheet and font are each compared with what the
// application has now and set only when they differ, since setting one makes Qt go through the
// existing widgets again. A change to a colour constant needs nothing more here, as both the
// palette and the sheet are built from the constants.
void Aplica()
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    // The cast is null when there is no application yet and also when it is a plain
    // QCoreApplication, as in a program without windows. The call then does nothing and has to be
    // made again once a QApplication exists.
    if (!app)
        return;
    // The text fields' colours: their text, their placeholder (a hint, opaque, so that it reads as the
    // texts do), and the text of a locked field.
    QPalette campos = QApplication::palette();
    // Disabled is left out because it gets its own colour below. Active and Inactive take the same
    // pair, so a field's text keeps its colour when another window takes the focus. The palette
    // began as a copy of the application's, so the roles not named here stay as they were.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        campos.setColor(g, QPalette::Text, QColor(QString::fromLatin1(kTexto)));
        campos.setColor(g, QPalette::PlaceholderText, QColor(QString::fromLatin1(kTextoDica)));
    }
    // In a locked field the hint and the text share one colour; otherwise the hint would keep what
    // the application's palette gives a disabled placeholder.
    campos.setColor(QPalette::Disabled, QPalette::Text, QColor(QString::fromLatin1(kTextoTravado)));
    campos.setColor(QPalette::Disabled, QPalette::PlaceholderText, QColor(QString::fromLatin1(kTextoTravado)));
    // Set for these classes and not for the whole application, so labels and buttons keep their
    // palette. Qt gives a class palette to subclasses too, so a field derived from one of them
    // needs no entry of its own. palette(classe) answers with the application's palette while the
    // class has none.
    for (const char* classe : {"QLineEdit", "QPlainTextEdit", "QTextEdit"})
        if (QApplication::palette(classe) != campos)
            QApplication::setPalette(campos, classe);
    // The sheet before the fonts of a class: setting a sheet drops them.
    const QString folha = Folha();
    // A new sheet makes Qt work out the style of the widgets again, which is slow with many
    // screens built; comparing two strings costs little beside that. It works because Folha gives
    // an equal string at each call and styleSheet() returns the text as it was set.
    if (app->styleSheet() != folha)
        app->setStyleSheet(folha);
    // One caption case: every button shows its caption in capitals ("Adicionar" reads as "FINALIZAR" does).
    QFont legendas = QApplication::font("QPushButton");
    // The font is read after the sheet step, so a class font lost to a new sheet is noticed and
    // set again; read earlier, it could show capitals that the sheet then removes. Only the
    // drawing changes: text() still returns the caption as written, though a caption in capitals
    // needs more width.
    if (legendas.capitalization() != QFont::AllUppercase) {
        legendas.setCapitalization(QFont::AllUppercase);
        QApplication::setFont(legendas, "QPushButton");
    }
}

// The contrast ratio of WCAG, from 1 for two equal colours to 21 for black and white. The order of
// the arguments does not matter. WCAG asks for at least 4.5 for normal text and 3 for large text;
// this only measures and leaves the limit to its caller.
double Contraste(const QColor& a, const QColor& b)
{
    const double la = Luminancia(a);
    const double lb = Luminancia(b);
    // The lighter colour goes on top, so the ratio is never below 1. The 0.05 keeps the division
    // valid when the darker one is black: white on black is 1.05 / 0.05 = 21. White on the
    // disabled grey #6E6E6E is 1.05 / (0.156 + 0.05), about 5.1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Names text and background pairs that the sheet puts together, in the form Contraste takes them.
// The first colour of an entry is the text, the second what lies behind it. The list is kept by
// hand: a pair made of the constants follows them by itself, but a new combination in the sheet is
// not here until it is added.
std::vector<ParDeCores> ParesDeCores()
{
    // The constants are read as colour names. One that QColor cannot parse gives an invalid colour
    // whose channels read as 0, so it would be measured as black without an error.
    const auto cor = [](const char* nome) { return QColor(QString::fromLatin1(nome)); };
    const QColor branco(Qt::white);
    const QColor verde = cor(kVerde);
    // The colours given as numbers repeat literals of the sheet and have to change with them: 6E
    // 6E 6E is a disabled button, EA F4 F0 a field in focus, E4 E7 EC a disabled field and F1 F3
    // F7 a read-only one in the compose-lot panels, AF EE EE a chosen address chip. Some entries
    // hold the same two colours under different names, such as the button and the header band;
    // each use keeps its own line in case one of them changes.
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
        {"dica de um campo", cor(kTextoDica), branco},
        {"dica de um campo em foco", cor(kTextoDica), QColor(0xEA, 0xF4, 0xF0)},
        {"dica de um campo travado", cor(kTextoTravado), QColor(0xE4, 0xE7, 0xEC)},
        {"campo travado", cor(kTextoTravado), QColor(0xE4, 0xE7, 0xEC)},
        {"campo só de leitura", cor(kTexto), QColor(0xF1, 0xF3, 0xF7)},
        {"selo", cor(kVerdeDoSelo), branco},
        {"selo escolhido", cor(kVerdeDoSelo), QColor(0xAF, 0xEE, 0xEE)},
    };
}

}  // namespace estilo

namespace telaui {

// Gives a button one of the three looks of the sheet's papel rules and returns the same button, so
// the call can wrap its creation. The pointer is used without a check and must not be null.
// Calling again with another value overwrites the property and replaces the look.
QAbstractButton* papel(QAbstractButton* botao, Papel p)
{
    // Indexed by the value of Papel, so the enum has to count from 0 in this same order. A value
    // added there needs its name here and its rules in the sheet; without the name the index would
    // run past the end.
    static const char* const kNomes[] = {"primario", "secundario", "destrutivo"};
    // Stored as a QString because the selectors compare it with quoted text, as in
    // QPushButton[papel="secundario"]; the enum's number would match none of those names.
    botao->setProperty("papel", QString::fromLatin1(kNomes[static_cast<int>(p)]));
    // A property read by the style sheet takes effect once the style polishes the button again.
    botao->style()->unpolish(botao);
    // unpolish comes first so that what the old rules left on the button is undone before the new
    // ones are worked out. Without the pair, a button already styled would keep its earlier look
    // although the property had changed.
    botao->style()->polish(botao);
    return botao;
}

}  // namespace telaui
