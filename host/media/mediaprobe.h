#pragma once

#include "media/export.h"

#include <QList>
#include <QSize>
#include <QString>

#include <chrono>
#include <optional>

/// One stream of a media file. What the file does not tell is 0 or empty.
struct StreamInfo
{
    enum class Kind { Video, Audio, Subtitle, Other };

    int index = 0; ///< Among all streams of the file.
    Kind kind = Kind::Other;
    QString codecName;
    int channels = 0;
    int sampleRate = 0;
    qint64 bitRate = 0; ///< Bits a second.
    std::chrono::milliseconds duration{};
    QString language;
    QString title;
};

/// What a media file holds. What the file does not tell is 0.
struct KXMMEDIA_EXPORT MediaInfo
{
    std::chrono::milliseconds duration{};
    QSize videoSize; ///< As stored; empty for a file without video, such as a song with cover art.
    double displayAspectRatio = 0;
    double frameRate = 0;
    std::optional<int> colourMatrix; ///< FFmpeg's number for the way in which the video's YUV stands for RGB.
    QList<StreamInfo> streams;

    bool hasVideo() const { return !videoSize.isEmpty(); }
    QList<StreamInfo> streamsOf(StreamInfo::Kind kind) const;
};

/// Reads a local file; the path is never taken for a URL. When that fails, error gets one plain line.
KXMMEDIA_EXPORT std::optional<MediaInfo> probeMedia(const QString& path, QString* error = nullptr);

/// Whether the file holds one picture and nothing else. FFmpeg takes a photograph for a video of one frame.
KXMMEDIA_EXPORT bool isStillPicture(const QString& path);
