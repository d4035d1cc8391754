#include "subtitle/textencoding.h"

#include "media/ffmpeg.h"

#include <QHash>
#include <QStringDecoder>

#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <langinfo.h>
#include <uchardet/uchardet.h>

namespace {

using Detector = std::unique_ptr<std::remove_pointer_t<uchardet_t>, Av::Releaser<uchardet_delete>>;

constexpr char kReplacement[] = "\xef\xbf\xbd";

/// Subtitles in these encodings were written on Windows, in its code page of the same language, which
/// holds more characters and, for Japanese, keeps the backslash that starts every tag of a script.
QByteArray asWritten(const QByteArray& encoding)
{
    static const QHash<QByteArray, QByteArray> codePages{
        {"SHIFT_JIS", "CP932"}, {"EUC-KR", "CP949"}, {"ISO-8859-1", "WINDOWS-1252"}};
    return codePages.value(encoding.toUpper(), encoding);
}

bool isUnicode(const QByteArray& encoding)
{
    return encoding.toUpper().startsWith("UTF");
}

/// Some hundreds of cues; the detector reads about 5 MB a second.
constexpr qsizetype kDetectedBytes = 32 << 10;

/// The lines that hold more than ASCII, which alone tell encodings apart, as far as the detector needs them.
QByteArray sampleOf(QByteArrayView text)
{
    QByteArray sample;
    for (qsizetype start = 0; start < text.size() && sample.size() < kDetectedBytes;) {
        const qsizetype newline = text.indexOf('\n', start);
        const qsizetype end = newline == -1 ? text.size() : newline + 1;
        const QByteArrayView line = text.sliced(start, end - start);
        if (std::any_of(line.begin(), line.end(), [](char byte) { return byte & 0x80; }))
            sample += line;
        start = end;
    }
    return sample;
}

QByteArray detectedEncodingOf(QByteArrayView text)
{
    const QByteArray sample = sampleOf(text);
    const Detector detector(uchardet_new());
    if (!detector || uchardet_handle_data(detector.get(), sample.constData(), size_t(sample.size())) != 0)
        return {};
    uchardet_data_end(detector.get());
    return asWritten(uchardet_get_charset(detector.get()));
}

/// The locale says how the user's own files are written; a Unicode one says nothing of text that is not.
QByteArray localeEncoding()
{
    const QByteArray codeset = nl_langinfo(CODESET);
    const bool usable = !isUnicode(codeset) && codeset != "ANSI_X3.4-1968" && recodedToUtf8({}, codeset);
    return usable ? codeset : QByteArray("WINDOWS-1252");
}

} // namespace

QByteArray utf8TextOf(const QByteArray& text)
{
    if (const std::optional<QStringConverter::Encoding> marked = QStringConverter::encodingForData(text))
        return QString(QStringDecoder(*marked)(text)).toUtf8();
    if (text.isValidUtf8())
        return text;
    // UTF-8 with a few damaged bytes may be named so, and is read as such; other Unicode would have a mark.
    const QByteArray detected = detectedEncodingOf(text);
    if (!detected.isEmpty() && (detected.toUpper() == "UTF-8" || !isUnicode(detected))) {
        if (std::optional<QByteArray> recoded = recodedToUtf8(text, detected))
            return *recoded;
    }
    return recodedToUtf8(text, localeEncoding()).value_or(QString::fromLatin1(text).toUtf8());
}

std::optional<QByteArray> recodedToUtf8(QByteArrayView text, const QByteArray& encoding)
{
    QStringDecoder decoder(encoding.constData());
    if (!decoder.isValid())
        return utf8ByIconv(text, encoding);
    const QString decoded = decoder(text);
    if (!decoder.hasError())
        return decoded.toUtf8();
    // Qt's converters mark a byte that they cannot read with a control character, and drop a character cut
    // off at the end without a mark.
    return utf8ByIconv(text, encoding).value_or(decoded.toUtf8());
}

std::optional<QByteArray> utf8ByIconv(QByteArrayView text, const QByteArray& encoding)
{
    const iconv_t converter = iconv_open("UTF-8", encoding.constData());
    if (converter == iconv_t(-1))
        return std::nullopt;

    QByteArray result;
    qsizetype written = 0;
    const auto makeRoom = [&](qsizetype bytes) {
        if (result.size() - written < bytes)
            result.resize(result.size() * 2 + bytes);
    };
    // Returns false where the text holds a byte that starts no character, or ends within one.
    const auto convert = [&](char** in, size_t* inLeft) {
        for (;;) {
            makeRoom(qsizetype(inLeft ? *inLeft : 0) * 3 + 16);
            char* out = result.data() + written;
            size_t outLeft = size_t(result.size() - written);
            const size_t converted = iconv(converter, in, inLeft, &out, &outLeft);
            written = out - result.data();
            if (converted != size_t(-1) || errno != E2BIG)
                return converted != size_t(-1);
        }
    };
    char* in = const_cast<char*>(text.data());
    size_t inLeft = size_t(text.size());
    while (inLeft > 0 && !convert(&in, &inLeft)) {
        makeRoom(3);
        std::memcpy(result.data() + written, kReplacement, 3);
        written += 3;
        ++in;
        --inLeft;
    }
    convert(nullptr, nullptr); // Ends a shifted state.
    iconv_close(converter);
    result.truncate(written);
    return result;
}
