#include "discovery/windows/WindowsDocumentsFolder.h"

#include <QSettings>

#include <memory>

#include <shlobj.h>

// After shlobj.h, whose macros it needs.
#include <knownfolders.h>

using namespace Qt::Literals::StringLiterals;

namespace WindowsDocumentsFolder {

namespace {

QString fromKnownFolder()
{
    PWSTR path = nullptr;
    const HRESULT result = SHGetKnownFolderPath(FOLDERID_Documents, KF_FLAG_DEFAULT, nullptr, &path);
    // The buffer is the caller's to free, also when the call failed.
    const std::unique_ptr<wchar_t, decltype(&CoTaskMemFree)> owned(path, &CoTaskMemFree);
    if (FAILED(result) || !path)
        return {};
    return QString::fromWCharArray(path);
}

} // namespace

QString current()
{
    const QString known = fromKnownFolder();
    return known.isEmpty() ? fromShellFolders() : known;
}

QString fromShellFolders()
{
    const QSettings shellFolders(
        u"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"_s,
        QSettings::NativeFormat);
    QString value = shellFolders.value(u"Personal"_s).toString();
    // Spaces and control characters around the value do not count.
    qsizetype begin = 0;
    qsizetype end = value.size();
    while (begin < end && value.at(begin) <= u' ')
        ++begin;
    while (end > begin && value.at(end - 1) <= u' ')
        --end;
    return value.mid(begin, end - begin);
}

} // namespace WindowsDocumentsFolder
