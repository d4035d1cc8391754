/*
 * Checks how subtitle tracks are read, kept within bounds and drawn over a video. Fixture asks the
 * overlay for finished pixmaps, ReadTrack joins a loader to a renderer so that the texts handed to
 * libass can be compared, and some tests give cues straight to SubtitleRenderer. Reading runs
 * while the event loop turns, so tests that need a track read poll with the QTRY macros or wait
 * for the overlay's changed signal. Tracks inside videos are mostly built by FFmpeg in temporary
 * folders, and expected pictures come from libass itself or from a second drawing with an
 * installed font.
 */
#include "effectdata/sourceinfo.h"
#include "effectplayer/subtitleoverlay.h"
#include "subtitle/subtitleloader.h"
#include "subtitle/subtitlerenderer.h"
#include "support/kxtest.h"
#include "support/testmodel.h"
#include "task/converttaskproductinfo.h"

#include <QPainter>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QtEndian>

#include <ass/ass.h>

using namespace std::chrono_literals;
using namespace SubtitleKey;
using EffectType::Subtitle;

namespace {

// The surface is half the picture in both directions, so a length given in the picture's pixels
// shows at half its size: a font of 80 is drawn as 40, a position of 500 lies at 250.
constexpr QSize kPicture(1280, 720);
constexpr QSize kSurface(640, 360);
constexpr int kCommentsStream = 2;

/// Green capitals at the top, with a drawing beside them, from 1 to 1.5 seconds.
constexpr char kScript[] = R"([Script Info]
PlayResX: 640
PlayResY: 360

[V4+ Styles]
Format: Name, Fontname, Fontsize, PrimaryColour, Alignment
Style: Top,DejaVu Sans,40,&H0000FF00,8

[Events]
Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text
Dialogue: 0,0:00:01.00,0:00:01.50,Top,,0,0,0,,{\pos(320,10)\c&H00FF00&}HELLO\NHELLO
Dialogue: 0,0:00:01.00,0:00:01.50,Top,,0,0,0,,{\pos(20,20)\p1}m 0 0 l 9 0 9 9 0 9
)";

/// A video whose only stream is the text track of that subtitle file, "srt" or "ass", with those files
/// attached as fonts.
QString videoWithTrack(const QTemporaryDir& folder, const QByteArray& content, const QString& format,
                       const QStringList& fonts = {})
{
    // Gives an empty path when the track cannot be written or FFmpeg fails. The names in the
    // folder are fixed and FFmpeg, run with -nostdin, does not overwrite a file, so a second video
    // needs a folder of its own.
    QFile track(folder.filePath("track." + format));
    if (!track.open(QIODevice::WriteOnly) || track.write(content) < 0)
        return {};
    // Closing flushes the text to the disk, where FFmpeg reads it in a process of its own.
    track.close();
    const QString video = folder.filePath("track.mkv");
    QStringList arguments{"-nostdin", "-v", "error", "-i", track.fileName()};
    for (const QString& font : fonts)
        arguments << "-attach" << font;
    // Matroska takes an attachment only with a mimetype, which s:t sets on the attached files. The
    // text is copied and not encoded anew, so oversized values stay in the track for the reader to
    // meet.
    arguments += {"-metadata:s:t", "mimetype=application/x-truetype-font", "-c:s", "copy", video};
    return QProcess::execute(KX_FFMPEG_PROGRAM, arguments) == 0 ? video : QString();
}

/// That file, written in the folder.
QString fileWith(const QTemporaryDir& folder, const QString& name, const QByteArray& content)
{
    // A write cut short counts as a failure too, and callers see either one as an empty path.
    QFile file(folder.filePath(name));
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size() ? file.fileName()
                                                                                    : QString();
}

/// A monospace font under a family that no installed font has, "Qwzfom Sans Mono". Its names are written
/// over in its table of names, which the table directory after the font's 12-byte header finds.
QByteArray monospaceOfUnknownFamily()
{
    QFile file(KX_MONOSPACE_FONT);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray font = file.readAll();
    // Numbers in a font file are big-endian whatever the machine, hence the conversion.
    const auto word = [&](qsizetype at) { return qsizetype(qFromBigEndian<quint32>(font.constData() + at)); };
    const int tables = qFromBigEndian<quint16>(font.constData() + 4);
    for (int n = 0; n < tables; ++n) {
        // Each entry of the directory takes 16 bytes: a tag of 4, a checksum, then the table's
        // offset at 8 and its length at 12. The third entry, n = 2, begins at byte 44.
        const qsizetype entry = 12 + 16 * n;
        if (font.mid(entry, 4) != "name")
            continue;
        QByteArray names = font.mid(word(entry + 8), word(entry + 12));
        names.replace("DejaVu", "Qwzfom"); // The Macintosh names are in ASCII, Windows' in UTF-16.
        // The length of 12 must be given, since the text begins with a zero byte and would
        // otherwise count as empty. Old and new names are equally long, so the table keeps its
        // size and the offsets of the other tables stay true.
        names.replace(QByteArray("\0D\0e\0j\0a\0V\0u", 12), QByteArray("\0Q\0w\0z\0f\0o\0m", 12));
        font.replace(word(entry + 8), names.size(), names);
    }
    return font;
}

