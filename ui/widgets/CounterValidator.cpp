/*
 * Rejects the whole input at the first foreign character: "12a" fails, while "", "-" and "1+2"
 * pass.
 */
#include "ui/widgets/CounterValidator.h"

#include <QApplication>

QValidator::State CounterValidator::validate(QString& input, int& /*pos*/) const
{
    for (const QChar c : input) {
        if (!(c >= u'0' && c <= u'9') && c != u'+' && c != u'-') {
            QApplication::beep();
            return Invalid;
        }
    }
    return Acceptable;
}
