#include "ui/DetailPanel.h"

#include "ui/widgets/AchievedCheckBox.h"
#include "ui/widgets/CounterValidator.h"
#include "ui/widgets/FieldDelegate.h"
#include "ui/widgets/ReadOnlyFieldAccessible.h"

#include <QApplication>
#include <QDataWidgetMapper>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPlainTextEdit>

namespace {

// Read-only fields take the button-face colour, editable ones the window colour.
void setFaceColour(QWidget& widget, bool face)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Base, QApplication::palette(&widget).color(face ? QPalette::Button : QPalette::Base));
    widget.setPalette(palette);
}

} // namespace

DetailPanel::DetailPanel(AchievementTable& table, Fields fields, QObject& owner)
    : m_table(table), m_fields(fields), m_mapper(new QDataWidgetMapper(&owner))
{
    m_mapper->setModel(&m_table);
    m_mapper->setItemDelegate(new FieldDelegate(m_mapper));
    m_mapper->setSubmitPolicy(QDataWidgetMapper::ManualSubmit);
    for (const auto& [widget, column] : bindings())
        m_mapper->addMapping(widget, column);
    m_fields.current.setValidator(new CounterValidator(&m_fields.current));
    for (QWidget* field : {static_cast<QWidget*>(&m_fields.name), static_cast<QWidget*>(&m_fields.requirement),
                           static_cast<QWidget*>(&m_fields.required), static_cast<QWidget*>(&m_fields.award)})
        setFaceColour(*field, true);
    for (QWidget* field : {static_cast<QWidget*>(&m_fields.name), static_cast<QWidget*>(&m_fields.requirement),
                           static_cast<QWidget*>(&m_fields.required), static_cast<QWidget*>(&m_fields.award),
                           static_cast<QWidget*>(&m_fields.current)})
        ReadOnlyFieldAccessible::enable(field);
}

std::array<std::pair<QWidget*, AchievementTable::Column>, 6> DetailPanel::bindings() const
{
    return {{
        {&m_fields.current, AchievementTable::Value},
        {&m_fields.achieved, AchievementTable::IsSet},
        {&m_fields.name, AchievementTable::cName},
        {&m_fields.requirement, AchievementTable::cDescription},
        {&m_fields.required, AchievementTable::RequiredValue},
        {&m_fields.award, AchievementTable::cTooltip},
    }};
}

void DetailPanel::setBlank(bool blank)
{
    if (blank == m_blank)
        return;
    m_blank = blank;
    // Unbound, the fields stay empty also when the table's record changes underneath.
    if (blank) {
        m_mapper->clearMapping();
    } else {
        for (const auto& [widget, column] : bindings())
            m_mapper->addMapping(widget, column);
    }
    showCurrent();
}

void DetailPanel::showCurrent()
{
    if (m_table.hasCurrent() && !m_blank) {
        m_mapper->setCurrentIndex(m_table.currentRow());
    } else {
        for (const auto& [widget, column] : bindings())
            widget->metaObject()->userProperty().write(widget, QVariant());
    }
    // Current is read-only on a record without a value. The field's colour goes with its state,
    // so both change only when the state does: a load moves through every record.
    const bool locked = m_blank || m_table.isNull(AchievementTable::Value);
    if (locked != m_fields.current.isReadOnly()) {
        m_fields.current.setReadOnly(locked);
        setFaceColour(m_fields.current, locked);
        // Tab passes a field that takes nothing; a click still selects its text to copy.
        m_fields.current.setFocusPolicy(locked ? Qt::ClickFocus : Qt::StrongFocus);
    }
}

std::optional<Notice> DetailPanel::commit()
{
    if (m_blank || !m_table.hasCurrent() || m_mapper->currentIndex() != m_table.currentRow())
        return std::nullopt;
    // Only the Current field holds an edit of its own: the achieved box is taken in as it is
    // clicked. Text shown by the mapper, not typed, is nothing to take in.
    if (m_fields.current.isReadOnly() || !m_fields.current.isModified())
        return std::nullopt;
    const QString text = m_fields.current.text();
    if (!AchievementTable::isIntegerText(text))
        return Notice::invalidValue(text);
    m_table.setData(m_table.index(m_table.currentRow(), AchievementTable::Value), text);
    m_fields.current.setModified(false);
    return std::nullopt;
}

void DetailPanel::revert()
{
    m_mapper->revert();
    m_fields.current.setModified(false);
}
