#pragma once

#include "BenchFiles.h"

#include <string>

// Each group registers its benchmarks and the goals they are held against.
void registerProfileBenchmarks(BenchFiles& files, const std::string& self);
void registerLanguageBenchmarks(BenchFiles& files);
void registerStartupBenchmarks(BenchFiles& files);

// The child a peak-memory figure is measured in: loads the profile at `path` and exits,
// 0 when the load succeeded.
int loadProfileOnce(const char* path);
