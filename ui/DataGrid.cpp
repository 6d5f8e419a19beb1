#include "ui/DataGrid.h"

void DataGrid::commitOpenEditor()
{
    if (QWidget* editor = indexWidget(currentIndex()))
        commitData(editor);
}