/// Narrow letters, which a monospace font draws as wide as any, in a font of that family.
QByteArray scriptInFamily(const QByteArray& family)
{
    // Ten letters "i" tell the fonts apart by width: a proportional font draws them much narrower
    // than a monospace one. The colour is written blue, green, red, so 00FF00 is pure green, which
    // areaOf can find.
    return "[Script Info]\nScriptType: v4.00+\nPlayResX: 640\nPlayResY: 360\n\n[V4+ Styles]\n"
           "Format: Name, Fontname, Fontsize, PrimaryColour\nStyle: Default,"
           + family
           + ",40,&H0000FF00\n\n[Events]\nFormat: Layer, Start, End, Style, Text\n"
             "Dialogue: 0,0:00:00.00,0:00:10.00,Default,iiiiiiiiii\n";
}

/// A subtitle with this one cue, on show for its first ten seconds.
QByteArray srtCue(const QByteArray& text)
{
    return "1\n00:00:00,000 --> 00:00:10,000\n" + text + "\n";
}

/// A script 360 high whose cues, all on show for its first ten seconds, have the given style.
QByteArray assScript(const QByteArray& style, const QByteArrayList& cues, const QByteArray& info = {})
{
    // The style holds the six values from Fontsize to Shadow, in the order of the Format line. Any
    // info given replaces both PlayRes lines, so a test can set a height of its own; without cues
    // the result serves as a bare header.
    QByteArray script = "[Script Info]\nScriptType: v4.00+\n"
                        + (info.isEmpty() ? QByteArray("PlayResX: 640\nPlayResY: 360") : info)
                        + "\n\n[V4+ Styles]\n"
                          "Format: Name, Fontname, Fontsize, ScaleX, ScaleY, Spacing, Outline, Shadow\n"
                          "Style: Default,DejaVu Sans,"
                        + style + "\n\n[Events]\nFormat: Layer, Start, End, Style, Text\n";
    for (const QByteArray& cue : cues)
        script += "Dialogue: 0,0:00:00.00,0:00:10.00,Default," + cue + "\n";
    return script;
}

// Size 20, both scales 100 percent, no spacing, a stroke of 2 and a shadow of 1, all well within
// the bounds.
constexpr char kPlainStyle[] = "20,100,100,0,2,1";

/// Cues as real scripts write them, all on show from 1 to 3 seconds: styles, dialogue, signs, karaoke,
/// drawings, clips and motion.
constexpr char kOrdinaryHeader[] = R"([Script Info]
ScriptType: v4.00+
PlayResX: 640
PlayResY: 360
ScaledBorderAndShadow: yes

[V4+ Styles]
Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding
Style: Default,DejaVu Sans,24,&H00FFFFFF,&H000000FF,&H00202020,&H80000000,0,0,0,0,100,100,0,0,1,2,1,2,20,20,16,1
Style: Sign,DejaVu Serif,40,&H0000C0FF,&H000000FF,&H00000000,&H00000000,-1,0,0,0,90,110,1,0,1,3,0,5,10,10,10,1
Style: Title,DejaVu Sans,120,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,-1,0,0,0,100,100,4,0,3,6,4,8,10,10,10,1
)";
// Written as libass takes single events: a reading number first, then the layer and the other
// fields, without the times, which are passed beside them. Every value here has to stay within the
// renderer's bounds, because one test demands that these cues are drawn unchanged and log nothing.
const QByteArrayList kOrdinaryEvents{
    R"(0,0,Default,,0,0,0,,{\i1}Who was there?{\i0}\NNobody, I think.)",
    R"(1,0,Default,,0,0,0,,{\an8\pos(320,20)\c&H00FFFF&\bord3\shad2\blur1.5}Upper line with {\b1}bold{\b0} words)",
    R"(2,1,Sign,,0,0,0,,{\pos(120,150)\frz15\fax0.2\fscx120\fscy80\t(0,2000,\fscx150\fs48)}A sign)",
    R"(3,0,Sign,,0,0,0,,{\move(500,300,400,200)\fad(200,200)\k20}Ka{\k30}ra{\k40}o{\k50}ke)",
    R"(4,2,Default,,0,0,0,,{\pos(40,250)\p1\bord1\c&H3040FF&}m 0 0 l 120 0 120 40 0 40{\p0})",
    R"(5,0,Default,,0,0,0,,{\clip(0,0,320,360)\an5\pos(320,180)\fs60\be2\fsp3}Clipped half)",
    R"(6,0,Default,,0,0,0,,{\p2\pos(500,80)\frx20\fry30}m 0 0 b 100 0 200 100 200 200 l 0 200{\p0})",
    R"(7,3,Title,,0,0,0,,{\fs+2\xbord4\yshad-3}END)",
    R"(8,0,Default,,0,0,0,,{\r\fscx80\fs20\iclip(m 0 0 l 100 0 100 100)}Small print in the corner, said fast)",
};

