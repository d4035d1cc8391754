#pragma once

#include "media/export.h"
#include "media/playbackplan.h"

#include <QList>

#include <atomic>
#include <chrono>
#include <memory>

class SoundConverter;
class StreamDecoder;
struct AVFrame;

/// A sound as samples of one fixed format, on the picture's time line: silent where the file has a gap,
/// and for ever after its end unless it is looped. For one thread at a time.
class KXMMEDIA_EXPORT SoundReader
{
public:
    static constexpr int kSampleRate = 48000;

    struct Sample
    {
        qint16 left = 0;
        qint16 right = 0;
    };

    /// Null when there is no such sound. The flag works as VideoReader's does.
    static std::unique_ptr<SoundReader> open(const SoundSource& source,
                                             const std::atomic_bool* cancelled = nullptr);
    ~SoundReader();

    /// To a time since the source's start.
    void seek(std::chrono::milliseconds time);
    /// Always gives that many.
    QList<Sample> read(qsizetype count);

private:
    SoundReader();

    bool decodeMore();
    void place(const AVFrame& frame);

    std::unique_ptr<StreamDecoder> m_decoder;
    std::unique_ptr<SoundConverter> m_converter;
    bool m_looped = false;
    std::chrono::microseconds m_start{};
    std::chrono::milliseconds m_duration{};

    qint64 m_decodedUpTo = 0; ///< The sample of the file that follows the pending ones.
    bool m_justSought = true;
    qint64 m_pendingSilence = 0; ///< Comes before the pending samples.
    QList<Sample> m_pending;
};
