#pragma once

#include "profile/AchievementHint.h"

#include <QString>

// What the window says about a hint, in the current language: the disagreement, shown as the
// list row's tooltip and beside the panel's fix button, and the fix, the button's caption.
namespace HintTexts {

QString problem(const AchievementHint& hint);
QString fix(const AchievementHint& hint);

} // namespace HintTexts
