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
    // The stored member: a number, or the one text field; both null for a calculated column.
    std::optional<qint32> AchievementRecord::*number;
    std::optional<QString> AchievementRecord::*text;
    // A calculated column's text is the language text of the ID followed by this ("8.Name").
    QStringView languageKey;
    OnSave onSave;

    bool isStored() const { return number || text; }
    // Whether two records agree in this field; true for a calculated one, which follows the ID.
    bool sameIn(const AchievementRecord& a, const AchievementRecord& b) const
    {
        return number ? a.*number == b.*number : !text || a.*text == b.*text;
    }
};

// In column order.
inline constexpr std::array<Field, AchievementTable::ColumnCount> All{{
    {AchievementTable::ID, u"ID", u"id", &AchievementRecord::id, nullptr, {}, OnSave::Kept},
    {AchievementTable::Name, u"internalName", u"internalName", nullptr, &AchievementRecord::name, {}, OnSave::Kept},
    {AchievementTable::Value, u"Value", u"value", &AchievementRecord::value, nullptr, {}, OnSave::Written},
    {AchievementTable::RequiredValue,
     u"RequiredValue",
     u"requiredValue",
     &AchievementRecord::requiredValue,
     nullptr,
     {},
     OnSave::Kept},
    {AchievementTable::IsSet, u"IsSet", u"isSet", &AchievementRecord::isSet, nullptr, {}, OnSave::Written},
    {AchievementTable::cPos, u"dataOffset", u"dataOffset", &AchievementRecord::cPos, nullptr, {}, OnSave::WrittenAt},
    {AchievementTable::fPos, u"flagOffset", u"flagOffset", &AchievementRecord::fPos, nullptr, {}, OnSave::WrittenAt},
    {AchievementTable::cName, u"Name", u"name", nullptr, nullptr, u".Name", OnSave::Kept},
    {AchievementTable::cDescription, u"Description", u"description", nullptr, nullptr, u".Description", OnSave::Kept},
    {AchievementTable::cTooltip, u"Tooltip", u"tooltip", nullptr, nullptr, u".ToolTip", OnSave::Kept},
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
