#include "cli/windows/ConsoleOutput.h"

#include <QString>
#include <algorithm>

namespace {

// Older consoles refuse a single write much above 64 KiB; a surrogate pair is never split.
constexpr qint64 LargestPiece = 8192;

} // namespace

ConsoleOutput::ConsoleOutput(std::unique_ptr<WideConsole> console) : m_console(std::move(console))
{
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 ConsoleOutput::writeData(const char* data, qint64 size)
{
    const QString text = m_decoder.decode(QByteArrayView(data, size));
    const auto* units = reinterpret_cast<const wchar_t*>(text.utf16());
    qint64 done = 0;
    while (done < text.size()) {
        qint64 piece = std::min(LargestPiece, text.size() - done);
        if (piece < text.size() - done && text.at(done + piece - 1).isHighSurrogate())
            --piece;
        const qint64 shown = m_console->show(units + done, piece);
        if (shown <= 0)
            return -1;
        done += shown;
    }
    // Every byte was taken: those of a character not yet whole wait in the decoder.
    return size;
}
