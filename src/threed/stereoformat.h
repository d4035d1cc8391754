#pragma once

#include <QSize>

#include <optional>

/// How a video holds the views of the two eyes. Conversion items store these codes.
enum class StereoFormat {
    None = 0,
    Anaglyph = 1,
    SideBySide = 3,
    SideBySideHalf = 5, ///< Both views squeezed into the width of one.
    Output2D = 6,
    TopBottom = 8,
    TopBottomHalf = 10,
    Source2D = 13,
    Sequential = 14, ///< The views alternate frame by frame.
};

bool isSideBySide(StereoFormat format);
bool isTopBottom(StereoFormat format);

/// The size at which one view of such a frame is watched.
QSize viewSizeOf(const QSize& frame, StereoFormat format);
/// The size of the frame that holds views of this size.
QSize frameSizeOf(const QSize& view, StereoFormat format);

/// Width over height; 0, for unknown, when the size is empty.
double aspectRatio(const QSize& size);
/// The aspect ratio of one view of such a frame, exact also where a side cannot be halved.
double viewAspectRatio(const QSize& frame, StereoFormat format);
/// The same for a frame that is shown at that aspect ratio, as one of pixels that are not square is.
double viewAspectRatio(double frameAspectRatio, StereoFormat format);

/// As "1280x720".
QString sizeText(const QSize& size);
/// Nothing unless the text is two positive numbers with an "x" between them.
std::optional<QSize> sizeFromText(const QString& text);
