#include "cli/ProfileTool.h"

#include "BuildInfo.h"
#include "cli/ConsoleMessages.h"
#include "discovery/GameCheck.h"
#include "discovery/ProfileLocations.h"
#include "lang/LangStrings.h"
#include "lang/LanguageFormat.h"
#include "lang/LanguagePack.h"
#include "profile/AchievementHint.h"
#include "profile/AchievementLimits.h"
#include "profile/ProfileDocument.h"
#include "profile/ProfileDump.h"
#include "profile/SourceTransfer.h"
#include "storage/NativePath.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// Every place looked at and what it holds, indented below the place it lies in.
QString placesText(const ProfileLocations::Search& search)
{
    QString text = GetString(u"TOOL_PLACES") + u'\n';
    for (const SearchedPlace& place : search.places())
        text += QString(2 * (place.depth + 1), u' ') + place.text() + u'\n';
    return text;
}

// Every place looked in, one line each, or a single dash when there was none.
QString shownFolders(const ProfileLocations::Search& search)
{
    QStringList folders = search.saveFolders();
    for (QString& folder : folders)
        folder = NativePath::display(folder);
    // Starts with a line break because it is joined straight onto a sentence; each folder then
    // stands on its own line, indented by two spaces.
    return u"\n  "_s + (folders.isEmpty() ? u"-"_s : folders.join(u"\n  "_s));
}

// Ends without a line break: ConsoleMessages::print adds one, and run first appends a further
// sentence.
QString notFound(const ProfileLocations::Search& search)
{
    return GetString(u"TOOL_NONE_FOUND").arg(ProfileLocations::profileFileName()) + shownFolders(search);
}

// What a hint says, ending with the command that takes its fix.
QString hintText(const AchievementHint& hint)
{
    // For ID 7, a hint on the IsSet column gives "achieve 7"; a hint on another column with a
    // fixValue of 20 gives "set-value 7 20".
    const QString fix = hint.fixColumn == AchievementTable::IsSet
                            ? u"achieve %1"_s.arg(hint.id)
                            : u"set-value %1 %2"_s.arg(hint.id).arg(hint.fixValue);
    return GetString(u"TOOL_FIX").arg(hint.problem(), fix);
}

// Sets `column` of each achievement the command line names, or of every one the game lists
// with --all, to `value`; throws UsageError, before any change, for an ID the table cannot take.
void setEach(const CommandLine& commandLine, AchievementTable& table, AchievementTable::Column column, qint32 value)
{
    QList<qint32> ids = commandLine.ids;
    if (commandLine.all) {
        for (qint32 id = 0; id <= AchievementLimits::LastId; ++id) {
            if (AchievementLimits::isGameAchievement(id) && table.locateId(id))
                ids.append(id);
        }
    }
    for (const qint32 id : ids) {
        if (!table.locateId(id))
            throw UsageError(GetString(u"TOOL_NO_ACHIEVEMENT").arg(id));
        if (column == AchievementTable::Value && !table.currentRecord().cPos)
            throw UsageError(GetString(u"TOOL_NO_COUNTER").arg(id));
    }
    for (const qint32 id : ids) {
        table.locateId(id);
        table.setField(column, value);
    }
}

std::optional<Notice> achieve(const CommandLine& commandLine, ProfileDocument& document, QString&)
{
    setEach(commandLine, document.table(), AchievementTable::IsSet, 1);
    return std::nullopt;
}

std::optional<Notice> unachieve(const CommandLine& commandLine, ProfileDocument& document, QString&)
{
    setEach(commandLine, document.table(), AchievementTable::IsSet, 0);
    return std::nullopt;
}

std::optional<Notice> setValue(const CommandLine& commandLine, ProfileDocument& document, QString&)
{
    setEach(commandLine, document.table(), AchievementTable::Value, commandLine.value);
    return std::nullopt;
}

// Sets the table to the flags and counters of the file at `path`; refused, with nothing changed,
// when that file cannot give them.
std::optional<Notice> takeValues(ProfileDocument& document, const QString& path, SourceTransfer::Kind kind,
                                 SourceTransfer::Merge merge)
{
    document.setValuesFrom(path);
    return SourceTransfer(path, document.table(), kind, merge).takeInto(document.table());
}

std::optional<Notice> restore(const CommandLine& commandLine, ProfileDocument& document, QString& restoredCopy)
{
    const QString copy =
        commandLine.from == CommandLine::Copy::Original ? document.originalPath() : document.backupPath();
    // A copy of the profile comes back whole.
    std::optional<Notice> refused =
        takeValues(document, copy, SourceTransfer::Kind::CopyOfOpen, SourceTransfer::Merge::MakeSame);
    if (!refused)
        restoredCopy = copy;
    return refused;
}

