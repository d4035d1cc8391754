/*
 * Shows a preview's state in widgets that belong to someone else, and defines two small widgets of
 * its own. showPlayback and showSound can be called at each change: they set everything afresh,
 * and block the sliders' signals so that a shown value does not come back as if the user had
 * chosen it. ElidingLabel and JumpSlider are independent of that, and change how a QLabel sizes
 * and paints itself and how a QSlider takes a press.
 */
#include "player/transportcontrols.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

namespace {

constexpr int kSingleStepMs = 1000;
constexpr int kPageStepMs = 10'000;
/// Marks a tool tip as the one that says the source is being read, so that it goes when the reading does.
constexpr char kReadingTip[] = "kxReadingTip";

// Rounds down to whole seconds: 3725999 ms give 01:02:05.
QString clockText(int milliseconds)
{
    const int seconds = milliseconds / 1000;
    return QString::asprintf("%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

/// The keyboard focus stays with the pair, so that the space bar goes on working.
void showOneOf(QWidget* shown, QWidget* hidden)
{
    // Asked before anything is hidden, because Qt passes the focus of a hidden widget on to
    // another one.
    const bool hadFocus = hidden && hidden->window()->focusWidget() == hidden;
    if (shown) {
        shown->show();
        if (hadFocus)
            shown->setFocus(Qt::OtherFocusReason);
    }
    if (hidden)
        hidden->hide();
}

void showSecondIf(bool condition, QWidget* first, QWidget* second)
{
    showOneOf(condition ? second : first, condition ? first : second);
}

} // namespace

void TransportControls::giveIcons() const
{
    const auto give = [](QAbstractButton* button, QStyle::StandardPixmap icon) {
        if (button && button->icon().isNull())
            button->setIcon(button->style()->standardIcon(icon));
    };
    give(play, QStyle::SP_MediaPlay);
    give(pause, QStyle::SP_MediaPause);
    give(stop, QStyle::SP_MediaStop);
    // These two show how things are, not what they do.
    give(mute, QStyle::SP_MediaVolume);
    give(soundOn, QStyle::SP_MediaVolumeMuted);
}

void TransportControls::showPlayback(bool playing, int positionMs, int durationMs, bool durationFinal,
                                     std::optional<double> reading) const
{
    showSecondIf(playing, play, pause);
    if (position) {
        const QSignalBlocker blocker(position);
        // The range comes first, as setValue would cut the position to the old one.
        position->setRange(0, durationMs);
        position->setSingleStep(kSingleStepMs);
        position->setPageStep(kPageStepMs);
        // A handle that the user is dragging must not be pulled back to the playing position.
        if (!position->isSliderDown())
            position->setValue(positionMs);
    }
    if (!time)
        return;
    time->setText(timeText(positionMs, durationMs, durationFinal, reading));
    if (!durationFinal) {
        time->setToolTip(QCoreApplication::translate(
            "TransportControls", "The source is still being read: its length and frame rate may change."));
        time->setProperty(kReadingTip, true);
    } else if (time->property(kReadingTip).toBool()) {
        // Only a tool tip marked above is removed; any other stays.
        time->setToolTip({});
        time->setProperty(kReadingTip, false);
    }
}

QString TransportControls::timeText(int positionMs, int durationMs, bool durationFinal,
                                    std::optional<double> reading)
{
    if (durationFinal)
        return clockText(positionMs) + " / " + clockText(durationMs);
    const auto translated = [](const char* text) {
        return QCoreApplication::translate("TransportControls", text);
    };
    const QString times = translated("%1 / about %2").arg(clockText(positionMs), clockText(durationMs));
    // A reading of 0.424 ends the text in "reading 42 %"; without a value only the times are
    // shown.
    return reading ? translated("%1, reading %2 %").arg(times).arg(qRound(*reading * 100)) : times;
}

void TransportControls::showSound(bool muted, int level) const
{
    showSecondIf(muted, mute, soundOn);
    if (volume) {
        const QSignalBlocker blocker(volume);
        volume->setRange(0, kFullVolume);
        volume->setValue(level);
    }
}

ElidingLabel::ElidingLabel(QWidget* parent)
    : QLabel(parent)
{}

QSize ElidingLabel::minimumSizeHint() const
{
    // QLabel would ask for the whole text, and a layout would not make it narrower; room for the
    // ellipsis is enough here. A margin of 2 and a frame of 1 add 6.
    const int frame = 2 * (margin() + frameWidth());
    return {fontMetrics().horizontalAdvance(QChar(0x2026)) + frame, QLabel::minimumSizeHint().height()};
}

void ElidingLabel::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    drawFrame(&painter);
    const QRect area = contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin()));
    // The text is cut only for painting, so text() keeps the whole. It is drawn as plain text, and
    // markup would show as typed.
    style()->drawItemText(&painter, area, QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), fontMetrics().elidedText(text(), Qt::ElideRight, area.width()),
                          foregroundRole());
}

JumpSlider::JumpSlider(const QString& name, QWidget* parent)
    : QSlider(Qt::Horizontal, parent)
{
    setObjectName(name);
}

void JumpSlider::mousePressEvent(QMouseEvent* event)
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    if (event->button() == Qt::LeftButton && !handle.contains(event->pos())) {
        // The handle's centre goes to the mouse: with a width of 210, a handle of 10 and a range
        // of 0 to 1000, a click at 105 gives 100 of 200, so 500.
        setSliderPosition(QStyle::sliderValueFromPosition(minimum(), maximum(),
                                                          event->pos().x() - handle.width() / 2,
                                                          width() - handle.width(), option.upsideDown));
    }
    // The handle is now under the mouse, so this begins a drag.
    QSlider::mousePressEvent(event);
}
