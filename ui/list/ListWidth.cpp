#include "ui/list/ListWidth.h"

#include <QHash>
#include <QListView>
#include <QSplitter>

#include <algorithm>
#include <functional>
#include <vector>

void ListWidth::fitListToNames(QSplitter& splitter, const QWidget& panel, const QListView& list)
{
    // The panel tells what it takes around the rows; a little slack keeps the longest name from
    // being elided.
    const int around = panel.width() - list.viewport()->width();
    const int wanted = widestRow(list) + around + list.fontMetrics().averageCharWidth();
    const int room = splitter.width();
    const int width = std::clamp(wanted, panel.minimumWidth(), std::max(panel.minimumWidth(), room / 2));
    splitter.setSizes({width, room - width});
}

int ListWidth::widestRow(const QListView& view)
{
    // Laying out every row cost more than the rest of the form's set-up, so the rows are ranked by
    // the sum of their letters' advances, each letter measured once, and only the few widest are
    // laid out as the list lays them out (with kerning).
    const QAbstractItemModel* const model = view.model();
    const QFontMetrics metrics = view.fontMetrics();
    QHash<QChar, int> advances;
    std::vector<std::pair<int, int>> ranked; // (estimated width, row)
    for (int row = 0; row < model->rowCount(); ++row) {
        int width = 0;
        for (const QChar letter : model->index(row, 0).data().toString()) {
            auto advance = advances.find(letter);
            if (advance == advances.end())
                advance = advances.insert(letter, metrics.horizontalAdvance(letter));
            width += *advance;
        }
        ranked.emplace_back(width, row);
    }
    const auto laidOut = std::min<std::ptrdiff_t>(3, std::ssize(ranked));
    std::partial_sort(ranked.begin(), ranked.begin() + laidOut, ranked.end(), std::greater<>());
    int widest = 0;
    for (std::ptrdiff_t i = 0; i < laidOut; ++i)
        widest = std::max(widest, view.sizeHintForIndex(model->index(ranked[size_t(i)].second, 0)).width());
    return widest;
}
