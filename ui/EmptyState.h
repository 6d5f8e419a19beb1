#pragma once

#include <QStringList>
#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;

// What the window shows while no profile is open: that none was found, each place the lookup
// searched, and the ways on: Open, and the demo profile where the download carries one. Its
// language chooser is the window's, which it shares the items and the choice with.
class EmptyState : public QWidget
{
    Q_OBJECT

public:
    explicit EmptyState(QComboBox& languages, QWidget* parent = nullptr);

    void setSearched(const QStringList& folders);
    void retranslate();
    void setDemoOffered(bool offered);

signals:
    void openRequested();
    void demoRequested();

private:
    QLabel* m_text;
    QPushButton* m_open;
    QPushButton* m_demo;
    QComboBox& m_languages;
    QLabel* m_languageLabel;
    QComboBox* m_language;
    QStringList m_searched;

    QLayout* languageRow();
};
