#include "discsubtitles.h"

#include "media/ffmpeg.h"

#include <QRandomGenerator>
#include <QString>

namespace {

QString failure(const char* step, int error)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, text, sizeof text);
    return QString("%1: %2").arg(step, text);
}

} // namespace

QString writeSubtitlePictures(const QString& path, const QSize& frame, const Palette& palette,
                              const QList<BitmapSubtitle>& subtitles, AVCodecID codecId)
{
    const AVCodec* encoder = avcodec_find_encoder(codecId);
    Av::Codec codec(avcodec_alloc_context3(encoder));
    codec->width = frame.width();
    codec->height = frame.height();
    codec->time_base = {1, 1000};
    // A DVD's palette holds exactly these colours, so that no colour is rounded to another.
    QStringList colors;
    for (int entry = 0; entry < 16; ++entry)
        colors << (entry < 4 ? palette[entry].name().mid(1) : "000000");
    AVDictionary* options = nullptr;
    if (codecId == AV_CODEC_ID_DVD_SUBTITLE)
        av_dict_set(&options, "palette", colors.join(',').toLatin1(), 0);
    const int opened = avcodec_open2(codec.get(), encoder, &options);
    av_dict_free(&options);
    if (opened < 0)
        return failure("opening the encoder", opened);

    AVFormatContext* raw = nullptr;
    if (const int made = avformat_alloc_output_context2(&raw, nullptr, "matroska", nullptr); made < 0)
        return failure("making the file", made);
    const auto close = [](AVFormatContext* output) {
        avio_closep(&output->pb);
        avformat_free_context(output);
    };
    std::unique_ptr<AVFormatContext, decltype(close)> output(raw, close);
    AVStream* stream = avformat_new_stream(output.get(), nullptr);
    avcodec_parameters_from_context(stream->codecpar, codec.get());
    stream->time_base = {1, 1000};
    if (const int written = avio_open(&output->pb, path.toUtf8(), AVIO_FLAG_WRITE); written < 0)
        return failure("opening the file", written);
    if (const int written = avformat_write_header(output.get(), nullptr); written < 0)
        return failure("writing the header", written);

    std::array<uint32_t, 4> colorsOfRect{};
    for (int entry = 0; entry < 4; ++entry)
        colorsOfRect[entry] = entry == 0 ? 0 : palette[entry].rgba();
    QByteArray buffer(1 << 24, Qt::Uninitialized);
    for (const BitmapSubtitle& picture : subtitles) {
        QList<AVSubtitleRect> rects(picture.parts.size());
        QList<AVSubtitleRect*> pointers;
        for (qsizetype index = 0; index < rects.size(); ++index) {
            const BitmapPart& part = picture.parts[index];
            AVSubtitleRect& rect = rects[index];
            rect.x = part.area.x();
            rect.y = part.area.y();
            rect.w = part.area.width();
            rect.h = part.area.height();
            rect.nb_colors = 4;
            rect.type = SUBTITLE_BITMAP;
            rect.data[0] = reinterpret_cast<uint8_t*>(const_cast<char*>(part.entries.constData()));
            rect.linesize[0] = rect.w;
            rect.data[1] = reinterpret_cast<uint8_t*>(colorsOfRect.data());
            pointers << &rect;
        }
        AVSubtitle subtitle{};
        subtitle.num_rects = unsigned(pointers.size());
        subtitle.rects = pointers.data();
        subtitle.end_display_time = uint32_t(picture.duration.count());
        subtitle.pts = av_rescale_q(picture.start.count(), {1, 1000}, AV_TIME_BASE_Q);
        const int size = avcodec_encode_subtitle(codec.get(), reinterpret_cast<uint8_t*>(buffer.data()),
                                                 int(buffer.size()), &subtitle);
        if (size < 0)
            return failure("encoding a picture", size);

        Av::Packet packet(av_packet_alloc());
        av_new_packet(packet.get(), size);
        memcpy(packet->data, buffer.constData(), size);
        packet->pts = packet->dts = picture.start.count();
        packet->duration = picture.duration.count();
        if (const int written = av_interleaved_write_frame(output.get(), packet.get()); written < 0)
            return failure("writing a picture", written);
    }
    if (const int written = av_write_trailer(output.get()); written < 0)
        return failure("ending the file", written);
    return {};
}

BitmapPart filled(const QRect& area, int entry)
{
    QByteArray entries(qsizetype(area.width()) * area.height(), char(entry));
    if (entry == -1) {
        QList<quint32> noise((entries.size() + 3) / 4);
        QRandomGenerator::global()->fillRange(noise.data(), noise.size());
        const auto* bytes = reinterpret_cast<const char*>(noise.constData());
        for (qsizetype index = 0; index < entries.size(); ++index)
            entries[index] = char(bytes[index] & 3);
    }
    return {area, entries};
}
