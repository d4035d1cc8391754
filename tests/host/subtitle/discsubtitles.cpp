/*
 * Writes Matroska test files that hold one stream of bitmap subtitles, either encoded by
 * libavcodec or laid out byte by byte as Blu-ray segments. Both writers first describe the stream
 * in codec parameters, open a SubtitleFile with them, write one packet for a picture and then
 * finish. An error text from one of these steps ends the writing and goes back to the caller, and
 * an empty string means success. The file itself is closed when the SubtitleFile goes out of
 * scope, after finish has written the trailer.
 */
#include "discsubtitles.h"

#include "media/ffmpeg.h"

#include <QRandomGenerator>
#include <QString>
#include <QtEndian>

namespace {

QString failure(const char* step, int error)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, text, sizeof text);
    return QString("%1: %2").arg(step, text);
}

/// A Matroska file of one subtitle stream, written packet by packet. Each step gives the reason of its
/// failure, or nothing.
class SubtitleFile
{
public:
    QString open(const QString& path, const AVCodecParameters& parameters)
    {
        AVFormatContext* output = nullptr;
        if (const int made = avformat_alloc_output_context2(&output, nullptr, "matroska", nullptr); made < 0)
            return failure("making the file", made);
        // Owned from here on, so that the early returns below still close and free it.
        m_output.reset(output);
        AVStream* stream = avformat_new_stream(output, nullptr);
        avcodec_parameters_copy(stream->codecpar, &parameters);
        // Milliseconds, because write() puts its millisecond counts into the packets without
        // rescaling them.
        stream->time_base = {1, 1000};
        if (const int written = avio_open(&output->pb, path.toUtf8(), AVIO_FLAG_WRITE); written < 0)
            return failure("opening the file", written);
        if (const int written = avformat_write_header(output, nullptr); written < 0)
            return failure("writing the header", written);
        return {};
    }

    QString write(std::chrono::milliseconds start, std::chrono::milliseconds duration, const QByteArray& data)
    {
        Av::Packet packet(av_packet_alloc());
        av_new_packet(packet.get(), int(data.size()));
        memcpy(packet->data, data.constData(), data.size());
        // The muxer refuses a decoding time that goes backwards, so pictures must be written in
        // the order of their start.
        packet->pts = packet->dts = start.count();
        packet->duration = duration.count();
        const int written = av_interleaved_write_frame(m_output.get(), packet.get());
        return written < 0 ? failure("writing a picture", written) : QString();
    }

    QString finish()
    {
        const int written = av_write_trailer(m_output.get());
        return written < 0 ? failure("ending the file", written) : QString();
    }

private:
    // Freeing the context does not close its file, hence the close comes first. When avio_open has
    // failed, pb is still null and avio_closep does nothing.
    struct Closer
    {
        void operator()(AVFormatContext* output) const
        {
            avio_closep(&output->pb);
            avformat_free_context(output);
        }
    };
    std::unique_ptr<AVFormatContext, Closer> m_output;
};

/// A segment of a Blu-ray's display set: its kind, its length, what it holds.
QByteArray segment(char kind, const QByteArray& content)
{
    QByteArray length(2, Qt::Uninitialized);
    // The length counts the content alone, without the kind and the length itself: an empty
    // segment of kind 0x80 becomes 80 00 00. It has 16 bits, so the content must stay below 65536
    // bytes.
    qToBigEndian(quint16(content.size()), length.data());
    return kind + length + content;
}

// Gives the lowest bytes of the value, highest first, and drops the bits above them: 1920 in 2
// bytes is 07 80.
QByteArray bigEndian(int value, int bytes)
{
    QByteArray text;
    for (int byte = bytes - 1; byte >= 0; --byte)
        text += char(value >> (8 * byte) & 0xff);
    return text;
}

