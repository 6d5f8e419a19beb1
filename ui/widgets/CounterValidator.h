#pragma once

#include <QValidator>

// Lets only digits and the signs "+" and "-" into the Current field, with a beep for anything
// else. Whether the text forms a 32-bit integer is checked when the edit is committed.
class CounterValidator : public QValidator
{
    Q_OBJECT

public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override;
};
