#include "ui/ExitShortcut.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// An editable text field with a selection, where Ctrl+X is Cut.
bool hasTextToCut(const QObject* object)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(object))
        return !line->isReadOnly() && line->hasSelectedText();
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(object))
        return !text->isReadOnly() && text->textCursor().hasSelection();
    if (const auto* text = qobject_cast<const QTextEdit*>(object))
        return !text->isReadOnly() && text->textCursor().hasSelection();
    return false;
}

} // namespace

bool ExitShortcut::isExit(const QObject* watched, const QKeyEvent& key, const QWidget& window, const QKeySequence& exit)
{
    const auto* widget = qobject_cast<const QWidget*>(watched);
    return widget && widget->window() == &window && QKeySequence(key.keyCombination()) == exit &&
           !hasTextToCut(watched);
}
