#pragma once

#include "profile/AchievementTable.h"
#include "profile/PendingChanges.h"

#include <QObject>
#include <QUndoStack>

#include <functional>
#include <optional>
#include <vector>

// The undo history of the open profile. The table tells it of every change of a stored number
// as the change is made, from whichever view made it, and each becomes a command on the stack;
// a bulk action run through bulk() is one step for all its changes. A load or a save starts a
// new history, whose start is also what the profile holds.
class EditHistory : public QObject
{
    Q_OBJECT

public:
    explicit EditHistory(AchievementTable& table, QObject* parent = nullptr);
    ~EditHistory() override;

    QUndoStack& stack() { return m_stack; }

    // The table as it stands is the profile on disk: the steps so far are forgotten.
    void restart();
    // Runs `action`, whose changes become a single step; none when it changes nothing.
    void bulk(const std::function<void()>& action);

    // What the table holds now that the profile does not.
    std::vector<PendingChanges::Change> pendingChanges() const;

    // Stores `value` for an undo or a redo, which is no new step, and moves the table there.
    void replay(int row, AchievementTable::Column column, std::optional<qint32> value);

signals:
    // After every recorded step, undo, redo and restart.
    void changed();

private:
    void record(int row, AchievementTable::Column column, std::optional<qint32> before, std::optional<qint32> after);

    AchievementTable& m_table;
    QUndoStack m_stack;
    // The profile as loaded or last saved.
    PendingChanges::Snapshot m_saved;
    bool m_replaying = false;
    bool m_inBulk = false;
    // A bulk action's macro opens with its first change.
    bool m_macroOpen = false;
};
