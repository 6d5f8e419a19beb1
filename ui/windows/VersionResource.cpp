#include "ui/VersionResource.h"

#include <QList>
#include <windows.h>

VersionResource VersionResource::ofProgram()
{
    VersionResource result;
    wchar_t path[MAX_PATH * 8];
    const DWORD length = ::GetModuleFileNameW(nullptr, path, static_cast<DWORD>(std::size(path)));
    // A truncated path returns the full buffer size, so a length equal to it counts as failure
    // too.
    if (length == 0 || length >= std::size(path))
        return result;
    DWORD ignored = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(path, &ignored);
    if (size == 0)
        return result;
    QList<char> block(static_cast<qsizetype>(size));
    if (!::GetFileVersionInfoW(path, 0, size, block.data()))
        return result;
    result.found = true;

    void* value = nullptr;
    UINT valueLength = 0;
    if (::VerQueryValueW(block.data(), L"\\StringFileInfo\\041904E3\\LegalCopyright", &value, &valueLength) &&
        valueLength > 0) {
        // The length counts the closing NUL.
        result.copyright = QString::fromWCharArray(static_cast<const wchar_t*>(value), valueLength - 1);
    }
    if (::VerQueryValueW(block.data(), L"\\", &value, &valueLength) && valueLength >= sizeof(VS_FIXEDFILEINFO)) {
        const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
        // Each 32-bit half packs two 16-bit parts, the high word first: 0x00010002 gives 1 and 2.
        result.version = {
            static_cast<int>(HIWORD(fixed->dwFileVersionMS)), static_cast<int>(LOWORD(fixed->dwFileVersionMS)),
            static_cast<int>(HIWORD(fixed->dwFileVersionLS)), static_cast<int>(LOWORD(fixed->dwFileVersionLS))};
        result.hasVersion = true;
    }
    return result;
}
