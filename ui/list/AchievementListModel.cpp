#include "ui/list/AchievementListModel.h"

#include "lang/LangStrings.h"
#include "profile/AchievementHint.h"
#include "profile/AchievementLimits.h"

#include <QApplication>
#include <QStyle>

#include <algorithm>

AchievementListModel::AchievementListModel(AchievementTable& table, QObject* parent)
    : QAbstractListModel(parent), m_table(table)
{
    // Rows outlive the records they show: what they show is kept before the table lets go of it.
    connect(&m_table, &QAbstractItemModel::modelAboutToBeReset, this, &AchievementListModel::remember);
    connect(&m_table, &QAbstractItemModel::modelReset, this, &AchievementListModel::allChanged);
    connect(&m_table, &QAbstractItemModel::layoutChanged, this, &AchievementListModel::allChanged);
    // This only refreshes rows that exist already; a new ID past the last row appears with the
    // next update().
    connect(&m_table, &QAbstractItemModel::rowsInserted, this, &AchievementListModel::allChanged);
    connect(&m_table, &QAbstractItemModel::dataChanged, this, &AchievementListModel::tableChanged);
}

int AchievementListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

AchievementListModel::Shown AchievementListModel::shown(int id) const
{
    // The kept copy is the base, so `enabled` comes from m_rows in either case. The vector is
    // indexed unchecked: `id` must be below rowCount().
    Shown result = m_rows[static_cast<size_t>(id)];
    const int row = m_table.rowOfId(id);
    if (row >= 0) {
        const AchievementRecord& record = m_table.record(row);
        result.name = AchievementTable::calculatedText(AchievementTable::cName, record);
        // A flag without a value counts as 0; 2 ticks the row just as 1 does.
        result.ticked = record.isSet.value_or(0) != 0;
    }
    return result;
}

bool AchievementListModel::ticked(int id) const
{
    const int row = m_table.rowOfId(id);
    if (row < 0)
        return !isLeftOver(id) && m_rows[static_cast<size_t>(id)].ticked;
    return m_table.record(row).isSet.value_or(0) != 0;
}

bool AchievementListModel::isLeftOver(int id) const
{
    return m_table.recordCount() > 0 && m_table.rowOfId(id) < 0;
}

QVariant AchievementListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    switch (role) {
    case Qt::DisplayRole:
        if (isLeftOver(index.row()))
            return GetString(u"NOT_IN_PROFILE");
        // The game's unused number says so, on screen and to a screen reader, in place of a blank.
        return AchievementTable::listedName(shown(index.row()).name, index.row());
    case Qt::CheckStateRole:
        return ticked(index.row()) ? Qt::Checked : Qt::Unchecked;
    case Qt::DecorationRole:
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole: {
        const std::optional<AchievementHint> found = hint(index.row());
        if (!found)
            return {};
        // A screen reader reads the hint where the eye sees the icon.
        if (role != Qt::DecorationRole)
            return found->problem();
        if (m_warningIcon.isNull())
            m_warningIcon = QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
        return m_warningIcon;
    }
    default:
        return {};
    }
}

std::optional<AchievementHint> AchievementListModel::hint(int id) const
{
    const int row = m_table.rowOfId(id);
    if (row < 0)
        return std::nullopt;
    return AchievementHint::of(m_table.record(row));
}

bool AchievementListModel::setData(const QModelIndex& index, const QVariant& /*value*/, int role)
{
    // The value passed in is ignored, and true means only that the toggle was requested.
    if (role != Qt::CheckStateRole || !isEnabledRow(index.row()))
        return false;
    emit toggleRequested(index.row());
    return true;
}

Qt::ItemFlags AchievementListModel::flags(const QModelIndex& index) const
{
    if (!isEnabledRow(index.row()))
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

bool AchievementListModel::isEnabledRow(int row) const
{
    return row >= 0 && row < rowCount() && m_rows[static_cast<size_t>(row)].enabled.value_or(false) && !isLeftOver(row);
}

void AchievementListModel::update()
{
    std::optional<qint32> highest;
    for (int row = 0; row < m_table.recordCount(); ++row) {
        const std::optional<qint32>& id = m_table.record(row).id;
        // The list has a row for each achievement of the game and no others.
        if (id && *id >= 0 && *id < AchievementLimits::Count)
            highest = std::max(highest.value_or(*id), *id);
    }
    if (highest && *highest >= rowCount()) {
        beginInsertRows({}, rowCount(), *highest);
        m_rows.resize(static_cast<size_t>(*highest) + 1);
        endInsertRows();
    }
    for (int id = 0; id < rowCount(); ++id) {
        Shown& kept = m_rows[static_cast<size_t>(id)];
        if (m_table.rowOfId(id) < 0)
            continue;
        const Shown now = shown(id);
        kept.name = now.name;
        kept.ticked = now.ticked;
        if (!kept.enabled)
            // A name made only of spaces and control characters leaves its row disabled.
            kept.enabled = !AchievementTable::isBlankName(now.name);
    }
    allChanged();
}

void AchievementListModel::remember()
{
    // Runs while shown() can still reach the old records. A row without a record gets its own copy
    // back, and `enabled` is left to update().
    for (int id = 0; id < rowCount(); ++id) {
        const Shown now = shown(id);
        m_rows[static_cast<size_t>(id)].name = now.name;
        m_rows[static_cast<size_t>(id)].ticked = now.ticked;
    }
}

void AchievementListModel::tableChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight)
{
    const auto covers = [&](AchievementTable::Column column) {
        return topLeft.column() <= column && column <= bottomRight.column();
    };
    // A changed ID can hand a row to another record.
    if (covers(AchievementTable::ID)) {
        allChanged();
        return;
    }
    QList<int> roles;
    if (covers(AchievementTable::cName))
        roles.append(Qt::DisplayRole);
    if (covers(AchievementTable::IsSet))
        roles.append(Qt::CheckStateRole);
    // A hint follows the counter, its target and the tick.
    if (covers(AchievementTable::Value) || covers(AchievementTable::RequiredValue) || covers(AchievementTable::IsSet))
        roles.append({Qt::DecorationRole, Qt::ToolTipRole, Qt::AccessibleDescriptionRole});
    if (roles.isEmpty())
        return;
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
        const std::optional<qint32>& id = m_table.record(row).id;
        // Only the table row that rowOfId() names speaks for an ID: if two records share one, an
        // edit of the other changes nothing shown here.
        if (id && *id >= 0 && *id < rowCount() && m_table.rowOfId(*id) == row)
            emit dataChanged(index(*id), index(*id), roles);
    }
}

void AchievementListModel::allChanged()
{
    // Without rows, the last index would be index(-1), which is invalid.
    if (!m_rows.empty())
        emit dataChanged(
            index(0), index(rowCount() - 1),
            {Qt::DisplayRole, Qt::CheckStateRole, Qt::DecorationRole, Qt::ToolTipRole, Qt::AccessibleDescriptionRole});
}
