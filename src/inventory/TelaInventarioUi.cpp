#include "inventory/TelaInventarioUi.h"

#include <QFrame>
#include <QPushButton>
#include <QStyle>

namespace inventario::ui {

const char* const kEstilo = R"(
#FrmInventario1 { background: #3C3C3C; }
#FrmInventario1 QPushButton#SpeedButton2, #FrmInventario1 QPushButton#BtOrdenar { font-size: 11px; }
#FrmInventario1 QFrame#RecCodBarras, #FrmInventario1 QFrame#RecPesquisa { background: white; border-radius: 10px; }
#FrmInventario1 QFrame#RecCodBarras QLineEdit, #FrmInventario1 QFrame#RecPesquisa QLineEdit { border: none;
              background: transparent; font-size: 16px; }
#FrmInventario1 QPushButton[acao="true"] { background: #14483B; color: white; border-radius: 8px; font-size: 13px;
              font-weight: bold; padding: 0 8px; }
#FrmInventario1 QPushButton[filtro="true"] { background: white; border-radius: 8px; }
#FrmInventario1 QPushButton[filtro="true"][ativo="true"] { background: #66CDAA; }
#FrmInventario1 QPushButton[filtro="true"] QLabel { color: #14483B; font-size: 14px; font-weight: bold; background: transparent; }
#FrmInventario1 QPushButton#BtMenu { background: #3C6E91; color: white; border-radius: 28px; font-size: 14px;
              font-weight: bold; }
#FrmInventario1 QPushButton#BtConfirmarLote { background: #14483B; color: white; border-radius: 10px; font-size: 18px;
              font-weight: bold; }
#FrmInventario1 QWidget#PainelCompoeLote { background: white; }
#FrmInventario1 QWidget#PainelCompoeLote QLabel { color: #14483B; font-size: 13px; }
#FrmInventario1 QWidget#PainelCompoeLote QLineEdit, #FrmInventario1 QWidget#PainelCompoeLote QDateEdit {
              border: 1px solid #B0B8C4; border-radius: 6px; padding: 4px; font-size: 16px; min-height: 30px; }
#FrmInventario1 QWidget#PainelCompoeLote QLineEdit:disabled, #FrmInventario1 QWidget#PainelCompoeLote QDateEdit:disabled {
              background: #EEF0F3; color: #555; }
#FrmInventario1 QLabel#QtdTotal { font-size: 16px; font-weight: bold; }
#FrmInventario1 QWidget#LayProdFiltrarLocalizacao { background: rgba(0,0,0,110); }
#FrmInventario1 QWidget#LayBusca { background: #3C3C3C; }
)";


QPushButton* botao(QWidget* parent, const char* name, const QString& text)
{
    return telaui::botao(parent, name, text, telaui::Cursor::Padrao);
}

QFrame* cabecalho(QWidget* parent, const char* name, QPushButton* voltar, QWidget* textos, QPushButton* direita)
{
    return telaui::cabecalho(parent, name, voltar, textos, direita, telaui::Banda{60, -1});
}

void filtroAtivo(QPushButton* b, bool ativo)
{
    b->setProperty("ativo", ativo);
    b->style()->unpolish(b);
    b->style()->polish(b);
}

}  // namespace inventario::ui
