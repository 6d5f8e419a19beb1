#pragma once

#include "lang/Notice.h"
#include "profile/AchievementTable.h"

#include <optional>

#include <array>
#include <utility>

class AchievedCheckBox;
class QDataWidgetMapper;
class QLineEdit;
class QObject;
class QPlainTextEdit;
class QWidget;

// The detail panel's fields over the table's current record (the design's dsData): bound to it by
// a mapper, the Current field taking a typed counter in when asked, the read-only fields in the
// button-face colour, and Current read-only on an achievement without a counter.
class DetailPanel
{
public:
    struct Fields
    {
        QLineEdit& current;
        AchievedCheckBox& achieved;
        QLineEdit& name;
        QPlainTextEdit& requirement;
        QLineEdit& required;
        QPlainTextEdit& award;
    };

    // The mapper is a child of `owner`.
    DetailPanel(AchievementTable& table, Fields fields, QObject& owner);

    // Shows the current record, or empty fields when there is none or while blank.
    void showCurrent();
    // While the list shows no row the panel shows no achievement: empty fields, nothing to edit.
    void setBlank(bool blank);
    // Takes the text typed into Current into the table; refused when it is no whole number.
    std::optional<Notice> commit();
    // Shows the stored value in Current again, in place of what was typed.
    void revert();

private:
    // The fields with the columns they show.
    std::array<std::pair<QWidget*, AchievementTable::Column>, 6> bindings() const;

    AchievementTable& m_table;
    Fields m_fields;
    QDataWidgetMapper* m_mapper;
    bool m_blank = false;
};
