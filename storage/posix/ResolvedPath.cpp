#include "storage/ResolvedPath.h"

#include "storage/NativePath.h"

#include <QFile>

#include <cstdlib>
#include <memory>

namespace ResolvedPath {

QString of(const QString& path)
{
    // The bytes of the real name, made a path as an argument is: a folder whose name is no UTF-8
    // is named through its descriptor again.
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(QFile::encodeName(path).constData(), nullptr),
                                                           &std::free);
    return real ? NativePath::fromBytes(QByteArray(real.get())) : path;
}

} // namespace ResolvedPath
