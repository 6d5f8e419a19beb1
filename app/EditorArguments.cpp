#include "app/EditorArguments.h"

#include <QLocale>

using namespace Qt::Literals::StringLiterals;

namespace {

bool sameSwitch(const QString& argument, const QString& param)
{
    const QLocale locale;
    return locale.toUpper(argument) == locale.toUpper(param);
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

QString EditorArguments::profileArgument(const QString& debugSwitch, const QStringList& arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (!sameSwitch(arguments[i], debugSwitch))
            return arguments[i];
    }
    return {};
}
