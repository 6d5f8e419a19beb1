#include "ui/list/AchievementFilter.h"

#include <algorithm>

AchievementFilter::AchievementFilter(const AchievementTable& table, QAbstractItemModel& rows, QObject* parent)
    : QAbstractListModel(parent), m_table(table), m_rows(rows)
{
    connect(&m_rows, &QAbstractItemModel::rowsInserted, this, &AchievementFilter::rowsAdded);
    connect(&m_rows, &QAbstractItemModel::dataChanged, this, &AchievementFilter::rowsChanged);
    // The rows list never takes rows away or moves them; should it, the filter starts anew.
    connect(&m_rows, &QAbstractItemModel::modelReset, this, &AchievementFilter::allAnew);
    connect(&m_rows, &QAbstractItemModel::layoutChanged, this, &AchievementFilter::allAnew);
    connect(&m_rows, &QAbstractItemModel::rowsRemoved, this, &AchievementFilter::allAnew);
    connect(&m_rows, &QAbstractItemModel::rowsMoved, this, &AchievementFilter::allAnew);
    m_shown = matching(0, m_rows.rowCount() - 1);
}

void AchievementFilter::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    refilter();
}

void AchievementFilter::refilter()
{
    showOnly(matching(0, m_rows.rowCount() - 1));
}

QModelIndex AchievementFilter::mapToSource(const QModelIndex& shown) const
{
    if (!shown.isValid() || shown.model() != this || shown.row() >= std::ssize(m_shown))
        return {};
    return m_rows.index(m_shown[static_cast<size_t>(shown.row())], 0);
}

QModelIndex AchievementFilter::mapFromSource(const QModelIndex& source) const
{
    if (!source.isValid() || source.model() != &m_rows)
        return {};
    const auto found = std::lower_bound(m_shown.cbegin(), m_shown.cend(), source.row());
    return found != m_shown.cend() && *found == source.row() ? index(static_cast<int>(found - m_shown.cbegin()))
                                                             : QModelIndex();
}

int AchievementFilter::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_shown.size());
}

QVariant AchievementFilter::data(const QModelIndex& index, int role) const
{
    return m_rows.data(mapToSource(index), role);
}

bool AchievementFilter::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const QModelIndex source = mapToSource(index);
    return source.isValid() && m_rows.setData(source, value, role);
}

Qt::ItemFlags AchievementFilter::flags(const QModelIndex& index) const
{
    const QModelIndex source = mapToSource(index);
    return source.isValid() ? m_rows.flags(source) : Qt::NoItemFlags;
}

QString AchievementFilter::searchForm(const QString& text)
{
    // Players type "е" for "ё" as often as not; the names use both.
    QString folded = text.toCaseFolded();
    folded.replace(u'\u0451', u'\u0435');
    return folded.simplified();
}

bool AchievementFilter::accepts(int sourceRow, const QStringList& words) const
{
    if (words.isEmpty())
        return true;
    const QModelIndex row = m_rows.index(sourceRow, 0);
    // A filter finds achievements: a row the game uses for none is no match.
    if (!(m_rows.flags(row) & Qt::ItemIsEnabled))
        return false;
    // The row's own text is what the list shows, also for a row the table holds no record of.
    QString haystack = row.data().toString();
    if (const int record = m_table.rowOfId(sourceRow); record >= 0) {
        for (const auto column : {AchievementTable::cDescription, AchievementTable::cTooltip})
            haystack += u'\n' + AchievementTable::calculatedText(column, m_table.record(record));
    }
    haystack = searchForm(haystack);
    return std::all_of(words.cbegin(), words.cend(), [&](const QString& word) { return haystack.contains(word); });
}

std::vector<int> AchievementFilter::matching(int first, int last) const
{
    const QStringList words = searchForm(m_text).split(u' ', Qt::SkipEmptyParts);
    std::vector<int> rows;
    for (int row = first; row <= last; ++row) {
        if (accepts(row, words))
            rows.push_back(row);
    }
    return rows;
}

void AchievementFilter::showOnly(const std::vector<int>& wanted)
{
    // Taken away from the last run back, so that the places of the runs before stay as they are.
    for (auto at = std::ssize(m_shown); at > 0;) {
        const auto goes = [&](qsizetype i) {
            return !std::binary_search(wanted.cbegin(), wanted.cend(), m_shown[static_cast<size_t>(i)]);
        };
        if (!goes(at - 1)) {
            --at;
            continue;
        }
        qsizetype first = at - 1;
        while (first > 0 && goes(first - 1))
            --first;
        beginRemoveRows({}, static_cast<int>(first), static_cast<int>(at - 1));
        m_shown.erase(m_shown.begin() + first, m_shown.begin() + at);
        endRemoveRows();
        at = first;
    }
    // Put in run by run from the first on: each run's place counts the rows before it.
    for (size_t next = 0; next < wanted.size();) {
        const auto place = std::lower_bound(m_shown.begin(), m_shown.end(), wanted[next]);
        if (place != m_shown.end() && *place == wanted[next]) {
            ++next;
            continue;
        }
        // The run ends before the next row that stays shown.
        size_t end = next + 1;
        while (end < wanted.size() && (place == m_shown.end() || wanted[end] < *place))
            ++end;
        const auto at = static_cast<int>(place - m_shown.begin());
        beginInsertRows({}, at, at + static_cast<int>(end - next) - 1);
        m_shown.insert(place, wanted.begin() + static_cast<std::ptrdiff_t>(next),
                       wanted.begin() + static_cast<std::ptrdiff_t>(end));
        endInsertRows();
        next = end;
    }
}

void AchievementFilter::rowsAdded(const QModelIndex& parent, int first, int last)
{
    if (parent.isValid())
        return;
    // The rows after the new ones move down by as many.
    const int added = last - first + 1;
    for (int& row : m_shown) {
        if (row >= first)
            row += added;
    }
    std::vector<int> wanted = m_shown;
    const std::vector<int> matched = matching(first, last);
    wanted.insert(std::lower_bound(wanted.begin(), wanted.end(), first), matched.cbegin(), matched.cend());
    showOnly(wanted);
}

void AchievementFilter::rowsChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles)
{
    // The shown rows of the changed range follow one another in the filter too.
    const auto first = std::lower_bound(m_shown.cbegin(), m_shown.cend(), topLeft.row());
    const auto end = std::upper_bound(first, m_shown.cend(), bottomRight.row());
    if (first != end)
        emit dataChanged(index(static_cast<int>(first - m_shown.cbegin())),
                         index(static_cast<int>(end - m_shown.cbegin()) - 1), roles);
}

void AchievementFilter::allAnew()
{
    beginResetModel();
    m_shown = matching(0, m_rows.rowCount() - 1);
    endResetModel();
}
