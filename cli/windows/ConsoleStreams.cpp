#include "cli/ConsoleStreams.h"

#include <QFile>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <iterator>
#include <windows.h>

namespace {

// The console's input as UTF-8. Read as bytes, it comes in the console's code page (866 on a
// Russian system, not the 1251 of the system's other texts), so a typed "да" would not read as
// itself; the console's own UTF-16 reading has no code page.
class ConsoleInput : public QIODevice
{
public:
    explicit ConsoleInput(HANDLE console) : m_console(console) {}

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        if (m_pending.isEmpty()) {
            wchar_t typed[1024];
            DWORD count = 0;
            if (!::ReadConsoleW(m_console, typed, static_cast<DWORD>(std::size(typed)), &count, nullptr) || count == 0)
                return -1;
            m_pending = QString::fromWCharArray(typed, static_cast<qsizetype>(count)).toUtf8();
        }
        const qint64 taken = std::min<qint64>(maxSize, m_pending.size());
        std::memcpy(data, m_pending.constData(), static_cast<size_t>(taken));
        m_pending.remove(0, static_cast<qsizetype>(taken));
        return taken;
    }

    qint64 writeData(const char*, qint64) override { return -1; }

private:
    HANDLE m_console;
    QByteArray m_pending;
};

} // namespace

std::unique_ptr<QIODevice> ConsoleStreams::openTerminal()
{
    if (::_isatty(::_fileno(stdin)) == 0)
        return nullptr;
    const HANDLE handle = ::GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    if (::GetConsoleMode(handle, &mode)) {
        auto console = std::make_unique<ConsoleInput>(handle);
        console->open(QIODevice::ReadOnly);
        return console;
    }
    // Another character device, such as NUL: its bytes as they come.
    auto input = std::make_unique<QFile>();
    if (!input->open(stdin, QIODevice::ReadOnly))
        return nullptr;
    return input;
}

ConsoleStreams::BytesAsGiven::BytesAsGiven()
{
    // The same bytes as on other systems: no CR is added before each line end, so that the JSON
    // and the listings read the same everywhere.
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
    // A console shows bytes in its own code page (866 on a Russian system), which would garble
    // the UTF-8 of every Russian message; output that goes to a file or a pipe stays UTF-8.
    DWORD mode = 0;
    const bool console = ::GetConsoleMode(::GetStdHandle(STD_OUTPUT_HANDLE), &mode) ||
                         ::GetConsoleMode(::GetStdHandle(STD_ERROR_HANDLE), &mode);
    if (console && ::GetConsoleOutputCP() != CP_UTF8) {
        m_consoleCodePage = ::GetConsoleOutputCP();
        if (!::SetConsoleOutputCP(CP_UTF8))
            m_consoleCodePage = 0;
    }
}

ConsoleStreams::BytesAsGiven::~BytesAsGiven()
{
    if (m_consoleCodePage != 0)
        ::SetConsoleOutputCP(m_consoleCodePage);
}
