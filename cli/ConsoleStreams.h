#pragma once

#include <QIODevice>
#include <memory>

// The tool's standard streams as its system gives them; each system has its own file.
namespace ConsoleStreams {

// Standard input when it is a terminal, the one place a question can be answered, giving what
// is typed there as UTF-8; null when standard input is no terminal.
std::unique_ptr<QIODevice> openTerminal();

enum class Stream { Output, Error };

// Standard output or error, taking UTF-8. A file or a pipe gets the bytes unchanged, the same
// bytes on every system; a console shows them as the text they are.
std::unique_ptr<QIODevice> openOutput(Stream stream);

} // namespace ConsoleStreams
