#pragma once

#include <QString>
#include <QTemporaryDir>

// The profiles the benchmarks read and write, made on first use in a temporary folder that is
// removed with this object.
class BenchFiles
{
public:
    // How the preamble in front of a large profile's anchor is made up.
    enum class Preamble {
        ShortStrings, // zero-terminated strings of 4 to 20 bytes
        LongRuns,     // runs of 256 non-zero bytes, each handed over as a full piece
    };

    static constexpr qint64 LargeSize = qint64(256) * 1024 * 1024;

    BenchFiles();

    // The fixture builder's profile laid out as the game writes one, about 20 KB.
    QString typicalProfile();
    // A fresh copy of the typical profile under `name`, for benchmarks that change files.
    QString typicalCopy(const QString& name);
    // A profile of LargeSize bytes whose anchor comes right before its counter records at the end.
    QString largeProfile(Preamble preamble);
    // A home folder whose documents folder holds the typical profile where the editor looks first.
    QString homeWithDefaultProfile();

    QString path(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};