/// What libass itself draws of the script, composed as the renderer composes it.
SubtitleImage drawnByLibass(const QByteArray& header, const QByteArrayList& events, long long time,
                            const QSize& picture, const QSize& frame)
{
    // Draws without any of the renderer's bounds, so a test passes in the cues as they should be
    // after bounding and compares the pixels. The font settings decide which glyphs come out, so
    // they have to match the renderer's for the pictures to be equal.
    ASS_Library* library = ass_library_init();
    ass_set_message_cb(
        library, [](int, const char*, va_list, void*) {}, nullptr);
    ASS_Renderer* renderer = ass_renderer_init(library);
    ass_set_fonts(renderer, nullptr, "sans-serif", ASS_FONTPROVIDER_AUTODETECT, nullptr, true);
    ASS_Track* track = ass_new_track(library);
    // Otherwise libass takes a second event with the same reading number for a repetition and
    // drops it.
    ass_set_check_readorder(track, false);
    ass_process_codec_private(track, QByteArray(header).data(), int(header.size()));
    // Copied one by one, because libass asks for a buffer that it may write to. The last two
    // numbers are a start and a duration in milliseconds, so the events are on show from 1000 to
    // 3000.
    for (QByteArray event : events)
        ass_process_chunk(track, event.data(), int(event.size()), 1000, 2000);
    // The storage size is that of the video itself, by which libass scales blur and perspective;
    // the frame size is that of the picture to be drawn. With the frame alone, blurred and rotated
    // cues would change with the size of the output.
    ass_set_storage_size(renderer, picture.width(), picture.height());
    ass_set_frame_size(renderer, frame.width(), frame.height());
    ass_set_line_spacing(renderer, 0);

    // The list and its bitmaps belong to the renderer, so they are painted before it is released
    // below.
    const ASS_Image* layers = ass_render_frame(renderer, track, time, nullptr);
    QRect bounds;
    // The image is only as large as the layers together, which is why its top left corner has to
    // be returned with it.
    for (const ASS_Image* layer = layers; layer; layer = layer->next)
        bounds |= QRect(layer->dst_x, layer->dst_y, layer->w, layer->h);
    QImage image(bounds.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    for (const ASS_Image* layer = layers; layer; layer = layer->next) {
        // An empty layer would give a null image, on which no painter can begin.
        if (layer->w == 0 || layer->h == 0)
            continue;
        QImage tinted = QImage(layer->bitmap, layer->w, layer->h, layer->stride, QImage::Format_Alpha8)
                            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter tinter(&tinted);
        // SourceIn keeps the coverage held in the bitmap and replaces its colour, so the soft
        // edges of the letters survive the tinting.
        tinter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        // libass packs a colour as red, green, blue and transparency, Qt as alpha, red, green and
        // blue. Shifting moves the colours down and inverting turns transparency into alpha:
        // opaque green, 0x00FF0000, becomes 0xFF00FF00.
        tinter.fillRect(tinted.rect(), QColor::fromRgba(layer->color >> 8 | ~layer->color << 24));
        tinter.end();
        painter.drawImage(QPoint(layer->dst_x, layer->dst_y) - bounds.topLeft(), tinted);
    }
    painter.end();
    // The track and the renderer were made from the library, so the library goes last.
    ass_free_track(track);
    ass_renderer_done(renderer);
    ass_library_done(library);
    return {image, bounds.topLeft()};
}

/// The bounds of the pixels that have exactly that colour.
QRect areaOf(const QImage& image, const QColor& color)
{
    // Stays null when no pixel matches, which tests use to show that a colour is absent. Pixels
    // blended at the edges of letters do not count, so the bounds are those of the solid parts.
    QRect area;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y).rgba() == color.rgba())
                area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}

/// A track read and drawn as the preview does it, so that what it hands to libass can be seen.
struct ReadTrack : QObject
{
    explicit ReadTrack(const QString& video)
        : loader(SubtitleSource{video, 0})
    {
        // The slots for cues and for the end of the track use the renderer made here, so they rely
        // on the header being announced first.
        connect(&loader, &SubtitleLoader::headerRead, this,
                [this](const QByteArray& header) { renderer = std::make_unique<SubtitleRenderer>(header); });
        connect(&loader, &SubtitleLoader::cuesRead, this,
                [this](const QList<SubtitleCue>& cues) { renderer->addCues(cues); });
        connect(&loader, &SubtitleLoader::trackRead, this, [this] { renderer->endCues(); });
    }

    /// The texts that libass lays out at that time; none before the track's header has been read.
    QByteArrayList handedAt(std::chrono::milliseconds time, const std::optional<SubtitleStyle>& style = {})
    {
        // Tests poll this while the track is being read, so it is also called before there is a
        // renderer.
        if (!renderer)
            return {};
        // What is handed over is worked out while drawing, so a frame has to be rendered first;
        // its picture is not needed.
        renderer->render(time, kPicture, kSurface, style);
        return renderer->handed().texts;
    }

    std::unique_ptr<SubtitleRenderer> renderer;
    SubtitleLoader loader; ///< Hands over nothing once it has gone, so it goes first.
};

/// An item whose first track is a stream and whose second, the checked one, a file.
struct Fixture
{
    // The content may be SRT or a whole script, and the temporary file's name does not tell which.
    // The second row is left checked, so a test that wants the video's own stream calls
    // checkStream first.
    explicit Fixture(const QByteArray& content = kScript)
    {
        file.open();
        file.write(content);
        file.close();
        // Lengths are in the picture's pixels. On the surface this gives letters of 40, a lower
        // edge near 250 and a stroke 2 wide. Red and blue occur in none of the track's own
        // colours, so they betray the user's style.
        const QVariantMap style{
            {FontName, QFont("DejaVu Sans")}, {FontSize, 80}, {VPosition, 500},
            {FontColor, QColor(Qt::red)},     {FrameSize, 4}, {FrameColor, QColor(Qt::blue)}};
        model->addDataItem(Subtitle, style);
        model->addDataItem(Subtitle, style);
        model->setData(StreamIndex, kCommentsStream, Subtitle, 0);
        set(FromFile, true);
        set(Url, file.fileName());
        set(ItemKey::CheckState, true);
        // The model's bare pointer is handed over here. The overlay is declared after the model
        // and is therefore destroyed before it.
        overlay.setItem(model.get(), {{SourceKey::Path, clipPath("subtitled.mkv")}});
    }

    void set(const QString& key, const QVariant& value) { model->setData(key, value, Subtitle, row); }

