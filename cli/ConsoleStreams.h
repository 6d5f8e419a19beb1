#pragma once

#include <QIODevice>
#include <memory>

// The tool's standard streams as its system gives them; each system has its own file.
namespace ConsoleStreams {

// Standard input when it is a terminal, the one place a question can be answered, giving what
// is typed there as UTF-8; null when standard input is no terminal.
std::unique_ptr<QIODevice> openTerminal();

// Makes standard output and error pass bytes through unchanged.
void writeBytesAsGiven();

} // namespace ConsoleStreams
