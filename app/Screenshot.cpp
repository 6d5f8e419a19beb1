#include "app/Screenshot.h"

#include "ui/TOrvaneForm.h"

#include <QCoreApplication>
#include <QImage>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

void scheduleScreenshot(QWidget& window, const QString& path)
{
    QTimer::singleShot(300, &window, [&window, path] {
        QImage image = window.grab().toImage();
        image.setText(u"Title"_s, window.windowTitle());
        QCoreApplication::exit(image.save(path, "PNG") ? 0 : 1);
    });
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
