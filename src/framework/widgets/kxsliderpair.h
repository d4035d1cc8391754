#pragma once

#include <QObject>

class QSlider;
class QSpinBox;

/// A slider and a spin box that show one value. Only the user's changes are reported, and each once.
class KxSliderPair : public QObject
{
    Q_OBJECT

public:
    /// The pair becomes a child of the slider.
    KxSliderPair(QSlider* slider, QSpinBox* spinBox);

    int value() const;
    /// Set the range first: a value outside it is clamped.
    void setValue(int value);
    void setRange(int minimum, int maximum);
    void setEnabled(bool enabled);

signals:
    void valueChanged(int value);

private:
    void followUser(int value);

    QSlider* m_slider;
    QSpinBox* m_spinBox;
};
