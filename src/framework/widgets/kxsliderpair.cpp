/*
 * Both widgets report to followUser, which copies the number to the other one while their signals
 * are blocked, and then emits valueChanged once. setValue and setRange use the same blockers, so
 * changes made by code are silent. The spin box is the one that value reads.
 */
#include "framework/widgets/kxsliderpair.h"

#include <QSlider>
#include <QSpinBox>

KxSliderPair::KxSliderPair(QSlider* slider, QSpinBox* spinBox)
    : QObject(slider)
    , m_slider(slider)
    , m_spinBox(spinBox)
{
    connect(slider, &QSlider::valueChanged, this, &KxSliderPair::followUser);
    connect(spinBox, &QSpinBox::valueChanged, this, &KxSliderPair::followUser);
}

int KxSliderPair::value() const
{
    return m_spinBox->value();
}

void KxSliderPair::setValue(int value)
{
    const QSignalBlocker sliderBlocker(m_slider);
    const QSignalBlocker spinBoxBlocker(m_spinBox);
    m_slider->setValue(value);
    // Setting the same value again would rewrite the text under the user's cursor.
    if (m_spinBox->value() != value)
        m_spinBox->setValue(value);
}

void KxSliderPair::setRange(int minimum, int maximum)
{
    if (minimum == m_spinBox->minimum() && maximum == m_spinBox->maximum())
        return;
    const QSignalBlocker sliderBlocker(m_slider);
    const QSignalBlocker spinBoxBlocker(m_spinBox);
    // A narrower range clamps the shown value without any signal, so a caller that needs the
    // result has to ask value.
    m_slider->setRange(minimum, maximum);
    m_spinBox->setRange(minimum, maximum);
}

void KxSliderPair::setEnabled(bool enabled)
{
    m_slider->setEnabled(enabled);
    m_spinBox->setEnabled(enabled);
}

void KxSliderPair::followUser(int value)
{
    // Without the blockers in setValue, the other widget would call this slot again and the change
    // would be reported twice.
    setValue(value);
    emit valueChanged(value);
}
