#include "ui/FilterKeys.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

FilterKeys::FilterKeys(QWidget& window, QLineEdit& filter, QWidget& list)
    : QObject(&filter), m_filter(filter), m_list(list)
{
    auto* find = new QAction(&window);
    find->setObjectName(u"aFind"_s);
    find->setShortcut(QKeySequence::Find);
    find->setShortcutContext(Qt::WindowShortcut);
    connect(find, &QAction::triggered, this, [this] {
        if (!m_filter.isVisible())
            return;
        m_filter.setFocus(Qt::ShortcutFocusReason);
        m_filter.selectAll();
    });
    window.addAction(find);
    filter.installEventFilter(this);
    list.installEventFilter(this);
}

bool FilterKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == &m_list)
        return typedInList(*key);
    if (watched != &m_filter)
        return QObject::eventFilter(watched, event);
    switch (key->key()) {
    case Qt::Key_Escape:
        m_filter.clear();
        m_list.setFocus(Qt::ShortcutFocusReason);
        return true;
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_list.setFocus(Qt::ShortcutFocusReason);
        return true;
    default:
        return false;
    }
}

bool FilterKeys::typedInList(QKeyEvent& key)
{
    // Space ticks the row; shortcuts and the keys that move are the list's.
    const QString text = key.text();
    if (!m_filter.isVisible() || text.isEmpty() || !text.front().isPrint() || text.front().isSpace() ||
        (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    m_filter.setFocus(Qt::ShortcutFocusReason);
    m_filter.selectAll();
    m_filter.insert(text);
    return true;
}
