#pragma once

#include <QtGlobal>

// Where ConsoleOutput sends its text: a console window, which takes UTF-16, or a stand-in.
class WideConsole
{
public:
    virtual ~WideConsole() = default;

    // Shows up to `count` UTF-16 units of `text`; returns how many it took (the first ones), or
    // -1 when the console refuses.
    virtual qint64 show(const wchar_t* text, qint64 count) = 0;
};
