#pragma once

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <functional>

// Answers the modal windows the window under test opens: records each message box's text and
// presses `answer` (or the box's escape button when it has no such button), hands file dialogs
// and other dialogs to the callbacks, which must close them; without a callback they are rejected.
// A dialog is answered as soon as its own event loop runs, right after it is shown.
class ModalWatcher : public QObject
{
public:
    ModalWatcher()
    {
#ifdef Q_OS_WIN
        // Windows' own file dialogs are no widgets the watcher could answer; Qt's are.
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
#endif
        qApp->installEventFilter(this);
    }
    ~ModalWatcher() override
    {
        qApp->removeEventFilter(this);
    }

    QStringList messages;
    // The icon of each message box, beside its text: none for a message, Critical for an error report.
    QList<QMessageBox::Icon> icons;
    QMessageBox::StandardButton answer = QMessageBox::Ok;
    std::function<void(QFileDialog*)> onFileDialog;
    std::function<void(QDialog*)> onDialog;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            auto* dialog = qobject_cast<QDialog*>(watched);
            if (dialog && dialog->isModal()) {
                const QPointer<QDialog> shown(dialog);
                QMetaObject::invokeMethod(
                    this,
                    [this, shown] {
                        if (shown && shown->isVisible())
                            respond(shown);
                    },
                    Qt::QueuedConnection);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void respond(QDialog* modal)
    {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            messages.append(box->text());
            icons.append(box->icon());
            if (QAbstractButton* button = box->button(answer))
                button->click();
            else
                box->reject();
        } else if (auto* fileDialog = qobject_cast<QFileDialog*>(modal)) {
            if (onFileDialog)
                onFileDialog(fileDialog);
            else
                fileDialog->reject();
        } else if (onDialog) {
            onDialog(modal);
        } else {
            modal->reject();
        }
    }
};
