#pragma once

#include "discovery/GameCheck.h"
#include "profile/PendingChanges.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <functional>
#include <vector>

class DemoProfile;
class EditHistory;
class MessageBoxMessages;
class ProfileDocument;
class ProfileStatusBar;
class QStatusBar;
class QWidget;

// Keeps the player's work in the open profile: saves it, with the save's questions, and checks
// what was saved; reads a profile that changed on disk again, keeping the pending changes; asks
// before an action would drop them; and takes values from a copy of the profile or another file.
class WorkKeeper
{
public:
    // What the keeper uses of the main window.
    struct Window
    {
        // The parent of the keeper's dialogs and message boxes.
        QWidget& owner;
        MessageBoxMessages& messages;
        QStatusBar& statusBar;
        ProfileStatusBar& status;
        // Takes in the edit still in a field; reports a refusal and returns false.
        std::function<bool()> commitEdit;
        // Opens a profile, as File > Open does once it is chosen.
        std::function<void(const QString&)> load;
    };

    WorkKeeper(ProfileDocument& document, EditHistory& history, Window window);

    // Finds the running game before a save; the system's processes unless set otherwise.
    void setGameCheck(GameCheck check) { m_gameCheck = std::move(check); }

    // File > Save: writes the pending changes, or says that there is nothing to save.
    void save();
    // Before an action that would lose the pending changes: asks whether to save them, and
    // returns whether the action may go on. With Discard the table goes back to the saved profile.
    bool mayDropWork();
    // Opens `path` in place of the open profile, after asking about the pending changes.
    void openAnother(const QString& path);
    // Opens the player's copy of the demo profile, made first where there is none.
    void openDemo(const DemoProfile& demo);
    // Whether a file dropped on the window may be opened: its name must be valid UTF-8 and the
    // file a profile, read on the side so that the open profile and its edits stay; else says why.
    bool acceptsDrop(const QString& path);
    // Edit > Revert to saved: asks to drop the pending changes, then reads the profile again.
    void revert();
    // File > Restore: writes the backup or the original, as the player chooses, over the profile
    // and its pending changes.
    void restore();
    // File > Apply: adds the flags and counters of the file at `path` to the pending changes.
    void apply(const QString& path);
    // After a save: reads the profile back and checks every value the save wrote. The status bar
    // then says how many changes were saved and where the backup is; a difference is reported.
    bool verifySaved(int changes);

private:
    // A file to take values from, with how the preview names it: `named` holds "%1" for the
    // file's date, `missing` is shown when there is no such file.
    struct SourceFile
    {
        QString path;
        QString named;
        QString missing;
    };
    // Takes the flags and counters of a source into the table as one step, after showing what
    // would change. `files` are copies of the open profile when `copiesOfOpen`, which come back
    // whole, in place of the pending changes, and are saved at once; another file is taken in one
    // of two ways the user chooses and joins the pending changes.
    void takeFromSource(const QString& title, const std::vector<SourceFile>& files, bool copiesOfOpen);
    // Saves `pending` and checks what was saved; false when nothing was written. A restore passes
    // the copy's bytes, which the save writes back as they are.
    bool saveProfile(const std::vector<PendingChanges::Change>& pending, const QByteArray& restoredFrom = {});
    // Reads the profile again and makes `changes` on it once more, as one step; names those that
    // no longer apply. A profile that cannot be read whole is not loaded: the table and its
    // changes stay, and the player is told why.
    void reloadKeeping(const std::vector<PendingChanges::Change>& changes);
    // Before an action whose purpose drops the pending changes (Revert, Restore): asks `question`
    // (a counted key, with the profile's path) with the button `button`, unless nothing is pending.
    bool changesMayBeDropped(QStringView question, QStringView button);
    // False when the game runs and the user does not want to save anyway.
    bool gameCheckPasses();

    ProfileDocument& m_document;
    EditHistory& m_history;
    Window m_window;
    GameCheck m_gameCheck;
};
