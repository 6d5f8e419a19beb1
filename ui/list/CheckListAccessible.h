#pragma once

#include <QAccessibleWidget>
#include <QHash>
#include <QObject>

class QAbstractItemModel;
class QListView;
class QModelIndex;

// What a screen reader sees of a list of check boxes: one item per shown row, which the list's
// current row, selection and ticks follow. Qt's own list items answer a toggle by selecting the
// row; these tick it, as Space does.
class CheckListAccessible : public QAccessibleWidget
{
public:
    // Gives `view` this interface. Called once its model is set and before it is first shown.
    static void enable(QListView* view);

    explicit CheckListAccessible(QListView* view);
    ~CheckListAccessible() override;
    CheckListAccessible(const CheckListAccessible&) = delete;
    CheckListAccessible& operator=(const CheckListAccessible&) = delete;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    QListView* view() const;
    // The row of the view's model that a row of the bottom model shows, invalid when hidden; and
    // back. Items are kept by the bottom row, which the view's filters do not move.
    QModelIndex shownIndex(int sourceRow) const;
    int sourceRow(const QModelIndex& shown) const;

private:
    QAbstractItemModel* sourceModel() const;
    void announceTicks(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles);
    void forgetItems();

    mutable QHash<int, QAccessible::Id> m_items;
    // Holds the connections to the models for as long as the interface lives.
    QObject m_watcher;
};
