#pragma once

#include "profile/AchievementTable.h"

#include <QStringView>

#include <array>
#include <optional>

// Every column of the achievement table in one place: the record's member behind it, its title in
// the debug grid, its key in a dump of `show --json`, and what a save does with it.
namespace AchievementFields {

enum class OnSave {
    Kept,      // never written
    Written,   // a save writes it into the profile
    WrittenAt, // a position in the profile that a save writes at
};

struct Field
{
    AchievementTable::Column column;
    QStringView title;
    QStringView jsonKey;
    OnSave onSave;
    // The stored member: a number, or the one text field; both null for a calculated column.
    std::optional<qint32> AchievementRecord::*number = nullptr;
    std::optional<QString> AchievementRecord::*text = nullptr;
    // A calculated column's text is the language text of the ID followed by this ("8.Name").
    QStringView languageKey = {};

    // Whether two records agree in this field; true for a calculated one, which follows the ID.
    bool sameIn(const AchievementRecord& a, const AchievementRecord& b) const
    {
        return number ? a.*number == b.*number : !text || a.*text == b.*text;
    }
};

// In column order.
using T = AchievementTable;
using R = AchievementRecord;
inline constexpr std::array<Field, AchievementTable::ColumnCount> All{{
    {T::ID, u"ID", u"id", OnSave::Kept, &R::id},
    {T::Name, u"internalName", u"internalName", OnSave::Kept, nullptr, &R::name},
    {T::Value, u"Value", u"value", OnSave::Written, &R::value},
    {T::RequiredValue, u"RequiredValue", u"requiredValue", OnSave::Kept, &R::requiredValue},
    {T::IsSet, u"IsSet", u"isSet", OnSave::Written, &R::isSet},
    {T::cPos, u"dataOffset", u"dataOffset", OnSave::WrittenAt, &R::cPos},
    {T::fPos, u"flagOffset", u"flagOffset", OnSave::WrittenAt, &R::fPos},
    {T::cName, u"Name", u"name", OnSave::Kept, nullptr, nullptr, u".Name"},
    {T::cDescription, u"Description", u"description", OnSave::Kept, nullptr, nullptr, u".Description"},
    {T::cTooltip, u"Tooltip", u"tooltip", OnSave::Kept, nullptr, nullptr, u".ToolTip"},
}};

constexpr bool inColumnOrder()
{
    for (std::size_t at = 0; at < All.size(); ++at) {
        if (All[at].column != static_cast<AchievementTable::Column>(at))
            return false;
    }
    return true;
}
static_assert(inColumnOrder());

inline const Field& of(AchievementTable::Column column)
{
    return All[static_cast<std::size_t>(column)];
}

} // namespace AchievementFields
