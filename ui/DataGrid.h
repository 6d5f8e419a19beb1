#pragma once

#include <QTableView>

// The debug grid over the raw achievement table.
class DataGrid : public QTableView
{
    Q_OBJECT

public:
    using QTableView::QTableView;

    // Takes the value still being typed in a cell into the table.
    void commitOpenEditor();
};
