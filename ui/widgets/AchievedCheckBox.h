#pragma once

#include <QCheckBox>
#include <QVariant>

// The achieved check box, bound to IsSet: checked for 1, unchecked for 0, indeterminate for any
// other value and for null. A click on the indeterminate box checks it. Left untouched, the box
// gives back the value it was shown, so a flag of 2 survives a commit.
class AchievedCheckBox : public QCheckBox
{
    Q_OBJECT
    Q_PROPERTY(QVariant isSet READ isSet WRITE setIsSet USER true)

public:
    explicit AchievedCheckBox(QWidget* parent = nullptr);

    QVariant isSet() const;
    void setIsSet(const QVariant& value);

protected:
    void nextCheckState() override;

private:
    QVariant m_shown;
};
