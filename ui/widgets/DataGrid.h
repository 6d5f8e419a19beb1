#pragma once

#include "lang/Notice.h"
#include "profile/AchievementTable.h"

#include <QTableView>

class QBoxLayout;

// The debug grid over the raw achievement table.
class DataGrid : public QTableView
{
    Q_OBJECT

public:
    explicit DataGrid(QWidget* parent = nullptr);

    // A grid showing `table` in `layout` after `panel`, which debug mode hides, and in the tab
    // order after `tabAfter`. Made only for debug mode: a window that never shows it does not pay
    // for it.
    static DataGrid* inPanel(QBoxLayout& layout, QWidget& panel, QWidget& tabAfter, AchievementTable& table);

    // Shows `table`, one line per record, every column title in full and the columns fitted to
    // the grid's width; the grid's current row is the table's cursor. Bound only in debug mode:
    // bound, the grid measures every cell on each load.
    void showTable(AchievementTable& table);

    // Takes the value still being typed in a cell into the table; refused, and left in the cell,
    // when the table cannot store it.
    std::optional<Notice> commitOpenEditor();

    // Wide enough for every column's title and values side by side; on a narrower screen the texts'
    // columns give way first, and it scrolls sideways only when even their titles do not fit.
    QSize sizeHint() const override;

signals:
    // A cell's text was refused by the table, so the edit did not take.
    void valueRefused(const QString& text);
};
