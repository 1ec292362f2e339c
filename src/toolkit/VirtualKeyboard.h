#pragma once

// The platform's own virtual keyboard, through Qt's input method; every call is a no-op where the
// platform has none. Main thread only.
namespace vkeyboard {

// Whether the platform keyboard may show itself when a field is touched ("always") or not ("never",
// while the in-form keyboard is used).
void setAutoShow(bool always);
bool autoShow();

// Shows or hides the platform keyboard for the field that has the focus.
void show();
void hide();

}  // namespace vkeyboard
