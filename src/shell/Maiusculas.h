#pragma once

// A field's text in upper case while it is typed (a product name, a lookup's search).

#include <QValidator>

namespace telaui {

class Maiusculas : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

}  // namespace telaui
