#include "ui/list/NoMatchNote.h"

#include "lang/LangStrings.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QLabel>

NoMatchNote::NoMatchNote(QAbstractItemView& view) : QObject(&view), m_view(view), m_label(new QLabel(view.viewport()))
{
    m_label->setObjectName(QStringLiteral("lNoMatch"));
    m_label->setWordWrap(true);
    m_label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_label->setForegroundRole(QPalette::PlaceholderText);
    m_label->setVisible(false);
    view.viewport()->installEventFilter(this);
}

void NoMatchNote::show(bool noneShown, const QString& filter)
{
    const QString text = noneShown ? GetString(u"NO_MATCH").arg(filter.simplified()) : QString();
    m_label->setText(text);
    m_label->setVisible(noneShown);
    m_view.setAccessibleDescription(text);
    place();
}

bool NoMatchNote::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize)
        place();
    return QObject::eventFilter(watched, event);
}

void NoMatchNote::place()
{
    const int margin = m_label->fontMetrics().height() / 2;
    m_label->setGeometry(m_view.viewport()->rect().adjusted(margin, margin, -margin, -margin));
}
