#include "ui/list/CheckListAccessible.h"

#include "ui/list/CheckListItemAccessible.h"
#include "ui/list/ShownRows.h"
#include "ui/widgets/AccessibleOverride.h"

#include <QListView>

using namespace Qt::Literals::StringLiterals;

namespace {

// Marks the views that take this interface in place of Qt's.
constexpr char Marker[] = "orvaneCheckList";

// Null passes the object on, so an unmarked view keeps Qt's interface. Qt tries the class names up
// the inheritance chain, which brings subclasses of QListView here as well.
QAccessibleInterface* checkListFactory(const QString& key, QObject* object)
{
    if (key == u"QListView"_s && object && object->property(Marker).toBool())
        return new CheckListAccessible(static_cast<QListView*>(object));
    return nullptr;
}

} // namespace

void CheckListAccessible::enable(QListView* view)
{
    AccessibleOverride::enable<CheckListAccessible>(view, Marker, &checkListFactory);
}

CheckListAccessible::CheckListAccessible(QListView* view) : QAccessibleWidget(view, QAccessible::List)
{
    // This listens to the view's own model, since announceTicks() expects shown rows; the
    // connections below go to the bottom model.
    QObject::connect(view->model(), &QAbstractItemModel::dataChanged, &m_watcher,
                     [this](const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
                         announceTicks(topLeft, bottomRight, roles);
                     });
    // Rows coming or going in the bottom model may renumber the items; the filter only shows and
    // hides them.
    QAbstractItemModel* const source = sourceModel();
    const auto forget = [this] { forgetItems(); };
    QObject::connect(source, &QAbstractItemModel::modelReset, &m_watcher, forget);
    QObject::connect(source, &QAbstractItemModel::layoutChanged, &m_watcher, forget);
    QObject::connect(source, &QAbstractItemModel::rowsInserted, &m_watcher, forget);
    QObject::connect(source, &QAbstractItemModel::rowsRemoved, &m_watcher, forget);
    QObject::connect(source, &QAbstractItemModel::rowsMoved, &m_watcher, forget);
}

CheckListAccessible::~CheckListAccessible()
{
    forgetItems();
}

QListView* CheckListAccessible::view() const
{
    return static_cast<QListView*>(widget());
}

QAbstractItemModel* CheckListAccessible::sourceModel() const
{
    QAbstractItemModel* const model = view()->model();
    const auto* shown = dynamic_cast<const ShownRows*>(model);
    return shown ? shown->sourceModel() : model;
}

QModelIndex CheckListAccessible::shownIndex(int sourceRow) const
{
    const QAbstractItemModel* const model = view()->model();
    if (!model)
        return {};
    const auto* shown = dynamic_cast<const ShownRows*>(model);
    return shown ? shown->mapFromSource(shown->sourceModel()->index(sourceRow, 0)) : model->index(sourceRow, 0);
}

int CheckListAccessible::sourceRow(const QModelIndex& shown) const
{
    const auto* rows = dynamic_cast<const ShownRows*>(shown.model());
    const QModelIndex index = rows ? rows->mapToSource(shown) : shown;
    return index.isValid() ? index.row() : -1;
}

int CheckListAccessible::childCount() const
{
    const QAbstractItemModel* model = view()->model();
    return model ? model->rowCount(view()->rootIndex()) : 0;
}

QAccessibleInterface* CheckListAccessible::child(int index) const
{
    const QAbstractItemModel* model = view()->model();
    if (!model || index < 0 || index >= childCount())
        return nullptr;
    // If a filter hides bottom rows 0 and 1, child 0 is kept under key 2.
    const int row = sourceRow(model->index(index, 0, view()->rootIndex()));
    if (row < 0)
        return nullptr;
    // A known row gets the same interface again, which also preserves the tick it saw last.
    if (const auto found = m_items.constFind(row); found != m_items.constEnd())
        return QAccessible::accessibleInterface(*found);
    auto* item = new CheckListItemAccessible(view(), row);
    m_items.insert(row, QAccessible::registerAccessibleInterface(item));
    return item;
}

int CheckListAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    const auto* item = dynamic_cast<const CheckListItemAccessible*>(child);
    // An item this list does not keep has no position, nor has one whose row is filtered out.
    if (!item || !m_items.contains(item->sourceRow()))
        return -1;
    const QModelIndex shown = item->index();
    return shown.isValid() ? shown.row() : -1;
}

QAccessibleInterface* CheckListAccessible::childAt(int x, int y) const
{
    // Screen readers pass screen coordinates, while indexAt() expects the viewport's.
    const QModelIndex shown = view()->indexAt(view()->viewport()->mapFromGlobal(QPoint(x, y)));
    return shown.isValid() ? child(shown.row()) : nullptr;
}

QAccessibleInterface* CheckListAccessible::focusChild() const
{
    const QModelIndex current = view()->currentIndex();
    return view()->hasFocus() && current.isValid() ? child(current.row()) : nullptr;
}

void CheckListAccessible::announceTicks(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                        const QList<int>& roles)
{
    // By Qt's convention an empty role list means that anything may have changed, so it must not
    // be skipped.
    if (!QAccessible::isActive() || (!roles.isEmpty() && !roles.contains(Qt::CheckStateRole)))
        return;
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
        // Rows without an item are passed over: no one has been given an interface whose state
        // could be out of date.
        const auto found = m_items.constFind(sourceRow(topLeft.sibling(row, 0)));
        if (found == m_items.constEnd())
            continue;
        // A row re-ticked to what it showed (the list re-reads every tick after a load) is no change.
        auto* item = static_cast<CheckListItemAccessible*>(QAccessible::accessibleInterface(*found));
        if (!item || !item->tickChanged())
            continue;
        QAccessible::State changed;
        // The event's state names the bits that changed, not their new values, so `checked` is set
        // for an unticking too.
        changed.checked = true;
        QAccessibleStateChangeEvent event(item, changed);
        QAccessible::updateAccessibility(&event);
    }
}

void CheckListAccessible::forgetItems()
{
    // The member is emptied before the deletions, so a lookup during them cannot find an id that
    // is on its way out.
    const QHash<int, QAccessible::Id> items = std::exchange(m_items, {});
    for (const QAccessible::Id id : items)
        QAccessible::deleteAccessibleInterface(id);
}
