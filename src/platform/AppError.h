#pragma once

#include <stdexcept>
#include <string>

// The one exception type of the system: its text (UTF-8, Portuguese) is shown to the operator as it is.
class AppError : public std::runtime_error {
public:
    explicit AppError(const std::string& text) : std::runtime_error(text) {}
};
