#pragma once

#include <string>
#include <utility>
#include <vector>

// Runs another program to its end, as the benchmarks time it: from spawn to exit by the wall
// clock. Its standard error is discarded, its standard output kept.
namespace ChildProcess {

struct Result
{
    int exitCode = -1; // -1 when it could not start, was killed or timed out
    double seconds = 0;
    std::string output;
};

using Environment = std::vector<std::pair<std::string, std::string>>;

// `program` is looked up in PATH; `environment` adds to or overrides the current one. A child
// still running after `timeoutSeconds` is killed.
Result run(const std::vector<std::string>& arguments, const Environment& environment = {}, double timeoutSeconds = 60);

} // namespace ChildProcess
