#include "support/ReadOnlyFile.h"

#include <QDir>

#ifdef Q_OS_WIN
#include <windows.h>

#include <string>
#include <vector>

namespace {

std::wstring nativeName(const QString& path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

// Wine's own calls, found only under Wine: the host's name of a file, and running a host
// program to its end (0 when it succeeded).
using UnixFileName = char*(CDECL*)(const wchar_t*);
using UnixSpawn = long(CDECL*)(char* const argv[], int wait);

UnixFileName unixFileName()
{
    return reinterpret_cast<UnixFileName>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32"), "wine_get_unix_file_name")));
}

UnixSpawn unixSpawn()
{
    return reinterpret_cast<UnixSpawn>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"ntdll"), "__wine_unix_spawnvp")));
}

// Sets (+i) or clears (-i) the host's immutable flag of `hostName`.
bool chattr(const char* change, const QByteArray& hostName)
{
    const UnixSpawn spawn = unixSpawn();
    if (!spawn)
        return false;
    QByteArray program("chattr");
    QByteArray flag(change);
    QByteArray name = hostName;
    std::vector<char*> argv{program.data(), flag.data(), name.data(), nullptr};
    return spawn(argv.data(), 1) == 0;
}

} // namespace

ReadOnlyFile::ReadOnlyFile(const QString& path) : m_path(path)
{
    const std::wstring native = nativeName(path);
    m_attributes = ::GetFileAttributesW(native.c_str());
    if (m_attributes == INVALID_FILE_ATTRIBUTES || !::SetFileAttributesW(native.c_str(), FILE_ATTRIBUTE_READONLY))
        return;
    m_held = true;
    if (opensForWriting()) {
        if (const UnixFileName hostNameOf = unixFileName()) {
            if (char* hostName = hostNameOf(native.c_str())) {
                if (chattr("+i", QByteArray(hostName)))
                    m_immutable = hostName;
                ::HeapFree(::GetProcessHeap(), 0, hostName);
            }
        }
    }
    m_refusesWrites = !opensForWriting();
}

void ReadOnlyFile::giveBackWrites()
{
    if (!m_immutable.isEmpty()) {
        chattr("-i", m_immutable);
        m_immutable.clear();
    }
    ::SetFileAttributesW(nativeName(m_path).c_str(), m_attributes);
}
#else
ReadOnlyFile::ReadOnlyFile(const QString& path) : m_path(path), m_permissions(QFile::permissions(path))
{
    if (!QFile::exists(path) || !QFile::setPermissions(path, m_permissions & ~(QFile::WriteOwner | QFile::WriteUser |
                                                                               QFile::WriteGroup | QFile::WriteOther)))
        return;
    m_held = true;
    m_refusesWrites = !opensForWriting();
}

void ReadOnlyFile::giveBackWrites()
{
    QFile::setPermissions(m_path, m_permissions);
}
#endif

void ReadOnlyFile::release()
{
    if (!m_held)
        return;
    m_held = false;
    m_refusesWrites = false;
    giveBackWrites();
}

bool ReadOnlyFile::opensForWriting() const
{
    QFile probe(m_path);
    return probe.open(QIODevice::ReadWrite | QIODevice::ExistingOnly);
}
