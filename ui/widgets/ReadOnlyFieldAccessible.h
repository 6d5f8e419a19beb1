#pragma once

#include <QAccessibleInterface>

class QWidget;

// What a screen reader sees of a text field that may be read-only (a line edit or a plain text
// edit): Qt's own interface, its text and caret included, but neither reported editable nor
// offering to edit its text while the field takes no typing, as Qt's own does.
class ReadOnlyFieldAccessible : public QAccessibleInterface
{
public:
    // Gives `field` this interface, before it is first shown.
    static void enable(QWidget* field);

    ReadOnlyFieldAccessible(QWidget* field, QAccessibleInterface* qtOwn);
    ~ReadOnlyFieldAccessible() override;
    ReadOnlyFieldAccessible(const ReadOnlyFieldAccessible&) = delete;
    ReadOnlyFieldAccessible& operator=(const ReadOnlyFieldAccessible&) = delete;

    bool isValid() const override;
    QObject* object() const override;
    QWindow* window() const override;
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override;
    QAccessibleInterface* focusChild() const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& text) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

private:
    bool isReadOnly() const;

    QWidget* m_field;
    // Qt's interface for the field, which answers all but the editable state.
    QAccessibleInterface* m_own;
    QAccessible::Id m_ownId;
};
