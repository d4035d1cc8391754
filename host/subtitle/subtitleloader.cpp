#include "subtitle/subtitleloader.h"

#include "subtitle/cuedecoder.h"

SubtitleLoader::SubtitleLoader(const SubtitleSource& source)
    : m_thread(QThread::create(&SubtitleLoader::read, this, source))
{
    m_thread->start();
}

SubtitleLoader::~SubtitleLoader()
{
    m_cancelled = true;
    m_thread->wait();
}

void SubtitleLoader::read(const SubtitleSource& source)
{
    std::optional<CueDecoder> decoder = CueDecoder::open(source, &m_cancelled);
    if (!decoder)
        return;
    QMetaObject::invokeMethod(this, [this, header = decoder->header()] { emit headerRead(header); });

    while (!m_cancelled) {
        const std::optional<SubtitleCue> cue = decoder->next();
        if (!cue) {
            // After any cues still waiting, which are handed over by a call queued before this one.
            QMetaObject::invokeMethod(this, [this] { emit trackRead(); });
            return;
        }
        const QMutexLocker locker(&m_mutex);
        // One call takes all that are waiting, so a flood of cues does not flood the event loop.
        if (m_waiting.isEmpty())
            QMetaObject::invokeMethod(this, &SubtitleLoader::handOverCues);
        m_waiting.append(*cue);
    }
}

void SubtitleLoader::handOverCues()
{
    QMutexLocker locker(&m_mutex);
    const QList<SubtitleCue> cues = std::exchange(m_waiting, {});
    locker.unlock();
    emit cuesRead(cues);
}
