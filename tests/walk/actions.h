#pragma once

#include "walk/hand.h"
#include "walk/walkhost.h"

class QAbstractButton;
class QAbstractItemView;
class KxGlVideoPlayer;

/// What a user does in the open tool, with the mouse and the keys, to controls that are visible and enabled.
class Actions
{
public:
    Actions(WalkHost& host, Dice& dice);

    void actAtRandom();
    void closeWindow();

private:
    void goToInterest();
    QWidget* pickControl();
    void use(QWidget& control);
    void useButton(QAbstractButton& button);
    void useSlider(QWidget& slider);
    void useField(QWidget& field);
    void useList(QAbstractItemView& list);
    void useSurface(KxGlVideoPlayer& surface);

    void drag(QWidget& widget, const QPoint& start, Qt::MouseButton button);
    void turnWheel(QWidget& widget);
    void hitKey(const Hand& hand);
    void type(const Hand& hand, const QString& text);
    QString textFor(const QWidget& field);
    QPoint pickHandle(const KxGlVideoPlayer& surface);

    WalkHost& m_host;
    Dice& m_dice;
    /// The effect that the user keeps returning to for a while, as each item opens on the first one.
    QString m_interest = EffectType::Watermark;
};
