/*
 * Watches a line edit through an event filter and signals, and drives the hint label beside it.
 * Enter and Esc go to the two callbacks, while rejected input shows the range until the text
 * changes. The hint has no text from here until retranslate() runs.
 */
#include "ui/widgets/CounterField.h"

#include "lang/LangStrings.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <limits>

CounterField::CounterField(QLineEdit& field, QLabel& hint, std::function<void()> commit, std::function<void()> revert,
                           QObject* parent)
    : QObject(parent), m_field(field), m_hint(hint), m_commit(std::move(commit)), m_revert(std::move(revert))
{
    QPalette palette = m_hint.palette();
    palette.setColor(QPalette::WindowText, Qt::darkRed);
    m_hint.setPalette(palette);
    m_field.installEventFilter(this);
    connect(&m_field, &QLineEdit::inputRejected, this, &CounterField::showRange);
    connect(&m_field, &QLineEdit::textEdited, this, &CounterField::hideRange);
    // A value shown for another record is no refused one.
    connect(&m_field, &QLineEdit::textChanged, this, [this] {
        // setText() clears the modified flag and typing sets it, so this branch handles text set
        // by code.
        if (!m_field.isModified())
            hideRange();
    });
}

void CounterField::retranslate()
{
    m_hint.setText(
        GetString(u"COUNTER_RANGE").arg(std::numeric_limits<qint32>::min()).arg(std::numeric_limits<qint32>::max()));
}

void CounterField::showRange()
{
    m_hint.setVisible(true);
}

void CounterField::hideRange()
{
    m_hint.setVisible(false);
}

bool CounterField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_field && event->type() == QEvent::KeyPress && !m_field.isReadOnly()) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            m_commit();
            // Consumed here, so neither the field nor a dialog around it acts on the key.
            return true;
        case Qt::Key_Escape:
            m_revert();
            // Reverting to an identical text emits no textChanged, so the hint is hidden
            // explicitly.
            hideRange();
            return true;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}
