#include "ui/widgets/NamedComboBoxAccessible.h"

#include "ui/widgets/AccessibleOverride.h"
#include <QAbstractItemView>
#include <QComboBox>
#include <QKeySequence>

namespace {

// Marks the combo boxes that take this interface in place of Qt's.
constexpr char Marker[] = "orvaneNamedComboBox";

QAccessibleInterface* namedComboBoxFactory(const QString& key, QObject* object)
{
    Q_UNUSED(key);
    if (auto* combo = qobject_cast<QComboBox*>(object); combo && combo->property(Marker).toBool())
        return new NamedComboBoxAccessible(combo);
    return nullptr;
}

} // namespace

void NamedComboBoxAccessible::enable(QComboBox* combo)
{
    AccessibleOverride::enable<NamedComboBoxAccessible>(combo, Marker, &namedComboBoxFactory);
}

NamedComboBoxAccessible::NamedComboBoxAccessible(QComboBox* combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}

QComboBox* NamedComboBoxAccessible::comboBox() const
{
    return static_cast<QComboBox*>(widget());
}

int NamedComboBoxAccessible::childCount() const
{
    return 1;
}

QAccessibleInterface* NamedComboBoxAccessible::child(int index) const
{
    return index == 0 ? QAccessible::queryAccessibleInterface(comboBox()->view()) : nullptr;
}

int NamedComboBoxAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    return child && child->object() == comboBox()->view() ? 0 : -1;
}

QAccessibleInterface* NamedComboBoxAccessible::childAt(int x, int y) const
{
    Q_UNUSED(x);
    Q_UNUSED(y);
    return nullptr;
}

QString NamedComboBoxAccessible::text(QAccessible::Text t) const
{
    switch (t) {
    case QAccessible::Value:
        return comboBox()->currentText();
    case QAccessible::Accelerator:
        return QKeySequence(Qt::Key_Down).toString(QKeySequence::NativeText);
    default:
        return QAccessibleWidget::text(t);
    }
}

QStringList NamedComboBoxAccessible::actionNames() const
{
    return {showMenuAction(), pressAction()};
}

QString NamedComboBoxAccessible::localizedActionDescription(const QString& actionName) const
{
    if (actionName == showMenuAction() || actionName == pressAction())
        return QComboBox::tr("Open the combo box selection popup");
    return QAccessibleWidget::localizedActionDescription(actionName);
}

void NamedComboBoxAccessible::doAction(const QString& actionName)
{
    if (actionName != showMenuAction() && actionName != pressAction())
        QAccessibleWidget::doAction(actionName);
    else if (comboBox()->view()->isVisible())
        comboBox()->hidePopup();
    else
        comboBox()->showPopup();
}
