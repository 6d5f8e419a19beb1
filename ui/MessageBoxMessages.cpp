#include "ui/MessageBoxMessages.h"

#include "ui/ErrorReport.h"

#include <QMessageBox>
#include <QWidget>

void MessageBoxMessages::report(const Notices& notices)
{
    for (const Notice& notice : notices) {
        if (notice.kind() == Notice::Kind::ErrorReport)
            showError(notice.text());
        else
            showMessage(notice.text());
    }
}

void MessageBoxMessages::showMessage(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, m_owner->window()->windowTitle(), text, QMessageBox::Ok, m_owner);
    box.exec();
}

void MessageBoxMessages::showError(const QString& text)
{
    ErrorReport::show(m_owner, text);
}

bool MessageBoxMessages::askOkCancel(const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok | QMessageBox::Cancel, m_owner);
    box.setDefaultButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok;
}
