/*
 * Shows label images in a scrolling list laid over the parent widget and reports closing or
 * confirming by signal. GerarEtiquetaVC adds a list item and its image together and LimpaLista
 * empties both, so one index means the same label in LvEtiquetas and in imagens_. Redesenha scales
 * from the stored originals after each addition and resize, so repeated resizing does not degrade
 * the pictures.
 */
#include "dispatch/TFrmEtiquetas.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "shell/TelaUi.h"
#include "toolkit/Tratador.h"

namespace {

constexpr int kLarguraImagem = 619;


}  // namespace

using telaui::botao;
using telaui::named;

TFrmEtiquetas::TFrmEtiquetas(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmEtiquetas"));
    setWindowTitle(QStringLiteral("Etiquetas"));
    setAttribute(Qt::WA_StyledBackground);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(6);
    auto* voltar = botao(nullptr, "Image22", QStringLiteral("‹"));
    auto* titulo = telaui::rotuloComTexto(nullptr, "LbTituloEtiquetas", QStringLiteral("ETIQUETAS"), 16, true);
    titulo->setAlignment(Qt::AlignCenter);
    v->addWidget(telaui::bandaRecuada(this, telaui::cabecalho(this, "RecCabecalhoEtiquetas", voltar, titulo, nullptr)));
    // Hides before emitting, so a receiver of fechado already finds the panel closed. Confirming
    // does not hide it; that is left to whoever handles confirmar.
    toolkit::LigaGuardado(voltar, &QPushButton::clicked, this, [this] {
        hide();
        emit fechado();
    });
    LvEtiquetas = named(new QListWidget(this), "LvEtiquetas");
    LvEtiquetas->setSelectionMode(QAbstractItemView::NoSelection);
    // The items are tall pictures, and scrolling by whole items would jump from one label to the
    // next.
    LvEtiquetas->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    LvEtiquetas->setFocusPolicy(Qt::NoFocus);
    v->addWidget(LvEtiquetas, 1);
    Rectangle10 = botao(this, "Rectangle10", QStringLiteral("CONFIRMAR ETIQUETAS"));
    Rectangle10->setFixedHeight(45);
    v->addWidget(Rectangle10);
    toolkit::LigaGuardado(Rectangle10, &QPushButton::clicked, this, [this] { emit confirmar(); });
    // An explicitly hidden child stays hidden when its parent is shown, so the panel waits for
    // Mostrar.
    hide();
}

// The id is stored on the item, where TagStrings reads it, and on the picture's label. Image and
// item widget must both be in place before Redesenha, which uses the widget of each index without
// a null test.
void TFrmEtiquetas::GerarEtiquetaVC(const QString& AIDEtq, const QImage& AImagem, const QString& ATexto)
{
    auto* item = new QListWidgetItem(LvEtiquetas);
    item->setData(Qt::UserRole, AIDEtq);
    item->setData(Qt::UserRole + 1, 1);  // the item's tag
    item->setFlags(Qt::ItemIsEnabled);
    imagens_.push_back(AImagem);
    auto* imagem = named(new QLabel, "LvEtiquetasIMG");
    imagem->setAlignment(Qt::AlignCenter);
    imagem->setProperty("TagString", AIDEtq);
    // The picture has no text of its own, so accessibility tools get the label's wording from
    // here.
    imagem->setAccessibleName(ATexto);
    LvEtiquetas->setItemWidget(item, imagem);
    Redesenha();
}

void TFrmEtiquetas::LimpaLista()
{
    LvEtiquetas->clear();
    imagens_.clear();
}

std::vector<QString> TFrmEtiquetas::TagStrings() const
{
    std::vector<QString> tags;
    tags.reserve(static_cast<std::size_t>(LvEtiquetas->count()));
    for (int i = 0; i < LvEtiquetas->count(); ++i)
        tags.push_back(LvEtiquetas->item(i)->data(Qt::UserRole).toString());
    return tags;
}

// Returns the originals at full size, in the order of TagStrings. QImage shares its pixels, so
// copying the vector does not duplicate them.
std::vector<QImage> TFrmEtiquetas::Imagens() const { return imagens_; }

void TFrmEtiquetas::MostraConfirmar(bool mostra) { Rectangle10->setVisible(mostra); }

void TFrmEtiquetas::Mostrar()
{
    // Covers the parent's area as it is at this call; without a parent the widget keeps its own
    // geometry.
    if (parentWidget())
        setGeometry(parentWidget()->rect());
    show();
    raise();
}

void TFrmEtiquetas::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Redesenha();
}

// Every label as wide as the list allows (at most 619), in the card's proportions.
void TFrmEtiquetas::Redesenha()
{
    // A widget 1000 wide gives 619, one 532 wide gives 500, and one 100 wide gives the minimum of
    // 100 instead of 68. At 500 a card image of 1500 x 450 becomes 150 high, and its row gets a
    // height of 166.
    const int largura = std::max(100, std::min(kLarguraImagem, width() - 32));
    for (int i = 0; i < LvEtiquetas->count() && i < static_cast<int>(imagens_.size()); ++i) {
        const QImage& original = imagens_[static_cast<std::size_t>(i)];
        auto* imagem = static_cast<QLabel*>(LvEtiquetas->itemWidget(LvEtiquetas->item(i)));
        const QImage escalada = original.scaledToWidth(largura, Qt::SmoothTransformation);
        imagem->setPixmap(QPixmap::fromImage(escalada));
        LvEtiquetas->item(i)->setSizeHint(QSize(largura, escalada.height() + 16));
    }
}
