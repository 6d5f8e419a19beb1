#pragma once

#include "profile/AchievementTable.h"
#include "profile/PendingChanges.h"

#include <QObject>
#include <QUndoStack>

#include <functional>
#include <optional>
#include <vector>

// The undo history of the open profile. Every change of a stored number in the table, from
// whichever view made it, becomes one step; a bulk action run through bulk() is one step for all
// its changes. A load or a save starts a new history, whose start is also what the profile holds.
class EditHistory : public QObject
{
    Q_OBJECT

public:
    // One stored number of one record, before and after a step.
    struct Field
    {
        int row = 0;
        AchievementTable::Column column = AchievementTable::Value;
        std::optional<qint32> before;
        std::optional<qint32> after;
    };

    explicit EditHistory(AchievementTable& table, QObject* parent = nullptr);
    ~EditHistory() override;

    QUndoStack& stack() { return m_stack; }

    // The table as it stands is the profile on disk: the steps so far are forgotten.
    void restart();
    // Runs `action`, whose changes become a single step.
    void bulk(const std::function<void()>& action);

    // What the table holds now that the profile does not.
    std::vector<PendingChanges::Change> pendingChanges() const;

    // Sets each field to its value before (or after) the step, without recording a new one, and
    // moves the table to the first of them.
    void apply(const std::vector<Field>& fields, bool before);

signals:
    // After every recorded step, undo, redo and restart.
    void changed();

private:
    void record();

    AchievementTable& m_table;
    QUndoStack m_stack;
    // The stored values as of the last recorded step, to tell what the next one changed.
    PendingChanges::Snapshot m_known;
    // The profile as loaded or last saved.
    PendingChanges::Snapshot m_saved;
    bool m_holding = false;
};
