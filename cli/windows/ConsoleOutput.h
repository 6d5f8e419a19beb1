#pragma once

#include "cli/windows/WideConsole.h"

#include <QIODevice>
#include <QStringDecoder>
#include <memory>

// A console as a stream of UTF-8 bytes. A console window shows bytes in its own code page (866 on
// a Russian system), which garbles UTF-8, and some consoles show boxes even with the UTF-8 code
// page set; its UTF-16 text is shown as it is everywhere. A character cut between two writes is
// shown once whole; bytes that are no UTF-8 show as U+FFFD.
class ConsoleOutput : public QIODevice
{
public:
    explicit ConsoleOutput(std::unique_ptr<WideConsole> console);

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override;

private:
    std::unique_ptr<WideConsole> m_console;
    QStringDecoder m_decoder{QStringDecoder::Utf8};
};
