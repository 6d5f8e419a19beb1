#include "app/Screenshot.h"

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
