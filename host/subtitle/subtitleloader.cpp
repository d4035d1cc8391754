#include "subtitle/subtitleloader.h"

#include "subtitle/cuedecoder.h"
#include "subtitle/picturedecoder.h"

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
    if (std::optional<CueDecoder> decoder = CueDecoder::open(source, &m_cancelled)) {
        QMetaObject::invokeMethod(this, [this, header = decoder->header(), fonts = decoder->fonts()] {
            emit headerRead(header, fonts);
        });
        readAll(*decoder, m_waitingCues, &SubtitleLoader::cuesRead);
    } else if (std::optional<PictureDecoder> pictures = PictureDecoder::open(source, &m_cancelled)) {
        readAll(*pictures, m_waitingPictures, &SubtitleLoader::picturesRead);
    }
}

template <typename Decoder, typename Item>
void SubtitleLoader::readAll(Decoder& decoder, QList<Item>& waiting,
                             void (SubtitleLoader::*signal)(const QList<Item>&))
{
    const auto handOver = [this, &waiting, signal] {
        QMutexLocker locker(&m_mutex);
        const QList<Item> items = std::exchange(waiting, {});
        locker.unlock();
        emit(this->*signal)(items);
    };
    while (!m_cancelled) {
        std::optional<Item> item = decoder.next();
        if (!item) {
            // After any items still waiting, which are handed over by a call queued before this one.
            QMetaObject::invokeMethod(this, [this] { emit trackRead(); });
            return;
        }
        const QMutexLocker locker(&m_mutex);
        // One call takes all that are waiting, so a flood of cues does not flood the event loop.
        if (waiting.isEmpty())
            QMetaObject::invokeMethod(this, handOver);
        waiting.append(std::move(*item));
    }
}
