#pragma once

#include <QObject>

class QAction;
class QWidget;

// The window's Undo and Redo work from every field. A text field keeps their keys for its own
// text only while it holds typing not yet taken into the profile; otherwise (a read-only field, a
// counter already taken in, a list) the keys reach the window's history.
class FieldUndoKeys : public QObject
{
public:
    FieldUndoKeys(QWidget& window, QAction& undo, QAction& redo);
    ~FieldUndoKeys() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& m_window;
    QAction& m_undo;
    QAction& m_redo;
};
