#include "shell/ListaLinhas.h"

#include "toolkit/Tratador.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QThreadPool>

#include <algorithm>
#include <array>
#include <map>
#include <utility>

#include "toolkit/Widgets.h"

namespace listas {

void SoltaEmSegundoPlano(std::function<void()> soltar) { QThreadPool::globalInstance()->start(std::move(soltar)); }

void TModeloJson::Preenche(std::vector<Linha> linhas)
{
    beginResetModel();
    std::swap(linhas_, linhas);
    endResetModel();
    SoltaLinhas(std::move(linhas));
}

bool TModeloJson::Remove(const std::string& tag)
{
    for (std::size_t i = 0; i < linhas_.size(); ++i)
        if (linhas_[i].dump() == tag) {
            beginRemoveRows({}, static_cast<int>(i), static_cast<int>(i));
            linhas_.erase(linhas_.begin() + static_cast<std::ptrdiff_t>(i));
            endRemoveRows();
            return true;
        }
    return false;
}

int TModeloJson::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(linhas_.size());
}

QVariant TModeloJson::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == TagStringRole)
        return QString::fromStdString(linha(index.row()).dump());
    return Dado(index.row(), role);
}

QVariant TModeloJson::Dado(int, int) const { return {}; }

TListaToque::TListaToque(QWidget* parent, Botoes botoes) : QListView(parent), botoes_(botoes)
{
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
}

void TListaToque::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    pressionada_ = index.isValid() ? index.row() : -1;
    pontoPressionado_ = event->globalPosition().toPoint();
    rolagemPressionada_ = verticalScrollBar()->value();
    QListView::mousePressEvent(event);
}

void TListaToque::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    const int pressionada = pressionada_;
    pressionada_ = -1;
    QListView::mouseReleaseEvent(event);
    const bool botao = botoes_ == Botoes::Qualquer || event->button() == Qt::LeftButton;
    const bool arrastou =
        verticalScrollBar()->value() != rolagemPressionada_ ||
        (event->globalPosition().toPoint() - pontoPressionado_).manhattanLength() > QApplication::startDragDistance();
    // The tap's handlers (every connection to the list's tap signal) run through the program's one guard.
    if (botao && !arrastou && index.isValid() && index.row() == pressionada) {
        const QPoint ponto = pos - visualRect(index).topLeft();
        toolkit::ExecutaTratador(this, [this, row = index.row(), ponto] { Tocou(row, ponto); });
    }
}

QVariant TModeloLinhas::Dado(int row, int role) const
{
    if (role == Qt::AccessibleTextRole && textos_)
        return textos_(linha(row));
    return {};
}

TListaLinhas::TListaLinhas(QWidget* parent, const QString& nome, int alturaLinha, Botoes botoes)
    : TListaToque(parent, botoes), modelo_(new TModeloLinhas(this))
{
    setObjectName(nome);
    setModel(modelo_);
    setUniformItemSizes(true);
    setAlternatingRowColors(true);
    verticalScrollBar()->setSingleStep(alturaLinha / 3);
    setProperty("fundoLista", QStringLiteral("branco"));
}

void TListaToque::setDesenho(TDesenhoLinha* desenho)
{
    desenho->setParent(this);
    setItemDelegate(desenho);
    alturaVariavel_ = desenho->AlturaVariavel();
    setUniformItemSizes(!alturaVariavel_);
}

int TListaToque::LarguraDeMedida() const
{
    int largura = contentsRect().width();
    if (verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        largura -= verticalScrollBar()->sizeHint().width();
    return std::max(1, largura);
}

void TListaToque::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    // Wrapped texts take more or fewer lines at another width.
    if (alturaVariavel_ && LarguraDeMedida() != larguraMedida_) {
        larguraMedida_ = LarguraDeMedida();
        scheduleDelayedItemsLayout();
    }
}

int TDesenhoLinha::Altura(const QModelIndex&, int) const { return alturaMinima_; }

QSize TDesenhoLinha::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    int largura = option.rect.width();
    if (const auto* lista = qobject_cast<const TListaToque*>(option.widget))
        largura = lista->LarguraDeMedida();
    else if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget))
        largura = view->viewport()->width();
    return {largura, Altura(index, largura)};
}

