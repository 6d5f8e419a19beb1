#include "ui/EmptyStateAccessible.h"

#include "ui/widgets/AccessibleOverride.h"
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
    AccessibleOverride::enable<EmptyStateAccessible>(page, Marker, &emptyStateFactory);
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
