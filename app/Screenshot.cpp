#include "app/Screenshot.h"

#include "ui/TOrvaneForm.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QStyleHints>
#include <QTimer>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace {

// How long the window has to settle once shown and active, and how long to wait for it to become
// active at all: a platform that never activates it still gets its picture, only later.
constexpr int SettleMs = 300;
constexpr int ActivationWaitMs = 5000;
constexpr int PollMs = 20;

void grabWhenActive(QWidget& window, const QString& path, const QDeadlineTimer& deadline)
{
    if (!window.isActiveWindow() && !deadline.hasExpired()) {
        QTimer::singleShot(PollMs, &window, [&window, path, deadline] { grabWhenActive(window, path, deadline); });
        return;
    }
    QTimer::singleShot(SettleMs, &window, [&window, path] {
        QImage image = window.grab().toImage();
        image.setText(u"Title"_s, window.windowTitle());
        QCoreApplication::exit(image.save(path, "PNG") ? 0 : 1);
    });
}

} // namespace

void scheduleScreenshot(QWidget& window, const QString& path)
{
    // The picture shows the window with its focus: on a busy machine the window may be shown well
    // before it is activated, and the focused field's frame and text cursor come only then. The
    // cursor stays lit, so that the moment of the picture does not decide whether it shows.
    QGuiApplication::styleHints()->setCursorFlashTime(0);
    grabWhenActive(window, path, QDeadlineTimer(ActivationWaitMs));
}

void stageScreenshot(TOrvaneForm& form)
{
    AchievementTable& table = form.table();
    if (table.locateId(1))
        table.setField(AchievementTable::IsSet, 1);
    if (table.locateId(9))
        table.setField(AchievementTable::Value, 120);
    table.locateId(13);
}

QSize screenshotSize(const QString& text)
{
    const QStringList sides = text.split(u'x');
    if (sides.size() != 2)
        return {};
    bool wide = false;
    bool high = false;
    const QSize size(sides[0].toInt(&wide), sides[1].toInt(&high));
    return wide && high && !size.isEmpty() ? size : QSize();
}
