/*
 * Applies one of three changes to many achievements at once: set, unset, or set and raise the
 * value to what is required. Main menu actions, the view's context menu and the Space key each
 * gather a list of ids and pass it to run(), which calls apply() under the error guard. The ids
 * come from the selection, the filtered list or the whole table, depending on the entry point. The
 * edits go through the table's setData inside one bulk call on the history.
 */
#include "ui/BulkActions.h"

#include "lang/LangStrings.h"
#include "profile/AchievementLimits.h"
#include "profile/AchievementTable.h"
#include "ui/EditHistory.h"
#include "ui/ErrorReport.h"
#include "ui/list/AchievementList.h"

#include <QAction>
#include <QKeyEvent>
#include <QListView>
#include <QMenu>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr std::array<BulkActions::Kind, 3> Kinds = {BulkActions::Kind::Achieve, BulkActions::Kind::Unachieve,
                                                    BulkActions::Kind::Complete};

// The enum value doubles as the array index, so the menu, name and text arrays must all keep the
// order achieve, unachieve, complete.
size_t indexOf(BulkActions::Kind kind)
{
    return static_cast<size_t>(kind);
}

} // namespace

BulkActions::BulkActions(AchievementTable& table, EditHistory& history, AchievementList& list, QListView& view,
                         std::array<QAction*, 3> menu, std::function<bool()> commit, QObject* parent)
    : QObject(parent), m_table(table), m_history(history), m_list(list), m_view(view), m_menu(menu),
      m_commit(std::move(commit))
{
    const std::array<QString, 3> names = {u"aAchieveSelected"_s, u"aUnachieveSelected"_s, u"aCompleteSelected"_s};
    for (const Kind kind : Kinds) {
        connect(m_menu[indexOf(kind)], &QAction::triggered, this, [this, kind] { runOnMenu(kind); });
        QAction* selected = new QAction(this);
        selected->setObjectName(names[indexOf(kind)]);
        connect(selected, &QAction::triggered, this, [this, kind] { run(kind, m_list.selectedIds()); });
        m_selected[indexOf(kind)] = selected;
    }
    m_view.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&m_view, &QWidget::customContextMenuRequested, this, &BulkActions::showContextMenu);
    m_view.installEventFilter(this);
    // Must follow the loop, because it sets texts on the actions created there.
    retranslate();
}

// The number of shown rows is written into the menu texts here, so they go stale until this runs
// again after a change of filter, rows or language.
void BulkActions::retranslate()
{
    const bool filtered = !m_list.filterText().isEmpty();
    const auto shown = static_cast<int>(m_list.shownIds().size());
    const std::array<QString, 3> all = {u"miAchieveAll"_s, u"miUnachieveAll"_s, u"miCompleteAll"_s};
    const std::array<QString, 3> some = {u"miAchieveShown"_s, u"miUnachieveShown"_s, u"miCompleteShown"_s};
    const std::array<QString, 3> selected = {u"miAchieve"_s, u"miUnachieve"_s, u"miComplete"_s};
    for (size_t i = 0; i < Kinds.size(); ++i) {
        m_menu[i]->setText(filtered ? GetString(some[i]).arg(shown) : GetString(all[i]));
        m_selected[i]->setText(GetString(selected[i]));
    }
}

void BulkActions::runOnMenu(Kind kind)
{
    if (!m_list.filterText().isEmpty()) {
        run(kind, m_list.shownIds());
        return;
    }
    // Without a filter the ids come from the table itself, leaving out records that are not game
    // achievements.
    QList<int> ids;
    for (int row = 0; row < m_table.recordCount(); ++row) {
        const std::optional<qint32> id = m_table.record(row).id;
        if (AchievementLimits::isGameAchievement(id))
            ids.append(*id);
    }
    run(kind, ids);
}

void BulkActions::run(Kind kind, const QList<int>& ids)
{
    ErrorReport::runGuarded(m_view.window(), [&] { apply(kind, ids); });
}

void BulkActions::apply(Kind kind, const QList<int>& ids)
{
    // An empty list returns before the commit callback is called; a commit that returns false
    // stops the change before any row is touched.
    if (ids.isEmpty() || !m_commit())
        return;
    m_history.bulk([&] {
        for (const int id : ids) {
            // Ids are not row numbers, so each is looked up, and one no longer in the table is
            // skipped.
            const int row = m_table.rowOfId(id);
            if (row < 0 || !AchievementLimits::isGameAchievement(id))
                continue;
            m_table.setData(m_table.index(row, AchievementTable::IsSet), kind == Kind::Unachieve ? 0 : 1);
            const AchievementRecord& record = m_table.record(row);
            // Completing only ever raises a value: 3 of 10 becomes 10, while 12 of 10 stays 12. A
            // record lacking either number keeps its value.
            if (kind == Kind::Complete && record.value && record.requiredValue && *record.value < *record.requiredValue)
                m_table.setData(m_table.index(row, AchievementTable::Value), *record.requiredValue);
        }
    });
}

void BulkActions::showContextMenu(const QPoint& at)
{
    if (m_list.selectedIds().isEmpty())
        return;
    QMenu menu(&m_view);
    for (QAction* action : m_selected)
        menu.addAction(action);
    menu.exec(m_view.viewport()->mapToGlobal(at));
}

bool BulkActions::eventFilter(QObject* watched, QEvent* event)
{
    // Space over several rows achieves them all, or unachieves them when all are achieved; over
    // one row the list ticks it as before.
    if (watched == &m_view && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space && static_cast<QKeyEvent*>(event)->modifiers() == 0) {
        const QList<int> ids = m_list.selectedIds();
        if (ids.size() > 1) {
            // A mixed selection counts as not all achieved: with two of three set, the first Space
            // sets the third and the next one unsets all three.
            const bool allAchieved = std::all_of(ids.begin(), ids.end(), [this](int id) {
                const int row = m_table.rowOfId(id);
                return row >= 0 && m_table.record(row).isSet.value_or(0) != 0;
            });
            run(allAchieved ? Kind::Unachieve : Kind::Achieve, ids);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
