/*
 * Makes the profiles the benchmarks run on, from the bytes of ProfileBuilder::typical(), inside
 * one temporary folder. The shared files are built once and found again by name, while a copy or
 * the home folder's profile is written anew on each call. A failure to make a file ends the
 * process through qFatal, so callers need not test the path they get.
 */
#include "BenchFiles.h"

#include "storage/DiskSync.h"
#include "support/ProfileBuilder.h"

#include <QDir>
#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace {

// One repeating unit of a large preamble.
QByteArray preambleUnit(BenchFiles::Preamble preamble)
{
    QByteArray unit;
    if (preamble == BenchFiles::Preamble::ShortStrings) {
        // The unsigned product wraps and scatters the digits, while the cut-off length cycles
        // through 1 to 17 after "Key". For i = 1 the remainder is 35761, cut to two digits:
        // "Key35" and a zero byte.
        for (int i = 0; i < 4096; ++i) {
            // 4 to 20 bytes each, never the anchor; now and then a line break, as binary data has.
            unit += "Key" +
                    QByteArray::number(static_cast<unsigned>(i) * 2654435761U % 100000).repeated(4).left(1 + i % 17);
            if (i % 16 == 0)
                unit += '\n';
            unit += '\0';
        }
    } else {
        for (int i = 0; i < 256; ++i) {
            // Each run is 255 letters with a line break at offset 128, closed by a zero byte; the
            // start letter moves on by one per run, so neighbours differ.
            for (int j = 0; j < 256; ++j)
                unit += j == 128 ? '\n' : static_cast<char>('a' + (i + j) % 26);
            unit += '\0';
        }
    }
    return unit;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace

BenchFiles::BenchFiles()
{
    if (!m_dir.isValid())
        qFatal("Cannot make a temporary folder for the benchmark files");
}

QString BenchFiles::typicalProfile()
{
    const QString file = path(u"Typical.MassEffectProfile"_s);
    if (!QFile::exists(file) && !writeFile(file, ProfileBuilder::typical().build()))
        qFatal("Cannot write %s", qPrintable(file));
    return file;
}

QString BenchFiles::typicalCopy(const QString& name)
{
    const QString file = path(name);
    if (!writeFile(file, ProfileBuilder::typical().build()))
        qFatal("Cannot write %s", qPrintable(file));
    return file;
}

QString BenchFiles::largeProfile(Preamble preamble)
{
    const QString file = path(preamble == Preamble::ShortStrings ? u"LargeStrings.MassEffectProfile"_s
                                                                 : u"LargeRuns.MassEffectProfile"_s);
    // An existing file is taken as complete, because a failure further down ends the process.
    if (QFile::exists(file))
        return file;

    ProfileBuilder builder = ProfileBuilder::typical();
    builder.preamble.clear();
    const QByteArray body = builder.build();
    // The preamble takes what the rest of the profile leaves, so the file comes to exactly
    // LargeSize bytes.
    const qint64 preambleSize = LargeSize - body.size();
    const QByteArray unit = preambleUnit(preamble);

    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("Cannot write %s", qPrintable(file));
    qint64 written = 0;
    // Whole units only, so no string is cut; the remainder, shorter than one unit, is padded
    // below.
    while (written + unit.size() <= preambleSize) {
        out.write(unit);
        written += unit.size();
    }
    // Empty strings fill the rest, so the anchor starts a string.
    out.write(QByteArray(preambleSize - written, '\0'));
    out.write(body);
    // On the disk before any timing starts, so that no benchmark shares the disk with its
    // write-back, e.g. in a flush of its own.
    if (!out.flush() || out.size() != LargeSize || !DiskSync::syncDescriptor(out.handle()))
        qFatal("Cannot write %s", qPrintable(file));
    return file;
}

QString BenchFiles::homeWithDefaultProfile()
{
    const QString home = path(u"home"_s);
    const QString save = home + u"/Documents/BioWare/Mass Effect/Save"_s;
    if (!QDir().mkpath(save) || !writeFile(save + u"/Profile.MassEffectProfile"_s, ProfileBuilder::typical().build()))
        qFatal("Cannot make %s", qPrintable(save));
    return home;
}
