#include "subtitle/picturedecoder.h"

#include "foundation/kxlog.h"

#include <span>

using namespace std::chrono;

namespace {

constexpr char kLogSource[] = "picturedecoder";

// A disc's pictures, and those of a broadcast, cover a full HD frame at most; UHD discs carry theirs at
// that size too. Larger ones are damaged, and would take long to draw and much memory to keep.
constexpr qint64 kLargestPicture = 1920 * 1080;
constexpr qsizetype kMostParts = 16;
constexpr qsizetype kMostColors = 256;
// A film holds one or two thousand pictures, a few kilobytes each once compressed. Fades are a picture for
// each frame, but they share their bitmaps.
constexpr qsizetype kMostPictures = 50'000;
constexpr qsizetype kMostBytes = 64 * 1024 * 1024;
// A subtitle's pictures are mostly runs of one entry, which the fastest level packs nearly as well as any.
constexpr int kCompression = 1;

/// The entries of a bitmap without the padding of its rows.
QByteArray entriesOf(const AVSubtitleRect& rect)
{
    QByteArray entries(qsizetype(rect.w) * rect.h, Qt::Uninitialized);
    for (int row = 0; row < rect.h; ++row)
        memcpy(entries.data() + qsizetype(row) * rect.w, rect.data[0] + qsizetype(row) * rect.linesize[0],
               rect.w);
    return entries;
}

bool isBitmap(const AVSubtitleRect& rect)
{
    return rect.type == SUBTITLE_BITMAP && rect.w > 0 && rect.h > 0 && rect.data[0] && rect.data[1]
           && rect.linesize[0] >= rect.w;
}

} // namespace

std::optional<PictureDecoder> PictureDecoder::open(const SubtitleSource& source,
                                                   const std::atomic_bool* cancelled)
{
    std::optional<SubtitleStream> stream =
        SubtitleStream::open(source, SubtitleStream::Kind::Pictures, cancelled);
    if (!stream)
        return std::nullopt;
    return PictureDecoder(std::move(*stream));
}

PictureDecoder::PictureDecoder(SubtitleStream stream)
    : m_stream(std::move(stream))
    , m_leftOut(new LeftOut{{kLogSource, "pictures have more parts than are drawn"},
                            {kLogSource, "pictures have palettes that cannot be drawn"},
                            {kLogSource, "pictures are larger than a full HD frame"}})
{}

void PictureDecoder::LeftOut::write()
{
    parts.write();
    palette.write();
    area.write();
}

std::optional<SubtitlePicture> PictureDecoder::next()
{
    while (const std::optional<SubtitleStream::Decoded> decoded = m_stream.next()) {
        if (m_count == kMostPictures)
            return end(
                QString("The track holds more than %1 pictures; the rest is not shown").arg(kMostPictures));
        std::optional<SubtitlePicture> picture = pictureOf(*decoded);
        if (!picture)
            continue;
        if (m_bytes > kMostBytes) {
            return end(QString("The track's pictures take more than %1 MiB; from %2 ms on they are not shown")
                           .arg(kMostBytes >> 20)
                           .arg(picture->start.count()));
        }
        ++m_count;
        return picture;
    }
    m_leftOut->write();
    return std::nullopt;
}

std::optional<SubtitlePicture> PictureDecoder::end(const QString& why)
{
    KX_LOG(kLogSource, why);
    m_leftOut->write();
    return std::nullopt;
}

std::optional<SubtitlePicture> PictureDecoder::pictureOf(const SubtitleStream::Decoded& decoded)
{
    const AVSubtitle& subtitle = *decoded.subtitle;
    SubtitlePicture picture;
    picture.start = decoded.start;
    picture.canvas = m_stream.canvas();
    picture.discRoles = m_stream.codec().codec_id == AV_CODEC_ID_DVD_SUBTITLE;
    // A disc's player shows a picture until the next one, unless the picture says otherwise.
    if (const uint32_t shown = subtitle.end_display_time; shown != 0 && shown != UINT32_MAX)
        picture.end = decoded.time + milliseconds(shown);
    else if (decoded.duration > 0ms)
        picture.end = decoded.time + decoded.duration;

    const std::span rects(subtitle.rects, subtitle.num_rects);
    if (rects.size() > kMostParts) {
        m_leftOut->parts.add(
            QString("the picture at %1 ms has %2 parts").arg(picture.start.count()).arg(rects.size()));
        return std::nullopt;
    }
    QList<const AVSubtitleRect*> bitmaps;
    for (const AVSubtitleRect* rect : rects) {
        if (isBitmap(*rect))
            bitmaps << rect;
    }
    qint64 area = 0;
    for (const AVSubtitleRect* rect : bitmaps) {
        if (rect->nb_colors < 1 || rect->nb_colors > kMostColors) {
            m_leftOut->palette.add(QString("the picture at %1 ms has a palette of %2 colours")
                                       .arg(picture.start.count())
                                       .arg(rect->nb_colors));
            return std::nullopt;
        }
        area += qint64(rect->w) * rect->h;
        if (area > kLargestPicture) {
            m_leftOut->area.add(
                QString("the picture at %1 ms is larger than a full HD frame").arg(picture.start.count()));
            return std::nullopt;
        }
        const auto* colors = reinterpret_cast<const uint32_t*>(rect->data[1]);
        picture.parts.append(
            {QRect(rect->x, rect->y, rect->w, rect->h), {}, {colors, colors + rect->nb_colors}});
    }

    // Unchanged bitmaps and palettes, as in a fade, are kept once.
    QList<QByteArray> entries;
    for (qsizetype index = 0; index < picture.parts.size(); ++index) {
        SubtitlePicture::Part& part = picture.parts[index];
        entries << entriesOf(*bitmaps[index]);
        const bool same = index < m_last.size() && m_last[index].area == part.area;
        if (same && m_lastEntries[index] == entries.last()) {
            part.entries = m_last[index].entries;
        } else {
            part.entries = qCompress(entries.last(), kCompression);
            part.entries.squeeze(); // It is made as large as the bitmap.
            m_bytes += part.entries.size();
        }
        if (same && m_last[index].palette == part.palette)
            part.palette = m_last[index].palette;
        else
            m_bytes += part.palette.size() * qsizetype(sizeof(QRgb));
    }
    m_last = picture.parts;
    m_lastEntries = entries;
    return picture;
}
