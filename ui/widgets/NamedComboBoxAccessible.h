#pragma once

#include <QAccessibleWidget>

class QComboBox;

// What a screen reader sees of a drop-down list that accepts only its own items: named by its
// accessible name, its item as its value. Qt's own interface on Linux gives the current item as
// the name, so that the language chooser was heard by the language it shows, not by what it is for.
class NamedComboBoxAccessible : public QAccessibleWidget
{
public:
    // Gives `combo` this interface, before it is first shown.
    static void enable(QComboBox* combo);

    explicit NamedComboBoxAccessible(QComboBox* combo);

    // The one child is the list the drop-down opens.
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    QString text(QAccessible::Text t) const override;

    QStringList actionNames() const override;
    QString localizedActionDescription(const QString& actionName) const override;
    void doAction(const QString& actionName) override;

private:
    QComboBox* comboBox() const;
};
