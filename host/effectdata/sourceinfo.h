#pragma once

#include "effectdata/export.h"

#include <QSize>
#include <QVariantMap>

/// Keys of the source information that a host passes along with each item's model.
namespace SourceKey {
inline constexpr char Width[] = "w";
inline constexpr char Height[] = "h";
inline constexpr char AspectRatio[] = "aspectratio";
inline constexpr char DisplayName[] = "displayname";
inline constexpr char Path[] = "path"; ///< The local file that the preview plays.
} // namespace SourceKey

/// The size of a video once its pixels are square: one side grows to meet the display aspect ratio.
/// Crop, watermark and subtitle values are all in the pixels of this size.
KXMEFFECTDATA_EXPORT QSize displaySize(const QSize& storedSize, double aspectRatio);
KXMEFFECTDATA_EXPORT QSize displaySize(const QVariantMap& sourceInfo);
