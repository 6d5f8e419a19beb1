#include "cli/CommandLine.h"

#include "lang/LangStrings.h"
#include "profile/AchievementLimits.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString ProfileOption = u"profile"_s;
const QString LanguageOption = u"language"_s;
const QString JsonOption = u"json"_s;
const QString AllOption = u"all"_s;
const QString DryRunOption = u"dry-run"_s;
const QString ForceOption = u"force"_s;
const QString QuietOption = u"quiet"_s;
const QString FromOption = u"from"_s;
const QString ReplaceOption = u"replace"_s;

const char* const Commands = "Commands:\n"
                             "  show [--json]             list every achievement of the profile\n"
                             "  achieve ID... | --all     mark achievements as achieved\n"
                             "  unachieve ID... | --all   mark achievements as not achieved\n"
                             "  set-value ID VALUE        set the current counter of a counter achievement\n"
                             "  locate                    list the profiles found and where, default first\n"
                             "  restore [--from COPY]     take back the values of <profile>.backup or .original\n"
                             "  apply [--replace] SOURCE  add what a profile or a show --json dump has achieved\n"
                             "\n"
                             "Edits copy the profile to <profile>.backup before writing, then print each\n"
                             "change and the backup's path.";

struct Parser
{
    QCommandLineParser parser;
    QCommandLineOption help = parser.addHelpOption();
    QCommandLineOption version = parser.addVersionOption();

    Parser()
    {
        parser.setApplicationDescription(u"Shows and edits the achievements in a Mass Effect profile.\n\n"_s +
                                         QString::fromLatin1(Commands));
        parser.addOptions({
            {ProfileOption, u"The profile to work on (default: the first one that locate lists)."_s, u"PATH"_s},
            {LanguageOption, u"The language of the achievement texts, e.g. English or Russian."_s, u"NAME"_s},
            {JsonOption, u"show: print one JSON object instead of a table."_s},
            {AllOption, u"achieve, unachieve: every achievement the game lists."_s},
            {DryRunOption, u"Edits: print each change and write nothing."_s},
            {ForceOption, u"Edits: save even while the game runs or when the backup cannot be made."_s},
            {QuietOption, u"Edits: print nothing but errors."_s},
            {FromOption, u"restore: backup (the default) or original."_s, u"COPY"_s},
            {ReplaceOption, u"apply: make every flag and counter the same as the source's, instead of adding "
                            u"what it has achieved and keeping the higher counter."_s},
        });
        parser.addPositionalArgument(u"command"_s, u"show, achieve, unachieve, set-value, locate, restore or apply."_s,
                                     u"COMMAND [ARGS]"_s);
    }
};

bool isNegativeNumber(const QString& argument)
{
    static const QRegularExpression negative(u"^-[0-9]+$"_s);
    return negative.match(argument).hasMatch();
}

bool isOption(const QString& argument)
{
    return argument.size() > 1 && argument.startsWith(u'-') && argument != u"--"_s && !isNegativeNumber(argument);
}

// Options go first and every other argument behind a "--", so that a negative VALUE is not
// taken for a cluster of short options, while options may still follow the command.
QStringList optionsFirst(const QStringList& arguments)
{
    QStringList options{arguments.value(0)};
    QStringList positional;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == u"--"_s) {
            positional += arguments.mid(i + 1);
            break;
        }
        // Windows programs answer "/?" with their help.
        if (argument == u"/?"_s) {
            options.append(u"--help"_s);
            continue;
        }
        if (isOption(argument)) {
            options.append(argument);
            const bool takesValue =
                argument == u"--profile"_s || argument == u"--language"_s || argument == u"--from"_s;
            if (!takesValue)
                continue;
            // The word after the option is its value only when it is no option itself: a
            // trailing "--profile" must not take the "--" that ends the options as a file name.
            if (i + 1 == arguments.size() || isOption(arguments.at(i + 1)) || arguments.at(i + 1) == u"--"_s)
                throw UsageError(GetString(u"USAGE_NEEDS_VALUE").arg(argument));
            options.append(arguments.at(++i));
        } else {
            positional.append(argument);
        }
    }
    return options + QStringList{u"--"_s} + positional;
}

qint32 parseId(const QString& text)
{
    static const QRegularExpression digits(u"^[0-9]+$"_s);
    bool ok = false;
    const qint32 id = text.toInt(&ok);
    if (!digits.match(text).hasMatch() || !ok || id > AchievementLimits::LastId)
        throw UsageError(GetString(u"USAGE_NOT_AN_ID").arg(text).arg(AchievementLimits::LastId));
    if (id == AchievementLimits::UnusedId)
        throw UsageError(GetString(u"USAGE_UNUSED_ID").arg(id));
    return id;
}

qint32 parseValue(const QString& text)
{
    static const QRegularExpression integer(u"^[-+]?[0-9]+$"_s);
    bool ok = false;
    const qint32 value = text.toInt(&ok);
    if (!integer.match(text).hasMatch() || !ok)
        throw UsageError(GetString(u"WHOLE_NUMBER").arg(text));
    return value;
}

