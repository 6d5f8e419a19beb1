#include "ui/MessageBoxMessages.h"

#include "lang/LangStrings.h"
#include "ui/ErrorReport.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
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

bool MessageBoxMessages::goOnWithoutBackup(const Notice& question)
{
    return askOkCancel(GetString(u"WARNING"), question.text());
}

bool MessageBoxMessages::goOnWithoutJournal(const Notice& question)
{
    return askOkCancel(GetString(u"WARNING"), question.text());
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
    // Esc or closing the box counts as Cancel, so anything but a press of OK gives false.
    return box.exec() == QMessageBox::Ok;
}

bool MessageBoxMessages::askOkNamed(const QString& text, const QString& ok)
{
    QMessageBox box(QMessageBox::Question, m_owner->window()->windowTitle(), text,
                    QMessageBox::Ok | QMessageBox::Cancel, m_owner);
    // This changes the caption alone: the button keeps its standard role and code, so the
    // comparison with Ok below still holds.
    box.button(QMessageBox::Ok)->setText(ok);
    box.setDefaultButton(QMessageBox::Ok);
    // Names the button that Esc and the window's close button stand for, as the default here is
    // OK.
    box.setEscapeButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok;
}

MessageBoxMessages::Answer MessageBoxMessages::askSaveDiscardCancel(const QString& text)
{
    QMessageBox box(QMessageBox::Question, m_owner->window()->windowTitle(), text,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, m_owner);
    box.setDefaultButton(QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Save:
        return Answer::Save;
    case QMessageBox::Discard:
        return Answer::Discard;
    default:
        return Answer::Cancel;
    }
}

bool MessageBoxMessages::askToDrop(const QString& text, const QString& drop)
{
    QMessageBox box(QMessageBox::Question, m_owner->window()->windowTitle(), text, QMessageBox::Cancel, m_owner);
    QPushButton* const dropButton = box.addButton(drop, QMessageBox::DestructiveRole);
    box.setDefaultButton(QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    box.exec();
    return box.clickedButton() == dropButton;
}
