/*
 * Interprets the command line for main() from plain string lists and keeps no state, so infoText()
 * can run before the application object exists. The help and version text is asked for first; an
 * empty answer lets start-up go on to the switch test, the title and the choice of profile. Letter
 * case is ignored for the debug switch, but not for "--help" and "--version".
 */
#include "app/EditorArguments.h"

#include <QFileInfo>
#include <QLocale>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

bool sameSwitch(const QString& argument, const QString& param)
{
    const QLocale locale;
    return locale.toUpper(argument) == locale.toUpper(param);
}

bool looksLikeSwitch(const QString& argument)
{
    if (argument.size() > 1 && argument.startsWith(u'-'))
        return true;
    // A folder such as "/tmp" matches too, having only letters after the slash, which is why
    // profileArgument() also asks whether the file exists.
    return argument.size() > 1 && argument.startsWith(u'/') &&
           std::all_of(argument.begin() + 1, argument.end(), [](QChar c) { return c.isLetter(); });
}

} // namespace

QString EditorArguments::applicationTitle(bool debugMode)
{
    QString title = u"Orvane Profile Editor"_s;
    if (debugMode)
        title += u"(Debug mode)"_s;
    return title;
}

bool EditorArguments::IsParamPresent(const QString& param, const QStringList& arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (sameSwitch(arguments[i], param))
            return true;
    }
    return false;
}

QString EditorArguments::profileArgument(const QString& debugSwitch, const QStringList& arguments, QStringList* ignored)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (sameSwitch(argument, debugSwitch))
            continue;
        // A mistyped switch taken for a profile would open nothing instead of the default profile.
        if (looksLikeSwitch(argument) && !QFileInfo::exists(argument)) {
            if (ignored)
                ignored->append(argument);
            continue;
        }
        // The first hit ends the walk, so later arguments are neither opened nor added to
        // `ignored`.
        return argument;
    }
    return {};
}

QString EditorArguments::infoText(const QStringList& arguments, const QString& version)
{
    const QStringList options = arguments.mid(1);
    // Tested before "--version", so help wins when both are given, wherever they stand in the
    // list.
    if (options.contains(u"--help"_s)) {
        return u"Usage: orvane-profile-editor [/DEBUG] [PROFILE]\n"
               "Edits the achievements and counters in a Mass Effect profile.\n"
               "\n"
               "Arguments:\n"
               "  PROFILE      the profile to open (default: the first Profile.MassEffectProfile\n"
               "               found in the save folders)\n"
               "  /DEBUG       show the raw achievement table in a grid, file positions included\n"
               "\n"
               "Options:\n"
               "  --help       print this help and exit\n"
               "  --version    print the version and exit\n"
               "\n"
               "Saving copies the profile to <profile>.backup before writing.\n"_s;
    }
    if (options.contains(u"--version"_s))
        return u"orvane-profile-editor %1\n"_s.arg(version);
    return {};
}
