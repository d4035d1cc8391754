// kxminfo -i FILE describes the streams of a media file as XML on standard error. The audio panel runs it
// for each file that the user adds, so that a damaged file can neither crash nor stall the host.

#include "media/streamproperties.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QXmlStreamWriter>

#include <algorithm>
#include <iostream>

namespace {

QString typeName(StreamInfo::Kind kind)
{
    switch (kind) {
    case StreamInfo::Kind::Video:
        return "video";
    case StreamInfo::Kind::Audio:
        return "audio";
    case StreamInfo::Kind::Subtitle:
        return "subtitle";
    case StreamInfo::Kind::Other:
        break;
    }
    return "other";
}

QByteArray toXml(const MediaInfo& media)
{
    QByteArray xml;
    QXmlStreamWriter writer(&xml);
    writer.setAutoFormatting(true); // Callers look for the closing tag at the start of a line.
    writer.writeStartDocument();
    writer.writeStartElement("media");
    for (const StreamInfo& stream : media.streams) {
        writer.writeEmptyElement("stream");
        writer.writeAttribute("index", QString::number(stream.index));
        writer.writeAttribute("type", typeName(stream.kind));
        const QMap<QString, QString> properties = streamProperties(stream);
        for (const auto& [name, value] : properties.asKeyValueRange())
            writer.writeAttribute(name, value);
    }
    writer.writeEndDocument();
    return xml;
}

// FFmpeg takes any file named *.flac or *.ac3 for sound, and then finds none in it.
bool isOnlyGuessed(const StreamInfo& stream)
{
    return stream.kind == StreamInfo::Kind::Audio && (stream.channels == 0 || stream.sampleRate == 0);
}

// The message never repeats the file's name: callers search this output for XML, which a name can hold.
int fail(const QString& message)
{
    std::cerr << "kxminfo: " << qPrintable(message) << '\n';
    return EXIT_FAILURE;
}

} // namespace

int main(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);

    QCommandLineParser parser;
    parser.setApplicationDescription("Describes the streams of a media file as XML on standard error.");
    parser.addHelpOption();
    const QCommandLineOption input("i", "The local file to describe.", "FILE");
    parser.addOption(input);
    parser.process(application);
    if (!parser.isSet(input) || !parser.positionalArguments().isEmpty())
        return fail("Usage: kxminfo -i FILE");

    QString error;
    const std::optional<MediaInfo> media = probeMedia(parser.value(input), &error);
    if (!media)
        return fail(error);
    if (std::ranges::all_of(media->streams, isOnlyGuessed))
        return fail("The file cannot be read.");
    std::cerr << toXml(*media).constData();
    return EXIT_SUCCESS;
}
