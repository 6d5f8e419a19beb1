#pragma once

#include <QAccessible>
#include <QWidget>

// Gives a widget an accessible interface of this program's own in place of Qt's: `factory` is
// installed once for `Interface`, the widget is marked with `marker` as one the factory answers
// for, and an interface Qt made for the widget while it was being made gives way.
namespace AccessibleOverride {

template <typename Interface> void enable(QWidget* widget, const char* marker, QAccessible::InterfaceFactory factory)
{
    static const bool installed = [factory] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
    widget->setProperty(marker, true);
    QAccessibleInterface* const made = QAccessible::queryAccessibleInterface(widget);
    if (made && !dynamic_cast<Interface*>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

} // namespace AccessibleOverride
