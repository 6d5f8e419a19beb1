#pragma once

#include "profile/EditResult.h"

#include <QTableView>

// The debug grid over the raw achievement table.
class DataGrid : public QTableView
{
    Q_OBJECT

public:
    explicit DataGrid(QWidget* parent = nullptr);

    // Takes the value still being typed in a cell into the table; refused, and left in the cell,
    // when the table cannot store it.
    EditResult commitOpenEditor();

signals:
    // A cell's text was refused by the table, so the edit did not take.
    void valueRefused(const QString& text);
};
