/*
 * Turns the program's arguments into a CommandLine and writes the help text. parse reorders the
 * words with optionsFirst, lets Qt's parser read them, then checks which options go with the
 * command and converts its arguments; a mistake found on the way leaves as a UsageError worded
 * through GetString. The option table behind optionEntries feeds the parser, the reordering and
 * the help, so the three agree on names and on which options take a value. languageOf works apart
 * from this on the raw arguments, and helpText uses the same tables without parsing anything.
 */
#include "cli/CommandLine.h"

#include "lang/LangStrings.h"
#include "profile/AchievementLimits.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QRegularExpression>
#include <algorithm>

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

// Registered as ordinary options, not through Qt's addHelpOption and addVersionOption, so parse
// has to look for them itself.
const QString HelpOption = u"help"_s;
const QString HelpAllOption = u"help-all"_s;
const QString VersionOption = u"version"_s;

// The widest a help line grows, as Qt's own help wraps it.
constexpr qsizetype HelpWidth = 79;

// An option as the help lists it: the names typed, the placeholder of its value (empty for a
// switch) and the language key of its description.
struct OptionEntry
{
    // Without dashes; a name of one character is typed with "-", a longer one with "--".
    QStringList names;
    // Also decides whether the option takes a value: takesValue and QCommandLineOption both go by
    // this being non-empty.
    QString valueName;
    // A key and not a text, because the table is built once while the texts depend on the language
    // in use when the help is written.
    const char16_t* descriptionKey;
};

// The single list of options, built at the first call. An option added here is parsed and listed
// in the help, but parse must still read it and refuse it for the commands it does not suit.
const QList<OptionEntry>& optionEntries()
{
    static const QList<OptionEntry> entries = {
#ifdef Q_OS_WIN
        {{u"?"_s, u"h"_s, HelpOption}, {}, u"HELP_HELP"},
#else
        {{u"h"_s, HelpOption}, {}, u"HELP_HELP"},
#endif
        {{HelpAllOption}, {}, u"HELP_HELP_ALL"},
        {{u"v"_s, VersionOption}, {}, u"HELP_VERSION"},
        {{ProfileOption}, u"PATH"_s, u"HELP_PROFILE"},
        {{LanguageOption}, u"NAME"_s, u"HELP_LANGUAGE"},
        {{JsonOption}, {}, u"HELP_JSON"},
        {{AllOption}, {}, u"HELP_ALL"},
        {{DryRunOption}, {}, u"HELP_DRY_RUN"},
        {{ForceOption}, {}, u"HELP_FORCE"},
        {{QuietOption}, {}, u"HELP_QUIET"},
        {{FromOption}, u"COPY"_s, u"HELP_FROM"},
        {{ReplaceOption}, {}, u"HELP_REPLACE"},
    };
    return entries;
}

// The commands as the help lists them: how each is typed, and the language key of what it does.
const QList<QPair<QString, const char16_t*>> CommandEntries = {
    {u"show [--json]"_s, u"HELP_SHOW"},
    {u"achieve ID... | --all"_s, u"HELP_ACHIEVE"},
    {u"unachieve ID... | --all"_s, u"HELP_UNACHIEVE"},
    {u"set-value ID VALUE"_s, u"HELP_SET_VALUE"},
    {u"locate"_s, u"HELP_LOCATE"},
    {u"restore [--from COPY]"_s, u"HELP_RESTORE"},
    {u"apply [--replace] SOURCE"_s, u"HELP_APPLY"},
};

const QString CommandSyntax = u"COMMAND [ARGS]"_s;

// The parser reads the command line only; the help is written from the same entries in the
// language of the texts, as Qt's help would be English whatever the language.
struct Parser
{
    QCommandLineParser parser;

    Parser()
    {
        // The description stays empty because helpText writes the help; the value name is what
        // makes Qt expect a value.
        for (const OptionEntry& entry : optionEntries())
            parser.addOption(QCommandLineOption(entry.names, QString(), entry.valueName));
    }
};

// Expects the name without its dashes; an unknown name takes no value.
bool takesValue(const QString& name)
{
    const QList<OptionEntry>& entries = optionEntries();
    return std::any_of(entries.begin(), entries.end(), [&](const OptionEntry& entry) {
        return !entry.valueName.isEmpty() && entry.names.contains(name);
    });
}

bool isKnownOption(const QString& name)
{
    const QList<OptionEntry>& entries = optionEntries();
    return std::any_of(entries.begin(), entries.end(),
                       [&](const OptionEntry& entry) { return entry.names.contains(name); });
}

// Words joined into lines of at most `width` characters; a longer word has a line of its own.
QStringList wrapped(const QString& text, qsizetype width)
{
    QStringList lines;
    QString line;
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
        // The 1 is the space that would join the word. With a width of 10, "show the list" breaks
        // after "show the": 8 + 1 + 4 is 13. An empty line is never closed, so a word that is too
        // long adds no blank line before it.
        if (!line.isEmpty() && line.size() + 1 + word.size() > width) {
            lines.append(line);
            line.clear();
        }
        line += (line.isEmpty() ? QString() : u" "_s) + word;
    }
    // The last line is still open when the words run out; a text without words gives an empty
    // list.
    if (!line.isEmpty())
        lines.append(line);
    return lines;
}