std::optional<Notice> apply(const CommandLine& commandLine, ProfileDocument& document, QString&)
{
    // Another file adds to the profile unless told to replace.
    return takeValues(document, commandLine.source, SourceTransfer::Kind::AnyFile,
                      commandLine.replace ? SourceTransfer::Merge::MakeSame : SourceTransfer::Merge::AddMissing);
}

} // namespace

const ToolCommands& ProfileTool::commands()
{
    using A = ToolCommand::Arguments;
    // Name, what follows it in the help, the help's key, its own options, its arguments, the key of
    // the message for wrong arguments, and what runs it.
    static const ToolCommands table = {
        {u"show"_s, u"[--json]"_s, u"HELP_SHOW", {u"json"_s}, A::None, u"USAGE_NO_ARGUMENTS", &ProfileTool::show},
        {u"achieve"_s, u"ID... | --all"_s, u"HELP_ACHIEVE", {u"all"_s}, A::IdsOrAll, u"USAGE_NEEDS_ID", &achieve},
        {u"unachieve"_s, u"ID... | --all"_s, u"HELP_UNACHIEVE", {u"all"_s}, A::IdsOrAll, u"USAGE_NEEDS_ID", &unachieve},
        {u"set-value"_s, u"ID VALUE"_s, u"HELP_SET_VALUE", {}, A::IdAndValue, u"USAGE_SET_VALUE", &setValue},
        {u"locate"_s,
         u"[--verbose] [--json]"_s,
         u"HELP_LOCATE",
         {u"verbose"_s, u"json"_s},
         A::None,
         u"USAGE_NO_ARGUMENTS",
         &ProfileTool::locate},
        {u"restore"_s, u"[--from COPY]"_s, u"HELP_RESTORE", {u"from"_s}, A::None, u"USAGE_RESTORE", &restore},
        {u"apply"_s, u"[--replace] SOURCE"_s, u"HELP_APPLY", {u"replace"_s}, A::Source, u"USAGE_APPLY", &apply},
    };
    return table;
}

int ProfileTool::run(const QStringList& arguments)
{
    // The language comes first, so that even a complaint about the command line is in it.
    const ZipResult<QString> chosen = chooseLanguage(CommandLine::languageOf(arguments));
    if (chosen)
        m_language = chosen.value();

    CommandLine commandLine;
    try {
        commandLine = CommandLine::parse(arguments, commands());
    } catch (const UsageError& error) {
        return usage(error.text());
    }

    switch (commandLine.asked) {
    case CommandLine::Asked::Help:
        print(CommandLine::helpText(commands()));
        return Done;
    case CommandLine::Asked::Version:
        print(QCoreApplication::applicationName() + u' ' + QStringLiteral(ORVANE_VERSION) + u'\n');
        return Done;
    case CommandLine::Asked::CommandList:
        print(CommandLine::commandList(commands()));
        return Done;
    case CommandLine::Asked::NoCommand:
        // The help is the answer to a bare command line, on standard error as the mistake it is.
        m_err.write(CommandLine::helpText(commands()).toUtf8());
        return UsageFailed;
    case CommandLine::Asked::Command:
        break;
    }
    const ToolCommand& command = *commandLine.command;
    if (command.run.alone)
        return (this->*command.run.alone)(commandLine);

    if (!chosen) {
        ConsoleMessages::print(m_err, chosen.error());
        return Failed;
    }

    QString path = commandLine.profile;
    if (path.isEmpty()) {
        const ProfileLocations::Search search = searchProfiles();
        path = search.defaultProfile();
        if (path.isEmpty()) {
            ConsoleMessages::print(m_err, notFound(search) + u'\n' +
                                              GetString(u"TOOL_NAME_ONE").arg(CommandLine::optionSyntax(u"profile"_s)));
            return Failed;
        }
    }

    // Before the load, so that the look through the process list does not widen the time between
    // reading the profile and writing it.
    if (commandLine.isEdit() && !commandLine.dryRun && gameRunning(commandLine.force))
        return Failed;

    AchievementTable table;
    ConsoleMessages messages(m_err, commandLine.force, m_terminal);
    ProfileDocument document(table);
    // The tool does not work on half a table.
    const Reported<LoadResult> loaded = document.load(path);
    messages.report(loaded.notices);
    if (loaded.code != LoadResult::Loaded)
        return Failed;

    if (command.run.onRead)
        return (this->*command.run.onRead)(commandLine, document);
    return edit(commandLine, document, messages);
}

