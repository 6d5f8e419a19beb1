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
const QString FromOption = u"from"_s;

const QString HelpOption = u"help"_s;
const QString HelpAllOption = u"help-all"_s;
const QString VersionOption = u"version"_s;
const QString CommandListOption = u"list-commands"_s;

// The widest a help line grows, as Qt's own help wraps it.
constexpr qsizetype HelpWidth = 79;

// Which commands an option goes with.
enum class Scope {
    Instead,      // stands in for a command: the help, the version, the command list
    EveryCommand, // any command
    Edits,        // every edit
    Named,        // the commands whose row names it
};

// An option as the help lists it: the names typed, the placeholder of its value (empty for a
// switch) and the language key of its description (null for one the help leaves out), with the
// commands it goes with and the field of the command line it sets.
struct OptionEntry
{
    QStringList names;
    QString valueName;
    const char16_t* descriptionKey;
    Scope scope;
    bool CommandLine::*isSet = nullptr;
    QString CommandLine::*value = nullptr;

    const QString& name() const { return names.last(); }
};

// "-?" is the Windows habit, as "/?" is; elsewhere it does no harm.
const QList<OptionEntry> Options = {
    {{u"?"_s, u"h"_s, HelpOption}, {}, u"HELP_HELP", Scope::Instead},
    {{HelpAllOption}, {}, u"HELP_HELP_ALL", Scope::Instead},
    {{u"v"_s, VersionOption}, {}, u"HELP_VERSION", Scope::Instead},
    {{CommandListOption}, {}, nullptr, Scope::Instead},
    {{ProfileOption}, u"PATH"_s, u"HELP_PROFILE", Scope::EveryCommand, nullptr, &CommandLine::profile},
    {{LanguageOption}, u"NAME"_s, u"HELP_LANGUAGE", Scope::EveryCommand, nullptr, &CommandLine::language},
    {{u"json"_s}, {}, u"HELP_JSON", Scope::Named, &CommandLine::json},
    {{u"verbose"_s}, {}, u"HELP_VERBOSE", Scope::Named, &CommandLine::verbose},
    {{u"all"_s}, {}, u"HELP_ALL", Scope::Named, &CommandLine::all},
    {{u"dry-run"_s}, {}, u"HELP_DRY_RUN", Scope::Edits, &CommandLine::dryRun},
    {{u"force"_s}, {}, u"HELP_FORCE", Scope::Edits, &CommandLine::force},
    {{u"quiet"_s}, {}, u"HELP_QUIET", Scope::Edits, &CommandLine::quiet},
    {{FromOption}, u"COPY"_s, u"HELP_FROM", Scope::Named},
    {{u"replace"_s}, {}, u"HELP_REPLACE", Scope::Named, &CommandLine::replace},
};

bool takes(const ToolCommand& command, const OptionEntry& option)
{
    switch (option.scope) {
    case Scope::Instead:
    case Scope::EveryCommand:
        return true;
    case Scope::Edits:
        return command.isEdit();
    case Scope::Named:
        return command.options.contains(option.name());
    }
    return false;
}

const QString CommandSyntax = u"COMMAND [ARGS]"_s;

// The parser reads the command line only; the help is written from the same entries in the
// language of the texts, as Qt's help would be English whatever the language.
struct Parser
{
    QCommandLineParser parser;

    Parser()
    {
        for (const OptionEntry& entry : Options)
            parser.addOption(QCommandLineOption(entry.names, QString(), entry.valueName));
    }
};

bool takesValue(const QString& name)
{
    return std::any_of(Options.begin(), Options.end(), [&](const OptionEntry& entry) {
        return !entry.valueName.isEmpty() && entry.names.contains(name);
    });
}

