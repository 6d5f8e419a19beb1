#pragma once

#include "profile/AchievementTable.h"

#include <QSortFilterProxyModel>

// The check list's rows that match the filter text: an achievement's name, requirement or
// reward in the current language holds the text, ignoring case. An empty text matches all rows.
class AchievementFilter : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    AchievementFilter(const AchievementTable& table, QObject* parent = nullptr);

    void setText(const QString& text);
    const QString& text() const { return m_text; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    const AchievementTable& m_table;
    QString m_text;
};
