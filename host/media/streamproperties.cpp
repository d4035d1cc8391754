/*
 * Turns a stream's codec name, rates and length into texts keyed by name; a figure of zero or less
 * becomes the placeholder text.
 */
#include "media/streamproperties.h"

namespace {

constexpr char kUnknown[] = "N/A";

QString numberText(qint64 number)
{
    return number > 0 ? QString::number(number) : kUnknown;
}

QString durationText(std::chrono::milliseconds duration)
{
    if (duration <= duration.zero())
        return kUnknown;
    // Not a QTime, which wraps after a day: an audio book can be longer.
    const std::chrono::hh_mm_ss time(duration);
    // The widths are minimums, so hours grow past two digits when they must: 90061001 ms gives
    // 25:01:01.001.
    return QString::asprintf("%02d:%02d:%02d.%03d", int(time.hours().count()), int(time.minutes().count()),
                             int(time.seconds().count()), int(time.subseconds().count()));
}

} // namespace

QMap<QString, QString> streamProperties(const StreamInfo& stream)
{
    QMap<QString, QString> properties{{"codec_name", stream.codecName},
                                      {"bitrate", numberText(stream.bitRate)},
                                      {"duration", durationText(stream.duration)}};
    // Other kinds of stream get no such keys at all, so a missing key differs from an unknown
    // value.
    if (stream.kind == StreamInfo::Kind::Audio) {
        properties.insert("channels", numberText(stream.channels));
        properties.insert("sample_rate", numberText(stream.sampleRate));
    }
    return properties;
}