    void checkStream()
    {
        set(ItemKey::CheckState, false);
        // From here on, set writes to the stream's row. The file's row has to be unchecked before
        // this changes, or both rows would stay checked.
        row = 0;
        set(ItemKey::CheckState, true);
    }

    QPixmap layer(std::chrono::milliseconds time = 1200ms)
    {
        // Null while the track is still being read and whenever no cue is on show. The default
        // time of 1200 ms lies inside the cues of kScript, which run from 1000 to 1500.
        return overlay.render({*model, kPicture, kSurface, time});
    }
    QRect area(const QColor& color) { return areaOf(layer().toImage(), color); }

    QTemporaryFile file;
    std::unique_ptr<KxEffectModel> model = makeModel();
    int row = 1;
    SubtitleOverlay overlay;
};

/// What the overlay draws of the video's first stream, once it has been read.
QImage drawnStream(const QString& video)
{
    Fixture f;
    f.checkStream();
    f.set(StreamIndex, 0);
    f.overlay.setItem(f.model.get(), {{SourceKey::Path, video}});
    // The spy is set up before the drawing that starts the reading, so the signal cannot slip by
    // between the two.
    QSignalSpy changed(&f.overlay, &OverlayRenderer::changed);
    f.layer(); // Starts the reading.
    // Null if the signal does not come within the spy's waiting time, so callers that compare two
    // drawings should also make sure that there is one.
    return changed.wait() ? f.layer().toImage() : QImage();
}

} // namespace

// Qt Test runs each private slot as a test and takes its rows from the slot of the same name with
// _data added. The two names must change together, or QFETCH finds no data.
class SubtitleOverlayTest : public KxTest
{
    Q_OBJECT

private slots:
    void textAppearsAtItsTime_data()
    {
        QTest::addColumn<bool>("stream");
        QTest::addColumn<bool>("styled");
        QTest::newRow("file") << false << false;
        QTest::newRow("styled file") << false << true;
        QTest::newRow("stream") << true << false;
        QTest::newRow("styled stream") << true << true;
    }
    void textAppearsAtItsTime()
    {
        QFETCH(bool, stream);
        QFETCH(bool, styled);
        // The accented letters are single Latin-1 bytes, which are not valid UTF-8, so the file
        // row also needs the reader to cope with another encoding. The stream row leaves this file
        // aside and expects a cue at the same times in the sample video.
        Fixture f("1\n00:00:01,000 --> 00:00:01,500\nD\xe9j\xe0 vu\n");
        if (stream)
            f.checkStream();
        f.set(UseCustomStyle, styled);
        QSignalSpy changed(&f.overlay, &OverlayRenderer::changed);

        QVERIFY2(f.layer().isNull(), "Painting must not wait for the reading");
        QVERIFY(changed.wait());
        // The start belongs to the cue and the end does not: 1000 and 1499 show it, 999 and 1500
        // do not.
        QVERIFY(f.layer(999ms).isNull());
        QCOMPARE(f.layer(1000ms).size(), kSurface);
        // Equal cache keys mean the very same pixmap, so an unchanged text is not drawn again for
        // each moment.
        QCOMPARE(f.layer(1499ms).cacheKey(), f.layer(1000ms).cacheKey());
        QVERIFY(f.layer(1500ms).isNull());

        f.set(ItemKey::CheckState, false);
        QVERIFY(f.layer().isNull());
    }

    void theUsersStyleReplacesTheTracksOwn()
    {
        Fixture f;
        QTRY_VERIFY(f.area(Qt::green).isValid());
        QVERIFY(f.area(Qt::green).bottom() < 100);

        f.set(UseCustomStyle, true);
        // No green at all means that the colour set inside the cue has gone with the style's own.
        // A drawing kept in red at the left would also pull the centre checked below away from the
        // middle.
        QVERIFY(f.area(Qt::green).isNull());
        const QRect text = f.area(Qt::red);
        QVERIFY(std::abs(text.center().x() - kSurface.width() / 2) < 4);
        // Two lines of capitals in a font of 40 pixels end a descent above the chosen height.
        QVERIFY2(text.height() > 70 && text.height() < 80, QByteArray::number(text.height()));
        QVERIFY2(text.bottom() > 235 && text.bottom() < 250, QByteArray::number(text.bottom()));
        // The stroke of 4 is 2 wide on the surface, so taking 2 off each side of the blue bounds
        // gives the letters' own lower edge.
        QCOMPARE(f.area(Qt::blue).marginsRemoved({2, 2, 2, 2}).bottom(), text.bottom());

        f.set(VPosition, 300);
        // From 500 to 300 is 200 in the picture and 100 on the surface.
        QCOMPARE(f.area(Qt::red), text.translated(0, -100));
        f.set(VPosition, 0);
        // At height 0 the text would lie above the picture; its unchanged size shows that it is
        // kept whole inside.
        QCOMPARE(f.area(Qt::red).size(), text.size());

        f.set(LineMargin, 20);
        // There are two lines and so one gap, which grows by 20 in the picture, 10 on the surface.
        QCOMPARE(f.area(Qt::red).height(), text.height() + 10);
        f.set(FontStyle, FontStyleName::Bold);
        const int boldWidth = f.area(Qt::red).width();
        QVERIFY(boldWidth > text.width());
        f.set(FontName, QFont("DejaVu Sans Mono"));
        QVERIFY(f.area(Qt::red).width() < boldWidth);

        // Exactly red, so the stroke does not show through the letters.
        const QRect opaque = f.area(Qt::red);
        f.set(Transparency, 75);
        // A quarter of 255 is 63.75, so either neighbouring alpha is accepted and the bounds of
        // both are joined.
        QCOMPARE(f.area(QColor(255, 0, 0, 63)) | f.area(QColor(255, 0, 0, 64)), opaque);
    }

