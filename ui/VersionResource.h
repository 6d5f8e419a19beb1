#pragma once

#include <QString>
#include <array>

// The program's version and copyright line as the About box shows them. On Windows they are read
// from the version resource of the program's own file; elsewhere they come from the build.
struct VersionResource
{
    // False when the program file carries no version information; the About box then keeps its
    // initial captions.
    bool found = false;
    // Empty when the resource holds no copyright line in its Russian, code page 1251 block.
    QString copyright;
    // The fixed file version: major, minor, patch, tweak; all 0 when the resource has none.
    std::array<int, 4> version{};
    bool hasVersion = false;

    static VersionResource ofProgram();
};
