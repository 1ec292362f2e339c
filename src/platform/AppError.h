#pragma once

#include <stdexcept>
#include <string>

// The one exception type of the system: its text (UTF-8, Portuguese) is shown to the operator as it is.
// A library's own text behind the failure (often English) may ride along as the detail: it goes to the
// log, never on the screen.
class AppError : public std::runtime_error {
public:
    explicit AppError(const std::string& text) : std::runtime_error(text) {}
    AppError(const std::string& text, std::string detail) : std::runtime_error(text), detail_(std::move(detail)) {}

    const std::string& detail() const { return detail_; }

private:
    std::string detail_;
};
