#include "ui/list/AchievementFilter.h"

AchievementFilter::AchievementFilter(const AchievementTable& table, QObject* parent)
    : QSortFilterProxyModel(parent), m_table(table)
{
}

void AchievementFilter::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    invalidateFilter();
}

bool AchievementFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const QString needle = m_text.trimmed();
    if (needle.isEmpty())
        return true;
    // The row's own text is what the list shows, also for a row the table holds no record of.
    if (sourceModel()->index(sourceRow, 0, sourceParent).data().toString().contains(needle, Qt::CaseInsensitive))
        return true;
    const int row = m_table.rowOfId(sourceRow);
    if (row < 0)
        return false;
    const AchievementRecord& record = m_table.record(row);
    for (const auto column : {AchievementTable::cDescription, AchievementTable::cTooltip}) {
        if (AchievementTable::calculatedText(column, record).contains(needle, Qt::CaseInsensitive))
            return true;
    }
    return false;
}