// Two columns, the names padded to `nameWidth` and each description wrapped beside them.
QString columns(const QList<QPair<QString, QString>>& rows, qsizetype nameWidth)
{
    const QString indent = u"  "_s;
    QString text;
    for (const auto& [name, description] : rows) {
        // What is left beside the indent, the name column and one space: with names padded to 20,
        // 79 - 2 - 20 - 1 leaves 56 characters.
        const QStringList lines = wrapped(description, HelpWidth - indent.size() - nameWidth - 1);
        // value(0) and not at(0): an empty description wraps to no lines, and its name is still
        // printed.
        text += indent + name.leftJustified(nameWidth) + u' ' + lines.value(0) + u'\n';
        // Further lines start under the description, at indent + nameWidth + 1 spaces, which is 23
        // for a width of 20.
        for (qsizetype i = 1; i < lines.size(); ++i)
            text += QString(indent.size() + nameWidth + 1, u' ') + lines.at(i) + u'\n';
    }
    return text;
}

qsizetype widest(const QList<QPair<QString, QString>>& rows)
{
    qsizetype width = 0;
    for (const auto& row : rows)
        width = std::max(width, row.first.size());
    return width;
}

// "-5" counts as a number, "-5x" does not and is treated as an option.
bool isNegativeNumber(const QString& argument)
{
    static const QRegularExpression negative(u"^-[0-9]+$"_s);
    return negative.match(argument).hasMatch();
}

bool isOption(const QString& argument)
{
    // A lone "-" is an ordinary argument, and "--" is left out because optionsFirst handles it as
    // the end of the options.
    return argument.size() > 1 && argument.startsWith(u'-') && argument != u"--"_s && !isNegativeNumber(argument);
}

// Options go first and every other argument behind a "--", so that a negative VALUE is not
// taken for a cluster of short options, while options may still follow the command.
QStringList optionsFirst(const QStringList& arguments)
{
    // The program's name stays in front, as Qt's parser skips the first word of the list. So "prog
    // set-value 12 -5 --dry-run" becomes "prog --dry-run -- set-value 12 -5".
    QStringList options{arguments.value(0)};
    QStringList positional;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == u"--"_s) {
            // Everything behind the user's own "--" is positional, even words that look like
            // options. The "--" itself is dropped, since the return adds one.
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
            const bool longOption = argument.startsWith(u"--"_s);
            // Qt's parser would refuse "--json=1" in its own English words.
            if (const qsizetype eq = argument.indexOf(u'='); longOption && eq > 0) {
                // For "--json=1" the sign is at 6, so mid(2, 4) gives "json". An unknown name is
                // let through, so that parse can report it as an unknown option.
                const QString name = argument.mid(2, eq - 2);
                if (isKnownOption(name) && !takesValue(name))
                    throw UsageError(GetString(u"USAGE_TAKES_NO_VALUE").arg(name));
                // The value is part of this word, so the next word must not be taken as one.
                continue;
            }
            // Short options never take the next word: none of the entries that need a value has a
            // short name.
            if (!longOption || !takesValue(argument.mid(2)))
                continue;
            // The word after the option is its value only when it is no option itself: a
            // trailing "--profile" must not take the "--" that ends the options as a file name.
            if (i + 1 == arguments.size() || isOption(arguments.at(i + 1)) || arguments.at(i + 1) == u"--"_s)
                throw UsageError(GetString(u"USAGE_NEEDS_VALUE").arg(argument));
            // The value moves along with its option, and the increment keeps it from being seen
            // again as a positional argument. A negative number is accepted here, as isOption does
            // not count it as an option.
            options.append(arguments.at(++i));
        } else {
            positional.append(argument);
        }
    }
    // The "--" is added even when nothing follows it; without it Qt would read a negative VALUE as
    // options.
    return options + QStringList{u"--"_s} + positional;
}

// Accepts plain decimal digits from 0 to LastId, except UnusedId.
qint32 parseId(const QString& text)
{
    static const QRegularExpression digits(u"^[0-9]+$"_s);
    bool ok = false;
    const qint32 id = text.toInt(&ok);
    // Both checks are needed: toInt alone would accept a sign or a leading space, and the pattern
    // alone would accept a number too large for 32 bits, for which toInt clears ok.
    if (!digits.match(text).hasMatch() || !ok || id > AchievementLimits::LastId)
        throw UsageError(GetString(u"USAGE_NOT_AN_ID").arg(text).arg(AchievementLimits::LastId));
    if (id == AchievementLimits::UnusedId)
        throw UsageError(GetString(u"USAGE_UNUSED_ID").arg(id));
    return id;
}

