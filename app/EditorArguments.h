#pragma once

#include <QString>
#include <QStringList>

// The editor's command line: the switch "/DEBUG" and, optionally, the profile to open. The
// argument lists start with the program's own path, as QCoreApplication::arguments() gives them.
namespace EditorArguments {

// "Orvane Profile Editor", with "(Debug mode)" appended directly in debug mode.
QString applicationTitle(bool debugMode);

// True when an argument other than the program's path equals `param`, both in upper case by
// the locale's rules.
bool IsParamPresent(const QString& param, const QStringList& arguments);

// The first argument that is not `debugSwitch`: a profile to open instead of the default one.
// An argument that names no existing file and looks like a switch (it begins with "-", or is "/"
// and letters only, as a mistyped "/DEBUG" is) is passed over and added to `ignored`.
QString profileArgument(const QString& debugSwitch, const QStringList& arguments, QStringList* ignored = nullptr);

// The text the editor prints when an argument is "--help" or "--version", else an empty string.
// Both are answered before any window exists, so that they work without a display.
QString infoText(const QStringList& arguments, const QString& version);

} // namespace EditorArguments
