#include "ui/EmptyState.h"

#include "lang/LangStrings.h"
#include "ui/EmptyStateAccessible.h"
#include "ui/LanguageChooser.h"
#include "ui/widgets/NamedComboBoxAccessible.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

EmptyState::EmptyState(QComboBox& languages, QWidget* parent)
    : QWidget(parent), m_text(new QLabel(this)), m_open(new QPushButton(this)), m_demo(new QPushButton(this)),
      m_languages(languages), m_languageLabel(new QLabel(this)), m_language(new QComboBox(this))
{
    setObjectName(u"pEmpty"_s);
    m_text->setObjectName(u"lEmpty"_s);
    m_text->setWordWrap(true);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_open->setObjectName(u"bEmptyOpen"_s);
    m_demo->setObjectName(u"bEmptyDemo"_s);
    m_demo->setVisible(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_open);
    buttons->addWidget(m_demo);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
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
    EmptyStateAccessible::enable(this);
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
    m_demo->setVisible(offered);
}

void EmptyState::setSearched(const QStringList& folders)
{
    m_searched = folders;
    retranslate();
}

void EmptyState::retranslate()
{
    QStringList lines{GetString(u"EMPTY_LOOKED")};
    for (const QString& folder : m_searched)
        lines.append(u"    "_s + QDir::toNativeSeparators(folder));
    m_text->setText(lines.join(u'\n'));
    m_open->setText(GetString(u"EMPTY_OPEN"));
    m_demo->setText(GetString(u"EMPTY_DEMO"));
    // The window chooses its first language without a word to the choosers.
    m_language->setCurrentIndex(m_languages.currentIndex());
    LanguageChooser::retranslate(*m_language, *m_languageLabel);
}
