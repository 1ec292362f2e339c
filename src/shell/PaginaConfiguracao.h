#pragma once

#include <QWidget>

#include "shell/RotaLeitura.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class TBasePrincipal;

// The configuration page of the main form: how the device learns its application server (the connection
// text, or the addresses typed one by one). Saving hands the values to the form, which enrols the device.
class TPaginaConfiguracao : public QWidget {
    Q_OBJECT
public:
    enum class Aba { LerQrCode, Texto, Manual };

    explicit TPaginaConfiguracao(TBasePrincipal& form);

    void MostraAba(Aba aba);
    // The back button: hidden while the device has never been enrolled.
    void MostraVoltar(bool show);
    // Fills the manual tab with what is stored.
    void CarregarConfigManual();
    // Where the QR read of the connection text goes, wherever the focus is: the connection text's memo
    // while its tab shows; on the first tab the same memo, opened as INSERIR TEXTO DE CONEXÃO opens it
    // (without the on-screen keyboard: the operator saves what was read); on the manual tab no field.
    TDestinoLeitura DestinoDaLeitura();

signals:
    void voltar();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The connection text's tab, its memo emptied, with the keyboard when the operator tapped for it.
    void AbreTexto(bool teclado);

    TBasePrincipal& form_;
    QStackedWidget* TbCConfig = nullptr;
    QWidget* TabItemConfigQrCode = nullptr;
    QWidget* TabItemConfigJson = nullptr;
    QWidget* TabItemConfigManual = nullptr;
    QPushButton* BtVoltarConfig = nullptr;
    QPlainTextEdit* MemConfigCon = nullptr;
    QLineEdit* EdIpServer1Config = nullptr;
    QLineEdit* EdPortaServer1Config = nullptr;
    QLineEdit* EdIpServer2Config = nullptr;
    QLineEdit* EdPortaServer2Config = nullptr;
    QLineEdit* EdTokenServerConfig = nullptr;
};
