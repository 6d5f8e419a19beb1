#pragma once

#include <QStringList>
#include <QWidget>

class QLabel;
class QPushButton;

// What the window shows while no profile is open: that none was found, each place the lookup
// searched, and the ways on: Open, and the demo profile where the download carries one.
class EmptyState : public QWidget
{
    Q_OBJECT

public:
    explicit EmptyState(QWidget* parent = nullptr);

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
    QStringList m_searched;
};
