/*
 * Stacks two captioned 4:3 surfaces in a container, using its full width less the gaps, or
 * narrower and centred when two such cells are too high.
 */
#include "preview/comparinglayout.h"

namespace {

constexpr int kGap = 8;

} // namespace

ComparingLayout comparingLayout(const QSize& container, int captionHeight)
{
    const int aroundSurface = 2 * kGap + captionHeight;
    int width = container.width() - 2 * kGap;
    const int cellHeight = int(width * 0.75 + aroundSurface);
    QPoint origin(kGap, (container.height() - 2 * cellHeight) / 2);
    if (2 * cellHeight > container.height()) {
        // A container of 400 by 300 with captions of 20 gives (150 - 36) * 4 / 3 = 152.
        width = (container.height() / 2 - aroundSurface) * 4 / 3;
        origin = {(container.width() - width) / 2, kGap};
    }

    const auto place = [&origin, width](int height) {
        const QRect rect(origin, QSize(width, height));
        origin.ry() += height + kGap;
        return rect;
    };
    const int height = width * 3 / 4;
    // Braces evaluate from left to right, so each call moves the origin down for the next.
    return {place(captionHeight), place(height), place(captionHeight), place(height)};
}
