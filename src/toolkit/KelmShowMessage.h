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

// Kinds of message-box buttons: mbCancel and mbNo are red, mbOk and mbYes blue (both deep enough for
// their white captions to read).
enum TMsgBtn { mbCancel, mbOk, mbYes, mbNo };
inline constexpr unsigned kCorBotaoNegativo = 0xFFD00000;
inline constexpr unsigned kCorBotaoPositivo = 0xFF3A63C2;
using TMsgButtons = std::vector<TMsgBtn>;
using TMsgStr = QStringList;
using TMsgProc = std::function<void()>;

// The in-app message box: drawn inside the host form (never modal: the caller goes on at once), it dims
// the form and shows a white box with the logo circle, a header, a body text and one button per entry.
// A button hides the box and runs its action. An action may free this instance (and show a new box):
// the controls go only once control is back in the event loop. Destroying the instance hides the box
// and frees its controls. Main thread only.
class TKelmShowMessage : public QObject {
    Q_OBJECT
public:
    TKelmShowMessage();
    ~TKelmShowMessage() override;

    // Buttons, captions and actions run in parallel (entry i of each belongs to button i); a missing
    // caption is empty and a missing or empty action does nothing. A second call replaces the box shown.
    void KelmShowmsg(QWidget* aParent, const QString& AMsgHeader, const QString& AMsgBody, const TMsgButtons& AButtons,
                     const TMsgStr& AMsgStr, std::vector<TMsgProc> AProcKelm);
    void Hide();

    bool FVisible() const { return visible_; }
    // The layer over the host while a box exists (hidden after a button), or null.
    QWidget* layer() const;

private:
    void buttonClicked(int index);

    QPointer<toolkit::Overlay> PLayout;
    std::vector<TMsgProc> FProced;
    bool visible_ = false;
};
