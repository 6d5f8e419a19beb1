#include "ui/FieldUndoKeys.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// Whether `object` would undo (or redo) typing of its own that the profile does not hold yet.
bool undoesOwnText(const QObject* object, bool undo)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(object)) {
        // A value taken in, or shown for another achievement, is the window's to undo: the field
        // forgets its own steps then.
        return !line->isReadOnly() && (undo ? line->isModified() && line->isUndoAvailable() : line->isRedoAvailable());
    }
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(object)) {
        return !text->isReadOnly() &&
               (undo ? text->document()->isUndoAvailable() : text->document()->isRedoAvailable());
    }
    if (const auto* text = qobject_cast<const QTextEdit*>(object)) {
        return !text->isReadOnly() &&
               (undo ? text->document()->isUndoAvailable() : text->document()->isRedoAvailable());
    }
    return false;
}

bool isShortcutOf(const QAction& action, const QKeySequence& keys)
{
    return action.shortcuts().contains(keys);
}

} // namespace

FieldUndoKeys::FieldUndoKeys(QWidget& window, QAction& undo, QAction& redo)
    : QObject(&window), m_window(window), m_undo(undo), m_redo(redo)
{
    // Also the fields the debug grid opens for a value, which come and go.
    qApp->installEventFilter(this);
}

FieldUndoKeys::~FieldUndoKeys()
{
    qApp->removeEventFilter(this);
}

bool FieldUndoKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ShortcutOverride)
        return QObject::eventFilter(watched, event);
    const auto* widget = qobject_cast<const QWidget*>(watched);
    if (!widget || widget->window() != &m_window)
        return QObject::eventFilter(watched, event);
    const QKeySequence keys(static_cast<QKeyEvent*>(event)->keyCombination());
    const bool undo = isShortcutOf(m_undo, keys);
    if ((undo || isShortcutOf(m_redo, keys)) && !undoesOwnText(watched, undo)) {
        // Refused to the field, the keys go on to the window's action.
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
