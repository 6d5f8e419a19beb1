#pragma once

#include "lang/Notice.h"

// What a save tells and asks while it runs, so that ProfileDocument can run the sequence once for
// both programs: the window answers in message boxes, the tool on the terminal or by --force, and
// the tests as they are told.
class SaveConversation
{
public:
    virtual ~SaveConversation() = default;

    // What one attempt of the save has to tell, in its turn.
    virtual void report(const Notices& notices) = 0;
    // No backup could be made; `question` asks whether to save without one, and says whether there
    // is a backup from before. True to go on.
    virtual bool goOnWithoutBackup(const Notice& question) = 0;
    // No journal could be made anywhere, so that a crash in the save could leave the profile half
    // written; `question` (NO_JOURNAL) names the profile. True to go on.
    virtual bool goOnWithoutJournal(const Notice& question) = 0;
};