namespace {

constexpr int kQuebra = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

// What a long list needs of one font to measure its rows' texts without laying each one out: the height
// of one line, and the advance of each Latin-1 character. Only whole numbers are kept, so nothing of the
// toolkit outlives the application. Rows are measured on the interface thread only.
struct LarguraDosCaracteres {
    int umaLinha = 0;
    std::array<int, 256> avanco{};
};

const LarguraDosCaracteres& largurasDe(int pixelSize, bool bold)
{
    static QString familia;
    static std::map<std::pair<int, bool>, LarguraDosCaracteres> tabelas;
    const QFont fonte = toolkit::pixelFont(pixelSize, bold);
    if (fonte.family() != familia) {
        familia = fonte.family();
        tabelas.clear();
    }
    auto it = tabelas.find({pixelSize, bold});
    if (it == tabelas.end()) {
        const QFontMetrics fm(fonte);
        LarguraDosCaracteres t;
        t.umaLinha = fm.boundingRect(QRect(0, 0, 100000, 100000), kQuebra, QStringLiteral("X")).height();
        for (int c = 0; c < 256; ++c)
            t.avanco[static_cast<std::size_t>(c)] = fm.horizontalAdvance(QChar(c));
        it = tabelas.emplace(std::make_pair(pixelSize, bold), t).first;
    }
    return it->second;
}

// A character whose width the table holds and that the line breaker treats as part of a word: a
// Latin-1 letter or digit, a full stop or a comma (a hyphen, a slash and the like may end a line).
bool deTabela(QChar c) { return c.unicode() < 0x100 && (c.isLetter() || c.isDigit() || c == u'.' || c == u','); }

// The number of lines the text takes wrapped at its blanks in that width, told from the characters'
// own advances without laying it out: 0 when that does not tell it. A line's real width (shaped,
// kerned) lies within a few hundredths and two pixels of the sum of its characters' advances, so the text
// is wrapped twice, once as if every line were that much wider and once that much narrower; when both
// take the same number of lines, so does the real layout.
int linhasPelaTabela(const QString& texto, int largura, const LarguraDosCaracteres& t)
{
    const auto cabe = [largura](int soma, int sinal) { return soma + sinal * (2 + soma / 25) <= largura; };
    const int espaco = t.avanco[' '];
    int linhas[2] = {0, 0};
    int linha[2] = {0, 0};  // the width of the line being filled, 0 before its first word
    const int n = static_cast<int>(texto.size());
    if (texto.front() == u' ' || texto.back() == u' ')
        return 0;
    for (int i = 0; i < n;) {
        int palavra = 0;
        for (; i < n && texto[i] != u' '; ++i) {
            if (!deTabela(texto[i]))
                return 0;
            palavra += t.avanco[texto[i].unicode()];
        }
        for (int k = 0; k < 2; ++k) {
            const int sinal = k == 0 ? 1 : -1;
            if (!cabe(palavra, sinal))
                return 0;  // a word that may be wider than the line
            if (linha[k] > 0 && cabe(linha[k] + espaco + palavra, sinal)) {
                linha[k] += espaco + palavra;
            } else {
                ++linhas[k];
                linha[k] = palavra;
            }
        }
        if (i < n && texto[++i] == u' ')
            return 0;  // two blanks together
    }
    return linhas[0] == linhas[1] ? linhas[0] : 0;
}

}  // namespace

int TDesenhoLinha::AlturaDoTexto(const QString& texto, int largura, int pixelSize, bool bold)
{
    if (texto.isEmpty())
        return 0;
    largura = std::max(1, largura);
    // A list of thousands of rows measures every one when it is laid out: most texts are told by the
    // table of advances, and only the others are laid out.
    const LarguraDosCaracteres& t = largurasDe(pixelSize, bold);
    if (const int linhas = linhasPelaTabela(texto, largura, t))
        return linhas * t.umaLinha;
    return QFontMetrics(toolkit::pixelFont(pixelSize, bold))
        .boundingRect(QRect(0, 0, largura, 100000), kQuebra, texto)
        .height();
}

}  // namespace listas
