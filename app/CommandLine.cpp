/*
 * Answers questions about the program's argument list: whether a switch was given, and which
 * argument names the profile to open; it also makes the window title. Both walks over the list
 * start at index 1, past the program's own path, and compare switches through the same helper,
 * which ignores letter case. So an argument that counts as the debug switch in one walk is not
 * taken for the profile in the other.
 */
#include "app/CommandLine.h"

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
    // Letters only, so "/DEBUGG" matches but "/home/x.dat" does not, for its second slash.
    return argument.size() > 1 && argument.startsWith(u'/') &&
           std::all_of(argument.begin() + 1, argument.end(), [](QChar c) { return c.isLetter(); });
}

} // namespace

QString CommandLine::applicationTitle(bool debugMode)
{
    QString title = u"Orvane Profile Editor"_s;
    if (debugMode)
        title += u"(Debug mode)"_s;
    return title;
}

bool CommandLine::IsParamPresent(const QString& param, const QStringList& arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (sameSwitch(arguments[i], param))
            return true;
    }
    return false;
}

QString CommandLine::profileArgument(const QString& debugSwitch, const QStringList& arguments, QStringList* ignored)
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
        return argument;
    }
    return {};
}
