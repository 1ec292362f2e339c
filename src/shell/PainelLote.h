#pragma once

// The compose-lot panel every operation screen shows over its page after a scan: a header band (back
// button, the scanned code, the cut warning), the rows the screen asks for (product, control, partner,
// lot with its picker, quantity with its unit, validity, total, storage address with its list button
// and description, and rows of the screen's own) and the CONFIRMAR button under them. The panel only
// shows and collects: the screen fills the fields, shows or hides the rows per item and reacts to them.
// Each operation gives its own variant (Opcoes: the rows, names and texts it uses) and adds rows of its
// own; the panel knows none of them. Every control carries the object name the screen gives (tests find
// them by it). An operation holds its variant one way: a class of its own deriving from
// TVariantePainelLote, never from the panel.

#include <QFrame>
#include <QLineEdit>
#include <QObject>
#include <QPointer>

#include <initializer_list>
#include <optional>
#include <string>

class QDateEdit;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace painellote {

// A read-only field whose text may be longer than the field (a unit such as "CAIXA x 12 UNIDADE"): it
// shows the start of the text, ending it with "…" when it does not fit; text() is the whole text.
class TCampoTextoLongo : public QLineEdit {
public:
    explicit TCampoTextoLongo(QWidget* parent = nullptr);
    // The text as drawn in the field's width (the whole text when it fits).
    QString TextoVisivel() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int LarguraDoTexto() const;
};

// The quantity field as one piece: an optional box before it (the order and item of a picking), the
// quantity edit and its unit, side by side; the unit shows its start and ends with "…" when too long.
class TCampoQtdeUnidade : public QWidget {
public:
    TCampoQtdeUnidade(QWidget* parent, const char* nomeQtde, const char* nomeUnidade, QWidget* antes = nullptr);
    QLineEdit* Qtde() const { return qtde_; }
    TCampoTextoLongo* Unidade() const { return unidade_; }

private:
    QLineEdit* qtde_;
    TCampoTextoLongo* unidade_;
};

// Why the text of a quantity field (TTelaOperacao::CampoDeQuantidade) is not a quantity its unit takes
// (RecusaDaQuantidade, with the field's decimals and the unit beside it), or nothing when it is.
std::optional<std::string> RecusaDoCampo(const QLineEdit* campo);

// Whether the quantity field holds a quantity there is a total of: one its unit takes and above zero, or
// nothing typed (the screens read an empty field as its prompt, 1).
bool QuantidadeComTotal(const QLineEdit* campo);

// The rows the panel builds, in this order.
enum Linha : unsigned {
    Produto = 1u << 0,
    Controle = 1u << 1,
    Parceiro = 1u << 2,
    Lote = 1u << 3,
    BuscaLote = 1u << 4,   // the lot picker's button in the lot row
    PedidoItem = 1u << 5,  // the order / item box in the quantity row
    Quantidade = 1u << 6,  // quantity with its unit
    Validade = 1u << 7,
    Total = 1u << 8,  // the total in the base unit
    Endereco = 1u << 9,
    BuscaEndereco = 1u << 10,  // the address list button in the address row
};

}  // namespace painellote

class TPainelLote final : public QFrame {
    Q_OBJECT
public:
    struct Opcoes {
        const char* nome = "LayCompoeLote";
        unsigned linhas = painellote::Produto | painellote::Quantidade;
        // Laid over a page: a dimmed layer around the box.
        bool camada = false;
        // Header band.
        const char* nomeCabecalho = "RecCompoeLoteHeader";
        const char* nomeVoltar = "BtVoltarCompoeLote";
        const char* nomeTitulo = "LbIdPallet";
        QString titulo;
        // The "⚠" of a cut, right of the title (shown by the screen).
        const char* nomeAdvertencia = nullptr;
        // Rows and fields.
        const char* nomeLinhaProduto = "ListBoxItemProduto";
        const char* nomeProduto = "EdProduto";
        bool parceiroAntesDoControle = false;
        const char* nomeLinhaControle = "ListBoxItemControle";
        const char* nomeControle = "EdControle";
        const char* nomeLinhaLote = "ListBoxItemLote";
        const char* nomeLote = "EdLote";
        QString tituloLote = QStringLiteral("Lote / Série");
        const char* nomeBuscaLote = "BtBuscaLoteSerie";
        QString textoBuscaLote = QStringLiteral("LOTES");
        bool loteDigitado = false;
        const char* nomeLinhaQtde = "ListBoxItemQtde";
        const char* nomeQtde = "EdQtde";
        const char* nomeUnidade = "EdUnidade";
        QString tituloQtde = QStringLiteral("Qtde. / Unidade");
        const char* nomeLinhaValidade = "LayCompoeLoteValidade";
        const char* nomeValidade = "EdDtVcto";
        // A date field with its calendar; otherwise a text edit "dd/mm/aaaa".
        bool validadeComCalendario = false;
        const char* nomeTotal = "QtdTotal";
        const char* nomeConfirmar = "BtConfirmarLote";
        QString textoConfirmar = QStringLiteral("CONFIRMAR");
    };

