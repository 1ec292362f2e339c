#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QLineEdit;
class QWidget;

namespace toolkit {
class Overlay;
class RoundRect;
}  // namespace toolkit

// Kinds of message-box buttons, in the roles of the program's buttons: mbOk and mbYes are primary (the
// program's green, a white caption), mbCancel and mbNo secondary (white, a green frame and caption).
enum TMsgBtn { mbCancel, mbOk, mbYes, mbNo };
inline constexpr unsigned kCorBotaoPositivo = 0xFF14483B;
inline constexpr unsigned kCorBotaoNegativo = 0xFFFFFFFF;
inline constexpr unsigned kCorContornoNegativo = 0xFF14483B;
using TMsgButtons = std::vector<TMsgBtn>;
using TMsgStr = QStringList;
using TMsgProc = std::function<void()>;

// The program's one message box: drawn inside the host form (never modal, no loop of its own: the caller
// goes on at once), it dims the form and shows a white framed box with the logo circle, a header, a body
// text and one button per entry, each at least 48 px high. The box never grows past the host: a long text
// (a list of lines) scrolls inside it under the finger and the buttons stay in reach.
//
// A button hides the box and runs its action. The keys answer it too while its focus field holds them
// (that read-only toolkit::FocusSink, "PMSG_Setfocus" with the property caixaMensagem set, keeps every key
// from the screen below): Enter taps the default
// button, Escape and the hardware Back key the cancel button. The box has no rule of its own for the
// scanner: while it shows, the scanner's reader refuses a read whole, so no key of a read reaches it.
//
// An action may free this instance (and show a new box): the controls go only once control is back in the
// event loop. Destroying the instance hides the box and frees its controls. Main thread only.
class TKelmShowMessage : public QObject {
    Q_OBJECT
public:
    explicit TKelmShowMessage(QObject* parent = nullptr);
    ~TKelmShowMessage() override;

    // Buttons, captions and actions run in parallel (entry i of each belongs to button i); a missing
    // caption is empty and a missing or empty action does nothing. A second call replaces the box shown.
    // Enter taps `botaoPadrao` (by default the first mbOk or mbYes button, else the first button);
    // Escape and Back tap the first mbCancel or mbNo button, or the only button of a notice.
    void KelmShowmsg(QWidget* aParent, const QString& AMsgHeader, const QString& AMsgBody, const TMsgButtons& AButtons,
                     const TMsgStr& AMsgStr, std::vector<TMsgProc> AProcKelm, int botaoPadrao = -1);
    void Hide();

    bool FVisible() const { return visible_; }
    // The layer over the host while a box exists (hidden after a button), or null.
    QWidget* layer() const;
    // The buttons Enter and Escape tap (-1: none).
    int BotaoPadrao() const { return padrao_; }
    int BotaoCancela() const { return cancela_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buttonClicked(int index);

    QPointer<toolkit::Overlay> PLayout;
    QPointer<QWidget> sink_;
    std::vector<TMsgProc> FProced;
    int padrao_ = -1;
    int cancela_ = -1;
    bool visible_ = false;
};
