#include "profile/ProfileDocument.h"

#include "profile/ProfileRecovery.h"

ProfileDocument::ProfileDocument(AchievementTable& table, ProfileMessages& messages)
    : m_table(table), m_messages(messages), m_reader(table, messages), m_writer(table, messages)
{
}

LoadResult ProfileDocument::load(const QString& path, const std::function<void()>& postLoadRefresh)
{
    m_path = path;
    ProfileRecovery::recoverOnOpen(path, m_messages);
    const LoadResult result = m_reader.LoadFile(path, postLoadRefresh);
    m_fingerprint = m_reader.loadedFingerprint();
    return result;
}

SaveResult ProfileDocument::save()
{
    return m_writer.Save(m_path, &m_fingerprint);
}
