#include "cli/ConsoleStreams.h"
#include "cli/windows/ConsoleOutput.h"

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

// A console window's own text output, in UTF-16.
class ConsoleWindow : public WideConsole
{
public:
    explicit ConsoleWindow(HANDLE console) : m_console(console) {}

    qint64 show(const wchar_t* text, qint64 count) override
    {
        DWORD written = 0;
        if (!::WriteConsoleW(m_console, text, static_cast<DWORD>(count), &written, nullptr))
            return -1;
        return static_cast<qint64>(written);
    }

private:
    HANDLE m_console;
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

std::unique_ptr<QIODevice> ConsoleStreams::openOutput(Stream stream)
{
    const bool output = stream == Stream::Output;
    const HANDLE handle = ::GetStdHandle(output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    DWORD mode = 0;
    if (::GetConsoleMode(handle, &mode))
        return std::make_unique<ConsoleOutput>(std::make_unique<ConsoleWindow>(handle));
    // A file or a pipe: the same bytes as on other systems, without a CR added before each line
    // end, so that the JSON and the listings read the same everywhere.
    FILE* file = output ? stdout : stderr;
    ::_setmode(::_fileno(file), _O_BINARY);
    auto device = std::make_unique<QFile>();
    device->open(file, output ? QIODevice::WriteOnly : QIODevice::WriteOnly | QIODevice::Unbuffered);
    return device;
}