// Returns the status so that a caller can end with it directly; 2 tells a wrong command line from
// the 1 of a command that failed.
int ProfileTool::usage(const QString& text)
{
    ConsoleMessages::print(m_err, text);
    ConsoleMessages::print(m_err, GetString(u"TOOL_TRY_HELP").arg(QCoreApplication::applicationName()));
    return UsageFailed;
}

int ProfileTool::locate(const CommandLine& commandLine)
{
    const ProfileLocations::Search search = searchProfiles();
    const QList<FoundProfile> found = search.profiles();
    if (commandLine.json && !found.isEmpty()) {
        QJsonArray profiles;
        for (const FoundProfile& profile : found)
            profiles.append(QJsonObject{{u"path"_s, NativePath::display(profile.path)}, {u"label"_s, profile.label()}});
        m_out.write(QJsonDocument(QJsonObject{{u"profiles"_s, profiles}}).toJson());
        return Done;
    }
    // One path a line, so that any line is an argument for --profile as it stands.
    for (const FoundProfile& profile : found)
        print(NativePath::display(profile.path) + (commandLine.verbose ? u'\t' + profile.label() : QString()) + u'\n');
    // After the profiles, so that the first line is still the default one.
    if (commandLine.verbose)
        print(placesText(search));
    if (found.isEmpty()) {
        ConsoleMessages::print(m_err, notFound(search));
        return Failed;
    }
    return Done;
}

// Prints the notes at each call, so a run should search once and pass the result on, as notFound
// is given it.
ProfileLocations::Search ProfileTool::searchProfiles()
{
    ProfileLocations::Search search(ProfileLocations::Environment::current());
    for (const Notice& note : search.notes())
        ConsoleMessages::print(m_err, note.text());
    return search;
}

ZipResult<QString> ProfileTool::chooseLanguage(const QString& requested)
{
    const ZipResult<QStringList> listed = LanguagePack::languages();
    if (!listed)
        return ZipResult<QString>::failed(listed.error());
    const QStringList& languages = listed.value();
    if (languages.isEmpty())
        return ZipResult<QString>::of({});
    qsizetype index = 0;
    if (requested.isEmpty()) {
        index = LanguagePack::initialChoice(languages, LanguagePack::GetSystemLanguage());
    } else {
        index = LanguagePack::find(languages, requested);
        if (index < 0) {
            // As in the window, a language that cannot be had gives way to English.
            const QString fallback = LanguagePack::fallbackLanguage();
            if (const ZipResult<QString> loaded = LanguagePack::loadLanguage(fallback); !loaded)
                return ZipResult<QString>::failed(loaded.error());
            ConsoleMessages::print(m_err, GetString(u"TOOL_NO_LANGUAGE").arg(requested));
            return ZipResult<QString>::of(fallback);
        }
    }
    const QString& name = languages.at(index);
    const ZipResult<QString> loaded = LanguagePack::loadLanguage(name);
    return loaded ? ZipResult<QString>::of(name) : ZipResult<QString>::failed(loaded.error());
}

int ProfileTool::show(const CommandLine& commandLine, ProfileDocument& document)
{
    if (commandLine.json)
        m_out.write(ProfileDump::write(document.table(), NativePath::display(document.path()), m_language));
    else
        printTable(document.table(), document.path());
    // What was shown may be half written; the reason went to standard error with the load.
    return document.saveCutShort() ? Failed : Done;
}

void ProfileTool::printTable(const AchievementTable& table, const QString& path)
{
    print(GetString(u"TOOL_PROFILE").arg(NativePath::display(path)) + u'\n');
    QStringList counters;
    qsizetype width = 0;
    for (int row = 0; row < table.recordCount(); ++row) {
        const AchievementRecord& record = table.record(row);
        QString counter;
        if (record.requiredValue)
            counter = (record.value ? QString::number(*record.value) : u"-"_s) + u'/' +
                      QString::number(*record.requiredValue);
        counters.append(counter);
        width = std::max(width, counters.last().size());
    }
    for (int row = 0; row < table.recordCount(); ++row) {
        const AchievementRecord& record = table.record(row);
        const QString id = record.id ? QString::number(*record.id) : u"?"_s;
        const QString achieved = record.isSet.value_or(0) != 0 ? u"[x]"_s : u"[ ]"_s;
        const QString name =
            AchievementTable::listedName(AchievementTable::calculatedText(AchievementTable::cName, record), record.id);
        print(u"%1 %2 %3 %4\n"_s.arg(id, 2).arg(achieved).arg(counters.at(row), -static_cast<int>(width)).arg(name));
    }

    QStringList hints;
    for (int row = 0; row < table.recordCount(); ++row) {
        const AchievementRecord& record = table.record(row);
        if (const std::optional<AchievementHint> hint = AchievementHint::of(record)) {
            const QString name = AchievementTable::calculatedText(AchievementTable::cName, record);
            hints.append(u"%1 %2: %3\n"_s.arg(hint->id, 2).arg(name, hintText(*hint)));
        }
    }
    if (!hints.isEmpty())
        print(u'\n' + GetString(u"TOOL_HINTS") + u'\n' + hints.join(QString()));
}

