// Test helper for Windows: another program that holds a file open, as the game or a file viewer
// would. Opens the file for reading with the given sharing, prints "held" and keeps it open until
// its standard input closes.
//   HoldFile PATH none|read

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <cwchar>

int wmain(int argc, wchar_t* argv[])
{
    if (argc != 3 || (std::wcscmp(argv[2], L"none") != 0 && std::wcscmp(argv[2], L"read") != 0)) {
        std::fputs("usage: HoldFile PATH none|read\n", stderr);
        return 2;
    }
    const DWORD share = std::wcscmp(argv[2], L"read") == 0 ? FILE_SHARE_READ : 0;
    const HANDLE file =
        ::CreateFileW(argv[1], GENERIC_READ, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "HoldFile: cannot open the file (error %lu)\n", ::GetLastError());
        return 1;
    }
    std::fputs("held\n", stdout);
    std::fflush(stdout);
    char buffer[64];
    while (std::fread(buffer, 1, sizeof buffer, stdin) > 0) {
    }
    ::CloseHandle(file);
    return 0;
}
