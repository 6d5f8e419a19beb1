#pragma once

#include <QObject>

#include <array>
#include <functional>

class AchievementList;
class AchievementTable;
class EditHistory;
class QAction;
class QListView;

// Achieve, Unachieve and Complete over many achievements, each one undoable step: from the Edit
// menu over every achievement, or over the rows the filter shows while it is set; from the check
// list's context menu and its Space key over the selected rows. Complete also raises each counter
// below its requirement to it.
class BulkActions : public QObject
{
    Q_OBJECT

public:
    enum class Kind { Achieve, Unachieve, Complete };

    // `menu` holds the Edit menu's three actions in the order of Kind; `commit` takes in the
    // pending edit first and is false when that is refused.
    BulkActions(AchievementTable& table, EditHistory& history, AchievementList& list, QListView& view,
                std::array<QAction*, 3> menu, std::function<bool()> commit, QObject* parent = nullptr);

    void run(Kind kind, const QList<int>& ids);
    // The menu's captions, which name the count of shown rows while the filter is set.
    void retranslate();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply(Kind kind, const QList<int>& ids);
    void runOnMenu(Kind kind);
    void showContextMenu(const QPoint& at);

    AchievementTable& m_table;
    EditHistory& m_history;
    AchievementList& m_list;
    QListView& m_view;
    std::array<QAction*, 3> m_menu;
    // The context menu's actions, over the selected rows.
    std::array<QAction*, 3> m_selected;
    std::function<bool()> m_commit;
};
