#pragma once

#include "profile/AchievementTable.h"
#include "ui/list/ShownRows.h"

#include <QAbstractListModel>

#include <vector>

// The check list's rows that match the filter text: each of its words is found, in any order, in
// an achievement's name, requirement or reward in the current language, ignoring case and the
// difference of "е" and "ё". An empty text matches all rows; any other, no disabled row.
// Rows are matched when the text is set, when the rows are added and on refilter(), not when a
// row's text changes. A change of the rows that match takes away and puts in only the rows that
// go and come, so that the view keeps its selection and current row on the others.
class AchievementFilter : public QAbstractListModel, public ShownRows
{
    Q_OBJECT

public:
    AchievementFilter(const AchievementTable& table, QAbstractItemModel& rows, QObject* parent = nullptr);

    void setText(const QString& text);
    const QString& text() const { return m_text; }
    // Matches the rows again with the same text, for texts that changed (a language switch).
    void refilter();

    QAbstractItemModel* sourceModel() const override { return &m_rows; }
    QModelIndex mapToSource(const QModelIndex& shown) const override;
    QModelIndex mapFromSource(const QModelIndex& source) const override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    // A text as the filter compares it: case-folded, "ё" as "е", blanks collapsed.
    static QString searchForm(const QString& text);
    bool accepts(int sourceRow, const QStringList& words) const;
    // The source rows from `first` to `last` that match, in order.
    std::vector<int> matching(int first, int last) const;
    // Shows exactly `wanted`: the rows that go are taken away and the rows that come put in, each
    // as runs, the rows shown in both keep their places.
    void showOnly(const std::vector<int>& wanted);

    void rowsAdded(const QModelIndex& parent, int first, int last);
    void rowsChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles);
    void allAnew();

    const AchievementTable& m_table;
    QAbstractItemModel& m_rows;
    QString m_text;
    // The source rows shown, in ascending order.
    std::vector<int> m_shown;
};
