#pragma once

#include <QString>

class AchievementTable;
class QLabel;
class QStatusBar;

// The status bar's standing fields: the open profile's path, how many achievements it has
// achieved and how many changes are unsaved. Empty while no profile is open.
class ProfileStatusBar
{
public:
    explicit ProfileStatusBar(QStatusBar& bar);

    void show(const QString& path, const AchievementTable& table, qsizetype unsaved);

private:
    QLabel* m_path;
    QLabel* m_achieved;
    QLabel* m_unsaved;
};
