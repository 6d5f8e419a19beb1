#include "app/WineFonts.h"

#include <QByteArray>
#include <QtGlobal>

#include <windows.h>

namespace {

// Wine's ntdll exports its version; Windows' own does not.
bool runsUnderWine()
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

} // namespace

void useFreeTypeUnderWine()
{
    if (!runsUnderWine())
        return;
    // A platform chosen with options of its own is the user's choice; `-platform` on the command
    // line still wins over this.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "windows")
        qputenv("QT_QPA_PLATFORM", "windows:fontengine=freetype");
}
