// Writes the fuzzers' seed corpus: profiles made by the fixture builder, whole and damaged, and
// a few language texts and Steam library lists. Usage: orvane-fuzz-seeds <folder>
#include "support/ProfileBuilder.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdio>
#include <utility>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// Truncates an existing file, so a seed never keeps the tail of a longer earlier one; a short
// write counts as a failure.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

std::vector<std::pair<const char*, QByteArray>> profiles()
{
    // The variants below are copies, so `typical` keeps the layout `full` was built from. The cuts
    // in the returned list ask it for positions in `full` and could land elsewhere if it were
    // changed.
    const ProfileBuilder typical = ProfileBuilder::typical();
    const QByteArray full = typical.build();

    // A run of 256 bytes and a string of 300, both more than one byte can count, then
    // "PistolKills" as the tail of a longer name.
    ProfileBuilder longRuns = typical;
    longRuns.preamble = QByteArray(256, 'A') + ProfileBuilder::strings({QByteArray(300, 'B'), "xxPistolKills"});

    // IDs the game never writes: out of range, repeated, and the "number plus one" at zero.
    ProfileBuilder oddIds = typical;
    oddIds.counters[2].id = 9;
    oddIds.counters[3].id = 100;
    oddIds.counters[4].id = -1;
    oddIds.counters[5].id = -2;
    oddIds.flags[7] = -1;

    // Starts from a default builder, and gives every counter the same name, so that names alone
    // cannot tell them apart.
    ProfileBuilder bare;
    for (auto& counter : bare.counters)
        counter.name = "PistolKills";

    // The three cuts of `full` end 4 bytes before block 6, 90 bytes into block 12 and one byte
    // past the start of flag 23. "no-anchor" has only near misses: "PistolKill" and "istolKills"
    // each lack one letter of "PistolKills".
    return {
        {"typical", full},
        {"long-runs", longRuns.build()},
        {"odd-ids", oddIds.build()},
        {"bare", bare.build()},
        {"in-a-name", full.left(typical.blockPos(6) - 4)},
        {"in-a-block", full.left(typical.blockPos(12) + 90)},
        {"in-the-flags", full.left(typical.flagPos(23) + 1)},
        {"no-anchor", ProfileBuilder::strings({"ProfileHeader", "PistolKill", "istolKills"})},
        {"empty", QByteArray()},
    };
}

std::vector<std::pair<const char*, QByteArray>> langTexts()
{
    return {
        {"english",
         "// Menu:\r\nmiFile=File\r\nmiOpen=Open...\r\n\r\n// Exceptions:\r\nCANT_READ_FILE=Can't open file '%s' "
         "for reading.\r\nWarning=Warning\r\n8.Name=Pistol Expert\r\n8.Description=Kill 150 enemies\r\n8.Tooltip=+"
         "damage\r\n24.Name= \r\n"},
        {"line-ends", "a=1\rb=2\nc=3\r\n\r\nd==4\n=5\r\rE=6"},
        {"duplicates", "key=first\r\nKEY=second\r\n key=spaced\r\nkey =trailing\r\n"},
        // Code page 1251 bytes, as the Russian file holds them.
        {"cp1251", "// \xcc\xe5\xed\xfe:\r\nmiFile=\xd4\xe0\xe9\xeb\r\nWARNING=\xc2\xed\xe8\xec\xe0\xed\xe8\xe5\r\n"},
        {"nul", QByteArray("x=1\r\ny=2\0z=3\r\n", 15)},
        // UTF-8 behind its byte-order mark, as Windows editors save it, with letters 1251 has not.
        {"utf-8", "\xEF\xBB\xBF// Men\xC3\xBC:\r\nmiFile=&Datei\r\n8.Name=Pr\xC3\xA4zisionssch\xC3\xBCtze (\xC3\x9F, "
                  "\xC5\x82, \xC3\xA9)\r\n\xC3\x84=\xE2\x82\xAC\n"},
    };
}

std::vector<std::pair<const char*, QByteArray>> libraryLists()
{
    // "by-hand" mixes a comment, unquoted words, a capitalised "Path" and escaped backslashes and
    // quotes; "nested" puts its path three blocks deep.
    return {
        {"steam",
         "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"/home/deck/.local/share/Steam\"\n\t\t\"label\"\t\t"
         "\"\"\n\t\t\"apps\"\n\t\t{\n\t\t\t\"17460\"\t\t\"12718425766\"\n\t\t}\n\t}\n\t\"1\"\n\t{\n\t\t"
         "\"path\"\t\t\"/run/media/mmcblk0p1\"\n\t}\n}\n"},
        {"by-hand", "// written by hand\nlibraryfolders { \"0\" { Path \"C:\\\\Games\\\\Steam\" } \"1\" { \"path\" "
                    "\"/mnt/say \\\"hi\\\"\" } }"},
        {"nested", "\"a\" { \"b\" { \"c\" { \"path\" \"/deep\" } } }"},
    };
}

// The journal fuzzer's inputs start with a byte that picks the profile and the kind of journal
// (see FuzzJournalRecovery): a genuine save beside the profile and in the state folder, made-up
// entries over each profile, and raw bytes.
std::vector<std::pair<const char*, QByteArray>> journalInputs()
{
    const QByteArray filler(64, '\x5a');
    return {
        {"genuine-beside", QByteArray("\x08\x04", 2) + filler},
        {"genuine-state", QByteArray("\x0c\x06", 2) + filler},
        {"genuine-odd-ids", QByteArray("\x09\x03", 2) + filler},
        {"made-up-typical", QByteArray("\x00\x05", 2) + filler},
        {"made-up-repeats", QByteArray("\x00\x03\x10\x00\x00\x00\x03", 7) + filler},
        {"made-up-cut-short", QByteArray("\x02\x02", 2) + filler},
        {"made-up-no-profile", QByteArray("\x07\x04", 2) + filler},
        {"raw", QByteArray("\x30ORVJRNL1", 9) + filler},
    };
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    const std::pair<const char*, std::vector<std::pair<const char*, QByteArray>>> sets[] = {
        {"profile", profiles()},
        {"lang", langTexts()},
        {"vdf", libraryLists()},
        {"journal", journalInputs()},
    };
    for (const auto& [folder, seeds] : sets) {
        const QString dir = root.filePath(QString::fromLatin1(folder));
        if (!QDir().mkpath(dir))
            return 1;
        for (const auto& [name, bytes] : seeds) {
            if (!writeFile(QDir(dir).filePath(QString::fromLatin1(name)), bytes))
                return 1;
        }
    }
    return 0;
}
