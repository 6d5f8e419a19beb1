#include "profile/AchievementTable.h"

#include "lang/LangStrings.h"
#include "profile/AchievementFields.h"

#include <QVarLengthArray>

#include <algorithm>
#include <limits>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

// Null for the name, the calculated columns and a number outside the table. The range is tested
// first because AchievementFields::of() indexes its array unchecked.
std::optional<qint32> AchievementRecord::*integerField(AchievementTable::Column column)
{
    return column >= 0 && column < AchievementTable::ColumnCount ? AchievementFields::of(column).number : nullptr;
}

QString cutText(const QString& text)
{
    return text.left(AchievementTable::MaxTextLength);
}

// Empty text is null; anything else must be a 32-bit integer.
bool parseInteger(const QString& text, std::optional<qint32>& out)
{
    if (text.isEmpty()) {
        out.reset();
        return true;
    }
    // Text such as "2147483648" or "1.5" fails here and leaves `out` as it was.
    bool ok = false;
    const int number = text.toInt(&ok);
    if (ok)
        out = number;
    return ok;
}

// What the cursor reads when there is no current record. At namespace scope, so that reading
// it needs no check that it has been constructed.
const AchievementRecord noRecord;

// A null field becomes an invalid QVariant, so a view can tell it from a stored 0.
QVariant toVariant(const std::optional<qint32>& value)
{
    return value ? QVariant(*value) : QVariant();
}

} // namespace

AchievementTable::AchievementTable(QObject* parent) : QAbstractTableModel(parent) {}

int AchievementTable::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : recordCount();
}

int AchievementTable::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString AchievementTable::displayTitle(Column column)
{
    return column >= 0 && column < ColumnCount ? AchievementFields::of(column).title.toString() : QString();
}

// Empty text passes too, since storing it clears the field.
bool AchievementTable::isIntegerText(const QString& text)
{
    std::optional<qint32> ignored;
    return parseInteger(text, ignored);
}

QString AchievementTable::calculatedText(Column column, const AchievementRecord& record)
{
    // The language keys are the ID in decimal and the field; a null ID reads as empty text,
    // so a record whose ID was cleared shows the framed key ("#.Name#"), not achievement 0.
    if (!isCalculated(column) || column >= ColumnCount)
        return {};
    QString key = record.id ? QString::number(*record.id) : QString();
    return cutText(GetString(key.append(AchievementFields::of(column).languageKey)));
}

bool AchievementTable::isBlankName(const QString& name)
{
    return std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() <= u' '; });
}

QString AchievementTable::listedName(const QString& name, std::optional<qint32> id)
{
    if (!isBlankName(name))
        return name;
    return GetString(u"UNUSED_ACHIEVEMENT").arg(id ? QString::number(*id) : u"?"_s);
}

QVariant AchievementTable::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= recordCount() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const auto column = static_cast<Column>(index.column());
    const AchievementRecord& fields = record(index.row());
    if (column == Name)
        return fields.name ? QVariant(*fields.name) : QVariant();
    if (isCalculated(column))
        return calculatedText(column, fields);
    if (const auto member = integerField(column))
        return toVariant(fields.*member);
    return {};
}

bool AchievementTable::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.row() >= recordCount() || role != Qt::EditRole)
        return false;
    const auto column = static_cast<Column>(index.column());
    AchievementRecord& fields = m_records[static_cast<size_t>(index.row())].fields;
    if (column == Name) {
        // Must come before the write: views may still read the old name when the reset begins.
        changingWhileSuspended();
        const QString text = value.toString();
        if (value.isNull() || text.isEmpty())
            fields.name.reset();
        else
            fields.name = cutText(text);
        emitCellChanged(index.row(), Name);
        return true;
    }
    if (isCalculated(column) || !integerField(column))
        return false;

    std::optional<qint32> number;
    // Numbers are parsed from their text whatever type the variant holds, so a value that doesn't
    // read as a 32-bit integer is refused and the field keeps its content.
    if (!value.isNull() && !parseInteger(value.toString(), number))
        return false;
    storeField(index.row(), column, number);
    return true;
}

QVariant AchievementTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
        return displayTitle(static_cast<Column>(section));
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags AchievementTable::flags(const QModelIndex& index) const
{
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    if (index.isValid() && !isCalculated(static_cast<Column>(index.column())))
        result |= Qt::ItemIsEditable;
    return result;
}

