#include "ui/list/AchievementFilter.h"

#include <algorithm>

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
    const QStringList words = searchForm(m_text).split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty())
        return true;
    // A filter finds achievements: a row the game uses for none is no match.
    if (!(sourceModel()->flags(sourceModel()->index(sourceRow, 0, sourceParent)) & Qt::ItemIsEnabled))
        return false;
    // The row's own text is what the list shows, also for a row the table holds no record of.
    QString haystack = sourceModel()->index(sourceRow, 0, sourceParent).data().toString();
    if (const int row = m_table.rowOfId(sourceRow); row >= 0) {
        const AchievementRecord& record = m_table.record(row);
        for (const auto column : {AchievementTable::cDescription, AchievementTable::cTooltip})
            haystack += u'\n' + AchievementTable::calculatedText(column, record);
    }
    haystack = searchForm(haystack);
    return std::all_of(words.cbegin(), words.cend(), [&](const QString& word) { return haystack.contains(word); });
}

QString AchievementFilter::searchForm(const QString& text)
{
    // Players type "е" for "ё" as often as not; the names use both.
    QString folded = text.toCaseFolded();
    folded.replace(u'\u0451', u'\u0435');
    return folded.simplified();
}
