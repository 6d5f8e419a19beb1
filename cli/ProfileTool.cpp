#include "cli/ProfileTool.h"

#include "BuildInfo.h"
#include "ZipResource/ZipResource.h"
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
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// Every place looked in, one line each, or a single dash when there was none.
QString shownFolders(const ProfileLocations::Search& search)
{
    QStringList folders = search.saveFolders();
    for (QString& folder : folders)
        folder = NativePath::display(folder);
    return u"\n  "_s + (folders.isEmpty() ? u"-"_s : folders.join(u"\n  "_s));
}

QString notFound(const ProfileLocations::Search& search)
{
    return GetString(u"TOOL_NONE_FOUND").arg(ProfileLocations::profileFileName()) + shownFolders(search);
}

// What a hint says, ending with the command that takes its fix.
QString hintText(const AchievementHint& hint)
{
    const QString fix = hint.fixColumn == AchievementTable::IsSet
                            ? u"achieve %1"_s.arg(hint.id)
                            : u"set-value %1 %2"_s.arg(hint.id).arg(hint.fixValue);
    return GetString(u"TOOL_FIX").arg(hint.problem(), fix);
}

} // namespace

int ProfileTool::run(const QStringList& arguments)
{
    // The language comes first, so that even a complaint about the command line is in it.
    QString language;
    std::optional<QString> languageError;
    try {
        language = chooseLanguage(CommandLine::languageOf(arguments));
    } catch (const ZipResourceError& error) {
        languageError = error.text();
    }

    CommandLine commandLine;
    try {
        commandLine = CommandLine::parse(arguments);
    } catch (const UsageError& error) {
        return usage(error.text());
    }

    switch (commandLine.command) {
    case CommandLine::Command::Help:
        print(CommandLine::helpText());
        return Done;
    case CommandLine::Command::Version:
        print(QCoreApplication::applicationName() + u' ' + QStringLiteral(ORVANE_VERSION) + u'\n');
        return Done;
    case CommandLine::Command::Locate:
        return locate();
    default:
        break;
    }

    if (languageError) {
        ConsoleMessages::print(m_err, *languageError);
        return Failed;
    }

    QString path = commandLine.profile;
    if (path.isEmpty()) {
        const ProfileLocations::Search search = searchProfiles();
        path = search.defaultProfile();
        if (path.isEmpty()) {
            ConsoleMessages::print(m_err, notFound(search) + u'\n' + GetString(u"TOOL_NAME_ONE"));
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

    if (commandLine.command == CommandLine::Command::Show) {
        if (commandLine.json)
            m_out.write(ProfileDump::write(table, NativePath::display(document.path()), language));
        else
            show(table, document.path());
        // What was shown may be half written; the reason went to standard error with the load.
        return document.saveCutShort() ? Failed : Done;
    }
    return edit(commandLine, document, messages);
}

int ProfileTool::usage(const QString& text)
{
    ConsoleMessages::print(m_err, text);
    ConsoleMessages::print(m_err, GetString(u"TOOL_TRY_HELP").arg(QCoreApplication::applicationName()));
    return UsageFailed;
}

int ProfileTool::locate()
{
    const ProfileLocations::Search search = searchProfiles();
    const QList<FoundProfile> found = search.profiles();
    if (found.isEmpty()) {
        ConsoleMessages::print(m_err, notFound(search));
        return Failed;
    }
    for (const FoundProfile& profile : found) {
        print(NativePath::display(profile.path) + u'\t' + profile.label() + u'\n');
    }
    return Done;
}

ProfileLocations::Search ProfileTool::searchProfiles()
{
    ProfileLocations::Search search(ProfileLocations::Environment::current());
    for (const Notice& note : search.notes())
        ConsoleMessages::print(m_err, note.text());
    return search;
}

QString ProfileTool::chooseLanguage(const QString& requested)
{
    const QStringList languages = LanguagePack::languages();
    if (languages.isEmpty())
        return {};
    qsizetype index = 0;
    if (requested.isEmpty()) {
        index = LanguagePack::initialChoice(languages, LanguagePack::GetSystemLanguage());
    } else {
        const auto found = std::find_if(languages.begin(), languages.end(), [&requested](const QString& name) {
            return name.compare(requested, Qt::CaseInsensitive) == 0;
        });
        if (found == languages.end()) {
            // As in the window, a language that cannot be had gives way to English.
            LanguagePack::loadLanguage(u"English"_s);
            ConsoleMessages::print(m_err, GetString(u"TOOL_NO_LANGUAGE").arg(requested));
            return u"English"_s;
        }
        index = found - languages.begin();
    }
    const QString& name = languages.at(index);
    LanguagePack::loadLanguage(name);
    return name;
}

void ProfileTool::show(const AchievementTable& table, const QString& path)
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

void ProfileTool::applyEdits(const CommandLine& commandLine, AchievementTable& table)
{
    QList<qint32> ids = commandLine.ids;
    if (commandLine.all) {
        for (qint32 id = 0; id <= AchievementLimits::LastId; ++id) {
            if (AchievementLimits::isGameAchievement(id) && table.locateId(id))
                ids.append(id);
        }
    }
    const bool setValue = commandLine.command == CommandLine::Command::SetValue;
    for (const qint32 id : ids) {
        if (!table.locateId(id))
            throw UsageError(GetString(u"TOOL_NO_ACHIEVEMENT").arg(id));
        if (setValue && !table.currentRecord().cPos)
            throw UsageError(GetString(u"TOOL_NO_COUNTER").arg(id));
    }
    for (const qint32 id : ids) {
        table.locateId(id);
        if (setValue)
            table.setField(AchievementTable::Value, commandLine.value);
        else
            table.setField(AchievementTable::IsSet, commandLine.command == CommandLine::Command::Achieve ? 1 : 0);
    }
}

int ProfileTool::edit(const CommandLine& commandLine, ProfileDocument& document, ConsoleMessages& messages)
{
    AchievementTable& table = document.table();
    const PendingChanges::Snapshot loaded = PendingChanges::snapshot(table);
    if (commandLine.command == CommandLine::Command::Restore || commandLine.command == CommandLine::Command::Apply) {
        if (const std::optional<Notice> refused = takeValues(commandLine, document)) {
            ConsoleMessages::print(m_err, GetString(u"TOOL_NOTHING_WRITTEN").arg(refused->text()));
            return Failed;
        }
    } else {
        try {
            applyEdits(commandLine, table);
        } catch (const UsageError& error) {
            return usage(error.text());
        }
    }

    const std::vector<PendingChanges::Change> changes = PendingChanges::list(loaded, table);
    noteNegativeCounters(changes);
    // A restore writes the copy's bytes back, also where only a counter block's own achieved
    // field differs, which no change line shows.
    const bool restore = commandLine.command == CommandLine::Command::Restore;
    const bool hiddenOnly =
        restore && changes.empty() && document.copyDiffersWhereSavesWrite(copyPath(commandLine, document));
    if (hiddenOnly && !commandLine.quiet)
        print(GetString(u"RESTORE_HIDDEN"_s) + u'\n');
    if (commandLine.dryRun || (changes.empty() && !hiddenOnly)) {
        // What a dry run would change is its answer, which --quiet does not take away.
        for (const PendingChanges::Change& change : changes)
            printChange(change);
        // Writing back what the profile holds would only replace the backup of the last real change.
        if (changes.empty() && !commandLine.quiet)
            print(GetString(u"TOOL_NOTHING").arg(NativePath::display(document.path())) + u'\n');
        return Done;
    }
    // A restore writes the copy's bytes back as they are, also the ones the table holds no value for.
    QByteArray restoredFrom;
    if (restore) {
        QFile copy(copyPath(commandLine, document));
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
        if (change.column != AchievementTable::Value || change.after.value_or(0) >= 0)
            continue;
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

QString ProfileTool::copyPath(const CommandLine& commandLine, const ProfileDocument& document)
{
    return commandLine.from == CommandLine::Copy::Original ? document.originalPath() : document.backupPath();
}

std::optional<Notice> ProfileTool::takeValues(const CommandLine& commandLine, ProfileDocument& document)
{
    const bool restore = commandLine.command == CommandLine::Command::Restore;
    const QString path = restore ? copyPath(commandLine, document) : commandLine.source;
    // A copy of the profile comes back whole; another file adds to it unless told to replace.
    const SourceTransfer::Merge merge =
        restore || commandLine.replace ? SourceTransfer::Merge::MakeSame : SourceTransfer::Merge::AddMissing;
    document.setValuesFrom(path);
    const SourceTransfer transfer(path, document.table(),
                                  restore ? SourceTransfer::Kind::CopyOfOpen : SourceTransfer::Kind::AnyFile, merge);
    return transfer.takeInto(document.table());
}

bool ProfileTool::gameRunning(bool force)
{
    const std::optional<GameProcess::Found> game = GameCheck().runningGame();
    if (!game || force)
        return false;
    ConsoleMessages::print(m_err, GetString(u"TOOL_GAME_RUNNING").arg(game->description()));
    return true;
}

void ProfileTool::print(const QString& text)
{
    m_out.write(text.toUtf8());
}
