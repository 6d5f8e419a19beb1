#pragma once

#include "profile/ProfileDocument.h"
#include "support/RecordingMessages.h"

// Saves as the window and the tool do: where no backup, or no journal, can be made, `messages` is
// asked whether to go on without, and on OK the save is made again without it. What each attempt
// has to tell is recorded in `messages`.
inline SaveResult saveAnswering(ProfileDocument& document, RecordingMessages& messages)
{
    return document.save(messages);
}
