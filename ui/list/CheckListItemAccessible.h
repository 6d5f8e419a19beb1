#pragma once

#include <QAccessibleActionInterface>
#include <QAccessibleInterface>
#include <QModelIndex>
#include <QPointer>

class CheckListAccessible;
class QListView;

// One row of a check list as a screen reader sees it: its text as the name, its accessible
// description, its tick as the checked state; the toggle action ticks or unticks it through the
// model, as Space does. Made and kept by the list's interface.
class CheckListItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    CheckListItemAccessible(QListView* view, int sourceRow);

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& name) override;
    QStringList keyBindingsForAction(const QString& name) const override;

    int sourceRow() const { return m_sourceRow; }
    // The view's row now, invalid while a filter hides it.
    QModelIndex index() const;
    // True when the tick differs from the one seen last, which it then remembers.
    bool tickChanged();

private:
    CheckListAccessible* list() const;

    const QPointer<QListView> m_view;
    const int m_sourceRow;
    Qt::CheckState m_lastTick;
};