CommandLine::Command commandNamed(const QString& name)
{
    using Command = CommandLine::Command;
    static const std::pair<QString, Command> commands[] = {
        {u"show"_s, Command::Show},          {u"achieve"_s, Command::Achieve}, {u"unachieve"_s, Command::Unachieve},
        {u"set-value"_s, Command::SetValue}, {u"locate"_s, Command::Locate},   {u"restore"_s, Command::Restore},
        {u"apply"_s, Command::Apply},
    };
    for (const auto& [commandName, command] : commands) {
        if (commandName == name)
            return command;
    }
    throw UsageError(GetString(u"USAGE_UNKNOWN_COMMAND").arg(name));
}

void refuseOption(bool given, const QString& option, const QString& command)
{
    if (given)
        throw UsageError(GetString(u"USAGE_OPTION_NOT_WITH").arg(option, command));
}

} // namespace

QString CommandLine::languageOf(const QStringList& arguments)
{
    const QString prefix = u"--"_s + LanguageOption + u'=';
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == u"--"_s)
            break;
        if (argument.startsWith(prefix))
            return argument.mid(prefix.size());
        if (argument == u"--"_s + LanguageOption && i + 1 < arguments.size())
            return arguments.at(i + 1);
    }
    return {};
}

CommandLine CommandLine::parse(const QStringList& arguments)
{
    Parser p;
    QCommandLineParser& parser = p.parser;
    if (!parser.parse(optionsFirst(arguments))) {
        if (const QStringList unknown = parser.unknownOptionNames(); !unknown.isEmpty())
            throw UsageError(GetString(u"USAGE_UNKNOWN_OPTION").arg(unknown.first()));
        throw UsageError(parser.errorText());
    }

    // The parser keeps the last of two values; which one the user meant cannot be told.
    const QStringList given = parser.optionNames();
    for (const QString& option : given) {
        if (given.count(option) > 1)
            throw UsageError(GetString(u"USAGE_TWICE").arg(option));
    }

    CommandLine result;
    if (parser.isSet(p.help) || parser.isSet(u"help-all"_s))
        return result;
    if (parser.isSet(p.version)) {
        result.command = Command::Version;
        return result;
    }

    QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        throw UsageError(GetString(u"USAGE_NO_COMMAND"));
    const QString name = positional.takeFirst();
    result.command = commandNamed(name);
    result.profile = parser.value(ProfileOption);
    result.language = parser.value(LanguageOption);
    result.json = parser.isSet(JsonOption);
    result.all = parser.isSet(AllOption);
    result.dryRun = parser.isSet(DryRunOption);
    result.force = parser.isSet(ForceOption);
    result.quiet = parser.isSet(QuietOption);
    result.replace = parser.isSet(ReplaceOption);
    if (parser.isSet(ProfileOption) && result.profile.isEmpty())
        throw UsageError(GetString(u"USAGE_NEEDS_VALUE").arg(u"--profile"_s));
    if (parser.isSet(LanguageOption) && result.language.isEmpty())
        throw UsageError(GetString(u"USAGE_NEEDS_VALUE").arg(u"--language"_s));

    refuseOption(result.json && result.command != Command::Show, JsonOption, name);
    const bool toggles = result.command == Command::Achieve || result.command == Command::Unachieve;
    refuseOption(result.all && !toggles, AllOption, name);
    refuseOption(result.dryRun && !result.isEdit(), DryRunOption, name);
    refuseOption(result.force && !result.isEdit(), ForceOption, name);
    refuseOption(result.quiet && !result.isEdit(), QuietOption, name);
    refuseOption(parser.isSet(FromOption) && result.command != Command::Restore, FromOption, name);
    refuseOption(result.replace && result.command != Command::Apply, ReplaceOption, name);

    switch (result.command) {
    case Command::Show:
    case Command::Locate:
        if (!positional.isEmpty())
            throw UsageError(GetString(u"USAGE_NO_ARGUMENTS").arg(name));
        break;
    case Command::Achieve:
    case Command::Unachieve:
        if (result.all && !positional.isEmpty())
            throw UsageError(GetString(u"USAGE_IDS_OR_ALL").arg(name));
        if (!result.all && positional.isEmpty())
            throw UsageError(GetString(u"USAGE_NEEDS_ID").arg(name));
        for (const QString& id : positional)
            result.ids.append(parseId(id));
        break;
    case Command::SetValue:
        if (positional.size() != 2)
            throw UsageError(GetString(u"USAGE_SET_VALUE"));
        result.ids.append(parseId(positional.at(0)));
        result.value = parseValue(positional.at(1));
        break;
    case Command::Restore:
        if (!positional.isEmpty())
            throw UsageError(GetString(u"USAGE_RESTORE"));
        if (const QString from = parser.value(FromOption); from == u"original"_s)
            result.from = Copy::Original;
        else if (parser.isSet(FromOption) && from != u"backup"_s)
            throw UsageError(GetString(u"USAGE_FROM").arg(from));
        break;
    case Command::Apply:
        if (positional.size() != 1 || positional.at(0).isEmpty())
            throw UsageError(GetString(u"USAGE_APPLY"));
        result.source = positional.at(0);
        break;
    case Command::Help:
    case Command::Version:
        break;
    }
    return result;
}

QString CommandLine::helpText()
{
    // The parser names the program by the path it was started with; the help names it plainly.
    QString text = Parser().parser.helpText();
    text.replace(0, text.indexOf(u'\n'),
                 u"Usage: %1 [options] COMMAND [ARGS]"_s.arg(QCoreApplication::applicationName()));
    return text;
}
