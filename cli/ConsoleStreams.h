#pragma once

#include <QIODevice>
#include <memory>

// The tool's standard streams as its system gives them; each system has its own file.
namespace ConsoleStreams {

// Standard input when it is a terminal, the one place a question can be answered, giving what
// is typed there as UTF-8; null when standard input is no terminal.
std::unique_ptr<QIODevice> openTerminal();

// While it lives, standard output and error pass bytes through unchanged, and a console that
// shows them takes them as UTF-8; it gives the console back as it found it.
class BytesAsGiven
{
public:
    BytesAsGiven();
    ~BytesAsGiven();
    BytesAsGiven(const BytesAsGiven&) = delete;
    BytesAsGiven& operator=(const BytesAsGiven&) = delete;

private:
    [[maybe_unused]] unsigned m_consoleCodePage = 0;
};

} // namespace ConsoleStreams
