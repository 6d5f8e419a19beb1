#pragma once

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <functional>
#include <optional>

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
    // When set, the button with this text is pressed in place of `answer`.
    QString answerNamed;
    std::function<void(QFileDialog*)> onFileDialog;
    std::function<void(QDialog*)> onDialog;
    // When set, every message box and dialog but a file dialog is answered by this key, as the
    // player's keyboard would answer it; one that the key leaves open is rejected.
    std::optional<Qt::Key> key;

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
        if (key && !qobject_cast<QFileDialog*>(modal)) {
            pressKey(modal);
            return;
        }
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            messages.append(box->text());
            icons.append(box->icon());
            QAbstractButton* named = nullptr;
            for (QAbstractButton* button : box->buttons()) {
                if (!answerNamed.isEmpty() && button->text() == answerNamed)
                    named = button;
            }
            if (named)
                named->click();
            else if (QAbstractButton* button = box->button(answer))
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

    void pressKey(QDialog* modal)
    {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            messages.append(box->text());
            icons.append(box->icon());
        }
        // The key goes where the focus is, and on to the dialog when the focused control leaves it.
        QWidget* target = modal->focusWidget() ? modal->focusWidget() : modal;
        const QPointer<QDialog> shown(modal);
        QKeyEvent press(QEvent::KeyPress, *key, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, *key, Qt::NoModifier);
        if (shown && shown->isVisible())
            QCoreApplication::sendEvent(target, &release);
        if (shown && shown->isVisible())
            shown->reject();
    }
};