void AchievementTable::open()
{
    m_active = true;
}

void AchievementTable::close()
{
    if (!m_records.empty())
        changingWhileSuspended();
    const bool notify = !notificationsSuspended() && !m_records.empty();
    if (notify)
        beginResetModel();
    m_records.clear();
    m_current = -1;
    m_nextOrder = 1;
    m_active = false;
    if (notify)
        endResetModel();
}

void AchievementTable::empty()
{
    close();
    open();
}

void AchievementTable::appendRow(AchievementRecord&& record)
{
    if (!m_active)
        open();
    const int row = recordCount();
    changingWhileSuspended();
    if (!notificationsSuspended())
        beginInsertRows({}, row, row);
    if (record.name && record.name->size() > MaxTextLength)
        record.name->truncate(MaxTextLength);
    m_records.push_back(Row{std::move(record), m_nextOrder++});
    if (!notificationsSuspended())
        endInsertRows();
    m_current = row;
}

void AchievementTable::appendValues(AchievementRecord record)
{
    appendRow(std::move(record));
}

void AchievementTable::appendFields(AchievementRecord record)
{
    // The table moves to the new, still blank record before the fields are set.
    emit afterScroll();
    appendRow(std::move(record));
}

// Doesn't check the row or touch `m_eof`; callers settle both first. The signal goes out even when
// the row stays the same, and also during suspension.
void AchievementTable::moveTo(int row)
{
    m_current = row;
    emit afterScroll();
}

bool AchievementTable::locateId(qint32 id)
{
    return !commitPendingEdit() && moveToId(id);
}

bool AchievementTable::moveToId(qint32 id)
{
    if (m_records.empty())
        return false;
    if (hasCurrent() && currentRecord().id == id) {
        moveTo(m_current);
        return true;
    }
    const int row = rowOfId(id);
    if (row < 0)
        return false;
    moveTo(row);
    return true;
}

// The first match in row order, or -1. Null IDs match nothing.
int AchievementTable::rowOfId(qint32 id) const
{
    const auto found =
        std::find_if(m_records.begin(), m_records.end(), [id](const Row& r) { return r.fields.id == id; });
    return found == m_records.end() ? -1 : static_cast<int>(found - m_records.begin());
}

const AchievementRecord& AchievementTable::currentRecord() const
{
    return hasCurrent() ? record(m_current) : noRecord;
}

void AchievementTable::first()
{
    moveTo(m_records.empty() ? -1 : 0);
}

void AchievementTable::gotoRow(int row)
{
    if (row < 0 || row >= recordCount())
        return;
    moveTo(row);
}

qint32 AchievementTable::fieldAsInteger(Column column) const
{
    const auto member = integerField(column);
    return member ? (currentRecord().*member).value_or(0) : 0;
}

bool AchievementTable::isNull(Column column) const
{
    const AchievementRecord& fields = currentRecord();
    if (column == Name)
        return !fields.name.has_value();
    // A calculated column counts as filled whenever there is a record, even one with a null ID,
    // because its text is then the framed key.
    if (isCalculated(column))
        return !hasCurrent();
    if (const auto member = integerField(column))
        return !(fields.*member).has_value();
    return true;
}

void AchievementTable::storeField(int row, Column column, std::optional<qint32> value)
{
    const auto member = integerField(column);
    if (!member)
        return;
    changingWhileSuspended();
    std::optional<qint32>& field = m_records[static_cast<size_t>(row)].fields.*member;
    // Copied before the write, since `field` refers to the stored value itself.
    const std::optional<qint32> before = field;
    field = value;
    emitCellChanged(row, column);
    // The recorder hears only of real changes made outside suspension: storing 5 over 5 still
    // signals the views but records nothing, and bulk changes go unrecorded.
    if (m_recorder && !notificationsSuspended() && before != value)
        m_recorder(row, column, before, value);
}

void AchievementTable::setField(Column column, std::optional<qint32> value)
{
    if (hasCurrent())
        storeField(m_current, column, value);
}

std::optional<Notice> AchievementTable::commitPendingEdit()
{
    // While suspended the bound controls are detached and hold no edit of their own.
    if (m_committer && !notificationsSuspended())
        return m_committer();
    return {};
}

