/*
 * Turns the media tool's XML into the value map of an audio track, and such a map into the texts
 * that the user reads. The map keeps the values as the tool prints them; units, digit grouping and
 * translation are added only when a text is asked for. The tool tip takes its values from
 * audioPropertyText, so it words them as every other caller sees them.
 */
#include "panels/tracks/audiotrack.h"

#include "framework/base/kxlog.h"

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>

namespace {

constexpr char kNoValue[] = "-";

// Works from the right with positions of the unchanged text, so that one insert does not shift the
// next: 1234567 in groups of 3 gets a separator at 4 and then at 1, which gives 1,234,567.
// groupSize must be above 0 for the loop to end.
QString SplitText(const QString& text, int groupSize, QChar separator)
{
    QString grouped = text;
    for (qsizetype position = text.size() - groupSize; position > 0; position -= groupSize)
        grouped.insert(position, separator);
    return grouped;
}

QString embeddedAudio()
{
    return QCoreApplication::translate("KxAudioSettingWidget", "Embedded Audio");
}

} // namespace

QMap<QString, QString> getAudioProp(const QString& xml)
{
    QDomDocument document;
    if (!document.setContent(xml)) {
        KX_LOG("kxaudiosettingwidget");
        return {};
    }

    QDomElement stream = document.documentElement().firstChildElement("stream");
    while (!stream.isNull() && stream.attribute("type") != "audio")
        stream = stream.nextSiblingElement("stream");

    QMap<QString, QString> values;
    // A null element has no attributes, so the map stays empty without an audio stream. A stream
    // that was found has at least its type, so an empty map never stands for a real one.
    const QDomNamedNodeMap attributes = stream.attributes();
    for (int index = 0; index < attributes.count(); ++index)
        values.insert(attributes.item(index).nodeName(), attributes.item(index).nodeValue());
    return values;
}

QVariantMap audioFileTrack(const QString& file, const QMap<QString, QString>& attributes, bool checked)
{
    QVariantMap track{{AudioKey::Url, QDir::toNativeSeparators(file)},
                      {AudioKey::DisplayName, QFileInfo(file).fileName()},
                      {AudioKey::IsFile, true},
                      {AudioKey::ForDub, true},
                      {ItemKey::CheckState, checked}};
    // An attribute that the tool left out is stored as "-", which audioPropertyText later shows
    // without a unit.
    for (const char* key : AudioProkey)
        track.insert(key, attributes.value(key, kNoValue));
    return track;
}

QString audioTrackLabel(const QVariantMap& track)
{
    QString label = track.value(AudioKey::DisplayName).toString();
    if (label.isEmpty() && track.contains(AudioKey::TrackId)) {
        label = embeddedAudio();
        // Id 2 gives "Embedded Audio 2"; an id of 0 adds no number.
        if (const int trackId = track.value(AudioKey::TrackId).toInt())
            label += QString(" %1").arg(trackId);
    }
    return track.value(AudioKey::IsFile).toBool() ? "* " + label : label;
}

QString audioPropertyText(const QVariantMap& track, const QString& key)
{
    const QString text = track.value(key).toString();
    if (text.isEmpty() || text == "N/A" || text == kNoValue)
        return kNoValue;

    if (key == AudioKey::Channels)
        return text + ' ' + QCoreApplication::translate("KxAudioSettingWidget", "Channels");
    if (key == AudioKey::SampleRate)
        return SplitText(text, 3, ',') + ' ' + QCoreApplication::translate("KxAudioSettingWidget", "Hz");
    // Drops the fraction of a second: 0:03:25.417 becomes 0:03:25.
    if (key == AudioKey::Duration && text.contains('.'))
        return text.first(text.lastIndexOf('.'));
    // 127999 is shown as 127 kbps, since the division drops the rest. Text that is no int is shown
    // as it is.
    if (key == AudioKey::Bitrate) {
        bool isNumber = false;
        const int bitsPerSecond = text.toInt(&isNumber);
        return isNumber ? QString("%1 kbps").arg(bitsPerSecond / 1000) : text;
    }
    return text;
}

QString audioTrackToolTip(const QVariantMap& track)
{
    // Captions and keys are paired by index, so this order must stay that of AudioProkey.
    const std::array<QString, AudioProkey.size()> label = {
        QCoreApplication::translate("KxAudioSettingWidget", "Audio Codec:"),
        QCoreApplication::translate("KxAudioSettingWidget", "Channels:"),
        QCoreApplication::translate("KxAudioSettingWidget", "Sample Rate:"),
        QCoreApplication::translate("KxAudioSettingWidget", "Bit Rate:"),
        QCoreApplication::translate("KxAudioSettingWidget", "Duration:")};
    // Both arguments are filled in at once, so a %2 in a file name is not taken for a placeholder.
    const auto line = [](const QString& caption, const QString& value) {
        return QString("%1 <b>%2</b>").arg(caption, value.toHtmlEscaped());
    };

    const bool isFile = track.value(AudioKey::IsFile).toBool();
    QStringList origin{
        line(QCoreApplication::translate("KxAudioSettingWidget", "Type") + ':',
             isFile ? QCoreApplication::translate("KxAudioSettingWidget", "Audio File") : embeddedAudio())};
    if (isFile)
        origin << line("URL:", track.value(AudioKey::Url).toString());

    QStringList properties;
    for (size_t index = 0; index < label.size(); ++index)
        properties << line(label[index], audioPropertyText(track, AudioProkey[index]));
    return origin.join("<br>") + "<hr>" + properties.join("<br>");
}
