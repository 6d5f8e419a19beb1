#pragma once

class QKeyEvent;
class QKeySequence;
class QObject;
class QWidget;

// Ctrl+X is Exit from anywhere in the window, as the program's first versions had it, but in an
// editable field with text selected, where it cuts.
class ExitShortcut
{
public:
    // Whether `key`, on its way to `watched`, is `exit` for `window` and no field's Cut.
    static bool isExit(const QObject* watched, const QKeyEvent& key, const QWidget& window, const QKeySequence& exit);
};
