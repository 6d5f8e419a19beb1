#include "ui/list/ListWidth.h"

#include <QEvent>
#include <QHash>
#include <QListView>
#include <QSplitter>

#include <algorithm>
#include <functional>
#include <vector>

ListWidth::ListWidth(QSplitter& splitter, QWidget& panel, QListView& list)
    : QObject(&splitter), m_splitter(splitter), m_panel(panel), m_list(list)
{
    m_splitter.installEventFilter(this);
}

int ListWidth::fit(int roomToGrow)
{
    const int room = m_splitter.width();
    m_otherKeeps = room - room / 2;
    // Measured once for both uses here and for the growth: the widest names are laid out to find it.
    m_widest = widestRow(m_list);
    const int wanted = wantedWidth(m_widest);
    const int grow = std::min(wanted - room / 2, roomToGrow);
    m_growing = grow > 0 && m_panel.isVisibleTo(m_splitter.window());
    if (!m_growing) {
        share(wanted);
        return 0;
    }
    return grow;
}

bool ListWidth::eventFilter(QObject* watched, QEvent* event)
{
    // The splitter has its new size already; sharing it out now leaves its own resize handling
    // nothing to change.
    if (watched == &m_splitter && event->type() == QEvent::Resize && m_growing) {
        m_growing = false;
        share(wantedWidth(m_widest));
    }
    return QObject::eventFilter(watched, event);
}

int ListWidth::wantedWidth(int widest) const
{
    // The panel tells what it takes around the rows, which a scroll bar that came or went with
    // the new size changes; a little slack keeps the longest name from being elided.
    const int around = m_panel.width() - m_list.viewport()->width();
    return widest + around + m_list.fontMetrics().averageCharWidth();
}

void ListWidth::share(int wanted)
{
    const int room = m_splitter.width();
    const int least = m_panel.minimumWidth();
    const int width = std::clamp(wanted, least, std::max(least, room - m_otherKeeps));
    m_splitter.setSizes({width, room - width});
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
