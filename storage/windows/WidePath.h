#pragma once

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <string>
#include <windows.h>

// A path for Windows' wide-character file API. Paths past MAX_PATH reach it only with the
// "\\?\" prefix, which also turns off the parsing of "." and "..", so the path is made absolute
// first.
inline std::wstring widePath(const QString& path)
{
    QString native = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    if (native.size() >= MAX_PATH && !native.startsWith(u"\\\\")) // not for \\server\share paths
        native.prepend(u"\\\\?\\");
    return native.toStdWString();
}
