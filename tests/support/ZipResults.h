#pragma once

#include "ZipResource/ZipResult.h"

#include <QString>

// A read from the language archive as a test compares it: the value, empty on a failure, or the
// failure's message.
namespace ZipResults {

template <typename T> T valueOf(const ZipResult<T>& result)
{
    return result ? result.value() : T();
}

template <typename T> QString errorOf(const ZipResult<T>& result)
{
    return result ? QStringLiteral("(no error)") : result.error();
}

} // namespace ZipResults
