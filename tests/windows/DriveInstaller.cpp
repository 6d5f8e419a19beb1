// Test helper for Windows: a player who goes through the installer with the keyboard's defaults.
// Starts SETUP, and at its first Yes/No question prints which button Enter would press, as
// "question: default <yes|no>, focus <yes|no>", then presses Enter there. Then Next on the
// components page, Install on the folder page, and on the finish page it ticks "Show Readme",
// unticks "Run" and presses Finish. Exits with the installer's exit code, or 3 when a step does
// not come within a minute.
//   DriveInstaller SETUP.exe

#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <cwctype>
#include <string>
#include <vector>

namespace {

struct Windows
{
    DWORD process = 0;
    std::vector<HWND> found;
};

// The visible top-level windows of the process.
std::vector<HWND> topWindows(DWORD process)
{
    Windows all{process, {}};
    ::EnumWindows(
        [](HWND window, LPARAM into) -> BOOL {
            auto* windows = reinterpret_cast<Windows*>(into);
            DWORD owner = 0;
            ::GetWindowThreadProcessId(window, &owner);
            if (owner == windows->process && ::IsWindowVisible(window))
                windows->found.push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&all));
    return all.found;
}

std::vector<HWND> descendants(HWND window)
{
    std::vector<HWND> found;
    ::EnumChildWindows(
        window,
        [](HWND child, LPARAM into) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(into)->push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

std::wstring textOf(HWND window)
{
    wchar_t text[256] = {};
    ::GetWindowTextW(window, text, 256);
    std::wstring lower(text);
    for (wchar_t& c : lower)
        c = static_cast<wchar_t>(std::towlower(c));
    return lower;
}

bool isClass(HWND window, const wchar_t* className)
{
    wchar_t name[32] = {};
    ::GetClassNameW(window, name, 32);
    return std::wcscmp(name, className) == 0 && ::IsWindowVisible(window);
}

bool isCheckBox(HWND window)
{
    const LONG_PTR kind = ::GetWindowLongPtrW(window, GWL_STYLE) & BS_TYPEMASK;
    return isClass(window, L"Button") && (kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX);
}

const wchar_t* buttonName(int id)
{
    return id == IDYES ? L"yes" : id == IDNO ? L"no" : L"other";
}

class Installer
{
public:
    explicit Installer(PROCESS_INFORMATION process) : m_process(process) {}
    ~Installer()
    {
        ::CloseHandle(m_process.hThread);
        ::CloseHandle(m_process.hProcess);
    }
    Installer(const Installer&) = delete;
    Installer& operator=(const Installer&) = delete;

    DWORD id() const { return m_process.dwProcessId; }
    DWORD thread() const { return m_process.dwThreadId; }
    bool ended(DWORD waitMs) const { return ::WaitForSingleObject(m_process.hProcess, waitMs) == WAIT_OBJECT_0; }
    DWORD exitCode() const
    {
        DWORD code = 0;
        ::GetExitCodeProcess(m_process.hProcess, &code);
        return code;
    }

private:
    PROCESS_INFORMATION m_process;
};

// Waits for a window of the process whose descendants include a button `id`.
HWND waitForButton(const Installer& installer, int id)
{
    for (int tries = 0; tries < 600; ++tries) {
        for (HWND window : topWindows(installer.id())) {
            if (::GetDlgItem(window, id) && ::IsWindowVisible(::GetDlgItem(window, id)))
                return window;
        }
        if (installer.ended(100))
            return nullptr;
    }
    return nullptr;
}

} // namespace

int wmain(int argc, wchar_t* argv[])
{
    if (argc != 2) {
        std::fputs("usage: DriveInstaller SETUP.exe\n", stderr);
        return 2;
    }
    std::wstring command = L"\"" + std::wstring(argv[1]) + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started = {};
    if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started)) {
        std::fprintf(stderr, "DriveInstaller: cannot start the installer (error %lu)\n", ::GetLastError());
        return 2;
    }
    const Installer installer(started);

    const HWND question = waitForButton(installer, IDNO);
    if (!question) {
        std::fputs("DriveInstaller: no Yes/No question came\n", stderr);
        return 3;
    }
    // Enter presses the focused button, or the dialog's default where no button has the focus; the
    // default is the button drawn as such (Wine's message box keeps no DM_GETDEFID).
    int defaultId = 0;
    for (const int id : {IDYES, IDNO}) {
        if ((::GetWindowLongPtrW(::GetDlgItem(question, id), GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            defaultId = id;
    }
    GUITHREADINFO gui = {};
    gui.cbSize = sizeof gui;
    HWND focus = nullptr;
    for (int tries = 0; tries < 100 && !focus; ++tries) {
        if (::GetGUIThreadInfo(::GetWindowThreadProcessId(question, nullptr), &gui))
            focus = gui.hwndFocus;
        if (!focus)
            ::Sleep(50);
    }
    std::printf("question: default %ls, focus %ls\n", buttonName(defaultId),
                buttonName(focus ? ::GetDlgCtrlID(focus) : 0));
    std::fflush(stdout);
    const HWND target = focus ? focus : question;
    ::PostMessageW(target, WM_KEYDOWN, VK_RETURN, 1);
    ::PostMessageW(target, WM_KEYUP, VK_RETURN, static_cast<LPARAM>(0xC0000001u));

    // The wizard's pages, each as it comes; a page not known here is left to go on by itself.
    for (int tries = 0; tries < 600; ++tries) {
        if (installer.ended(100))
            return static_cast<int>(installer.exitCode());
        for (HWND window : topWindows(installer.id())) {
            const HWND next = ::GetDlgItem(window, IDOK);
            if (!next || !::IsWindowEnabled(next) || ::GetDlgItem(window, IDNO))
                continue;
            // A message sent to the installer returns once it waits for input again: the page it
            // is making is then whole, its boxes set as the page sets them.
            DWORD_PTR ignored = 0;
            ::SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &ignored);
            std::vector<HWND> boxes;
            bool known = false;
            for (HWND child : descendants(window)) {
                if (isCheckBox(child))
                    boxes.push_back(child);
                // The components page's tree and the folder page's field. The page that installs
                // goes on to the finish page by itself.
                known = known || isClass(child, L"SysTreeView32") || isClass(child, L"Edit");
            }
            if (boxes.size() < 2 && !known)
                continue;
            for (HWND box : boxes) {
                const bool readme = textOf(box).find(L"readme") != std::wstring::npos;
                ::SendMessageW(box, BM_SETCHECK, readme ? BST_CHECKED : BST_UNCHECKED, 0);
            }
            ::SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(next));
        }
    }
    std::fputs("DriveInstaller: the installer did not finish\n", stderr);
    return 3;
}
