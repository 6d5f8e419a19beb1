#include "lang/SystemText.h"

#include <limits>
#include <windows.h>

std::optional<QString> SystemText::decode1251(QByteArrayView bytes)
{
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
}

QLocale SystemText::defaultLocale()
{
    wchar_t name[LOCALE_NAME_MAX_LENGTH];
    if (::GetSystemDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH) > 0)
        return QLocale(QString::fromWCharArray(name));
    return QLocale::system();
}
