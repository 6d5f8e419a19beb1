#pragma once

#include <QString>

class AchievementTable;
class QLabel;
class QStatusBar;

// The status bar's standing fields: the open profile's path, how many achievements it has
// achieved and how many changes are unsaved. Empty while no profile is open. A message such as
// the one after a save takes the path's place while it shows; the counts stay beside it as far
// as the bar has room.
class ProfileStatusBar
{
public:
    explicit ProfileStatusBar(QStatusBar& bar);

    void show(const QString& path, const AchievementTable& table, qsizetype unsaved);
    // Says how many changes were saved to the profile at `path` and where its backup is, or that
    // none was made. Kept: the profile had not loaded whole, so the backup there was stays as it was.
    enum class Backup { Made, Kept, None };
    void showSaved(int changes, const QString& path, const QString& backupPath, Backup backup = Backup::Made);

private:
    void makeRoomFor(const QString& message);

    QStatusBar& m_bar;
    QLabel* m_path;
    QLabel* m_achieved;
    QLabel* m_unsaved;
};
