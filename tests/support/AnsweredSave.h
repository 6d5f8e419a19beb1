#pragma once

#include "lang/LangStrings.h"
#include "profile/ProfileDocument.h"
#include "profile/ProfileMessages.h"

#include <QString>

// Saves as the window and the tool do: where no backup can be made, `messages` is asked whether
// to go on without one, and on OK the save is made again without it.
inline SaveResult saveAnswering(ProfileDocument& document, ProfileMessages& messages)
{
    const SaveResult result = document.save();
    if (result != SaveResult::NeedsBackup ||
        !messages.askOkCancel(GetString(QStringLiteral("WARNING")), GetString(QStringLiteral("CANT_BACKUP"))))
        return result;
    return document.save(ProfileDocument::GoOn::WithoutBackup);
}
