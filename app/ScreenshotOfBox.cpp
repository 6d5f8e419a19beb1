#include "app/ScreenshotOfBox.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDialog>
#include <QEvent>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

ScreenshotOfBox::ScreenshotOfBox(const QString& path, QObject* parent) : QObject(parent), m_path(path) {}

const ScreenshotOfBox* ScreenshotOfBox::install(const QString& path)
{
    QCoreApplication* app = QCoreApplication::instance();
    auto* watcher = new ScreenshotOfBox(path, app);
    app->installEventFilter(watcher);
    return watcher;
}

bool ScreenshotOfBox::eventFilter(QObject* watched, QEvent* event)
{
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (m_ended || event->type() != QEvent::Show || !dialog || !dialog->isWindow())
        return false;
    // Once the box has laid itself out and is drawn, inside its own event loop.
    QTimer::singleShot(0, dialog, [this, dialog] {
        if (m_ended)
            return;
        m_ended = true;
        QImage image = dialog->grab().toImage();
        image.setText(u"Title"_s, dialog->windowTitle());
        image.save(m_path, "PNG");
        const auto* box = qobject_cast<const QMessageBox*>(dialog);
        qWarning().noquote() << u"The screenshot run ended on a box nobody answers: %1"_s.arg(
            box ? box->text() : dialog->windowTitle());
        // Ends the box's event loop and every one around it; a box asked for afterwards does not
        // wait either.
        QCoreApplication::exit(ExitStatus);
    });
    return false;
}