    TPainelLote(QWidget* parent, const Opcoes& opcoes);
    // Deletes its variant first (TVariantePainelLote), while every field is whole.
    ~TPainelLote() override;

    // A row of the screen's own, added under the built ones (before `antes` when given): its title above
    // (none when empty), the fields side by side.
    QWidget* AdicionaLinha(const char* nome, const QString& titulo, std::initializer_list<QWidget*> campos,
                           QWidget* antes = nullptr);
    // Adds a field of the screen's own at the end of a row's fields.
    void AdicionaNaLinha(QWidget* linha, QWidget* campo);
    // Adds a widget of the screen's own to the rows (before `antes` when given).
    void AdicionaWidget(QWidget* widget, QWidget* antes = nullptr);
    // The header of a cut (or an occurrence): orange, with the warning shown.
    void MostraCorte(bool corte);
    // Scrolls the rows so that the field shows.
    void MostraCampo(QWidget* campo);
    // Empties every field of the panel and its tag.
    void LimpaCampos();
    // The total row shows the total of the quantity typed, or nothing while the quantity field holds no
    // quantity there is a total of (painellote::QuantidadeComTotal): "12,5" in a unit counted whole, "3a6",
    // "0".
    void MostraTotal(const QString& total);

    const Opcoes& opcoes() const { return opcoes_; }

    QFrame* Cabecalho = nullptr;
    QPushButton* BtVoltar = nullptr;
    QLabel* Titulo = nullptr;
    QLabel* Advertencia = nullptr;
    QWidget* LinhaProduto = nullptr;
    QLineEdit* EdProduto = nullptr;
    QWidget* LinhaControle = nullptr;
    QLineEdit* EdControle = nullptr;
    QWidget* LinhaParceiro = nullptr;
    QLineEdit* EdParceiro = nullptr;
    QWidget* LinhaLote = nullptr;
    QLineEdit* EdLote = nullptr;
    QPushButton* BtBuscaLoteSerie = nullptr;
    QWidget* LinhaQtde = nullptr;
    QWidget* RecPedidoxItem = nullptr;
    QLabel* LbPedidoxItem = nullptr;
    painellote::TCampoQtdeUnidade* CampoQtde = nullptr;
    QLineEdit* EdQtde = nullptr;
    QLineEdit* EdUnidade = nullptr;
    QWidget* LinhaValidade = nullptr;
    QLineEdit* EdDtVctoTexto = nullptr;
    QDateEdit* EdDtVctoData = nullptr;
    QLabel* QtdTotal = nullptr;
    QWidget* LinhaEndereco = nullptr;
    QLineEdit* EdEnderecamento = nullptr;
    QPushButton* BtBuscarEnderecos = nullptr;
    QLabel* LbEnderecamentoDescrResumida = nullptr;
    QPushButton* BtConfirmar = nullptr;

signals:
    void voltar();
    void confirmar();

private:
    friend class TVariantePainelLote;
    void Build();
    QWidget* NovaLinha(const char* nome, const QString& titulo, std::initializer_list<QWidget*> campos);

    Opcoes opcoes_;
    QScrollArea* rolagem_ = nullptr;
    QVBoxLayout* linhas_ = nullptr;
    QPointer<QObject> variante_;
};

// An operation's variant of the compose-lot panel, the one way an operation holds it: its class derives
// from this one, builds the panel with its options (on `parent`, or on none when the screen places it
// later), adds its rows and connects its hooks (its own event filter, the panel's signals and parts);
// the screen reaches the parts through Painel(). The panel owns its variant and deletes it before its
// fields go, so that no hook of the variant runs on a field being destroyed.
class TVariantePainelLote : public QObject {
    Q_OBJECT
public:
    TPainelLote& Painel() const { return *painel_; }

protected:
    TVariantePainelLote(QWidget* parent, const TPainelLote::Opcoes& opcoes);

    TPainelLote* const painel_;
};
