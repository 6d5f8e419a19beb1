/*
 * Builds the sentences for a hint from its kind, its numbers and the column its fix would change.
 */
#include "ui/HintTexts.h"

#include "lang/LangStrings.h"

namespace HintTexts {

QString problem(const AchievementHint& hint)
{
    switch (hint.kind) {
    case AchievementHint::Kind::TickedBelowRequired:
        // Each arg fills the lowest-numbered placeholder left, so a translation's %1 is the value
        // and %2 the requirement, in whatever order it puts them.
        return GetString(u"HINT_TICKED_BELOW").arg(hint.value).arg(hint.requiredValue);
    case AchievementHint::Kind::ReachedNotTicked:
        return GetString(u"HINT_REACHED").arg(hint.value).arg(hint.requiredValue);
    case AchievementHint::Kind::NegativeCounter:
        return GetString(u"HINT_NEGATIVE").arg(hint.value);
    }
    return {};
}

QString fix(const AchievementHint& hint)
{
    // A fix to the tick needs no number; one to another column names the value it would store.
    if (hint.fixColumn == AchievementTable::IsSet)
        return GetString(u"FIX_ACHIEVE");
    return GetString(u"FIX_VALUE").arg(hint.fixValue);
}

} // namespace HintTexts
