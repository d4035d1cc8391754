#include "subtitle/attachedfonts.h"

#include "foundation/kxlog.h"
#include "media/ffmpeg.h"

#include <QFileInfo>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <span>

namespace {

using FreeType = std::unique_ptr<std::remove_pointer_t<FT_Library>, Av::Releaser<FT_Done_FreeType>>;
using Face = std::unique_ptr<std::remove_pointer_t<FT_Face>, Av::Releaser<FT_Done_Face>>;

constexpr char kLogSource[] = "attachedfonts";

// Larger than the largest collection of Chinese, Japanese and Korean faces, and than the fonts of the most
// typeset films taken together; libass keeps a copy of each for as long as the track is shown.
constexpr qsizetype kLargestFont = 64 << 20;
constexpr qsizetype kMostFontBytes = 128 << 20;
constexpr qsizetype kMostFonts = 256;

QByteArray tagOf(const AVStream& stream, const char* key)
{
    const AVDictionaryEntry* entry = av_dict_get(stream.metadata, key, nullptr, 0);
    return entry ? QByteArray(entry->value) : QByteArray();
}

/// Files carry pictures and notes as well, and name fonts by any of several types, or only by their name.
bool isFont(const AVStream& stream, const QByteArray& name)
{
    const AVCodecID codec = stream.codecpar->codec_id;
    const QByteArray type = tagOf(stream, "mimetype").toLower();
    static const QStringList suffixes{"ttf", "otf", "ttc", "otc"};
    return codec == AV_CODEC_ID_TTF || codec == AV_CODEC_ID_OTF || type.contains("font")
           || type.contains("opentype") || suffixes.contains(QFileInfo(name).suffix().toLower());
}

/// Whether FreeType, which libass draws with, reads a face in it.
bool isReadable(FT_Library freeType, const AVCodecParameters& attachment)
{
    FT_Face opened = nullptr;
    const FT_Error error =
        FT_New_Memory_Face(freeType, attachment.extradata, attachment.extradata_size, 0, &opened);
    const Face face(opened);
    return !error && face && face->family_name;
}

} // namespace

QList<AttachedFont> attachedFonts(const AVFormatContext& input)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library))
        return {};
    const FreeType freeType(library);

    QList<AttachedFont> fonts;
    qsizetype bytes = 0;
    for (const AVStream* stream : std::span(input.streams, input.nb_streams)) {
        const AVCodecParameters& attachment = *stream->codecpar;
        const QByteArray name = tagOf(*stream, "filename");
        if (attachment.codec_type != AVMEDIA_TYPE_ATTACHMENT || !isFont(*stream, name))
            continue;
        if (fonts.size() == kMostFonts) {
            KX_LOG(kLogSource,
                   QString("The video carries more than %1 fonts; the rest are not used").arg(kMostFonts));
            break;
        }
        const qsizetype size = std::max(attachment.extradata_size, 0);
        const auto leave = [&](const QString& why) {
            KX_LOG(kLogSource,
                   QString("The attached font \"%1\" is not used: %2").arg(QString::fromUtf8(name), why));
        };
        if (size > kLargestFont) {
            leave(QString("it holds %1 bytes, more than %2").arg(size).arg(kLargestFont));
            continue;
        }
        if (bytes + size > kMostFontBytes) {
            leave(QString("with it the fonts would hold more than %1 bytes").arg(kMostFontBytes));
            continue;
        }
        if (!isReadable(library, attachment)) {
            leave("it is damaged");
            continue;
        }
        bytes += size;
        fonts.append({name, QByteArray(reinterpret_cast<const char*>(attachment.extradata), size)});
    }
    return fonts;
}
