#pragma once

#include "profile/AchievementHint.h"
#include "profile/AchievementTable.h"

#include <QAbstractListModel>
#include <QIcon>

#include <optional>
#include <vector>

// The check list's rows over the achievement table: row i is achievement i, showing its name in
// the current language, ticked when its flag is not 0. Rows are added by update() and never
// removed; while the table holds no record at all (after a load that failed) the rows keep what
// they showed last. After a load that ended early, the rows of IDs it did not reach say so and are
// disabled: the list shows one profile, never a mix of it and the one before. A row made for a blank name stays
// disabled. A row whose counter and tick disagree carries a warning icon and says why in its tooltip and its accessible
// description. Ticking a row changes nothing here: it asks for the toggle, which the window carries out on the table
// after moving there.
class AchievementListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit AchievementListModel(AchievementTable& table, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Adds a row for each ID of the table the list has none for yet, and re-texts and re-ticks
    // the rows of the IDs the table holds.
    void update();

    bool isEnabledRow(int row) const;
    // The hint of achievement `id` as the table holds it now.
    std::optional<AchievementHint> hint(int id) const;

signals:
    // The user toggled row `id`'s tick.
    void toggleRequested(int id);

private:
    struct Shown
    {
        QString name;
        bool ticked = false;
        // Decided by the first record seen for the row; a row made for a gap in the IDs waits.
        std::optional<bool> enabled;
    };

    // What row `id` shows now: its record's name and flag, else what it showed last.
    Shown shown(int id) const;
    // The tick alone, without looking up the name: views ask for it on every paint.
    bool ticked(int id) const;
    // A row of an earlier load that the table, holding a profile that ended early, has no record of.
    bool isLeftOver(int id) const;
    void remember();
    void tableChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);
    void allChanged();

    AchievementTable& m_table;
    std::vector<Shown> m_rows;
    // The style's warning icon, made once on first use rather than on every paint of a hint.
    mutable QIcon m_warningIcon;
};
