#include "ui/WindowFit.h"

#include "profile/AchievementLimits.h"
#include "ui/WindowMemory.h"
#include "ui/list/ListWidth.h"

#include <QListView>
#include <QMainWindow>
#include <QScreen>

#include <algorithm>

void WindowFit::open(const QListView& list)
{
    const WindowMemory::Opening opening = WindowMemory::restore(m_window);
    m_remembered = opening == WindowMemory::Opening::Remembered;
    if (opening == WindowMemory::Opening::FirstStart)
        useScreen(list);
    fitToScreen();
}

void WindowFit::useScreen(const QListView& list)
{
    const QScreen* screen = m_window.screen();
    if (!screen)
        return;
    const QSize available = screen->availableGeometry().size();
    // Rows are as high as a line of their font and the tick beside it; without rows yet the
    // list knows no row's height, and the font's line stands in.
    const int row = std::max(list.sizeHintForRow(0), list.fontMetrics().height() + 4);
    const int chrome = m_window.minimumSizeHint().height() - list.minimumSizeHint().height();
    const int height = std::min(available.height() * 7 / 8, chrome + row * AchievementLimits::Count);
    const int width = std::min(available.width() * 7 / 8, height * 8 / 5);
    m_window.resize(m_window.size().expandedTo(QSize(width, height)));
}

void WindowFit::fitToScreen()
{
    const QScreen* screen = m_window.screen();
    if (!screen)
        return;
    // The frame is known once the window is shown; before that the size alone is bounded.
    const QRect inner = m_window.geometry();
    const QRect outer = m_window.frameGeometry();
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
    const QRect available = screen->availableGeometry();
    m_window.resize(
        m_window.size().boundedTo(available.marginsRemoved(frame).size()).expandedTo(m_window.minimumSize()));
    // A window's position is its frame's.
    const QPoint at = m_window.pos();
    QRect placed(at, m_window.size().grownBy(frame));
    if (!m_remembered) {
        placed.moveCenter(available.center());
    } else {
        placed.moveRight(std::min(placed.right(), available.right()));
        placed.moveBottom(std::min(placed.bottom(), available.bottom()));
        placed.moveLeft(std::max(placed.left(), available.left()));
        placed.moveTop(std::max(placed.top(), available.top()));
    }
    // Moved only where it must: before the window is shown its frame is not known yet.
    if (placed.topLeft() != at)
        m_window.move(placed.topLeft());
}

void WindowFit::growForContent(bool fitList)
{
    const QScreen* screen = m_window.screen();
    if (!screen)
        return;
    // The texts of another language or a hint that appears may ask for more room than the window
    // has, and the list's names for more than its half; the window grows for them as far as its
    // screen allows. Wrapped texts tell their height only once laid out, so this runs after the
    // layouts did; one resize for both, since a window's new size arrives later.
    const QSize size = m_window.size();
    const QWidget& central = *m_window.centralWidget();
    const QSize missing = (central.minimumSizeHint() - central.size()).expandedTo(QSize(0, 0));
    const QRect frame = m_window.frameGeometry();
    // A maximized window keeps the screen's size, and the list shares what it has.
    const QSize available = m_window.isMaximized() || m_window.isFullScreen()
                                ? size
                                : screen->availableGeometry().size() - (frame.size() - size);
    QSize wanted = (size + missing).expandedTo(m_window.minimumSizeHint()).boundedTo(available);
    if (fitList)
        wanted.rwidth() += m_listWidth.fit(available.width() - wanted.width());
    if (wanted == size)
        return;
    // Grown off the screen's right or bottom edge, it moves back onto it.
    const QRect grown(frame.topLeft(), frame.size() + (wanted - size));
    m_window.resize(wanted);
    const QRect onScreen = screen->availableGeometry();
    m_window.move(m_window.pos() - QPoint(std::max(0, grown.right() - onScreen.right()),
                                          std::max(0, grown.bottom() - onScreen.bottom())));
}
