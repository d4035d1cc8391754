#pragma once

#include <QObject>

class QComboBox;
class QRegularExpressionValidator;

/// Makes an editable combo box a field for a whole number, picked from its list or typed. A typed number
/// counts at once while it is in range. Return, Enter and leaving the box commit the text, where what is
/// no number reads as 0.
class KxNumberBox : public QObject
{
    Q_OBJECT

public:
    /// The object becomes a child of the box.
    explicit KxNumberBox(QComboBox* box);

    void addPresets(const QList<int>& values);
    /// The range of typed numbers.
    void setRange(int minimum, int maximum);
    /// From then on only digits can be typed, and at most that many.
    void setMaxDigits(int digits);
    /// Shows the stored value; reports nothing.
    void setValue(int value);

signals:
    void valueChanged(int value);
    /// A number out of range was committed; the box already shows the stored value again.
    void refused(int minimum, int maximum);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followTyping(const QString& text);
    void commit();
    void accept(int value);
    bool isInRange(int value) const { return value >= m_minimum && value <= m_maximum; }

    QComboBox* m_box;
    QRegularExpressionValidator* m_validator = nullptr;
    int m_minimum = 0;
    int m_maximum = 0;
    int m_value = 0;
};