// Unlike an id, a value may carry a sign: "-5" and "+7" pass, while "3000000000" matches the
// pattern but is refused because it exceeds 2147483647.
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
    // Names match exactly, including case. A new command needs an entry here, one in
    // CommandEntries for the help and a case in the switch of parse. Help and Version are absent
    // because they are reached through options.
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

// The caller passes the whole condition, that the option is present and does not suit the command;
// when it is false nothing happens.
void refuseOption(bool given, const QString& option, const QString& command)
{
    if (given)
        throw UsageError(GetString(u"USAGE_OPTION_NOT_WITH").arg(option, command));
}

} // namespace

// Throws no UsageError and checks nothing, so it can name a language even for arguments that parse
// refuses. The first match wins, both "--language=NAME" and "--language NAME" are understood, and
// the result is empty when neither occurs before a "--".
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
    // parse only reports failure, whereas Qt's process would print its own message and end the
    // program.
    if (!parser.parse(optionsFirst(arguments))) {
        if (const QStringList unknown = parser.unknownOptionNames(); !unknown.isEmpty())
            throw UsageError(GetString(u"USAGE_UNKNOWN_OPTION").arg(unknown.first()));
        // Not reached: the value an option lacks or a switch was given is refused before parsing.
        throw UsageError(parser.errorText());
    }

    // The parser keeps the last of two values; which one the user meant cannot be told.
    const QStringList given = parser.optionNames();
    // optionNames lists a name once for each time it was given, so a count above 1 means a repeat.
    for (const QString& option : given) {
        if (given.count(option) > 1)
            throw UsageError(GetString(u"USAGE_TWICE").arg(option));
    }

    CommandLine result;
    // Help and version are answered before a command is demanded, so "--help" works alone, and
    // help wins when both are given. The untouched result stands for help, which relies on the
    // default command of CommandLine.
    if (parser.isSet(HelpOption) || parser.isSet(HelpAllOption))
        return result;
    if (parser.isSet(VersionOption)) {
        result.command = Command::Version;
        return result;
    }

    QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        throw UsageError(GetString(u"USAGE_NO_COMMAND"));
    // Taking the name off leaves only the command's own arguments in the list, which the switch
    // below counts.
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
    // Catches "--profile=" and an empty word after the option, which optionsFirst lets pass. isSet
    // is what tells an empty value from an option that was not given.
    if (parser.isSet(ProfileOption) && result.profile.isEmpty())
        throw UsageError(GetString(u"USAGE_NEEDS_VALUE").arg(u"--profile"_s));
    if (parser.isSet(LanguageOption) && result.language.isEmpty())
        throw UsageError(GetString(u"USAGE_NEEDS_VALUE").arg(u"--language"_s));

    // These checks need the command already set, as isEdit is asked about it. --profile and
    // --language are not checked, so they go with every command.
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
        // Ids keep the order typed, and a repeated id is kept twice; the first bad one ends the
        // parsing.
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
        // Without --from, or with "backup", the default of result.from stays. An empty "--from="
        // is set but is neither word, so it is refused.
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
    // Not reached, as both have returned above and commandNamed gives neither.
    case Command::Help:
    case Command::Version:
        break;
    }
    return result;
}

// Looks up every text when called, so the wanted language must be in use before the call.
QString CommandLine::helpText()
{
    QList<QPair<QString, QString>> commands;
    for (const auto& [syntax, key] : CommandEntries)
        commands.append({syntax, GetString(key)});

    QList<QPair<QString, QString>> options;
    for (const OptionEntry& entry : optionEntries()) {
        // Puts the dashes back: the names "h" and "help" are shown as "-h, --help", and profile as
        // "--profile <PATH>".
        QStringList names;
        for (const QString& name : entry.names)
            names.append((name.size() == 1 ? u"-"_s : u"--"_s) + name);
        QString shown = names.join(u", "_s);
        if (!entry.valueName.isEmpty())
            shown += u" <"_s + entry.valueName + u'>';
        options.append({shown, GetString(entry.descriptionKey)});
    }
    // The argument goes by its placeholder in the usage line.
    const QList<QPair<QString, QString>> arguments = {{u"COMMAND"_s, GetString(u"HELP_COMMAND")}};
    // Options and arguments share one column, as in the help of other Qt programs.
    const qsizetype nameWidth = std::max(widest(options), widest(arguments)) + 1;

    return GetString(u"HELP_USAGE").arg(QCoreApplication::applicationName(), CommandSyntax) + u'\n' +
           GetString(u"HELP_DESCRIPTION") + u"\n\n"_s + GetString(u"HELP_COMMANDS") + u'\n' +
           columns(commands, widest(commands) + 1) + u'\n' + wrapped(GetString(u"HELP_EDITS"), HelpWidth).join(u'\n') +
           u"\n\n"_s + GetString(u"HELP_OPTIONS") + u'\n' + columns(options, nameWidth) + u'\n' +
           GetString(u"HELP_ARGUMENTS") + u'\n' + columns(arguments, nameWidth);
}
