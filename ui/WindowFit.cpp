#include "ui/WindowFit.h"

#include "ui/list/ListWidth.h"

#include <QMainWindow>
#include <QScreen>

#include <algorithm>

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
    QRect placed(QPoint(), m_window.size().grownBy(frame));
    placed.moveCenter(available.center());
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