    void aDiscsStreamTakesTheHeightAndMayTakeTheColours()
    {
        ConvertTaskProductInfo::instance()->setLine(ConvertTaskProductInfo::Line::DiscRipping);
        Fixture f;
        f.checkStream();
        QTRY_VERIFY(f.area(Qt::white).isValid());
        const QRect text = f.area(Qt::white);
        // White is the colour the stream is drawn in by default. The limit of 250 is the user's
        // 500 on the surface, so the height already applies while the user's colour does not.
        QVERIFY(text.bottom() < 250);

        f.set(UseDefaultFontStyle, false);
        // Equal bounds show that the colour changes and nothing moves or grows.
        QCOMPARE(f.area(Qt::red), text);
    }

    void whatATrackHoldsReachesLibassWithinBounds_data()
    {
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArrayList>("handed");
        QTest::addColumn<QList<double>>("style");
        QTest::addColumn<QByteArray>("logged");
        const auto cue = [](const QByteArray& text) { return assScript(kPlainStyle, {text}); };
        const auto one = [](const QByteArray& text) { return QByteArrayList{text}; };
        const QByteArray srt = "srt";
        const QByteArray ass = "ass";
        const QByteArray cut = "it is cut to its first";
        const QByteArray bounded = "asks for more than a subtitle needs";
        const QByteArray crowded = "are on show, with";
        // Font size, scales and outline.
        const QList<double> srtStyle{16, 1, 1, 1};
        const QList<double> plainStyle{20, 1, 1, 2};
        // A cue is read as 4096 bytes at most, and the words of one cover four pictures at most: 2304
        // letters of 16 in a script 288 high, or of 20 in one 360 high.
        const QByteArray words = QByteArray("Who was there? ").repeated(1 << 16);
        const QByteArray lines = QByteArray("WWWW WWWW\\N").repeated(1 << 16);
        // The pictures are as wide as the 16:9 video makes them. 288 high means 512 wide, and 4 x
        // 512 x 288 / (16 x 16) = 2304; 360 high means 640 wide, and 4 x 640 x 360 / (20 x 20) =
        // 2304. The bytes of spaces and line breaks count as letters do.
        QTest::newRow("one line") << srt << srtCue(QByteArray(1 << 20, 'W')) << one(QByteArray(2304, 'W'))
                                  << srtStyle << cut;
        QTest::newRow("words") << srt << srtCue(words) << one(words.first(2304)) << srtStyle << cut;
        QTest::newRow("lines") << srt << srtCue(QByteArray("WWWW WWWW\n").repeated(1 << 16))
                               << one(lines.first(2304)) << srtStyle << cut;
        // A glyph twice the script's height covers more than a picture: a second one would lie outside it.
        QTest::newRow("font size") << ass << cue(R"({\fs9999}WWWW)") << one(R"({\fs720}W)") << plainStyle
                                   << bounded;
        // A size given as a step arrives as the absolute size it leads to, here twice the script's
        // height of 360.
        QTest::newRow("font size in steps")
            << ass << cue(R"({\fs+9999}W)") << one(R"({\fs720}W)") << plainStyle << bounded;
        QTest::newRow("growing font")
            << ass << cue(R"({\t(0,1,\fs9999)}WWWW)") << one(R"({\t(0,1,\fs720)}W)") << plainStyle << bounded;
        // Size and scale are bounded together: 360 at 200 percent is 720, the same limit as for
        // the size alone.
        QTest::newRow("scaled words") << ass << cue(R"({\fs360\fscx3000\fscy3000}WW)")
                                      << one(R"({\fs360\fscx200\fscy200}W)") << plainStyle << bounded;
        // The widest stroke is an eighth of the script's height, and 360 / 8 = 45.
        QTest::newRow("stroke") << ass << cue(R"({\bord9999}W)") << one(R"({\bord45}W)") << plainStyle
                                << bounded;
        // A slant lengthens the glyph by its size times the slant: 360 x (1 + 1) = 720.
        QTest::newRow("slant") << ass << cue(R"({\fs360\fay60}WWWW)") << one(R"({\fs360\fay1}W)")
                               << plainStyle << bounded;
        // Coordinates of a drawing end at four times the script's height, 4 x 360 = 1440.
        QTest::newRow("large drawing")
            << ass << cue(R"({\p1}m 0 0 l 9999 0 9999 9999 0 9999)")
            << one(R"({\p1}m 0 0 l 1440 0 1440 1440 0 1440)") << plainStyle << bounded;
        // The scale is bounded by the style's font of 20, as 20 x 36 = 720. The coordinates are
        // then bounded by what is left, as 40 x 36 = 1440.
        QTest::newRow("scaled drawing")
            << ass << cue(R"({\p1\fscx9999\fscy9999}m 0 0 l 99 0 99 99 0 99)")
            << one(R"({\p1\fscx3600\fscy3600}m 0 0 l 40 0 40 40 0 40)") << plainStyle << bounded;
        QTest::newRow("large words") << ass << cue(R"({\fs1000})" + QByteArray("ABCDEFGHIJKLM").repeated(300))
                                     << one(R"({\fs720}A)") << plainStyle << bounded;
        QTest::newRow("style's font size") << ass << assScript("9999,100,100,0,2,1", {"WWWW"}) << one("W")
                                           << QList<double>{720, 1, 1, 2} << bounded;
        // Here the style itself is changed, not the cue: its scale of 30 becomes 2, because 360 x
        // 2 = 720.
        QTest::newRow("style's scale") << ass << assScript("360,3000,3000,0,2,1", {"WW"}) << one("W")
                                       << QList<double>{360, 2, 2, 2} << bounded;
        QTest::newRow("style's stroke") << ass << assScript("20,100,100,0,9999,1", {"W"}) << one("W")
                                        << QList<double>{20, 1, 1, 45} << bounded;
        // Bounds follow the script's own height, however small: with a height of 1 the font is 2
        // and the stroke 1 / 8 = 0.125.
        QTest::newRow("script's height") << ass << assScript(kPlainStyle, {"WWWW"}, "PlayResY: 1") << one("W")
                                         << QList<double>{2, 1, 1, 0.125} << bounded;
        // Each is cut to four pictures of words, and four such fill what one moment may cover.
        QTest::newRow("many cues at once")
            << ass << assScript(kPlainStyle, QByteArrayList(400, QByteArray(4000, 'W')))
            << QByteArrayList(4, QByteArray(2304, 'W')) << plainStyle << crowded;
        // Single letters cover little, so the number of cues is what ends this one.
        QTest::newRow("countless cues at once") << ass << assScript(kPlainStyle, QByteArrayList(20000, "W"))
                                                << QByteArrayList(1024, "W") << plainStyle << crowded;
    }
    void whatATrackHoldsReachesLibassWithinBounds()
    {
        QFETCH(QByteArray, format);
        QFETCH(QByteArray, content);
        QFETCH(QByteArrayList, handed);
        QFETCH(QList<double>, style);
        QFETCH(QByteArray, logged);
        const QTemporaryDir folder;
        const QString video = videoWithTrack(folder, content, QString::fromLatin1(format));
        QVERIFY(!video.isEmpty());
        ReadTrack track(video);

        // Many cues come in several parts, each drawn as it comes.
        QTRY_COMPARE(track.handedAt(1200ms), handed);
        // Bounding must not depend on the frame: a later moment with the same cues hands over the
        // same texts.
        QCOMPARE(track.handedAt(1240ms), handed);
        // The track's own style comes after the one that libass starts every track with.
        QCOMPARE(track.renderer->handed().styleSizes.value(1), style);
        // Told once the whole track is read.
        QTRY_VERIFY2(logText().contains(QString::fromLatin1(logged)), qPrintable(logText()));

        // The user's style is given the words alone, one line for each cue.
        SubtitleStyle user;
        user.font = QFont("DejaVu Sans");
        const QByteArrayList styled = track.handedAt(1200ms, user);
        QCOMPARE(styled.size(), 1);
        // The cues are joined into one text, so it is compared with the track's texts joined by
        // the longest break expected between two of them.
        QCOMPARE_LE(styled.first().size(), handed.join(R"({\r}\N)").size());
    }

