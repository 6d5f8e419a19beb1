#pragma once

#include <QString>
#include <QStringList>

class QComboBox;
class QWidget;

// What the main window keeps between starts: its place and size as it was last closed, and the
// language chosen in it. They lie in settings.ini in the platform's folder for a program's
// settings: ~/.config/orvane-profile-editor on Linux (or under $XDG_CONFIG_HOME), and
// %LOCALAPPDATA%\orvane-profile-editor on Windows.
namespace WindowMemory {

// How the window comes to its first place.
enum class Opening {
    // Where it was when last closed, within the screens there are now.
    Remembered,
    // Nothing stored: it takes most of the screen.
    FirstStart,
    // At the design's size, centred: for pictures that must not depend on a player's choices.
    AsDesigned,
};

// Makes the window open as designed and keeps nothing for the rest of the run.
void forgetAll();

QString settingsFile();

// Gives the window its stored place and size, where there are any.
Opening restore(QWidget& window);
void store(const QWidget& window);

// Fills the language chooser, quietly, and selects the language to start in: the one chosen last,
// where it is among `languages`; else the one the system's language decides. Returns its index.
int fillChooser(QComboBox& chooser, const QStringList& languages);
void storeLanguage(const QString& language);

} // namespace WindowMemory
