#include "ui/WorkKeeper.h"

#include "lang/LangStrings.h"
#include "lang/LanguageFormat.h"
#include "profile/AchievementSource.h"
#include "profile/ProfileDocument.h"
#include "profile/ProfileWriter.h"
#include "profile/SourceTransfer.h"
#include "storage/NativePath.h"
#include "ui/ChangesDialog.h"
#include "ui/DemoProfile.h"
#include "ui/EditHistory.h"
#include "ui/ErrorReport.h"
#include "ui/MessageBoxMessages.h"
#include "ui/ProfileStatusBar.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStatusBar>

namespace {

// A source as the change preview shows it: what it is and its date, and what taking its values
// would change, or why it cannot be used.
ChangesDialog::Source preview(const SourceTransfer& transfer, const QString& named, const QString& missing)
{
    ChangesDialog::Source source;
    const QFileInfo info(transfer.path());
    source.path = QDir::toNativeSeparators(transfer.path());
    source.title = info.exists() ? named.arg(LanguageFormat::dateTime(info.lastModified())) : missing;
    source.error = transfer.refusal() ? transfer.refusal()->text() : QString();
    source.changes = PendingChanges::describe(transfer.changes());
    return source;
}

} // namespace

WorkKeeper::WorkKeeper(ProfileDocument& document, EditHistory& history, Window window)
    : m_document(document), m_history(history), m_window(std::move(window))
{
}

void WorkKeeper::save()
{
    if (!m_window.commitEdit())
        return;
    const std::vector<PendingChanges::Change> pending = m_history.pendingChanges();
    // Writing back what the profile holds would only replace the backup of the last real change.
    if (pending.empty()) {
        m_window.statusBar.showMessage(GetString(u"NOTHING_TO_SAVE"));
        return;
    }
    saveProfile(pending);
}

bool WorkKeeper::saveProfile(const std::vector<PendingChanges::Change>& pending, const QByteArray& restoredFrom)
{
    if (!gameCheckPasses())
        return false;
    const int changes = static_cast<int>(pending.size());
    // Another program wrote the profile: the save would be refused. Reading it again keeps both
    // that program's values and the player's changes.
    if (m_document.changedOnDisk()) {
        const QString path = QDir::toNativeSeparators(m_document.path());
        if (m_window.messages.askOkNamed(GetString(u"CHANGED_ON_DISK").arg(path),
                                         LanguageFormat::counted(u"RELOAD_KEEP", changes)))
            reloadKeeping(pending);
        return false;
    }
    if (m_document.save(m_window.messages, restoredFrom) != SaveResult::Saved)
        return false;
    verifySaved(changes);
    m_history.restart();
    return true;
}

void WorkKeeper::reloadKeeping(const std::vector<PendingChanges::Change>& changes)
{
    // Read on the side first: a file that is damaged or gone would replace the table and the
    // changes with nothing.
    if (const SourceRead again = AchievementSource::fromProfile(m_document.path()); !again.source) {
        m_window.messages.showMessage(GetString(u"RELOAD_REFUSED").arg(again.error ? again.error->text() : QString()));
        return;
    }
    m_window.load(m_document.path());
    AchievementTable& table = m_document.table();
    QStringList lost;
    m_history.bulk([&] {
        for (const PendingChanges::Change& change : changes) {
            const int row = change.id ? table.rowOfId(*change.id) : -1;
            const bool noCounter = row >= 0 && change.column == AchievementTable::Value && !table.record(row).cPos;
            const QVariant value = change.after ? QVariant(*change.after) : QVariant();
            if (row < 0 || noCounter || !table.setData(table.index(row, change.column), value))
                lost.append(PendingChanges::describe(change));
        }
    });
    if (!lost.isEmpty())
        m_window.messages.showMessage(GetString(u"CHANGES_LOST").arg(lost.join(u"; ")));
}

bool WorkKeeper::mayDropWork()
{
    if (!m_window.commitEdit())
        return false;
    const std::vector<PendingChanges::Change> pending = m_history.pendingChanges();
    if (pending.empty())
        return true;
    const QString text =
        LanguageFormat::counted(u"SAVE_CHANGES", std::ssize(pending)).arg(QDir::toNativeSeparators(m_document.path()));
    switch (m_window.messages.askSaveDiscardCancel(text)) {
    case MessageBoxMessages::Answer::Save:
        return saveProfile(pending);
    case MessageBoxMessages::Answer::Discard:
        m_history.stack().setIndex(0);
        m_history.restart();
        return true;
    case MessageBoxMessages::Answer::Cancel:
        break;
    }
    return false;
}

void WorkKeeper::openAnother(const QString& path)
{
    if (mayDropWork())
        m_window.load(path);
}

void WorkKeeper::openDemo(const DemoProfile& demo)
{
    Notices notices;
    const QString copy = demo.playerCopy(&notices);
    m_window.messages.report(notices);
    if (!copy.isEmpty())
        openAnother(copy);
}

bool WorkKeeper::acceptsDrop(const QString& path)
{
    if (NativePath::isUnrepresentable(path)) {
        m_window.messages.showMessage(GetString(u"UNREPRESENTABLE_NAME").arg(NativePath::display(path)));
        return false;
    }
    if (!AchievementSource::fromProfile(path).source) {
        m_window.messages.showMessage(GetString(u"BAD_DROP").arg(QDir::toNativeSeparators(path)));
        return false;
    }
    return true;
}

