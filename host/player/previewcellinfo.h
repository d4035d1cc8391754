#pragma once

#include <QVariant>

/// One source to preview. The player goes by the location and the aspect ratio; the other fields are the
/// host's own, and travel with the record.
struct PreviewCellInfo
{
    QString url; ///< The path of a local video, or of a script.
    QString displayName;
    qint64 startTime = 0; ///< Milliseconds, like the next two.
    qint64 endTime = 0;
    qint64 duration = 0;
    bool trimmed = false;
    QVariant options;
    double displayAspectRatio = 0; ///< Of the whole picture; 0 for the source's own.

    bool operator==(const PreviewCellInfo&) const = default;
};

Q_DECLARE_METATYPE(PreviewCellInfo)
