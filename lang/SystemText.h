#pragma once

#include <QByteArrayView>
#include <QLocale>
#include <QString>

#include <optional>

// What the language pack asks of the system it runs on; each system has its own file.
namespace SystemText {

// Bytes of Windows code page 1251 as text; none when the system cannot decode them. Windows
// converts through its own code page tables, since a Qt for Windows carries no ICU; elsewhere
// Qt's ICU-backed decoder does it.
std::optional<QString> decode1251(QByteArrayView bytes);

// The system's default locale. On Windows that is the machine's, not the user's format settings,
// which QLocale::system() follows: a user with Russian regional settings on an English system
// starts in English.
QLocale defaultLocale();

} // namespace SystemText