bool isKnownOption(const QString& name)
{
    return std::any_of(Options.begin(), Options.end(),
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

const ToolCommand& commandNamed(const ToolCommands& commands, const QString& name)
{
    for (const ToolCommand& command : commands) {
        if (command.name == name)
            return command;
    }
    throw UsageError(GetString(u"USAGE_UNKNOWN_COMMAND").arg(name));
}

// The words after the command's name, as its row says they go.
void takeArguments(const ToolCommand& command, const QStringList& words, CommandLine& into)
{
    const auto wrong = [&command] {
        return UsageError(GetString(command.argumentsError).replace(u"%1"_s, command.name));
    };
    switch (command.arguments) {
    case ToolCommand::Arguments::None:
        if (!words.isEmpty())
            throw wrong();
        break;
    case ToolCommand::Arguments::IdsOrAll:
        if (into.all && !words.isEmpty())
            throw UsageError(GetString(u"USAGE_IDS_OR_ALL").arg(command.name));
        if (!into.all && words.isEmpty())
            throw wrong();
        for (const QString& id : words)
            into.ids.append(parseId(id));
        break;
    case ToolCommand::Arguments::IdAndValue:
        if (words.size() != 2)
            throw wrong();
        into.ids.append(parseId(words.at(0)));
        into.value = parseValue(words.at(1));
        break;
    case ToolCommand::Arguments::Source:
        if (words.size() != 1 || words.at(0).isEmpty())
            throw wrong();
        into.source = words.at(0);
        break;
    }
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

CommandLine CommandLine::parse(const QStringList& arguments, const ToolCommands& commands)
{
    Parser p;
    QCommandLineParser& parser = p.parser;
    if (!parser.parse(optionsFirst(arguments))) {
        if (const QStringList unknown = parser.unknownOptionNames(); !unknown.isEmpty())
            throw UsageError(GetString(u"USAGE_UNKNOWN_OPTION").arg(unknown.first()));
        // Not reached: the value an option lacks or a switch was given is refused before parsing.
        throw UsageError(parser.errorText());
    }

    // The parser keeps the last of two values; which one the user meant cannot be told.
    const QStringList given = parser.optionNames();
    for (const QString& option : given) {
        if (given.count(option) > 1)
            throw UsageError(GetString(u"USAGE_TWICE").arg(option));
    }

    CommandLine result;
    if (parser.isSet(HelpOption) || parser.isSet(HelpAllOption))
        return result;
    if (parser.isSet(VersionOption)) {
        result.asked = Asked::Version;
        return result;
    }
    if (parser.isSet(CommandListOption)) {
        result.asked = Asked::CommandList;
        return result;
    }

    QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        throw UsageError(GetString(u"USAGE_NO_COMMAND"));
    const ToolCommand& command = commandNamed(commands, positional.takeFirst());
    result.asked = Asked::Command;
    result.command = &command;
    for (const OptionEntry& option : Options) {
        if (option.isSet)
            result.*option.isSet = parser.isSet(option.name());
        if (option.value) {
            result.*option.value = parser.value(option.name());
            if (parser.isSet(option.name()) && (result.*option.value).isEmpty())
                throw UsageError(GetString(u"USAGE_NEEDS_VALUE").arg(u"--"_s + option.name()));
        }
    }
    for (const OptionEntry& option : Options) {
        if (parser.isSet(option.name()) && !takes(command, option))
            throw UsageError(GetString(u"USAGE_OPTION_NOT_WITH").arg(option.name(), command.name));
    }

    takeArguments(command, positional, result);
    // Only restore takes --from; the others refused it above.
    if (const QString from = parser.value(FromOption); from == u"original"_s)
        result.from = Copy::Original;
    else if (parser.isSet(FromOption) && from != u"backup"_s)
        throw UsageError(GetString(u"USAGE_FROM").arg(from));
    return result;
}

QString CommandLine::helpText(const ToolCommands& commands)
{
    QList<QPair<QString, QString>> commandRows;
    for (const ToolCommand& command : commands) {
        const QString syntax = command.usage.isEmpty() ? command.name : command.name + u' ' + command.usage;
        commandRows.append({syntax, GetString(command.helpKey)});
    }

    QList<QPair<QString, QString>> options;
    for (const OptionEntry& entry : Options) {
        if (!entry.descriptionKey)
            continue;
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
           columns(commandRows, widest(commandRows) + 1) + u'\n' +
           wrapped(GetString(u"HELP_EDITS"), HelpWidth).join(u'\n') + u"\n\n"_s + GetString(u"HELP_OPTIONS") + u'\n' +
           columns(options, nameWidth) + u'\n' + GetString(u"HELP_ARGUMENTS") + u'\n' + columns(arguments, nameWidth);
}

QString CommandLine::commandList(const ToolCommands& commands)
{
    // The options of a line, each long name with its placeholder; the ones the help leaves out are
    // left out here too.
    const auto optionsOf = [](const auto& goesWith) {
        QStringList words;
        for (const OptionEntry& option : Options) {
            if (option.descriptionKey && goesWith(option))
                words.append(u"--"_s + option.name() +
                             (option.valueName.isEmpty() ? QString() : u'=' + option.valueName));
        }
        return words.join(u' ');
    };
    const auto beforeCommand = [](const OptionEntry& option) {
        return option.scope == Scope::Instead || option.scope == Scope::EveryCommand;
    };
    QString text = u':' + optionsOf(beforeCommand) + u":\n"_s;
    for (const ToolCommand& command : commands) {
        const auto afterCommand = [&command](const OptionEntry& option) {
            return option.scope != Scope::Instead && takes(command, option);
        };
        text += command.name + u':' + optionsOf(afterCommand) + u':' + command.placeholders().join(u' ') + u'\n';
    }
    return text;
}
