#pragma once

#include <QObject>

#include <functional>

class QLabel;
class QLineEdit;

// The Current field's keys and its word on a refused value: Enter takes the value in, Esc puts
// back the stored one, and a refused letter or a number outside 32 bits shows the allowed range
// in the hint beside the field, which stays until the text changes: no box to click away.
class CounterField : public QObject
{
    Q_OBJECT

public:
    // `commit` takes the field's text in and reports a refusal itself; `revert` shows the stored
    // value again.
    CounterField(QLineEdit& field, QLabel& hint, std::function<void()> commit, std::function<void()> revert,
                 QObject* parent = nullptr);

    // Shows the allowed range beside the field.
    void showRange();
    void retranslate();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void hideRange();

    QLineEdit& m_field;
    QLabel& m_hint;
    std::function<void()> m_commit;
    std::function<void()> m_revert;
};
