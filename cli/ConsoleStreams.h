#pragma once

// The tool's standard streams as its system gives them; each system has its own file.
namespace ConsoleStreams {

// Whether standard input is a terminal, the one place a question can be answered.
bool inputIsTerminal();

// Makes standard output and error pass bytes through unchanged.
void writeBytesAsGiven();

} // namespace ConsoleStreams
