#include "cli/ConsoleStreams.h"

#include <QFile>
#include <cstdio>
#include <unistd.h>

std::unique_ptr<QIODevice> ConsoleStreams::openTerminal()
{
    // Terminals here send UTF-8, as Qt takes every system text to be.
    if (isatty(STDIN_FILENO) == 0)
        return nullptr;
    auto input = std::make_unique<QFile>();
    if (!input->open(stdin, QIODevice::ReadOnly))
        return nullptr;
    return input;
}

// The streams carry bytes as they are already, and terminals here take UTF-8.
ConsoleStreams::BytesAsGiven::BytesAsGiven() = default;

ConsoleStreams::BytesAsGiven::~BytesAsGiven() = default;
