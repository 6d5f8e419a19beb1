#pragma once

#include "BenchFiles.h"
#include "ChildProcess.h"

#include <string>
#include <utility>
#include <vector>

// Each group registers its benchmarks and the goals they are held against.
void registerProfileBenchmarks(BenchFiles& files, const std::string& self);
void registerLanguageBenchmarks(BenchFiles& files);
void registerStartupBenchmarks(BenchFiles& files);

// The child a peak-memory figure is measured in: loads the profile at `path` and exits,
// 0 when the load succeeded.
int loadProfileOnce(const char* path);

// The programs whose start-up is measured, by figure name, and the environment each runs in:
// offscreen, quitting at its first frame, with `home` as the home folder.
std::vector<std::pair<std::string, std::string>> startupPrograms();
ChildProcess::Environment startupEnvironment(const std::string& home);

// The instruction-count mode: the tool's commands and the start-ups, each run under callgrind,
// beside their references. Returns the number of goals missed.
int countInstructions(BenchFiles& files);
