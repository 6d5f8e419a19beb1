#include "app/CommandLine.h"

#include <QLocale>

using namespace Qt::Literals::StringLiterals;

namespace {

bool sameSwitch(const QString& argument, const QString& param)
{
    const QLocale locale;
    return locale.toUpper(argument) == locale.toUpper(param);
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

QString CommandLine::profileArgument(const QString& debugSwitch, const QStringList& arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (!sameSwitch(arguments[i], debugSwitch))
            return arguments[i];
    }
    return {};
}
