#pragma once

#include <QByteArrayView>
#include <QString>
#include <optional>

// Text in Windows code page 1251, in which the Russian language file is written.
namespace CodePage1251 {

// `bytes` decoded from code page 1251; nothing when the system offers no converter for it. Windows
// converts through its own code page tables, since a Qt for Windows carries no ICU; elsewhere Qt's
// ICU-backed decoder does it.
std::optional<QString> decode(QByteArrayView bytes);

} // namespace CodePage1251
