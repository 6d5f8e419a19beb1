#pragma once

#include <QString>

#ifdef Q_OS_WIN
#include <QByteArray>
#include <QDir>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

// Points the programs' documents folder at `folder` for as long as it lives. On Windows that is
// the "Personal" entry of both the "User Shell Folders" key, which Windows answers from, and the
// "Shell Folders" key, as a move of the folder leaves them. The whole Wine prefix shares them, so
// the suites that use this run in prefixes of their own. Elsewhere the documents folder follows
// HOME, which the suites set themselves, and this does nothing.
class DocumentsFolder
{
public:
    explicit DocumentsFolder([[maybe_unused]] const QString& folder)
    {
#ifdef Q_OS_WIN
        for (Entry& entry : m_entries) {
            entry.had = read(entry.key, &entry.type, &entry.bytes);
            write(entry.key, REG_SZ, value(QDir::toNativeSeparators(folder)));
        }
#endif
    }
    ~DocumentsFolder()
    {
#ifdef Q_OS_WIN
        // The previous value comes back with its type: "User Shell Folders" holds an expandable
        // "%USERPROFILE%\Documents", which Windows reads as a path only as that type.
        for (const Entry& entry : m_entries) {
            if (entry.had)
                write(entry.key, entry.type, entry.bytes);
            else
                RegDeleteKeyValueW(HKEY_CURRENT_USER, entry.key, L"Personal");
        }
#endif
    }
    DocumentsFolder(const DocumentsFolder&) = delete;
    DocumentsFolder& operator=(const DocumentsFolder&) = delete;

#ifdef Q_OS_WIN
    static constexpr const wchar_t* UserShellFolders =
        L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
    static constexpr const wchar_t* ShellFolders =
        L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

    // A text as the registry stores a string: UTF-16 with its terminating zero.
    static QByteArray value(const QString& text)
    {
        return QByteArray(reinterpret_cast<const char*>(text.utf16()), (text.size() + 1) * 2);
    }
    static void write(const wchar_t* key, DWORD type, const QByteArray& bytes)
    {
        RegSetKeyValueW(HKEY_CURRENT_USER, key, L"Personal", type, bytes.constData(), static_cast<DWORD>(bytes.size()));
    }

private:
    struct Entry
    {
        const wchar_t* key;
        bool had = false;
        DWORD type = REG_SZ;
        QByteArray bytes;
    };

    static bool read(const wchar_t* key, DWORD* type, QByteArray* bytes)
    {
        DWORD size = 0;
        if (RegGetValueW(HKEY_CURRENT_USER, key, L"Personal", RRF_RT_ANY | RRF_NOEXPAND, type, nullptr, &size) !=
            ERROR_SUCCESS)
            return false;
        bytes->resize(size);
        return RegGetValueW(HKEY_CURRENT_USER, key, L"Personal", RRF_RT_ANY | RRF_NOEXPAND, type, bytes->data(),
                            &size) == ERROR_SUCCESS;
    }

    Entry m_entries[2] = {{UserShellFolders, false, REG_SZ, {}}, {ShellFolders, false, REG_SZ, {}}};
#endif
};
