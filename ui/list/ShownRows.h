#pragma once

#include <QModelIndex>

class QAbstractItemModel;

// A model that shows some of another model's rows, in their order: the way between its rows and
// the other's. The check list's accessible items are kept by the other model's row, which
// showing and hiding rows does not move.
class ShownRows
{
public:
    virtual ~ShownRows() = default;

    virtual QAbstractItemModel* sourceModel() const = 0;
    // The other model's index of a shown row, and back; invalid for a hidden row.
    virtual QModelIndex mapToSource(const QModelIndex& shown) const = 0;
    virtual QModelIndex mapFromSource(const QModelIndex& source) const = 0;
};
