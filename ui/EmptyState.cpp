#include "ui/EmptyState.h"

#include "discovery/ProfileLocations.h"
#include "lang/LangStrings.h"
#include "storage/FileIdentity.h"
#include "storage/NativePath.h"
#include "ui/EmptyStateAccessible.h"
#include "ui/LanguageChooser.h"
#include "ui/widgets/NamedComboBoxAccessible.h"

#include <QComboBox>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

QLabel* textLabel(QWidget* parent, const QString& name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// The profile that failed is no way on; it may be found under another name of the same file.
bool sameFile(const QString& one, const QString& other)
{
    const FileIdentity identity = FileIdentity::ofPath(one);
    return (identity.valid && identity == FileIdentity::ofPath(other)) ||
           QFileInfo(one).absoluteFilePath() == QFileInfo(other).absoluteFilePath();
}

} // namespace

EmptyState::EmptyState(QComboBox& languages, QWidget* parent) : QWidget(parent), m_languages(languages)
{
    setObjectName(u"pEmpty"_s);
    EmptyStateAccessible::enable(this);
}

void EmptyState::setVisible(bool visible)
{
    if (visible && !m_text)
        build();
    QWidget::setVisible(visible);
}

void EmptyState::build()
{
    m_text = textLabel(this, u"lEmpty"_s);
    m_offers = new QGridLayout;
    m_places = textLabel(this, u"lEmptyPlaces"_s);
    m_open = new QPushButton(this);
    m_demo = new QPushButton(this);
    m_languageLabel = new QLabel(this);
    m_language = new QComboBox(this);
    m_open->setObjectName(u"bEmptyOpen"_s);
    m_demo->setObjectName(u"bEmptyDemo"_s);
    m_demo->setVisible(m_demoOffered);
    // A found profile's path wraps beside its button rather than widening the window.
    m_offers->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_open);
    buttons->addWidget(m_demo);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addLayout(m_offers);
    layout->addWidget(m_places);
    layout->addLayout(buttons);
    layout->addStretch(1);
    layout->addLayout(languageRow());

    connect(m_open, &QPushButton::clicked, this, &EmptyState::openRequested);
    connect(m_demo, &QPushButton::clicked, this, &EmptyState::demoRequested);
    setFocusProxy(m_open);
    // The window's chooser decides: one that cannot switch goes back, and this one with it.
    connect(m_language, &QComboBox::activated, this, [this](int index) {
        m_languages.setCurrentIndex(index);
        m_language->setCurrentIndex(m_languages.currentIndex());
    });
    connect(&m_languages, &QComboBox::currentIndexChanged, m_language, &QComboBox::setCurrentIndex);
    retranslate();
}

QLayout* EmptyState::languageRow()
{
    m_languageLabel->setObjectName(u"lEmptyLanguage"_s);
    m_language->setObjectName(u"cbEmptyLang"_s);
    m_language->setModel(m_languages.model());
    m_languageLabel->setBuddy(m_language);
    NamedComboBoxAccessible::enable(m_language);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(m_languageLabel);
    row->addWidget(m_language);
    return row;
}

void EmptyState::setDemoOffered(bool offered)
{
    m_demoOffered = offered;
    if (m_demo)
        m_demo->setVisible(offered);
}

ProfileLocations::Search EmptyState::search()
{
    ProfileLocations::Search search(ProfileLocations::Environment::current());
    for (const Notice& note : search.notes())
        qWarning().noquote() << note.text();
    m_searched = search.places();
    m_found = search.profiles();
    retranslate();
    return search;
}

void EmptyState::setUnopened(const QString& path)
{
    m_unopened = path;
    retranslate();
}

int EmptyState::showOffers()
{
    // Later, not at once: a button's own click may be what led here.
    while (QLayoutItem* item = m_offers->takeAt(0)) {
        item->widget()->hide();
        item->widget()->deleteLater();
        delete item;
    }
    if (m_unopened.isEmpty())
        return 0;
    int row = 0;
    for (const FoundProfile& profile : m_found) {
        if (sameFile(profile.path, m_unopened))
            continue;
        const QString where = profile.label() + u" \u2014 "_s + NativePath::display(profile.path);
        auto* open = new QPushButton(GetString(u"EMPTY_OPEN_FOUND"), this);
        open->setObjectName(u"bEmptyFound"_s);
        open->setAccessibleName(GetString(u"EMPTY_OPEN_FOUND") + u' ' + where);
        QLabel* label = textLabel(this, u"lEmptyFound"_s);
        label->setText(where);
        m_offers->addWidget(open, row, 0, Qt::AlignTop);
        m_offers->addWidget(label, row++, 1);
        connect(open, &QPushButton::clicked, this, [this, path = profile.path] { emit foundRequested(path); });
    }
    return row;
}

void EmptyState::retranslate()
{
    if (!m_text)
        return;
    const int offered = showOffers();
    QStringList places;
    for (const SearchedPlace& place : m_searched)
        places.append(QString(4 * (place.depth + 1), u' ') + place.text());
    if (m_unopened.isEmpty()) {
        m_text->setText(GetString(u"EMPTY_LOOKED"));
    } else {
        m_text->setText(GetString(u"EMPTY_UNOPENED").arg(NativePath::display(m_unopened)) + u'\n' +
                        GetString(offered == 0 ? u"EMPTY_NO_OTHER" : u"EMPTY_FOUND"));
        places.prepend(GetString(u"EMPTY_SEARCHED"));
    }
    m_places->setText(places.join(u'\n'));
    m_places->setVisible(!places.isEmpty());
    m_open->setText(GetString(u"EMPTY_OPEN"));
    m_demo->setText(GetString(u"EMPTY_DEMO"));
    // The window chooses its first language without a word to the choosers.
    m_language->setCurrentIndex(m_languages.currentIndex());
    LanguageChooser::retranslate(*m_language, *m_languageLabel);
}
