/*
 * Shows a stored flag as a check box: 1 is ticked, 0 unticked, and anything else, null included,
 * indeterminate.
 */
#include "ui/widgets/AchievedCheckBox.h"

AchievedCheckBox::AchievedCheckBox(QWidget* parent) : QCheckBox(parent)
{
    setTristate(true);
}

QVariant AchievedCheckBox::isSet() const
{
    switch (checkState()) {
    case Qt::Checked:
        return 1;
    case Qt::Unchecked:
        return 0;
    case Qt::PartiallyChecked:
        break;
    }
    // Left indeterminate, the box returns the value it was given: a 5 comes back as 5 instead of
    // being forced to 0 or 1.
    return m_shown;
}

void AchievedCheckBox::setIsSet(const QVariant& value)
{
    m_shown = value;
    bool ok = false;
    const int number = value.isNull() ? -1 : value.toInt(&ok);
    if (ok && number == 1)
        setCheckState(Qt::Checked);
    else if (ok && number == 0)
        setCheckState(Qt::Unchecked);
    else
        setCheckState(Qt::PartiallyChecked);
}

void AchievedCheckBox::nextCheckState()
{
    // Never back to indeterminate: the user stores 1 or 0.
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}
