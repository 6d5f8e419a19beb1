#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Makes a file refuse writes while this lives, as a read-only file or share does, and gives the
// writes back at its end. On Linux that is the permission bits, which hold for anyone but root
// (such cases run as nobody there); on Windows it is the read-only attribute. Wine keeps that
// attribute as permission bits, which a Wine run by root writes through: there the host's file is
// made immutable as well (chattr +i, run on the host through Wine), which holds for root too.
// A test killed meanwhile leaves that file immutable; `chattr -i` frees it.
class ReadOnlyFile
{
public:
    explicit ReadOnlyFile(const QString& path);
    ~ReadOnlyFile() { release(); }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    // Whether the file now refuses to be opened for writing.
    bool refusesWrites() const { return m_refusesWrites; }

    // Gives the file back its writes before the end, where a case goes on with it.
    void release();

private:
    bool opensForWriting() const;
    // Undoes what the constructor did to the file.
    void giveBackWrites();

    QString m_path;
    bool m_held = false;
    bool m_refusesWrites = false;
#ifdef Q_OS_WIN
    unsigned long m_attributes = 0;
    // The host's name of a file made immutable, empty while it is not.
    QByteArray m_immutable;
#else
    QFile::Permissions m_permissions;
#endif
};
