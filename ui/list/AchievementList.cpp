#include "ui/list/AchievementList.h"

#include "ui/list/AchievementFilter.h"
#include "ui/list/AchievementListModel.h"
#include "ui/list/AchievementSelection.h"
#include "ui/list/NoMatchNote.h"

#include <QListView>
#include <QScopedValueRollback>

#include <algorithm>

AchievementList::AchievementList(AchievementTable& table, QListView& view, Mover mover, QObject* parent)
    : QObject(parent), m_table(table), m_mover(std::move(mover)), m_rows(new AchievementListModel(table, this)),
      m_filter(new AchievementFilter(table, *m_rows, this)), m_selection(new AchievementSelection(m_filter, this)),
      m_note(new NoMatchNote(view))
{
    // The filter sits between the rows and the view: the view's rows are the matching ones. Rows
    // the filter takes away are no move of the user's; the filter's callers place the row.
    view.setModel(m_filter);
    m_selection->setMover(
        [this](int row) { return !m_filtering && m_mover(m_filter->mapToSource(m_filter->index(row, 0)).row()); });
    view.setSelectionModel(m_selection);
    view.setSelectionMode(QAbstractItemView::ExtendedSelection);
    // A load adds rows and a filter takes them away: either can leave the list with none shown.
    for (const auto shownRowsChanged : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(m_filter, shownRowsChanged, this, &AchievementList::noteShownRows);
    connect(m_filter, &QAbstractItemModel::modelReset, this, &AchievementList::noteShownRows);
}

void AchievementList::noteShownRows()
{
    const bool none = m_rows->rowCount() > 0 && m_filter->rowCount() == 0;
    m_note->show(none, m_filter->text());
    if (none != m_noneShown) {
        m_noneShown = none;
        emit noneShownChanged(none);
    }
}

const QString& AchievementList::filterText() const
{
    return m_filter->text();
}

// With no current row the mapped index is invalid, and its row() is the -1 returned.
int AchievementList::currentId() const
{
    return m_filter->mapToSource(m_selection->currentIndex()).row();
}

QList<int> AchievementList::shownIds() const
{
    QList<int> ids;
    for (int row = 0; row < m_filter->rowCount(); ++row) {
        const int id = m_filter->mapToSource(m_filter->index(row, 0)).row();
        if (m_rows->isEnabledRow(id))
            ids.append(id);
    }
    return ids;
}

QList<int> AchievementList::selectedIds() const
{
    QList<int> ids;
    for (const QModelIndex& index : m_selection->selectedRows()) {
        const int id = m_filter->mapToSource(index).row();
        if (m_rows->isEnabledRow(id))
            ids.append(id);
    }
    // Selected rows need not come in row order, so the IDs are sorted.
    std::sort(ids.begin(), ids.end());
    return ids;
}

QModelIndex AchievementList::viewIndex(int id) const
{
    return m_filter->mapFromSource(m_rows->index(id));
}

void AchievementList::follow(int id)
{
    const QModelIndex shown = viewIndex(id);
    if (shown.isValid())
        m_selection->follow(shown.row());
    else
        m_selection->clearCurrentIndex();
}

void AchievementList::setFilterText(const QString& text)
{
    {
        const QScopedValueRollback filtering(m_filtering, true);
        m_filter->setText(text);
    }
    placeCurrentRow();
    // The note names the text, also when the rows shown stay none.
    noteShownRows();
}

void AchievementList::refilter()
{
    {
        const QScopedValueRollback filtering(m_filtering, true);
        m_filter->refilter();
    }
    placeCurrentRow();
    // In the new language also when the rows shown stay none.
    noteShownRows();
}

void AchievementList::placeCurrentRow()
{
    const int id = m_table.hasCurrent() ? m_table.currentRecord().id.value_or(-1) : -1;
    if (viewIndex(id).isValid()) {
        follow(id);
        return;
    }
    for (int row = 0; row < m_filter->rowCount(); ++row) {
        const int shown = m_filter->mapToSource(m_filter->index(row, 0)).row();
        if (m_rows->isEnabledRow(shown)) {
            // Only the first enabled row is tried: with 3 disabled, then 7 and 12 shown, a refusal
            // for 7 ends the search.
            if (m_mover(shown))
                follow(shown);
            return;
        }
    }
    m_selection->clearCurrentIndex();
}