bool WorkKeeper::changesMayBeDropped(QStringView question, QStringView button)
{
    const std::vector<PendingChanges::Change> pending = m_history.pendingChanges();
    return pending.empty() ||
           m_window.messages.askToDrop(
               LanguageFormat::counted(question, std::ssize(pending)).arg(QDir::toNativeSeparators(m_document.path())),
               GetString(button));
}

void WorkKeeper::revert()
{
    if (!m_document.path().isEmpty() && m_window.commitEdit() &&
        changesMayBeDropped(u"DROP_TO_REVERT", u"REVERT_BUTTON"))
        m_window.load(m_document.path());
}

bool WorkKeeper::gameCheckPasses()
{
    const std::optional<GameProcess::Found> game = m_gameCheck.runningGame();
    return !game ||
           m_window.messages.askOkCancel(GetString(u"Warning"), GetString(u"GAME_RUNNING").arg(game->description()));
}

bool WorkKeeper::verifySaved(int changes)
{
    if (const std::optional<Notice> unsaved = m_document.readBack()) {
        const QString text = unsaved->text();
        m_window.statusBar.showMessage(text);
        ErrorReport::show(&m_window.owner, text);
        return false;
    }
    using Backup = ProfileStatusBar::Backup;
    m_window.status.showSaved(changes, m_document.path(), m_document.backupPath(),
                              m_document.keptBackup()   ? Backup::Kept
                              : m_document.madeBackup() ? Backup::Made
                                                        : Backup::None);
    return true;
}

void WorkKeeper::restore()
{
    takeFromSource(
        GetString(u"RESTORE_TITLE"),
        {{m_document.backupPath(), GetString(u"RESTORE_BACKUP"), GetString(u"RESTORE_BACKUP_MISSING")},
         {m_document.originalPath(), GetString(u"RESTORE_ORIGINAL"), GetString(u"RESTORE_ORIGINAL_MISSING")}},
        true);
}

void WorkKeeper::apply(const QString& path)
{
    const QString shown = QDir::toNativeSeparators(path);
    // The name's "%2" is left for the date.
    takeFromSource(GetString(u"APPLY_TITLE"),
                   {{path, GetString(u"RESTORE_FROM").arg(shown), GetString(u"RESTORE_MISSING").arg(shown)}}, false);
}

void WorkKeeper::takeFromSource(const QString& title, const std::vector<SourceFile>& files, bool copiesOfOpen)
{
    AchievementTable& table = m_document.table();
    if (!table.hasCurrent() || !m_window.commitEdit())
        return;
    // A restore writes the copy over the profile, and the pending changes with it: the player says
    // so first. The preview shows the copy against the profile as saved; a restore given up brings
    // the changes back. Another file's values join the pending changes.
    QUndoStack& steps = m_history.stack();
    const int pendingStep = steps.index();
    if (copiesOfOpen) {
        if (!changesMayBeDropped(u"DROP_TO_RESTORE", u"RESTORE_BUTTON"))
            return;
        steps.setIndex(0);
    }
    const auto giveUp = [&] {
        if (copiesOfOpen)
            steps.setIndex(pendingStep);
    };
    std::vector<SourceTransfer> transfers;
    std::vector<ChangesDialog::Source> sources;
    for (const SourceFile& file : files) {
        if (copiesOfOpen) {
            transfers.emplace_back(file.path, table, SourceTransfer::Kind::CopyOfOpen);
            sources.push_back(preview(transfers.back(), file.named, file.missing));
            // A restore writes the copy's bytes back, also those no change line shows.
            if (transfers.back().usable() && transfers.back().changes().empty() &&
                m_document.copyDiffersWhereSavesWrite(file.path))
                sources.back().changes.append(GetString(u"RESTORE_HIDDEN"));
            continue;
        }
        for (const auto& [merge, key] : {std::pair{SourceTransfer::Merge::AddMissing, u"APPLY_ADD"},
                                         std::pair{SourceTransfer::Merge::MakeSame, u"APPLY_SAME"}}) {
            transfers.emplace_back(file.path, table, SourceTransfer::Kind::AnyFile, merge);
            sources.push_back(preview(transfers.back(), file.named, file.missing));
            sources.back().title = GetString(key).arg(sources.back().title);
        }
    }
    const QString caption = GetString(copiesOfOpen ? u"CONFIRM_CHANGES" : u"APPLY_CONFIRM");
    ChangesDialog dialog(title, caption.arg(QDir::toNativeSeparators(m_document.path())), std::move(sources),
                         &m_window.owner);
    const int chosen = dialog.exec() == QDialog::Accepted ? dialog.chosen() : -1;
    if (chosen < 0 || static_cast<size_t>(chosen) >= transfers.size() || !transfers[size_t(chosen)].usable()) {
        giveUp();
        return;
    }
    // The player stays on the achievement they were looking at.
    const std::optional<qint32> current = table.currentRecord().id;
    std::optional<Notice> refused;
    m_history.bulk([&] { refused = transfers[size_t(chosen)].takeInto(table); });
    if (refused) {
        giveUp();
        m_window.messages.showMessage(refused->text());
        return;
    }
    if (current)
        table.moveToId(*current);
    if (!copiesOfOpen)
        return;
    // The copy's bytes go back as they are, also the ones the table holds no value for. The copy
    // is closed before the save: Windows replaces no backup that is open.
    QByteArray bytes;
    if (QFile copy(transfers[size_t(chosen)].path()); copy.open(QIODevice::ReadOnly))
        bytes = copy.readAll();
    saveProfile(m_history.pendingChanges(), bytes);
}
