#include "ui/EmptyStateAccessible.h"

#include <QWidget>

namespace {

// Marks the pages that take this interface in place of Qt's.
constexpr char Marker[] = "orvaneEmptyState";

QAccessibleInterface* emptyStateFactory(const QString& key, QObject* object)
{
    Q_UNUSED(key);
    if (auto* page = qobject_cast<QWidget*>(object); page && page->property(Marker).toBool())
        return new EmptyStateAccessible(page);
    return nullptr;
}

} // namespace

void EmptyStateAccessible::enable(QWidget* page)
{
    static const bool installed = [] {
        QAccessible::installFactory(&emptyStateFactory);
        return true;
    }();
    Q_UNUSED(installed);
    page->setProperty(Marker, true);
    // An interface Qt made for the page while it was being made gives way to this one.
    QAccessibleInterface* const made = QAccessible::queryAccessibleInterface(page);
    if (made && !dynamic_cast<EmptyStateAccessible*>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

EmptyStateAccessible::EmptyStateAccessible(QWidget* page) : QAccessibleWidget(page, QAccessible::Pane) {}

int EmptyStateAccessible::childCount() const
{
    return widget()->isVisible() ? QAccessibleWidget::childCount() : 0;
}

QAccessibleInterface* EmptyStateAccessible::child(int index) const
{
    return widget()->isVisible() ? QAccessibleWidget::child(index) : nullptr;
}

int EmptyStateAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    return widget()->isVisible() ? QAccessibleWidget::indexOfChild(child) : -1;
}
