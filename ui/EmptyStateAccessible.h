#pragma once

#include <QAccessibleWidget>

class QWidget;

// What a screen reader sees of the page shown while no profile is open: its text and buttons
// while it is shown, nothing while a profile is open. Qt's own interface lists hidden children,
// and a screen reader could press "Open the demo profile" over an open profile.
class EmptyStateAccessible : public QAccessibleWidget
{
public:
    // Gives `page` this interface, before it is first shown.
    static void enable(QWidget* page);

    explicit EmptyStateAccessible(QWidget* page);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
};
