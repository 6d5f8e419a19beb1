#pragma once

#include "discovery/FoundProfile.h"
#include "discovery/ProfileLocations.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;

// What the window shows while no profile is open: that none was found, or that the one named
// could not be opened and which others were found, with an Open button for each; every place the
// lookup looked at and what it found there; and the ways on: Open, and the demo profile where the
// download carries one. Its language chooser is the window's, which it shares the items and the
// choice with.
class EmptyState : public QWidget
{
    Q_OBJECT

public:
    explicit EmptyState(QComboBox& languages, QWidget* parent = nullptr);

    // Runs the search at start, which the page then names; what it passed over goes to the log.
    ProfileLocations::Search search();
    // Says that `path` could not be opened, and offers the profiles found other than that one.
    void setUnopened(const QString& path);
    void retranslate();
    void setDemoOffered(bool offered);

    // The page's labels and buttons are made when it is first shown: a start that opens a profile
    // never shows it.
    void setVisible(bool visible) override;

signals:
    void openRequested();
    void demoRequested();
    // A profile the search found was chosen.
    void foundRequested(const QString& path);

private:
    void build();
    // Rebuilds the Open buttons of the profiles found; returns how many there are.
    int showOffers();
    QLayout* languageRow();

    QComboBox& m_languages;
    // Null until the page is first shown.
    QLabel* m_text = nullptr;
    QGridLayout* m_offers = nullptr;
    QLabel* m_places = nullptr;
    QPushButton* m_open = nullptr;
    QPushButton* m_demo = nullptr;
    QLabel* m_languageLabel = nullptr;
    QComboBox* m_language = nullptr;
    QList<SearchedPlace> m_searched;
    QList<FoundProfile> m_found;
    QString m_unopened;
    bool m_demoOffered = false;
};
