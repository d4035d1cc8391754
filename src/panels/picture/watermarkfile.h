#pragma once

#include <QSize>
#include <QString>

#include <optional>

/// A picture file that can serve as a watermark.
struct WatermarkFile
{
    QSize size;
    QString format; ///< Empty unless the file loads only when its format is named.

    /// None for a file that is no picture, that ends too early or that is too large to load.
    static std::optional<WatermarkFile> examine(const QString& path);
};
