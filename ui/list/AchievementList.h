#pragma once

#include "profile/AchievementTable.h"

#include <QObject>

#include <functional>

class AchievementFilter;
class AchievementListModel;
class AchievementSelection;
class NoMatchNote;
class QListView;
class QModelIndex;

// The check list as its view shows it: the rows, the filter over them and the current row,
// with the way between achievement IDs and the view's rows. The current row moves only with the
// table's cursor: a move of the user's asks the mover, a move of the table is followed.
class AchievementList : public QObject
{
    Q_OBJECT

public:
    // Moves the table to achievement `id` at the user's request; false when it stays.
    using Mover = std::function<bool(int id)>;

    AchievementList(AchievementTable& table, QListView& view, Mover mover, QObject* parent = nullptr);

    AchievementListModel& rows() { return *m_rows; }
    const AchievementListModel& rows() const { return *m_rows; }
    const QString& filterText() const;

    // The achievement of the view's current row, -1 for none.
    int currentId() const;
    // The achievements of the rows the filter shows, and of the selected rows, by ID.
    QList<int> shownIds() const;
    QList<int> selectedIds() const;

    // Makes achievement `id`'s row the current one without asking the mover; none when the
    // filter hides it.
    void follow(int id);

    // Filters with a new text, or again with the same one (after a language switch), then
    // places the current row: it stays on the table's record while the filter shows it; when the
    // filter hides it, the table moves to the first matching achievement.
    void setFilterText(const QString& text);
    void refilter();
    // The list has rows, and the filter shows none of them: no achievement is the current one.
    bool noneShown() const { return m_noneShown; }

signals:
    void noneShownChanged(bool none);

private:
    QModelIndex viewIndex(int id) const;
    void placeCurrentRow();
    // Says so in the list when the filter shows no row, and tells of a change.
    void noteShownRows();

    const AchievementTable& m_table;
    Mover m_mover;
    AchievementListModel* m_rows;
    AchievementFilter* m_filter;
    AchievementSelection* m_selection;
    NoMatchNote* m_note;
    bool m_noneShown = false;
    // Set while the filter takes rows away or brings them back: no move of the user's.
    bool m_filtering = false;
};
