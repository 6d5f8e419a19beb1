#include "lang/CodePage1251.h"

#ifdef Q_OS_WIN
#include <limits>
#include <windows.h>
#else
#include <QStringDecoder>
#endif

std::optional<QString> CodePage1251::decode(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return QString();
#ifdef Q_OS_WIN
    constexpr UINT codePage = 1251;
    if (bytes.size() > std::numeric_limits<int>::max())
        return std::nullopt;
    const int size = static_cast<int>(bytes.size());
    // Every byte of a single-byte code page makes one UTF-16 unit, so the input's size is enough.
    QString text(size, Qt::Uninitialized);
    const int written =
        ::MultiByteToWideChar(codePage, 0, bytes.data(), size, reinterpret_cast<wchar_t*>(text.data()), size);
    if (written <= 0)
        return std::nullopt;
    text.resize(written);
    return text;
#else
    QStringDecoder decoder("windows-1251");
    if (!decoder.isValid())
        return std::nullopt;
    return decoder.decode(bytes);
#endif
}
