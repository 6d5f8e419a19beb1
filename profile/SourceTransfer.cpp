/*
 * Tries a transfer on a scratch copy of the table's records and lists what would change; takeInto
 * then applies the same source, with the same merge, to the table it is given.
 */
#include "profile/SourceTransfer.h"

SourceTransfer::SourceTransfer(const QString& path, const AchievementTable& table, Kind kind, Merge merge)
    : m_path(path), m_merge(merge)
{
    SourceRead read =
        kind == Kind::CopyOfOpen ? AchievementSource::fromCopy(path, table) : AchievementSource::fromFile(path);
    if (!read.source) {
        m_result = read.error;
        return;
    }
    const PendingChanges::Snapshot now = PendingChanges::snapshot(table);
    AchievementTable trial;
    trial.open();
    for (const AchievementRecord& record : now)
        trial.appendValues(record);
    m_result = read.source->applyTo(trial, m_merge);
    if (!m_result.accepted())
        return;
    m_source = std::move(read.source);
    m_changes = PendingChanges::list(now, trial);
}

EditResult SourceTransfer::takeInto(AchievementTable& table) const
{
    // The source is kept only after an accepted trial, so a read error or refusal comes back here
    // with the table untouched.
    if (!m_source)
        return m_result;
    return m_source->applyTo(table, m_merge);
}
