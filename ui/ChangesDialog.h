#pragma once

#include <QDialog>
#include <QScopedPointer>
#include <QStringList>

#include <vector>

namespace Ui {
class ChangesDialog;
}

// Shows what writing a copy or another profile into the open one would change, before anything
// is written: one or more sources to choose from, each with its change list or the reason it
// cannot be used. OK is offered only for a usable source that changes something.
class ChangesDialog : public QDialog
{
    Q_OBJECT

public:
    struct Source
    {
        QString title;
        // The file's path, shown as the entry's tooltip.
        QString path;
        // The changes, one line each; ignored when `error` is set.
        QStringList changes;
        QString error;
    };

    ChangesDialog(const QString& title, const QString& caption, std::vector<Source> sources, QWidget* parent = nullptr);
    ~ChangesDialog() override;

    // The source shown when the dialog was accepted.
    int chosen() const;

private:
    void showSource(int index);

    const QScopedPointer<Ui::ChangesDialog> m_ui;
    const QString m_caption;
    const std::vector<Source> m_sources;
};
