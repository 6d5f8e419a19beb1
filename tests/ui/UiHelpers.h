#pragma once

#include "support/DocumentsFolder.h"
#include "support/ProfileBuilder.h"
#include "ui/WindowMemory.h"

#include <QByteArray>
#include <QDir>
#include <QListView>
#include <QPoint>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <QtTest>

// A home folder of its own for each test, so that the editor's search for the player's profile
// sees only what the test puts there.
class TempHome
{
public:
    TempHome()
    {
        qputenv("HOME", m_dir.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (m_dir.path() + QStringLiteral("/.config")).toLocal8Bit());
        qputenv("XDG_DATA_HOME", (m_dir.path() + QStringLiteral("/.local/share")).toLocal8Bit());
        for (const char* name : {"WINEPREFIX", "STEAM_COMPAT_DATA_PATH", "XDG_DOCUMENTS_DIR"})
            qunsetenv(name);
        // Windows keeps the window's settings in the local application data folder whatever the
        // variables say: the suite's own file there, named after the suite, starts empty.
        QFile::remove(WindowMemory::settingsFile());
    }
    ~TempHome() { QFile::remove(WindowMemory::settingsFile()); }
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    QString path() const { return m_dir.path(); }
    // Where the game keeps its saves under the documents folder.
    QString saveFolder() const { return m_dir.path() + QStringLiteral("/Documents/BioWare/Mass Effect/Save"); }

    QString putProfile(const QByteArray& bytes) const
    {
        QDir().mkpath(saveFolder());
        const QString path = saveFolder() + QStringLiteral("/Profile.MassEffectProfile");
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        return path;
    }

private:
    QTemporaryDir m_dir;
    DocumentsFolder m_documents{m_dir.path() + QStringLiteral("/Documents")};
};

// The profile as a save writes it back: each counter block's achieved flag takes the value of
// the achievement's flag.
inline QByteArray savedBytes(ProfileBuilder builder)
{
    for (ProfileBuilder::Counter& counter : builder.counters)
        counter.blockIsSet = builder.flags[static_cast<size_t>(counter.id)];
    return builder.build();
}

// A window's child by its object name; a name the form no longer has ends the run at once, rather
// than as a crash on the null further on.
template <typename T> T* namedChild(const QWidget& window, const char* name)
{
    T* found = window.findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no child %s", name);
    return found;
}

inline QPoint rowCentre(QListView* list, int row)
{
    return list->visualRect(list->model()->index(row, 0)).center();
}

inline QPoint checkIndicatorCentre(QListView* list, int row)
{
    const QModelIndex index = list->model()->index(row, 0);
    QStyleOptionViewItem option;
    option.initFrom(list);
    option.rect = list->visualRect(index);
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.text = index.data().toString();
    return list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list).center();
}
