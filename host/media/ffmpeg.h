#pragma once

// FFmpeg's objects with owners. For the host libraries that link FFmpeg themselves; no public header
// includes this one.

#include "media/mediaprobe.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace Av {

template <auto release>
struct Releaser
{
    template <typename T>
    void operator()(T* object) const
    {
        if constexpr (std::is_invocable_v<decltype(release), T**>)
            release(&object);
        else
            release(object);
    }
};

/// Closes an input and the reading of its file, which is ours.
struct KXMMEDIA_EXPORT InputCloser
{
    void operator()(AVFormatContext* input) const;
};

using Input = std::unique_ptr<AVFormatContext, InputCloser>;
using Codec = std::unique_ptr<AVCodecContext, Releaser<avcodec_free_context>>;
using Packet = std::unique_ptr<AVPacket, Releaser<av_packet_free>>;
using Frame = std::unique_ptr<AVFrame, Releaser<av_frame_free>>;

/// How long finding a file's streams may take. A local file's streams are known within a fraction of it.
constexpr std::chrono::milliseconds kProbeTime{5000};

/// Opens a local file, whatever its name looks like, and reads enough of it to know its streams. Every
/// byte of it, and of the files that it names, is read through openLocalFile, within a bounded number of
/// named files and the probe time. Null when that fails, with the reason in error. Reading gives up while
/// cancelled is true; the flag must outlive the result.
KXMMEDIA_EXPORT Input openInput(const QString& path, QString* error = nullptr,
                                const std::atomic_bool* cancelled = nullptr,
                                std::chrono::milliseconds probeTime = kProbeTime);
/// Opens what was read of the local file at path, such as its text made readable, as openInput opens the
/// file itself. The files that it names are found from the path.
KXMMEDIA_EXPORT Input openContent(const QString& path, const QByteArray& content, QString* error = nullptr,
                                  const std::atomic_bool* cancelled = nullptr);

/// The index of the stream that is the file's video, or -1. Cover art is none.
KXMMEDIA_EXPORT int videoStreamOf(const AVFormatContext& input);
/// Makes reading pass over every packet but those of that stream.
KXMMEDIA_EXPORT void readOnlyStream(AVFormatContext& input, int stream);

/// Where a row of a plane of a picture begins.
inline uint8_t* rowOf(const AVFrame& picture, int plane, int row)
{
    return picture.data[plane] + qsizetype(row) * picture.linesize[plane];
}

MediaInfo describe(AVFormatContext& input);

} // namespace Av
