#pragma once

#include <QByteArrayView>
#include <QString>
#include <optional>

// Text in Windows code page 1251, in which the Russian language file is written.
namespace CodePage1251 {

// `bytes` decoded from code page 1251; nothing when the system offers no converter for it.
std::optional<QString> decode(QByteArrayView bytes);

} // namespace CodePage1251
