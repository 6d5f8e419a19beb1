#pragma once

#include <QObject>
#include <QString>

// In a screenshot run nobody answers a box: the first message box or other dialog the editor
// shows is the run's picture in place of the window, its text goes to the log, and the run ends
// with ExitStatus without waiting. A dialog asked for after that returns at once, unanswered.
class ScreenshotOfBox : public QObject
{
public:
    static constexpr int ExitStatus = 2;

    // Watches the application's dialogs from now on; the picture goes to `path`.
    static const ScreenshotOfBox* install(const QString& path);

    // Whether a dialog has ended the run: where the window's own event loop has not started yet,
    // the program then returns ExitStatus instead of starting it.
    bool ended() const { return m_ended; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ScreenshotOfBox(const QString& path, QObject* parent);

    QString m_path;
    bool m_ended = false;
};
