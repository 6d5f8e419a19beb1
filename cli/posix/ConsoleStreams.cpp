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

// Terminals here take UTF-8 as it comes, so every stream is the file it is.
std::unique_ptr<QIODevice> ConsoleStreams::openOutput(Stream stream)
{
    auto output = std::make_unique<QFile>();
    if (stream == Stream::Output)
        output->open(stdout, QIODevice::WriteOnly);
    else
        output->open(stderr, QIODevice::WriteOnly | QIODevice::Unbuffered);
    return output;
}
