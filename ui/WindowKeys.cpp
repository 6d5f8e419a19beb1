#include "ui/WindowKeys.h"

#include "ui/FieldUndoKeys.h"

#include <QAction>
#include <QMainWindow>
#include <QMenuBar>

using namespace Qt::Literals::StringLiterals;

WindowKeys::WindowKeys(QMainWindow& window, Actions actions) : QObject(&window)
{
    // Ctrl+X stays first, the one the menu shows, as the program's first versions had it. Closing
    // the one window is leaving the program, so Close (Ctrl+W, Ctrl+F4) is Exit too.
    QList<QKeySequence> exitKeys = actions.exit.shortcuts();
    for (const auto standard : {QKeySequence::Quit, QKeySequence::Close}) {
        for (const QKeySequence& keys : QKeySequence::keyBindings(standard)) {
            if (!keys.isEmpty() && !exitKeys.contains(keys))
                exitKeys.append(keys);
        }
    }
    actions.exit.setShortcuts(exitKeys);

    // F10 opens the first menu, as it does in the desktops' own programs.
    auto* menuBarKey = new QAction(&window);
    menuBarKey->setObjectName(u"aMenuBar"_s);
    menuBarKey->setShortcut(Qt::Key_F10);
    menuBarKey->setShortcutContext(Qt::WindowShortcut);
    connect(menuBarKey, &QAction::triggered, this, [&window] {
        QMenuBar* bar = window.menuBar();
        if (!bar->actions().isEmpty())
            bar->setActiveAction(bar->actions().first());
    });
    window.addAction(menuBarKey);

    new FieldUndoKeys(window, actions.undo, actions.redo);
}
