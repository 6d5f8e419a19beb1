/*
 * Finds where an achievement's tick and counter disagree and turns that into one edit, with texts
 * to describe it. Finding it only reads the record and copies its numbers into the hint. Applying
 * it goes through the table's cursor, so the repaired achievement becomes the current record.
 */
#include "profile/AchievementHint.h"

#include "lang/LangStrings.h"

std::optional<AchievementHint> AchievementHint::of(const AchievementRecord& record)
{
    if (!record.id || !record.cPos || !record.requiredValue)
        return std::nullopt;
    AchievementHint hint;
    hint.id = *record.id;
    hint.value = record.value.value_or(0);
    hint.requiredValue = *record.requiredValue;
    const bool achieved = record.isSet.value_or(0) != 0;
    const bool hasTarget = hint.requiredValue > 0;
    // Tested before the target, because a counter below zero is reported even without one. A
    // counter of -3 with a target of 10 is fixed to 10 when achieved, to 0 when not.
    if (hint.value < 0) {
        hint.kind = Kind::NegativeCounter;
        hint.fixValue = achieved && hasTarget ? hint.requiredValue : 0;
    } else if (!hasTarget) {
        return std::nullopt;
    } else if (achieved && hint.value < hint.requiredValue) {
        hint.kind = Kind::TickedBelowRequired;
        hint.fixValue = hint.requiredValue;
    } else if (!achieved && hint.value >= hint.requiredValue) {
        hint.kind = Kind::ReachedNotTicked;
        hint.fixColumn = AchievementTable::IsSet;
        hint.fixValue = 1;
    } else {
        return std::nullopt;
    }
    return hint;
}

bool AchievementHint::apply(AchievementTable& table) const
{
    // This also fails when a pending edit is refused; nothing is written then either.
    if (!table.locateId(id))
        return false;
    table.setField(fixColumn, fixValue);
    return true;
}

QString AchievementHint::problem() const
{
    switch (kind) {
    case Kind::TickedBelowRequired:
        return GetString(u"HINT_TICKED_BELOW").arg(value).arg(requiredValue);
    case Kind::ReachedNotTicked:
        return GetString(u"HINT_REACHED").arg(value).arg(requiredValue);
    case Kind::NegativeCounter:
        return GetString(u"HINT_NEGATIVE").arg(value);
    }
    return {};
}

QString AchievementHint::fix() const
{
    if (fixColumn == AchievementTable::IsSet)
        return GetString(u"FIX_ACHIEVE");
    return GetString(u"FIX_VALUE").arg(fixValue);
}
