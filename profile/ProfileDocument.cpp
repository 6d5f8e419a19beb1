#include "profile/ProfileDocument.h"

ProfileDocument::ProfileDocument(AchievementTable& table, ProfileMessages& messages)
    : m_table(table), m_reader(table, messages), m_writer(table, messages)
{
}

LoadResult ProfileDocument::load(const QString& path, const std::function<void()>& postLoadRefresh)
{
    m_path = path;
    const LoadResult result = m_reader.LoadFile(path, postLoadRefresh);
    m_stamp = m_reader.loadedStamp();
    return result;
}

SaveResult ProfileDocument::save()
{
    return m_writer.Save(m_path, &m_stamp);
}
