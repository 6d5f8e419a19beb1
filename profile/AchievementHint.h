#pragma once

#include "profile/AchievementTable.h"

#include <QString>

#include <optional>

// A counter achievement whose tick and counter disagree, with the one edit that settles it. The
// editor only points these out; nothing changes until the user takes the fix.
struct AchievementHint
{
    enum class Kind {
        TickedBelowRequired, // achieved, but the counter is below the required value
        ReachedNotTicked,    // the counter has reached the required value, but it is not achieved
        NegativeCounter,     // the counter is below zero
    };

    qint32 id = 0;
    Kind kind = Kind::TickedBelowRequired;
    // The counter as a save would write it (an empty counter writes 0), and its target.
    qint32 value = 0;
    qint32 requiredValue = 0;
    // The fix: this field of the achievement takes this value.
    AchievementTable::Column fixColumn = AchievementTable::Value;
    qint32 fixValue = 0;

    // The hint for one achievement; none for a flag-only achievement or one whose counter and
    // tick agree. A negative counter of an achieved achievement is raised to the required value,
    // of one not achieved to 0. Without a positive required value only a negative counter counts.
    static std::optional<AchievementHint> of(const AchievementRecord& record);

    // Takes the fix on the table's record of this achievement, which becomes current. False
    // when the table holds no such achievement.
    bool apply(AchievementTable& table) const;

    // In the current language: the disagreement (the list row's tooltip, the text beside the
    // panel's fix button) and the fix (the button's caption).
    QString problem() const;
    QString fix() const;

    bool operator==(const AchievementHint&) const = default;
};
