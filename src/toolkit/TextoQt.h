#pragma once

// The one conversion between the text of the services (UTF-8 in std::string) and Qt's.

#include <QString>

#include <string>

namespace toolkit {

inline QString q(const std::string& text) { return QString::fromStdString(text); }

inline std::string s(const QString& text) { return text.toStdString(); }

}  // namespace toolkit
