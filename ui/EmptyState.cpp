#include "ui/EmptyState.h"

#include "lang/LangStrings.h"
#include "ui/EmptyStateAccessible.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

EmptyState::EmptyState(QWidget* parent)
    : QWidget(parent), m_text(new QLabel(this)), m_open(new QPushButton(this)), m_demo(new QPushButton(this))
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

    connect(m_open, &QPushButton::clicked, this, &EmptyState::openRequested);
    connect(m_demo, &QPushButton::clicked, this, &EmptyState::demoRequested);
    setFocusProxy(m_open);
    EmptyStateAccessible::enable(this);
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
}