/// The runs of a Blu-ray's bitmap, each line ending with two zeros.
QByteArray runsOf(const BitmapPart& part)
{
    QByteArray runs;
    const int width = part.area.width();
    for (int row = 0; row < part.area.height(); ++row) {
        for (int x = 0; x < width;) {
            const char entry = part.entries[row * width + x];
            int length = 1;
            // A run stops at the end of its row and at 0x3fff pixels, the most that the 14 bits
            // for a length can hold. It has at least one pixel, so it is never mistaken for the
            // two zeros that end a line.
            while (x + length < width && length < 0x3fff && part.entries[row * width + x + length] == entry)
                ++length;
            // Bit 0x80 says that an entry follows, bit 0x40 that the length takes a second byte.
            // Ten pixels of entry 1 become 00 8a 01, ten of entry 0 become 00 0a, and 300 of entry
            // 1 (0x12c) become 00 c1 2c 01.
            const int flags = (entry ? 0x80 : 0) | (length >= 64 ? 0x40 : 0);
            runs += '\0';
            if (length >= 64)
                runs += char(flags | length >> 8) + bigEndian(length & 0xff, 1);
            else
                runs += char(flags | length);
            if (entry)
                runs += entry;
            x += length;
        }
        runs += QByteArray(2, '\0');
    }
    return runs;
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
    // The encoder takes 16 colours as hexadecimal digits without the leading #, so yellow is given
    // as ffff00. The twelve entries that the pictures never use are black.
    for (int entry = 0; entry < 16; ++entry)
        colors << (entry < 4 ? palette[entry].name().mid(1) : "000000");
    AVDictionary* options = nullptr;
    if (codecId == AV_CODEC_ID_DVD_SUBTITLE)
        av_dict_set(&options, "palette", colors.join(',').toLatin1(), 0);
    const int opened = avcodec_open2(codec.get(), encoder, &options);
    // avcodec_open2 leaves the options it did not take in the dictionary, so it is freed before
    // the result is looked at.
    av_dict_free(&options);
    if (opened < 0)
        return failure("opening the encoder", opened);

    std::unique_ptr<AVCodecParameters, Av::Releaser<avcodec_parameters_free>> parameters(
        avcodec_parameters_alloc());
    // Copied only after the encoder was opened, so that the extradata it makes on opening reaches
    // the file's header.
    avcodec_parameters_from_context(parameters.get(), codec.get());
    SubtitleFile file;
    if (QString failed = file.open(path, *parameters); !failed.isEmpty())
        return failed;

    // Alpha, red, green and blue in one 32-bit number, as libavcodec expects a bitmap's palette.
    // Entry 0 is fully transparent, whatever colour the palette gives it.
    std::array<uint32_t, 4> colorsOfRect{};
    for (int entry = 0; entry < 4; ++entry)
        colorsOfRect[entry] = entry == 0 ? 0 : palette[entry].rgba();
    QByteArray buffer(1 << 24, Qt::Uninitialized);
    for (const BitmapSubtitle& picture : subtitles) {
        // The pointers lead into this list, so it must keep its size while they are in use. The
        // rects only borrow the entries and colours, which is why avsubtitle_free is not called on
        // the subtitle.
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
        // Zeroed, since avcodec_encode_subtitle refuses a start_display_time other than 0. The end
        // is in milliseconds after the start, while pts is in microseconds: a start of 1000 ms
        // becomes 1000000.
        AVSubtitle subtitle{};
        subtitle.num_rects = unsigned(pointers.size());
        subtitle.rects = pointers.data();
        subtitle.end_display_time = uint32_t(picture.duration.count());
        subtitle.pts = av_rescale_q(picture.start.count(), {1, 1000}, AV_TIME_BASE_Q);
        const int size = avcodec_encode_subtitle(codec.get(), reinterpret_cast<uint8_t*>(buffer.data()),
                                                 int(buffer.size()), &subtitle);
        if (size < 0)
            return failure("encoding a picture", size);
        if (QString failed = file.write(picture.start, picture.duration, buffer.first(size));
            !failed.isEmpty())
            return failed;
    }
    return file.finish();
}

QString writeBlurayPictures(const QString& path, const std::array<int, 4>& grays,
                            const QList<BitmapSubtitle>& subtitles)
{
    std::unique_ptr<AVCodecParameters, Av::Releaser<avcodec_parameters_free>> parameters(
        avcodec_parameters_alloc());
    parameters->codec_type = AVMEDIA_TYPE_SUBTITLE;
    parameters->codec_id = AV_CODEC_ID_HDMV_PGS_SUBTITLE;
    SubtitleFile file;
    if (QString failed = file.open(path, *parameters); !failed.isEmpty())
        return failed;

    QByteArray palette = bigEndian(0, 2); // Its number and version.
    // Number, brightness, two colour differences and opacity. With both differences at the neutral
    // 128 the colour is gray: entry 1 at 235 is 01 eb 80 80 ff. Entry 0 is not written, so
    // grays[0] has no effect.
    for (int entry = 1; entry < 4; ++entry)
        palette += char(entry) + bigEndian(grays[entry], 1) + bigEndian(128, 1) + bigEndian(128, 1) + '\xff';
    for (int number = 0; number < subtitles.size(); ++number) {
        const BitmapSubtitle& subtitle = subtitles[number];
        const bool shows = !subtitle.parts.isEmpty();
        const QRect area = shows ? subtitle.parts[0].area : QRect();
        // The frame, 1920 x 1080 at 23.976, a new epoch, and the object in its window.
        QByteArray composition = bigEndian(1920, 2) + bigEndian(1080, 2) + '\x10' + bigEndian(number, 2)
                                 + (shows ? '\x80' : '\0') + QByteArray(2, '\0') + char(shows ? 1 : 0);
        // The object's number, its window, its flags and its place. A set without a part names no
        // object, which is what clears the screen.
        if (shows)
            composition +=
                bigEndian(0, 2) + QByteArray(2, '\0') + bigEndian(area.x(), 2) + bigEndian(area.y(), 2);
        QByteArray set = segment('\x16', composition);
        if (shows) {
            set +=
                segment('\x17', '\1' + QByteArray(1, '\0') + bigEndian(area.x(), 2) + bigEndian(area.y(), 2)
                                    + bigEndian(area.width(), 2) + bigEndian(area.height(), 2));
            set += segment('\x14', palette);
            const QByteArray runs = runsOf(subtitle.parts[0]);
            // The whole object goes in one segment, marked 0xc0 as both its first and last piece,
            // so the runs may take at most 65524 bytes beside the 11 of its header. The 3-byte
            // length includes the 4 bytes of width and height: twelve rows of 13 bytes make 156,
            // written as 160.
            set += segment('\x15', bigEndian(0, 2) + '\0' + '\xc0' + bigEndian(int(runs.size()) + 4, 3)
                                       + bigEndian(area.width(), 2) + bigEndian(area.height(), 2) + runs);
        }
        set += segment('\x80', {});
        if (QString failed = file.write(subtitle.start, {}, set); !failed.isEmpty())
            return failed;
    }
    return file.finish();
}

BitmapPart filled(const QRect& area, int entry)
{
    // For -1 this fill only sets the size. The noise is drawn in 32-bit words, rounded up so that
    // 5 pixels get 2 words, and the lowest two bits of a byte give an entry from 0 to 3.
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
