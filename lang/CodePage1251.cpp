/*
 * Decodes through SystemText, except that empty input needs no decoder.
 */
#include "lang/CodePage1251.h"

#include "lang/SystemText.h"

std::optional<QString> CodePage1251::decode(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return QString();
    return SystemText::decode1251(bytes);
}
