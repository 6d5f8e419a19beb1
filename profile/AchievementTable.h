#pragma once

#include "lang/Notice.h"

#include <QAbstractTableModel>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// One achievement as the table holds it. Every stored field may be null.
struct AchievementRecord
{
    std::optional<qint32> id;
    std::optional<QString> name;
    std::optional<qint32> value;
    std::optional<qint32> requiredValue;
    std::optional<qint32> isSet;
    std::optional<qint32> cPos;
    std::optional<qint32> fPos;
};

// The in-memory achievement table of the open profile, and the model every view binds to.
// It keeps a current record (a cursor) besides the Qt model interface: the detail panel shows
// the current record, the check list, a load (ProfileLoader) and a failed save move it.
class AchievementTable : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { ID, Name, Value, RequiredValue, IsSet, cPos, fPos, cName, cDescription, cTooltip, ColumnCount };
    Q_ENUM(Column)

    // Names a record by its place in the order of adding (1, 2, 3, ...); 0 names none.
    using Bookmark = quint64;

    // Takes the value still held by the control being edited into the table; the refusal, when
    // that value cannot be stored.
    using EditCommitter = std::function<std::optional<Notice>()>;

    // Told of each change of a stored number that the views see, after it is made: the undo
    // history keeps one step per change. Changes made while notifications are suspended (a load)
    // are not told.
    using EditRecorder =
        std::function<void(int row, Column column, std::optional<qint32> before, std::optional<qint32> after)>;

    static constexpr int MaxTextLength = 250;

    explicit AchievementTable(QObject* parent = nullptr);

    // QAbstractItemModel
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    static QString displayTitle(Column column);
    static bool isCalculated(Column column) { return column >= cName; }

    // Lifecycle: the table starts closed and empty.
    bool isActive() const { return m_active; }
    void open();
    // Closes and reopens: no records, numbering of bookmarks restarts.
    void empty();
    int recordCount() const { return static_cast<int>(m_records.size()); }

    // Appends a committed record that becomes current. appendValues raises no AfterScroll,
    // appendFields does (the table moves to the new record first).
    void appendValues(AchievementRecord record);
    void appendFields(AchievementRecord record);

    // Commits any pending edit, then makes the first record with this ID current. Fails, and
    // leaves the cursor alone, when there is none or when the pending edit is refused.
    bool locateId(qint32 id);
    // Makes the first record with this ID current without committing: for a caller that has
    // taken the pending edit in already. False, and the cursor stays, when there is none.
    bool moveToId(qint32 id);
    // The first row whose ID is `id`, -1 for none.
    int rowOfId(qint32 id) const;

    // The cursor.
    int currentRow() const { return m_current; }
    bool hasCurrent() const { return m_current >= 0; }
    const AchievementRecord& currentRecord() const;
    const AchievementRecord& record(int row) const { return m_records.at(static_cast<size_t>(row)).fields; }
    void first();
    // Makes the record at `row` current, as the debug grid's cursor does.
    void gotoRow(int row);

    // Field access on the current record. Null reads as 0.
    qint32 fieldAsInteger(Column column) const;
    bool isNull(Column column) const;
    void setField(Column column, std::optional<qint32> value);

    // Pending edits live in the bound controls; the window registers how to take them in.
    void setEditCommitter(EditCommitter committer) { m_committer = std::move(committer); }
    // Nothing when the edit was taken in, or there was none; otherwise why it was refused.
    std::optional<Notice> commitPendingEdit();
    void setEditRecorder(EditRecorder recorder) { m_recorder = std::move(recorder); }

    // Stable sort by ID, nulls first; the current record stays the same record.
    void sortById();

    Bookmark bookmark() const;
    void gotoBookmark(Bookmark bookmark);

    // While suspended, views are not kept in step; when the outermost suspension ends they see
    // one reset, and only if records or values changed meanwhile: a walk of the cursor alone (a
    // save) resets nothing. Suspensions nest.
    void suspendNotifications();
    void resumeNotifications();
    bool notificationsSuspended() const { return m_suspendDepth > 0; }

    // Recomputes the calculated columns (they follow the current language) and redisplays.
    void refresh();

    // The text a calculated column shows for a record.
    static QString calculatedText(Column column, const AchievementRecord& record);
    // The name a list of the achievements shows for `name`, the calculated name of achievement
    // `id`: the name itself, or where it is blank (the game's unused number) a text saying so.
    static QString listedName(const QString& name, std::optional<qint32> id);
    // Whether a name is only spaces and control characters.
    static bool isBlankName(const QString& name);

    // Whether an integer column can take this text: empty (null) or a 32-bit integer.
    static bool isIntegerText(const QString& text);

signals:
    // After every cursor movement, also to the same record and also while suspended.
    void afterScroll();
    // When the outermost suspension ends without a reset on another record than it began on,
    // so that what follows the cursor can catch up once.
    void cursorSettled();

private:
    struct Row
    {
        AchievementRecord fields;
        Bookmark order = 0;
    };

    // Discards every record and leaves the table inactive.
    void close();
    void moveTo(int row);
    void appendRow(AchievementRecord&& record);
    void storeField(int row, Column column, std::optional<qint32> value);
    void emitCellChanged(int row, Column column);
    // Starts the views' reset, once, before the first change made while suspended.
    void changingWhileSuspended();

    std::vector<Row> m_records;
    int m_current = -1;
    bool m_active = false;
    Bookmark m_nextOrder = 1;
    int m_suspendDepth = 0;
    bool m_resetBegun = false;
    int m_rowAtSuspend = -1;
    EditCommitter m_committer;
    EditRecorder m_recorder;
};

// Scoped suspension of an achievement table's view notifications.
class NotificationBlocker
{
public:
    explicit NotificationBlocker(AchievementTable& table) : m_table(table) { m_table.suspendNotifications(); }
    ~NotificationBlocker() { m_table.resumeNotifications(); }
    NotificationBlocker(const NotificationBlocker&) = delete;
    NotificationBlocker& operator=(const NotificationBlocker&) = delete;

private:
    AchievementTable& m_table;
};
