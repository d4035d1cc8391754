#pragma once

#include <QRect>

/// The comparing preview from top to bottom: two surfaces of 4:3, each under its caption.
struct ComparingLayout
{
    QRect originalCaption;
    QRect original;
    QRect outputCaption;
    QRect output;
};

/// As large as fits into the container, and centred in it.
ComparingLayout comparingLayout(const QSize& container, int captionHeight);
