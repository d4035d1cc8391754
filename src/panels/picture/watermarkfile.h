#pragma once

#include "media/localfile.h"

#include <QSize>
#include <QString>

/// A picture file that can serve as a watermark, or why it cannot.
struct WatermarkFile
{
    enum class Refusal { None, NoRegularFile, TooLarge, RefersToOtherFiles, NoPicture };

    QSize size;
    QString format; ///< Empty unless the file loads only when its format is named.
    Refusal refusal = Refusal::None;
    FileKind kind = FileKind::Regular;

    static WatermarkFile examine(const QString& path);
};
