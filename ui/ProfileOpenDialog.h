#pragma once

#include <QString>

class QFileDialog;
class QWidget;

// File > Open's dialog, made on first use (making it scans a folder and reads Qt's settings) and
// kept between opens; and the file filters of the window's dialogs, in the chosen language.
class ProfileOpenDialog
{
public:
    explicit ProfileOpenDialog(QWidget& owner) : m_owner(owner) {}

    // The file the player chooses, the dialog starting on the open profile, or else in `folder`;
    // empty when the dialog is cancelled.
    QString choose(const QString& openPath, const QString& folder);

    static QString profileFilter();
    // Profiles, dumps and any file, for Apply's dialog.
    static QString sourceFilters();

private:
    QWidget& m_owner;
    QFileDialog* m_dialog = nullptr;
};
