#pragma once

#include "profile/AchievementTable.h"

#include <QSortFilterProxyModel>

// The check list's rows that match the filter text: each of its words is found, in any order, in
// an achievement's name, requirement or reward in the current language, ignoring case and the
// difference of "е" and "ё". An empty text matches all rows; any other, no disabled row.
class AchievementFilter : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    AchievementFilter(const AchievementTable& table, QObject* parent = nullptr);

    void setText(const QString& text);
    const QString& text() const { return m_text; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

    // A text as the filter compares it: case-folded, "ё" as "е", blanks collapsed.
    static QString searchForm(const QString& text);

private:
    const AchievementTable& m_table;
    QString m_text;
};
