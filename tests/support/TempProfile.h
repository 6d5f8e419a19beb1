/*
 * Puts given bytes into a file in a folder of its own, which QTemporaryDir deletes with the
 * object, so a test can let the program change the file and read it back.
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

// A profile written into a fresh temporary folder.
class TempProfile
{
public:
    explicit TempProfile(const QByteArray& bytes, const QString& name = QStringLiteral("Profile.MassEffectProfile"))
        : m_path(m_dir.filePath(name))
    {
        write(bytes);
    }

    const QString& path() const { return m_path; }
    QString dir() const { return m_dir.path(); }

    void write(const QByteArray& bytes) const { writeFile(m_path, bytes); }

    QByteArray read() const { return readFile(m_path); }

    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(bytes);
    }

    static QByteArray readFile(const QString& path)
    {
        QFile file(path);
        // A file that cannot be opened reads as empty bytes.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    // Declared before m_path, whose initializer asks it for the path.
    QTemporaryDir m_dir;
    QString m_path;
};
