#include "ui/widgets/ReadOnlyFieldAccessible.h"

#include "ui/widgets/AccessibleOverride.h"
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace {

// Marks the fields that take this interface in place of Qt's.
constexpr char Marker[] = "orvaneReadOnlyField";
// Set while Qt makes its own interface for a field, which this one then wraps.
bool makingQtOwn = false;

QAccessibleInterface* readOnlyFieldFactory(const QString& key, QObject* object)
{
    if (makingQtOwn || (key != u"QLineEdit"_s && key != u"QPlainTextEdit"_s) || !object ||
        !object->property(Marker).toBool())
        return nullptr;
    makingQtOwn = true;
    QAccessibleInterface* const own = QAccessible::queryAccessibleInterface(object);
    makingQtOwn = false;
    return own ? new ReadOnlyFieldAccessible(static_cast<QWidget*>(object), own) : nullptr;
}

} // namespace

void ReadOnlyFieldAccessible::enable(QWidget* field)
{
    AccessibleOverride::enable<ReadOnlyFieldAccessible>(field, Marker, &readOnlyFieldFactory);
}

ReadOnlyFieldAccessible::ReadOnlyFieldAccessible(QWidget* field, QAccessibleInterface* qtOwn)
    : m_field(field), m_own(qtOwn), m_ownId(QAccessible::uniqueId(qtOwn))
{
}

ReadOnlyFieldAccessible::~ReadOnlyFieldAccessible()
{
    // Qt's interface is registered for the field too; it goes with this one.
    if (QAccessible::accessibleInterface(m_ownId) == m_own)
        QAccessible::deleteAccessibleInterface(m_ownId);
}

bool ReadOnlyFieldAccessible::isReadOnly() const
{
    // Both kinds of field have the property.
    return m_field->property("readOnly").toBool();
}

bool ReadOnlyFieldAccessible::isValid() const
{
    return m_own->isValid();
}

QObject* ReadOnlyFieldAccessible::object() const
{
    return m_field;
}

QWindow* ReadOnlyFieldAccessible::window() const
{
    return m_own->window();
}

QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
ReadOnlyFieldAccessible::relations(QAccessible::Relation match) const
{
    return m_own->relations(match);
}

QAccessibleInterface* ReadOnlyFieldAccessible::focusChild() const
{
    return m_own->focusChild();
}

QAccessibleInterface* ReadOnlyFieldAccessible::childAt(int x, int y) const
{
    return m_own->childAt(x, y);
}

QAccessibleInterface* ReadOnlyFieldAccessible::parent() const
{
    return m_own->parent();
}

QAccessibleInterface* ReadOnlyFieldAccessible::child(int index) const
{
    return m_own->child(index);
}

int ReadOnlyFieldAccessible::childCount() const
{
    return m_own->childCount();
}

int ReadOnlyFieldAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    return m_own->indexOfChild(child);
}

QString ReadOnlyFieldAccessible::text(QAccessible::Text t) const
{
    return m_own->text(t);
}

void ReadOnlyFieldAccessible::setText(QAccessible::Text t, const QString& text)
{
    if (!isReadOnly())
        m_own->setText(t, text);
}

QRect ReadOnlyFieldAccessible::rect() const
{
    return m_own->rect();
}

QAccessible::Role ReadOnlyFieldAccessible::role() const
{
    return m_own->role();
}

QAccessible::State ReadOnlyFieldAccessible::state() const
{
    QAccessible::State state = m_own->state();
    state.editable = !isReadOnly();
    state.readOnly = isReadOnly();
    return state;
}

void* ReadOnlyFieldAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // A field that takes no typing offers no editing of its text either.
    if (type == QAccessible::EditableTextInterface && isReadOnly())
        return nullptr;
    return m_own->interface_cast(type);
}
