#pragma once

// The volume page of the dispatch conference screen ("tbVolumeCaixa"): the volume's title, partner and
// state, its scan bar, its items and the footer OPÇÕES / ABRIR / FECHAR. The screen keeps the volume and
// runs its steps; the page shows them and says what was tapped or read.

#include <QObject>
#include <QString>

#include <string>
#include <vector>

#include "dispatch/ExpedicaoComum.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QWidget;
class TBarraLeitura;
class TPaginaLista;
class TTelaOperacao;

namespace dispatch {

class TListaExpedicao;

class TPaginaVolume : public QObject {
    Q_OBJECT
public:
    // Adds the page to the screen's tab stack; the screen watches the scan edit (its keyboard rules).
    TPaginaVolume(QStackedWidget* abas, TTelaOperacao& tela);

    QWidget* Pagina() const { return tbVolumeCaixa; }
    QLineEdit* Campo() const { return EdCodBarrasVOLUME; }
    TBarraLeitura* Barra() const { return LayCodBarrasVOLUME; }
    // The items: emptied, emptied with the empty text, or filled.
    void Limpa();
    void MostraVazio();
    void Mostra(std::vector<Linha> linhas);
    const Linha& Item(int row) const;
    // The header and the footer: an open ('A') or closed ('F') volume shows its state, its scan bar while
    // open and the button that changes it; neither button shows while another volume of the order is open.
    void MostraVolume(const QString& titulo, const QString& parceiro, const std::string& status, bool outroAberto);
    // The focus on the scan edit when it shows.
    void FocoNaLeitura();

signals:
    void voltar();
    void tocado(int row);
    void menu();
    // A code of the scan bar: read (after its pause) or sent at once by its button.
    void lido(const QString& codigo);
    void abrir();
    void fechar();

private:
    TPaginaLista* pagina_ = nullptr;
    QWidget* tbVolumeCaixa = nullptr;
    QLabel* LbVOLUMEIdePEDIDOouOC = nullptr;
    QLabel* LbVOLUMEIdeParceiro = nullptr;
    QFrame* RecVolumeStatus = nullptr;
    QLabel* LbVolumeStatus = nullptr;
    TBarraLeitura* LayCodBarrasVOLUME = nullptr;
    QLineEdit* EdCodBarrasVOLUME = nullptr;
    TListaExpedicao* lvVolume = nullptr;
    QWidget* RecVolumeFooter = nullptr;
    QPushButton* BtAbrirVolume = nullptr;
    QPushButton* BtFecharVolume = nullptr;
};

}  // namespace dispatch
