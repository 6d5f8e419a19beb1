#pragma once

#include "lang/LangStrings.h"
#include "profile/ProfileDocument.h"
#include "support/RecordingMessages.h"

#include <QString>

// Saves as the window and the tool do: where no backup can be made, `messages` is asked whether
// to go on without one, and on OK the save is made again without it. What each save has to tell
// is recorded in `messages`.
inline SaveResult saveAnswering(ProfileDocument& document, RecordingMessages& messages)
{
    const SaveResult result = messages.take(document.save());
    if (result != SaveResult::NeedsBackup ||
        !messages.askOkCancel(GetString(QStringLiteral("WARNING")), GetString(QStringLiteral("CANT_BACKUP"))))
        return result;
    return messages.take(document.save(ProfileDocument::GoOn::WithoutBackup));
}
