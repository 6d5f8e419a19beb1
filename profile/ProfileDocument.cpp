#include "profile/ProfileDocument.h"

ProfileDocument::ProfileDocument(AchievementTable& table, ProfileMessages& messages)
    : m_table(table), m_reader(table, messages), m_writer(table, messages)
{
}

LoadResult ProfileDocument::load(const QString& path, const std::function<void()>& postLoadRefresh)
{
    m_path = path;
    return m_reader.LoadFile(path, postLoadRefresh);
}

SaveResult ProfileDocument::save()
{
    return m_writer.Save(m_path);
}
