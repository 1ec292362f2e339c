#pragma once

#include <QWidget>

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
    // The connection text's memo while its tab shows: it takes the QR read wherever the focus is.
    QWidget* CampoDeLeitura() const;

signals:
    void voltar();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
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
