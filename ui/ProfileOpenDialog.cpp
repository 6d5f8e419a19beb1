#include "ui/ProfileOpenDialog.h"

#include "discovery/ProfileLocations.h"
#include "lang/LangStrings.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

QString ProfileOpenDialog::profileFilter()
{
    return GetString(u"PROFILE_FILTER").arg(u"*.MassEffectProfile"_s);
}

QString ProfileOpenDialog::sourceFilters()
{
    return QStringList{profileFilter(), GetString(u"DUMP_FILTER").arg(u"*.json"_s),
                       GetString(u"ALL_FILES_FILTER").arg(u"*"_s)}
        .join(u";;"_s);
}

QString ProfileOpenDialog::choose(const QString& openPath, const QString& folder)
{
    if (!m_dialog) {
        m_dialog = new QFileDialog(&m_owner);
        m_dialog->setObjectName(u"OD"_s);
        m_dialog->setAcceptMode(QFileDialog::AcceptOpen);
        m_dialog->setFileMode(QFileDialog::AnyFile);
        m_dialog->setDefaultSuffix(u"MassEffectProfile"_s);
        // Qt's own dialog (where the desktop offers none) shows its columns whole: the name takes
        // the room the others leave.
        for (QHeaderView* header : m_dialog->findChildren<QHeaderView*>()) {
            header->setStretchLastSection(false);
            header->setSectionResizeMode(QHeaderView::ResizeToContents);
            header->setSectionResizeMode(0, QHeaderView::Stretch);
        }
    }
    // Kept between opens, the dialog takes the language chosen since.
    m_dialog->setNameFilter(profileFilter());
    // The folder is always set: Windows' own dialog takes a selected file's name alone and would
    // start in the working folder. Without a save folder it starts in Documents, else at home,
    // never in the program's folder.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString start = folder;
    if (!openPath.isEmpty())
        start = QFileInfo(openPath).absolutePath();
    else if (start.isEmpty())
        start = QFileInfo(documents).isDir() ? documents : QDir::homePath();
    m_dialog->setDirectory(start);
    m_dialog->selectFile(openPath.isEmpty() ? ProfileLocations::profileFileName() : QFileInfo(openPath).fileName());
    const int answer = m_dialog->exec();
    // The file name's completer keeps its popup open when the dialog closes under it.
    for (QCompleter* completer : m_dialog->findChildren<QCompleter*>())
        completer->popup()->hide();
    if (answer != QDialog::Accepted || m_dialog->selectedFiles().isEmpty())
        return {};
    return m_dialog->selectedFiles().constFirst();
}
