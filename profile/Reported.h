#pragma once

#include "lang/Notice.h"

// The outcome of a load, a save or a recovery, with what the user is to be told of it. The
// notices come in the order they are to be shown: a save cut short that a load finished first,
// then the load's own failure.
template <typename Code> struct [[nodiscard]] Reported
{
    Code code;
    Notices notices;

    bool operator==(Code other) const { return code == other; }
};