    void eachTagIsBoundedOnItsOwn_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("handed");
        // In the ordinary script, 360 high with letters of 24.
        QTest::newRow("font size") << QByteArray(R"({\fs9999}W)") << QByteArray(R"({\fs720}W)");
        // Scales are bounded against the letters of 24: 24 x 30 = 720, which is 3000 percent.
        QTest::newRow("width") << QByteArray(R"({\fscx9999}W)") << QByteArray(R"({\fscx3000}W)");
        QTest::newRow("height") << QByteArray(R"({\fscy9999}W)") << QByteArray(R"({\fscy3000}W)");
        QTest::newRow("stroke") << QByteArray(R"({\bord9999}W)") << QByteArray(R"({\bord45}W)");
        QTest::newRow("stroke across") << QByteArray(R"({\xbord9999}W)") << QByteArray(R"({\xbord45}W)");
        QTest::newRow("stroke down") << QByteArray(R"({\ybord9999}W)") << QByteArray(R"({\ybord45}W)");
        // The same limit for a slant is 24 x (1 + 29) = 720. The row below shows that a negative
        // slant keeps its sign.
        QTest::newRow("slant across") << QByteArray(R"({\fax99}W)") << QByteArray(R"({\fax29}W)");
        QTest::newRow("slant down") << QByteArray(R"({\fay-99}W)") << QByteArray(R"({\fay-29}W)");
        QTest::newRow("drawing") << QByteArray(R"({\p1}m 0 0 l 99999 0 0 9)")
                                 << QByteArray(R"({\p1}m 0 0 l 1440 0 0 9)");
    }
    void eachTagIsBoundedOnItsOwn()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, handed);
        SubtitleRenderer renderer(kOrdinaryHeader);
        // The event begins with the fields of the script's Format line, in its order; just the
        // part after the last of these commas is expected back.
        renderer.addCues({{1000ms, 2000ms, "0,0,Default,,0,0,0,," + text}});
        renderer.render(1500ms, kPicture, kSurface, std::nullopt);
        QCOMPARE(renderer.handed().texts, QByteArrayList{handed});
    }

    void aLongCueIsCutWhereACharacterBegins_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("handed");
        // FFmpeg breaks an SRT line after 4095 bytes, and a cue is drawn as 4096 bytes at most, which begin
        // with 20 of its other fields.
        const QByteArray letter = "\xc3\xa9";
        const QByteArray sign = "\xe2\x82\xac";
        // 4096 - 20 leaves 4076 bytes, which hold 2038 letters of two bytes exactly. A sign takes
        // three, so 1358 of them fill 4074 and the next would be split; with the "a" in front it
        // is 4075, and the same number fits.
        QTest::newRow("broken by FFmpeg") << letter.repeated(3000) << letter.repeated(2038);
        QTest::newRow("cut to be drawn") << sign.repeated(2000) << sign.repeated(1358);
        QTest::newRow("both inside a sign") << "a" + sign.repeated(2000) << "a" + sign.repeated(1358);
    }
    void aLongCueIsCutWhereACharacterBegins()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, handed);
        const QTemporaryDir folder;
        const QString video = videoWithTrack(folder, srtCue(text), "srt");
        QVERIFY(!video.isEmpty());
        ReadTrack track(video);
        QTRY_COMPARE(track.handedAt(1200ms), QByteArrayList{handed});
    }

    void aMomentDrawsAllUpToEachBoundAndNoMore_data()
    {
        QTest::addColumn<QByteArrayList>("texts");
        QTest::addColumn<int>("drawn");
        const QByteArray kilobyte(1024, 'W');
        QTest::newRow("1024 cues") << QByteArrayList(1024, "W") << 1024;
        QTest::newRow("1025 cues") << QByteArrayList(1025, "W") << 1024;
        QTest::newRow("32 KiB") << QByteArrayList(32, kilobyte) << 32;
        // The first text makes the sum 32769 bytes, one above the limit, so the last cue is left
        // out whole and not shortened.
        QTest::newRow("a byte more") << QByteArrayList{kilobyte + 'W'} + QByteArrayList(31, kilobyte) << 31;
    }
    void aMomentDrawsAllUpToEachBoundAndNoMore()
    {
        QFETCH(QByteArrayList, texts);
        QFETCH(int, drawn);
        // Letters so small that their cover bounds nothing here.
        SubtitleRenderer renderer(assScript("2,100,100,0,0,0", {}));
        QList<SubtitleCue> cues;
        for (const QByteArray& text : texts)
            cues << SubtitleCue{0ms, 10s, "0,0,Default," + text};
        // The fields before each text do not count towards the 32 KiB; otherwise 32 texts of 1024
        // bytes would already be too many.
        renderer.addCues(cues);
        renderer.render(1s, kPicture, kSurface, std::nullopt);
        QCOMPARE(renderer.handed().texts, texts.first(drawn));
    }

    void aTrackLogsWhatItBoundsOnceForEachKind_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("entry");
        QByteArray styles =
            "[Script Info]\nScriptType: v4.00+\nPlayResX: 640\nPlayResY: 360\n\n[V4+ Styles]\n"
            "Format: Name, Fontname, Fontsize, ScaleX, ScaleY, Spacing, Outline, Shadow\n";
        for (int style = 0; style < 5000; ++style)
            styles += "Style: S" + QByteArray::number(style) + ",DejaVu Sans,99999,100,100,0,2,1\n";
        styles +=
            "\n[Events]\nFormat: Layer, Start, End, Style, Text\nDialogue: 0,0:00:00.00,0:00:10.00,S0,W\n";
        QByteArray longCues;
        for (const int cue : {1, 2, 3})
            longCues += QByteArray::number(cue) + "\n00:00:0" + QByteArray::number(cue) + ",000 --> 00:00:0"
                        + QByteArray::number(cue) + ",500\n" + QByteArray(5000, 'W') + "\n\n";

        // The kind is in the plural, while the part about the first case is in the singular, so
        // counting the kind finds the summary and not its example.
        QTest::newRow("styles") << styles << "styles ask for more than a subtitle needs"
                                << "5000 styles ask for more than a subtitle needs; the first: the style S0 "
                                   "of a script 360 high asks for more than a subtitle needs: Fontsize 99999";
        QTest::newRow("cues")
            << assScript(kPlainStyle, QByteArrayList(2000, R"({\fs100000}W)"))
            << "cues ask for more than a subtitle needs"
            << "2000 cues ask for more than a subtitle needs; the first: the cue at 0 ms asks "
               "for more than a subtitle needs: \\fs100000";
        // The 5022 bytes are the 5000 letters, the 20 bytes of other fields and the 2 of the break
        // that FFmpeg puts into the long line.
        QTest::newRow("long cues")
            << longCues << "cues are longer than a frame can draw"
            << "3 cues are longer than a frame can draw; the first: the cue at 1000 ms "
               "holds 5022 bytes; it is cut to its first 4096";
    }
    void aTrackLogsWhatItBoundsOnceForEachKind()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, kind);
        QFETCH(QString, entry);
        Fixture f(content);
        // The track is read once it is to be drawn.
        QTRY_VERIFY2((f.layer(), logText().contains(entry)), qPrintable(logText().left(2000)));
        QCOMPARE(logText().count(kind), 1);
    }

    void cuesDrawAsLibassDrawsThemWithinBounds_data()
    {
        QTest::addColumn<QByteArrayList>("events");
        QTest::addColumn<QByteArrayList>("drawn");
        const auto cue = [](const QByteArray& text) { return QByteArrayList{"0,0,Default,,0,0,0,," + text}; };
        QTest::newRow("ordinary") << kOrdinaryEvents << kOrdinaryEvents;
        // A glyph twice the script's height covers more than a picture: a second one would lie outside it.
        QTest::newRow("font size") << cue(R"({\fs9999}WWWW{\fs20}more)") << cue(R"({\fs720}W)");
        // An empty \fs goes back to the style's size of 24, which is too much at 500 times the
        // width. It is handed over as a number instead: 1.44 x 500 = 720.
        QTest::newRow("style's font size")
            << cue(R"({\fs1\fscx50000\fs}WW)") << cue(R"({\fs1\fscx50000\fs1.44}W)");
        QTest::newRow("stroke") << cue(R"({\bord9999}B{\ybord 1e6}B)") << cue(R"({\bord45}B{\ybord 45}B)");
        QTest::newRow("slant") << cue(R"({\fs360\fay60\fax1}W)") << cue(R"({\fs360\fay1\fax0}W)");
        // \p2 halves the coordinates, so 96 stands for 48 less the scaling of 30 times: 96 / 2 x
        // 30 = 1440.
        QTest::newRow("drawing") << cue(R"({\p2\fscx9999}m 0 0 l 999 0 999 9 0 9)")
                                 << cue(R"({\p2\fscx3000}m 0 0 l 96 0 96 9 0 9)");
    }
    void cuesDrawAsLibassDrawsThemWithinBounds()
    {
        QFETCH(QByteArrayList, events);
        QFETCH(QByteArrayList, drawn);
        SubtitleRenderer renderer(kOrdinaryHeader);
        QList<SubtitleCue> cues;
        for (const QByteArray& event : events)
            cues << SubtitleCue{1000ms, 2000ms, event};
        renderer.addCues(cues);
        renderer.endCues();
        // The cues start at 1000 ms and last 2000, so the moments are the very first, one in the
        // middle of motion and fading, and one shortly before the end.
        for (const auto time : {1000ms, 1500ms, 2900ms}) {
            // The bounds are in the script's units, so they have to give the same result on a
            // small surface and on a larger frame.
            for (const QSize frame : {kSurface, QSize(1920, 1080)}) {
                const SubtitleImage image = renderer.render(time, kPicture, frame, std::nullopt);
                const SubtitleImage expected =
                    drawnByLibass(kOrdinaryHeader, drawn, time.count(), kPicture, frame);
                QVERIFY(!image.image.isNull());
                QCOMPARE(image.position, expected.position);
                QCOMPARE(image.image, expected.image);
            }
        }
        // An entry is logged exactly when something was changed, so ordinary scripts have to leave
        // the log empty.
        QCOMPARE(logText().isEmpty(), events == drawn);
    }

    void aVideosFontsDrawItsTrackAlone()
    {
        const QTemporaryDir folder;
        const QString font = fileWith(folder, "Qwzfom.ttf", monospaceOfUnknownFamily());
        QVERIFY(!font.isEmpty());
        const QTemporaryDir attached, plain, installed;
        const QImage inItsFont =
            drawnStream(videoWithTrack(attached, scriptInFamily("Qwzfom Sans Mono"), "ass", {font}));
        // Drawn after the video that carries the font: were the font to outlive its track, this
        // one would find it and be just as wide.
        const QImage inFallback =
            drawnStream(videoWithTrack(plain, scriptInFamily("Qwzfom Sans Mono"), "ass"));
        QVERIFY(!inItsFont.isNull() && !inFallback.isNull());
        // The renamed font has the same glyphs as the installed one, so the two pictures are equal
        // to the pixel.
        QCOMPARE(inItsFont,
                 drawnStream(videoWithTrack(installed, scriptInFamily("DejaVu Sans Mono"), "ass")));
        QVERIFY(areaOf(inFallback, Qt::green).width() < areaOf(inItsFont, Qt::green).width() * 0.9);
    }

    void aFontThatCannotBeUsedIsLeft_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("logged");
        QTest::newRow("damaged") << QByteArray(4096, 'x') << "\"bad.ttf\" is not used: it is damaged";
        // One byte above 64 MiB, which is 67108864, so the limit itself is tested.
        QTest::newRow("huge") << QByteArray((64 << 20) + 1, '\0')
                              << "\"bad.ttf\" is not used: it holds 67108865 bytes, more than 67108864";
    }
    void aFontThatCannotBeUsedIsLeft()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, logged);
        const QTemporaryDir folder;
        // The unusable font is attached first, so a reader that stopped at it would miss the good
        // one behind it.
        const QStringList fonts{fileWith(folder, "bad.ttf", content),
                                fileWith(folder, "Qwzfom.ttf", monospaceOfUnknownFamily())};
        const QTemporaryDir attached, installed;
        QCOMPARE(drawnStream(videoWithTrack(attached, scriptInFamily("Qwzfom Sans Mono"), "ass", fonts)),
                 drawnStream(videoWithTrack(installed, scriptInFamily("DejaVu Sans Mono"), "ass")));
        QVERIFY2(logText().contains(logged), qPrintable(logText()));
    }

    void theFirstFrameHasItsTextBeforePlaying()
    {
        Fixture f;
        f.checkStream();
        f.set(StreamIndex, 1);
        // Asks for the very first moment, so this stream needs a cue that is on show at 0 ms.
        QTRY_VERIFY(!f.layer(0ms).isNull());
    }

    void anotherTrackLeavesNothingOfTheLast()
    {
        Fixture f;
        QTRY_VERIFY(f.area(Qt::green).isValid());
        f.checkStream();
        // The video's own stream, one that does not exist, and each given up while it is being read.
        for (const int stream : {0, 99, 1, kCommentsStream}) {
            f.set(StreamIndex, stream);
            QVERIFY(f.layer().isNull());
        }
        QTRY_VERIFY(!f.layer().isNull());
        QVERIFY(f.area(Qt::green).isNull());
        // The awaited stream has no text this early, so anything drawn here would be left from
        // another track.
        QVERIFY(f.layer(100ms).isNull());
    }
};

// The class with Q_OBJECT is defined in this source and not in a header, so moc's result has to be
// included after it, or its meta-object would be missing when linking.
KX_TEST_MAIN(SubtitleOverlayTest)
#include "tst_subtitleoverlay.moc"
