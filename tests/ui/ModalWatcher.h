#pragma once

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>

// Answers the modal windows the window under test opens: records each message box's text and
// presses `answer` (or the box's escape button when it has no such button), hands file dialogs
// and other dialogs to the callbacks, which must close them; without a callback they are rejected.
class ModalWatcher : public QObject
{
public:
    ModalWatcher()
    {
#ifdef Q_OS_WIN
        // Windows' own file dialogs are no widgets the watcher could answer; Qt's are.
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
#endif
        connect(&m_timer, &QTimer::timeout, this, &ModalWatcher::poll);
        m_timer.start(10);
    }

    QStringList messages;
    QMessageBox::StandardButton answer = QMessageBox::Ok;
    std::function<void(QFileDialog*)> onFileDialog;
    std::function<void(QDialog*)> onDialog;

private:
    void poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            messages.append(box->text());
            if (QAbstractButton* button = box->button(answer))
                button->click();
            else
                box->reject();
        } else if (auto* fileDialog = qobject_cast<QFileDialog*>(modal)) {
            if (onFileDialog)
                onFileDialog(fileDialog);
            else
                fileDialog->reject();
        } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            if (onDialog)
                onDialog(dialog);
            else
                dialog->reject();
        }
    }

    QTimer m_timer;
};
