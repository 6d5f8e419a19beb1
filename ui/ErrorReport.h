#pragma once

#include <QString>
#include <utility>

class QWidget;

// The program's error report: the error's message in a message box, after which the program
// goes on. Every event handler runs its work through runGuarded, so that no exception ever
// travels through Qt's event loop.
namespace ErrorReport {

void show(QWidget* parent, const QString& text);

// The message of the exception being handled; call only inside a catch block.
QString currentExceptionText();

template <typename Work> bool runGuarded(QWidget* parent, Work&& work) noexcept
{
    try {
        std::forward<Work>(work)();
        return true;
    } catch (...) {
        try {
            show(parent, currentExceptionText());
        } catch (...) {
            // Nothing sensible is left to do when the report itself fails.
        }
        return false;
    }
}

} // namespace ErrorReport
