#pragma once

#include "ChildProcess.h"

#include <optional>
#include <string>
#include <vector>

// Counts the instructions a program runs, under valgrind's callgrind. Unlike time, the count does
// not change with the machine's other work: two runs of the same program agree within 0.2%.
namespace Callgrind {

// The instructions `arguments` ran from its first to its last, the dynamic loader's included;
// none when valgrind could not run it or the program failed.
std::optional<double> instructions(const std::vector<std::string>& arguments,
                                   const ChildProcess::Environment& environment = {});

} // namespace Callgrind
