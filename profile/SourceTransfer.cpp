#include "profile/SourceTransfer.h"

SourceTransfer::SourceTransfer(const QString& path, const AchievementTable& table, Kind kind, Merge merge)
    : m_path(path), m_merge(merge)
{
    SourceRead read =
        kind == Kind::CopyOfOpen ? AchievementSource::fromCopy(path, table) : AchievementSource::fromFile(path);
    if (!read.source) {
        m_refusal = read.error;
        return;
    }
    const PendingChanges::Snapshot now = PendingChanges::snapshot(table);
    AchievementTable trial;
    trial.open();
    for (const AchievementRecord& record : now)
        trial.appendValues(record);
    m_refusal = read.source->applyTo(trial, m_merge);
    if (m_refusal)
        return;
    m_source = std::move(read.source);
    m_changes = PendingChanges::list(now, trial);
}

std::optional<Notice> SourceTransfer::takeInto(AchievementTable& table) const
{
    if (!m_source)
        return m_refusal;
    return m_source->applyTo(table, m_merge);
}
