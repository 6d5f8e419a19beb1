#pragma once

#include "ZipResource/ZipDirectory.h"
#include "ZipResource/ZipResult.h"

#include <QByteArray>

namespace ZipMember {

// The bytes of `entry`, a member of `archive`, stored or deflated, once its local header agrees
// with the central directory and the bytes with their CRC-32.
ZipResult<QByteArray> extract(QByteArrayView archive, const ZipEntry& entry);

} // namespace ZipMember
