/*
 * Leaves both answers to Qt; without a windows-1251 converter decoding gives nullopt, not garbled
 * text.
 */
#include "lang/SystemText.h"

#include <QStringDecoder>

std::optional<QString> SystemText::decode1251(QByteArrayView bytes)
{
    QStringDecoder decoder("windows-1251");
    if (!decoder.isValid())
        return std::nullopt;
    return decoder.decode(bytes);
}

QLocale SystemText::defaultLocale()
{
    return QLocale::system();
}
