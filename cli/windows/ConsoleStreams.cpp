#include "cli/ConsoleStreams.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>

bool ConsoleStreams::inputIsTerminal()
{
    return ::_isatty(::_fileno(stdin)) != 0;
}

void ConsoleStreams::writeBytesAsGiven()
{
    // The same bytes as on other systems: no CR is added before each line end, so that the JSON
    // and the listings read the same everywhere.
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
}