int ProfileTool::edit(const CommandLine& commandLine, ProfileDocument& document, ConsoleMessages& messages)
{
    AchievementTable& table = document.table();
    const PendingChanges::Snapshot loaded = PendingChanges::snapshot(table);
    // A restore names the copy it took the values from.
    QString restoredCopy;
    try {
        if (const std::optional<Notice> refused =
                commandLine.command->run.change(commandLine, document, restoredCopy)) {
            ConsoleMessages::print(m_err, GetString(u"TOOL_NOTHING_WRITTEN").arg(refused->text()));
            return Failed;
        }
    } catch (const UsageError& error) {
        return usage(error.text());
    }

    const std::vector<PendingChanges::Change> changes = PendingChanges::list(loaded, table);
    noteNegativeCounters(changes);
    // A restore writes the copy's bytes back, also where only a counter block's own achieved
    // field differs, which no change line shows.
    const bool restore = !restoredCopy.isEmpty();
    const bool hiddenOnly = restore && changes.empty() && document.copyDiffersWhereSavesWrite(restoredCopy);
    if (hiddenOnly && !commandLine.quiet)
        print(GetString(u"RESTORE_HIDDEN"_s) + u'\n');
    if (commandLine.dryRun || (changes.empty() && !hiddenOnly)) {
        // What a dry run would change is its answer, which --quiet does not take away.
        for (const PendingChanges::Change& change : changes)
            printChange(change);
        // Writing back what the profile holds would only replace the backup of the last real change.
        const bool wouldChange = !changes.empty() || hiddenOnly;
        if (!commandLine.quiet)
            print(GetString(wouldChange ? u"TOOL_DRY_RUN" : u"TOOL_NOTHING").arg(NativePath::display(document.path())) +
                  u'\n');
        return Done;
    }
    // A restore writes the copy's bytes back as they are, also the ones the table holds no value for.
    QByteArray restoredFrom;
    if (restore) {
        QFile copy(restoredCopy);
        if (copy.open(QIODevice::ReadOnly))
            restoredFrom = copy.readAll();
    }
    if (document.save(messages, restoredFrom) != SaveResult::Saved)
        return Failed;
    // What was saved is read back, as the window does.
    if (const std::optional<Notice> unsaved = document.readBack()) {
        messages.report({*unsaved});
        return Failed;
    }
    if (!commandLine.quiet) {
        for (const PendingChanges::Change& change : changes)
            printChange(change);
        if (document.keptBackup())
            print(GetString(u"TOOL_BACKUP_KEPT").arg(NativePath::display(document.backupPath())) + u'\n');
        else if (!messages.wentOnWithoutBackup())
            print(GetString(u"TOOL_BACKUP").arg(NativePath::display(document.backupPath())) + u'\n');
    }
    return Done;
}

void ProfileTool::noteNegativeCounters(const std::vector<PendingChanges::Change>& changes)
{
    // The game only ever counts up from 0: a counter below that is allowed, but never by accident.
    for (const PendingChanges::Change& change : changes) {
        // A change that leaves no value counts as 0 and is skipped, so after holds a number
        // wherever it is read below.
        if (change.column != AchievementTable::Value || change.after.value_or(0) >= 0)
            continue;
        // The name is calculated from a record, so one is made up with just the ID set.
        AchievementRecord record;
        record.id = change.id;
        ConsoleMessages::print(m_err, GetString(u"TOOL_NEGATIVE")
                                          .arg(AchievementTable::calculatedText(AchievementTable::cName, record),
                                               LanguageFormat::number(*change.after)));
    }
}

void ProfileTool::printChange(const PendingChanges::Change& change)
{
    print(PendingChanges::describe(change) + u'\n');
}

bool ProfileTool::gameRunning(bool force)
{
    const std::optional<GameProcess::Found> game = GameCheck().runningGame();
    // With force the answer is false even when a game was found: false means that the edit may go
    // on, not that no game runs.
    if (!game || force)
        return false;
    ConsoleMessages::print(m_err, GetString(u"TOOL_GAME_RUNNING").arg(game->description()));
    return true;
}

// Adds no line break, unlike ConsoleMessages::print, so callers end their own lines.
void ProfileTool::print(const QString& text)
{
    m_out.write(text.toUtf8());
}
