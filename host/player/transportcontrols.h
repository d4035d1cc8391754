#pragma once

#include "player/export.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <QSlider>

#include <optional>

/// The controls that show a preview's state. Of play and pause, and of mute and sound on, only the one
/// that can be used is visible. Any of them may be null, and none is owned.
struct KXMPLAYER_EXPORT TransportControls
{
    static constexpr int kFullVolume = 256;

    QPointer<QAbstractButton> play;
    QPointer<QAbstractButton> pause;
    QPointer<QAbstractButton> stop;
    QPointer<QAbstractButton> mute;
    QPointer<QAbstractButton> soundOn;
    QPointer<QSlider> position; ///< In milliseconds.
    QPointer<QSlider> volume;
    QPointer<QLabel> time;

    /// Gives the style's icons to buttons that have none.
    void giveIcons() const;
    /// These move the sliders with their signals blocked. While the source is still being read, its
    /// length is marked as not final, with how far the reading has come.
    void showPlayback(bool playing, int positionMs, int durationMs, bool durationFinal = true,
                      std::optional<double> reading = std::nullopt) const;
    void showSound(bool muted, int level) const;

    /// What the time shows.
    static QString timeText(int positionMs, int durationMs, bool durationFinal = true,
                            std::optional<double> reading = std::nullopt);
};

/// A line of text that ends in an ellipsis where it has less room than it asks for, rather than lie under
/// its neighbours or be cut off.
class ElidingLabel : public QLabel
{
public:
    explicit ElidingLabel(QWidget* parent);

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

/// A slider whose handle goes to where it is clicked, rather than by a page.
class JumpSlider : public QSlider
{
public:
    JumpSlider(const QString& name, QWidget* parent);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};