void AchievementTable::sortById()
{
    const bool notify = !notificationsSuspended();
    if (notify)
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    else
        changingWhileSuspended();

    // Null IDs first, then ascending; equal IDs keep their order of adding. The rows are sorted
    // as indexes, then moved once each to their places.
    const int count = recordCount();
    // By insertion, on (key, row) pairs where a null ID keys below every integer: stable, and
    // quick for the few dozen rows of a load, which come as two runs already in order (the
    // counter records, then the flags' own).
    // On the stack for a load's rows: a sort is part of every load.
    QVarLengthArray<std::pair<qint64, int>, 64> keyed(count);
    for (int row = 0; row < count; ++row) {
        const std::optional<qint32>& id = m_records[static_cast<size_t>(row)].fields.id;
        const qint64 key = id ? qint64{*id} : std::numeric_limits<qint64>::min();
        qsizetype to = row;
        for (; to > 0 && key < keyed[to - 1].first; --to)
            keyed[to] = keyed[to - 1];
        keyed[to] = {key, row};
    }
    // keyed[i].second is the row whose record goes to row i.
    QVarLengthArray<int, 64> newRow(count);
    bool inOrder = true;
    for (int row = 0; row < count; ++row) {
        const int from = keyed[row].second;
        newRow[from] = row;
        inOrder = inOrder && from == row;
    }
    if (!inOrder) {
        std::vector<Row> sorted;
        sorted.reserve(m_records.size());
        for (const auto& [key, from] : keyed)
            sorted.push_back(std::move(m_records[static_cast<size_t>(from)]));
        m_records.swap(sorted);
    }

    if (notify) {
        const QModelIndexList before = persistentIndexList();
        QModelIndexList after;
        after.reserve(before.size());
        for (const QModelIndex& idx : before)
            after.append(index(newRow[idx.row()], idx.column()));
        changePersistentIndexList(before, after);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }
    moveTo(hasCurrent() ? newRow[m_current] : m_current);
}

AchievementTable::Bookmark AchievementTable::bookmark() const
{
    // The order number moves with the row when sorting, which a row number would not. 0 stands for
    // no current record.
    return hasCurrent() ? m_records[static_cast<size_t>(m_current)].order : 0;
}

void AchievementTable::gotoBookmark(Bookmark bookmark)
{
    if (m_records.empty())
        return;
    const auto found =
        std::find_if(m_records.begin(), m_records.end(), [bookmark](const Row& r) { return r.order == bookmark; });
    moveTo(found == m_records.end() ? m_current : static_cast<int>(found - m_records.begin()));
}

void AchievementTable::suspendNotifications()
{
    // Calls nest; only the outermost one notes the row that the final resume compares with.
    if (m_suspendDepth++ == 0)
        m_rowAtSuspend = m_current;
}

void AchievementTable::resumeNotifications()
{
    // A resume without a matching suspend is ignored, and inner ones only lower the depth.
    if (m_suspendDepth == 0 || --m_suspendDepth > 0)
        return;
    if (m_resetBegun) {
        // Cleared before the reset ends, so that a slot reacting to it can start a new bulk change
        // with a reset of its own.
        m_resetBegun = false;
        endResetModel();
    } else if (m_current != m_rowAtSuspend) {
        emit cursorSettled();
    }
}

void AchievementTable::changingWhileSuspended()
{
    // Views see one reset for the whole bulk change, begun before its first change so that they
    // can still read what they showed.
    if (notificationsSuspended() && !m_resetBegun) {
        // Stays set until the last resume, so later changes in the same bulk join this reset.
        m_resetBegun = true;
        beginResetModel();
    }
}

// Calculated texts are looked up on each read and not stored, so having views read those columns
// again is enough to update them.
void AchievementTable::refresh()
{
    if (m_records.empty())
        return;
    if (notificationsSuspended()) {
        changingWhileSuspended();
        return;
    }
    emit dataChanged(index(0, cName), index(recordCount() - 1, cTooltip));
}

void AchievementTable::emitCellChanged(int row, Column column)
{
    // Nothing is lost by returning: the writers have already begun the reset that makes views read
    // everything again.
    if (notificationsSuspended())
        return;
    emit dataChanged(index(row, column), index(row, column));
    // The calculated columns are looked up by the ID.
    if (column == ID)
        emit dataChanged(index(row, cName), index(row, cTooltip));
}
