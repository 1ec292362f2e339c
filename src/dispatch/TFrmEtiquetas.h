#pragma once

// The preview of labels: a list of label images over the whole dispatch screen, with a back arrow and the
// footer "CONFIRMAR ETIQUETAS". Each item keeps its label's JSON ({"IDETQ": id}) as its TagString.

#include <QImage>
#include <QString>
#include <QWidget>

#include <vector>

class QListWidget;
class QPushButton;

class TFrmEtiquetas : public QWidget {
    Q_OBJECT
public:
    explicit TFrmEtiquetas(QWidget* parent);

    // Adds a label: its image, its JSON and what the image reads (its lines as drawn, the image's
    // accessible name).
    void GerarEtiquetaVC(const QString& AIDEtq, const QImage& AImagem, const QString& ATexto = QString());
    void LimpaLista();
    // The items' JSON texts and images, in list order.
    std::vector<QString> TagStrings() const;
    std::vector<QImage> Imagens() const;
    // Whether the footer shows (a preview of volume labels has nothing to confirm).
    void MostraConfirmar(bool mostra);

    // Shows the preview over its parent; the back arrow hides it.
    void Mostrar();

signals:
    void fechado();
    // The footer was tapped.
    void confirmar();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Redesenha();

    QListWidget* LvEtiquetas = nullptr;
    QPushButton* Rectangle10 = nullptr;
    std::vector<QImage> imagens_;
};
