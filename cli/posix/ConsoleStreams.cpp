#include "cli/ConsoleStreams.h"

#include <unistd.h>

bool ConsoleStreams::inputIsTerminal()
{
    return isatty(STDIN_FILENO) != 0;
}

void ConsoleStreams::writeBytesAsGiven()
{
    // The streams carry bytes as they are already.
}
