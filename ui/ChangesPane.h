#pragma once

#include "profile/PendingChanges.h"

#include <vector>

class QDockWidget;
class QListWidget;
class QMenu;

// The pane beside the list that shows the pending changes, one line each, wrapped to its width,
// with its title, its own buttons and the words a screen reader hears in the chosen language.
// View > Changes shows it again once closed.
class ChangesPane
{
public:
    ChangesPane(QDockWidget& dock, QListWidget& lines, QMenu& view);

    void retranslate();
    // `open`: a profile is open, whose count of unsaved changes a screen reader is told.
    void show(const std::vector<PendingChanges::Change>& changes, bool open);

private:
    QDockWidget& m_dock;
    QListWidget& m_lines;
    QMenu& m_view;
};
