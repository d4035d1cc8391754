/*
 * Plays sound through two objects: SoundPlayer, which the owner calls, and SoundOutput, which does
 * the work in m_thread. Calls are posted to SoundOutput and run there in the order they were made.
 * A play that is posted, a stop and a close raise m_serial at once, so that a play still waiting,
 * or an origin measured for an earlier one, is recognised as outdated and dropped. While it plays,
 * a timer tops up the sink's buffer, and the time the device has processed tells when the sound's
 * time line began.
 */
#include "player/soundplayer.h"

#include "media/soundreader.h"

#include <QAudioSink>
#include <QMediaDevices>
#include <QTimer>

using namespace std::chrono_literals;

namespace {

constexpr std::chrono::microseconds kBufferLength = 200ms;
constexpr auto kFeedInterval = 20ms;

QAudioFormat readerFormat()
{
    QAudioFormat format;
    format.setSampleRate(SoundReader::kSampleRate);
    format.setChannelConfig(QAudioFormat::ChannelConfigStereo);
    format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

/// What the device multiplies the samples by, for a volume as loudness is perceived.
double deviceLevel(double volume)
{
    // Half the volume, 0.5, becomes 0.125, its cube.
    return QAudio::convertVolume(float(volume), QAudio::CubicVolumeScale, QAudio::LinearVolumeScale);
}

} // namespace

/// The part of SoundPlayer that lives in its thread.
class SoundOutput : public QObject
{
public:
    explicit SoundOutput(SoundPlayer& player)
        : m_player(player)
        , m_feedTimer(this)
    {
        m_feedTimer.setInterval(kFeedInterval);
        connect(&m_feedTimer, &QTimer::timeout, this, &SoundOutput::feed);
    }

    ~SoundOutput() override { stop(); }

    void play(const QAudioDevice& device, const SoundSource& source, std::chrono::milliseconds position,
              quint64 serial)
    {
        stop();
        if (serial != m_player.m_serial)
            return;
        // The same source keeps its reader and is only moved; one that failed to open is not tried
        // again until close() or another source.
        if (source != m_source) {
            m_source = source;
            m_reader = SoundReader::open(source, &m_player.m_cancelled);
        }
        if (!m_reader)
            return;
        m_reader->seek(position);
        m_start = position;
        // A new sink counts from 0, and reportProgress reports only what exceeds this.
        m_played = {};
        m_serial = serial;

        m_sink = std::make_unique<QAudioSink>(device, readerFormat());
        m_sink->setBufferSize(readerFormat().bytesForDuration(kBufferLength.count()));
        m_sink->setVolume(m_volume);
        m_device = m_sink->start();
        if (m_device) {
            feed();
            m_feedTimer.start();
        }
    }

    void stop()
    {
        m_feedTimer.stop();
        // Stopping alone would first play what is buffered.
        if (m_sink)
            m_sink->reset();
        m_sink.reset();
        m_unwritten.clear();
    }

    void close()
    {
        stop();
        m_reader.reset();
        m_source = {};
    }

    void setVolume(double volume)
    {
        m_volume = deviceLevel(volume);
        if (m_sink)
            m_sink->setVolume(m_volume);
    }

private:
    void feed()
    {
        // The device has gone, and the sink's writer with it.
        if (m_sink->state() == QAudio::StoppedState) {
            stop();
            return;
        }

        constexpr qsizetype kSampleSize = sizeof(SoundReader::Sample);
        // Bytes still waiting count against the free room: 4000 free with 1000 waiting leave 3000
        // to read, rounded down to whole samples.
        if (const qsizetype room = (m_sink->bytesFree() - m_unwritten.size()) / kSampleSize; room > 0) {
            const QList<SoundReader::Sample> samples = m_reader->read(room);
            m_unwritten.append(reinterpret_cast<const char*>(samples.constData()), room * kSampleSize);
        }
        // The device may take only a part, and a failed write returns -1; what was not taken stays
        // for the next feed.
        if (!m_unwritten.isEmpty())
            m_unwritten.remove(0, std::max<qint64>(0, m_device->write(m_unwritten)));
        reportProgress();
    }

    void reportProgress()
    {
        // A device that stands still must not hold up the picture.
        const std::chrono::microseconds played(m_sink->processedUSecs());
        if (played <= m_played)
            return;
        m_played = played;
        // Started at 5 s with 2 s played, the origin lies 7 s back, which is what Playback's
        // m_origin means.
        const auto origin = SoundPlayer::Clock::now() - played - m_start;
        // Runs in the player's thread, where a stop may have come since the measurement; hence the
        // second look at the serial.
        QMetaObject::invokeMethod(&m_player, [&player = m_player, serial = m_serial, origin] {
            if (serial == player.m_serial)
                emit player.originMeasured(origin);
        });
    }

    SoundPlayer& m_player;
    // A child, so that moveToThread takes it along; a timer can only be started in its own thread.
    QTimer m_feedTimer;
    SoundSource m_source;
    std::unique_ptr<SoundReader> m_reader;
    std::unique_ptr<QAudioSink> m_sink;
    QIODevice* m_device = nullptr; ///< The sink's.
    QByteArray m_unwritten;
    double m_volume = 1;
    quint64 m_serial = 0;
    std::chrono::milliseconds m_start{};
    std::chrono::microseconds m_played{};
};

SoundPlayer::SoundPlayer() = default;

SoundPlayer::~SoundPlayer()
{
    // Outdates the plays that still wait. The thread must have ended before the members go, as
    // SoundOutput refers to them.
    ++m_serial;
    m_cancelled = true;
    m_thread.quit();
    m_thread.wait();
}

void SoundPlayer::play(const SoundSource& source, std::chrono::milliseconds position)
{
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return;
    if (!m_output) {
        m_output = new SoundOutput(*this);
        m_output->setVolume(m_volume);
        m_output->moveToThread(&m_thread);
        connect(&m_thread, &QThread::finished, m_output, &QObject::deleteLater);
        m_thread.start();
    }
    QMetaObject::invokeMethod(m_output, [output = m_output, device, source, position, serial = ++m_serial] {
        output->play(device, source, position, serial);
    });
}

void SoundPlayer::stop()
{
    ++m_serial;
    if (m_output)
        QMetaObject::invokeMethod(m_output, [output = m_output] { output->stop(); });
}

void SoundPlayer::close()
{
    ++m_serial;
    if (m_output)
        QMetaObject::invokeMethod(m_output, [output = m_output] { output->close(); });
}

double SoundPlayer::level() const
{
    return deviceLevel(m_volume);
}

void SoundPlayer::setVolume(double volume)
{
    m_volume = volume;
    if (m_output)
        QMetaObject::invokeMethod(m_output, [output = m_output, volume] { output->setVolume(volume); });
}
