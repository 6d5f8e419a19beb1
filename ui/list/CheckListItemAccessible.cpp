#include "ui/list/CheckListItemAccessible.h"

#include "ui/list/CheckListAccessible.h"

#include <QListView>
#include <QWidget>
#include <QWindow>

namespace {

// An invalid index yields an empty variant, which converts to 0, Qt::Unchecked.
Qt::CheckState tickOf(const QModelIndex& index)
{
    return static_cast<Qt::CheckState>(index.data(Qt::CheckStateRole).toInt());
}

} // namespace

CheckListItemAccessible::CheckListItemAccessible(QListView* view, int sourceRow)
    : m_view(view), m_sourceRow(sourceRow), m_lastTick(Qt::Unchecked)
{
    // The present tick is the baseline, so tickChanged() reports only what changes after the item
    // was made.
    m_lastTick = tickOf(index());
}

CheckListAccessible* CheckListItemAccessible::list() const
{
    // The cast gives null for an interface of another kind, and index() is then invalid.
    return m_view ? dynamic_cast<CheckListAccessible*>(QAccessible::queryAccessibleInterface(m_view.data())) : nullptr;
}

QModelIndex CheckListItemAccessible::index() const
{
    const CheckListAccessible* const owner = list();
    return owner ? owner->shownIndex(m_sourceRow) : QModelIndex();
}

bool CheckListItemAccessible::isValid() const
{
    return index().isValid();
}

QWindow* CheckListItemAccessible::window() const
{
    return m_view ? m_view->window()->windowHandle() : nullptr;
}

QAccessibleInterface* CheckListItemAccessible::parent() const
{
    return m_view ? QAccessible::queryAccessibleInterface(m_view.data()) : nullptr;
}

QString CheckListItemAccessible::text(QAccessible::Text t) const
{
    const QModelIndex shown = index();
    switch (t) {
    case QAccessible::Name: {
        const QString name = shown.data(Qt::AccessibleTextRole).toString();
        return name.isEmpty() ? shown.data(Qt::DisplayRole).toString() : name;
    }
    case QAccessible::Description:
        return shown.data(Qt::AccessibleDescriptionRole).toString();
    default:
        return {};
    }
}

QRect CheckListItemAccessible::rect() const
{
    const QModelIndex shown = index();
    if (!shown.isValid())
        return {};
    const QRect row = m_view->visualRect(shown);
    // visualRect() is in viewport coordinates; only the corner needs mapping, as the size stays
    // the same.
    return {m_view->viewport()->mapToGlobal(row.topLeft()), row.size()};
}

QAccessible::State CheckListItemAccessible::state() const
{
    QAccessible::State state;
    const QModelIndex shown = index();
    if (!shown.isValid()) {
        state.invalid = true;
        return state;
    }
    if (!m_view->isVisible() || !m_view->viewport()->rect().intersects(m_view->visualRect(shown)))
        state.invisible = true;
    const Qt::ItemFlags flags = shown.flags();
    state.disabled = !(flags & Qt::ItemIsEnabled);
    if (flags & Qt::ItemIsSelectable) {
        state.selectable = true;
        state.focusable = true;
        state.selected = m_view->selectionModel() && m_view->selectionModel()->isSelected(shown);
        // The current row has the focus only while the list has it.
        state.focused = m_view->hasFocus() && m_view->currentIndex() == shown;
    }
    if (flags & Qt::ItemIsUserCheckable) {
        const Qt::CheckState tick = tickOf(shown);
        state.checkable = true;
        state.checked = tick == Qt::Checked;
        state.checkStateMixed = tick == Qt::PartiallyChecked;
    }
    return state;
}

void* CheckListItemAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The cast matters: the second base lies at another address than the object, and the caller
    // reads the bare pointer as that base.
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
}

QStringList CheckListItemAccessible::actionNames() const
{
    // An invalid index has no flags, so a hidden row offers no actions.
    const Qt::ItemFlags flags = index().flags();
    QStringList names;
    if (!(flags & Qt::ItemIsEnabled))
        return names;
    if (flags & Qt::ItemIsUserCheckable)
        names.append(toggleAction());
    if (flags & Qt::ItemIsSelectable)
        names.append(setFocusAction());
    return names;
}

void CheckListItemAccessible::doAction(const QString& name)
{
    // Passing this check also proves that the index is valid and the view alive.
    if (!actionNames().contains(name))
        return;
    const QModelIndex shown = index();
    if (name == setFocusAction()) {
        m_view->setCurrentIndex(shown);
        return;
    }
    // The same step as Space or a click on the tick: the model is asked for the next state.
    const Qt::CheckState tick = tickOf(shown);
    // With three states the tick cycles 0, 1, 2 and back, as (2 + 1) % 3 is 0. With two, a partial
    // tick becomes checked.
    const Qt::CheckState next = (shown.flags() & Qt::ItemIsUserTristate)
                                    ? static_cast<Qt::CheckState>((tick + 1) % 3)
                                    : (tick == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    m_view->model()->setData(shown, next, Qt::CheckStateRole);
}

QStringList CheckListItemAccessible::keyBindingsForAction(const QString& name) const
{
    return name == toggleAction() ? QStringList{QStringLiteral("Space")} : QStringList();
}

bool CheckListItemAccessible::tickChanged()
{
    // A hidden row leaves the remembered tick alone, so a change made meanwhile is found by the
    // next call after it is shown again.
    const QModelIndex shown = index();
    if (!shown.isValid())
        return false;
    const Qt::CheckState tick = tickOf(shown);
    if (tick == m_lastTick)
        return false;
    m_lastTick = tick;
    return true;
}
