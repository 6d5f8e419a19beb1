#pragma once

#include <QString>

#ifdef Q_OS_WIN
#include <QDir>
#include <QSettings>
#include <QVariant>
#endif

// Points the programs' documents folder at `folder` for as long as it lives. On Windows that is
// the "Personal" shell folder in the registry, which the whole Wine prefix shares, so the suites
// that use it run in prefixes of their own. Elsewhere the documents folder follows HOME, which the
// suites set themselves, and this does nothing.
class DocumentsFolder
{
public:
    explicit DocumentsFolder([[maybe_unused]] const QString& folder)
    {
#ifdef Q_OS_WIN
        QSettings shellFolders(key(), QSettings::NativeFormat);
        m_previous = shellFolders.value(name());
        shellFolders.setValue(name(), QDir::toNativeSeparators(folder));
#endif
    }
    ~DocumentsFolder()
    {
#ifdef Q_OS_WIN
        QSettings shellFolders(key(), QSettings::NativeFormat);
        if (m_previous.isValid())
            shellFolders.setValue(name(), m_previous);
        else
            shellFolders.remove(name());
#endif
    }
    DocumentsFolder(const DocumentsFolder&) = delete;
    DocumentsFolder& operator=(const DocumentsFolder&) = delete;

#ifdef Q_OS_WIN
private:
    static QString key()
    {
        return QStringLiteral(
            "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders");
    }
    static QString name()
    {
        return QStringLiteral("Personal");
    }

    QVariant m_previous;
#endif
};
