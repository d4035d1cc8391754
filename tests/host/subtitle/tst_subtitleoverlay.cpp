#include "effectdata/sourceinfo.h"
#include "effectplayer/subtitleoverlay.h"
#include "support/kxtest.h"
#include "support/testmodel.h"
#include "task/converttaskproductinfo.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTemporaryFile>

using namespace std::chrono_literals;
using namespace SubtitleKey;
using EffectType::Subtitle;

namespace {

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

/// A video whose only stream is a text track with this one cue, on show for its first ten seconds.
QString videoWithCue(const QTemporaryDir& folder, const QByteArray& text)
{
    QFile cue(folder.filePath("cue.srt"));
    if (!cue.open(QIODevice::WriteOnly) || cue.write("1\n00:00:00,000 --> 00:00:10,000\n" + text + "\n") < 0)
        return {};
    cue.close();
    const QString video = folder.filePath("cue.mkv");
    const int status = QProcess::execute(
        KX_FFMPEG_PROGRAM, {"-nostdin", "-v", "error", "-i", cue.fileName(), "-c:s", "copy", video});
    return status == 0 ? video : QString();
}

/// The bounds of the pixels that have exactly that colour.
QRect areaOf(const QImage& image, const QColor& color)
{
    QRect area;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y).rgba() == color.rgba())
                area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}

/// An item whose first track is a stream and whose second, the checked one, a file.
struct Fixture
{
    explicit Fixture(const QByteArray& content = kScript)
    {
        file.open();
        file.write(content);
        file.close();
        const QVariantMap style{
            {FontName, QFont("DejaVu Sans")}, {FontSize, 80}, {VPosition, 500},
            {FontColor, QColor(Qt::red)},     {FrameSize, 4}, {FrameColor, QColor(Qt::blue)}};
        model->addDataItem(Subtitle, style);
        model->addDataItem(Subtitle, style);
        model->setData(StreamIndex, kCommentsStream, Subtitle, 0);
        set(FromFile, true);
        set(Url, file.fileName());
        set(ItemKey::CheckState, true);
        overlay.setItem(model.get(), {{SourceKey::Path, clipPath("subtitled.mkv")}});
    }

    void set(const QString& key, const QVariant& value) { model->setData(key, value, Subtitle, row); }

    void checkStream()
    {
        set(ItemKey::CheckState, false);
        row = 0;
        set(ItemKey::CheckState, true);
    }

    QPixmap layer(std::chrono::milliseconds time = 1200ms)
    {
        return overlay.render({*model, kPicture, kSurface, time});
    }
    QRect area(const QColor& color) { return areaOf(layer().toImage(), color); }

    QTemporaryFile file;
    std::unique_ptr<KxEffectModel> model = makeModel();
    int row = 1;
    SubtitleOverlay overlay;
};

} // namespace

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
        Fixture f("1\n00:00:01,000 --> 00:00:01,500\nD\xe9j\xe0 vu\n");
        if (stream)
            f.checkStream();
        f.set(UseCustomStyle, styled);
        QSignalSpy changed(&f.overlay, &OverlayRenderer::changed);

        QVERIFY2(f.layer().isNull(), "Painting must not wait for the reading");
        QVERIFY(changed.wait());
        QVERIFY(f.layer(999ms).isNull());
        QCOMPARE(f.layer(1000ms).size(), kSurface);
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
        QVERIFY(f.area(Qt::green).isNull());
        const QRect text = f.area(Qt::red);
        QVERIFY(std::abs(text.center().x() - kSurface.width() / 2) < 4);
        // Two lines of capitals in a font of 40 pixels end a descent above the chosen height.
        QVERIFY2(text.height() > 70 && text.height() < 80, QByteArray::number(text.height()));
        QVERIFY2(text.bottom() > 235 && text.bottom() < 250, QByteArray::number(text.bottom()));
        QCOMPARE(f.area(Qt::blue).marginsRemoved({2, 2, 2, 2}).bottom(), text.bottom());

        f.set(VPosition, 300);
        QCOMPARE(f.area(Qt::red), text.translated(0, -100));
        f.set(VPosition, 0);
        QCOMPARE(f.area(Qt::red).size(), text.size());

        f.set(LineMargin, 20);
        QCOMPARE(f.area(Qt::red).height(), text.height() + 10);
        f.set(FontStyle, FontStyleName::Bold);
        const int boldWidth = f.area(Qt::red).width();
        QVERIFY(boldWidth > text.width());
        f.set(FontName, QFont("DejaVu Sans Mono"));
        QVERIFY(f.area(Qt::red).width() < boldWidth);

        // Exactly red, so the stroke does not show through the letters.
        const QRect opaque = f.area(Qt::red);
        f.set(Transparency, 75);
        QCOMPARE(f.area(QColor(255, 0, 0, 63)) | f.area(QColor(255, 0, 0, 64)), opaque);
    }

    void aDiscsStreamTakesTheHeightAndMayTakeTheColours()
    {
        ConvertTaskProductInfo::instance()->setLine(ConvertTaskProductInfo::Line::DiscRipping);
        Fixture f;
        f.checkStream();
        QTRY_VERIFY(f.area(Qt::white).isValid());
        const QRect text = f.area(Qt::white);
        QVERIFY(text.bottom() < 250);

        f.set(UseDefaultFontStyle, false);
        QCOMPARE(f.area(Qt::red), text);
    }

    void aCueOfAnyLengthDrawsAtOnce_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("one line") << QByteArray(1 << 20, 'W');
        QTest::newRow("words") << QByteArray("Who was there? ").repeated(1 << 16);
        QTest::newRow("lines") << QByteArray("WWWW WWWW\n").repeated(1 << 16);
    }
    void aCueOfAnyLengthDrawsAtOnce()
    {
        QFETCH(QByteArray, text);
        const QTemporaryDir folder;
        const QString video = videoWithCue(folder, text);
        QVERIFY(!video.isEmpty());
        Fixture f;
        f.checkStream();
        f.set(StreamIndex, 0);
        f.overlay.setItem(f.model.get(), {{SourceKey::Path, video}});
        QSignalSpy changed(&f.overlay, &OverlayRenderer::changed);
        QVERIFY(f.layer().isNull());
        QVERIFY(changed.wait());

        // Some frames, for a slow build on a busy machine; uncut, the first of these took over a second.
        constexpr qint64 kSlowestDrawingMs = 200;
        for (const bool styled : {false, true}) {
            f.set(UseCustomStyle, styled);
            QElapsedTimer drawing;
            drawing.start();
            QVERIFY(!f.layer().isNull());
            QCOMPARE_LT(drawing.elapsed(), kSlowestDrawingMs);
        }
        QVERIFY2(logText().contains("it is cut to its first"), qPrintable(logText()));
    }

    void theFirstFrameHasItsTextBeforePlaying()
    {
        Fixture f;
        f.checkStream();
        f.set(StreamIndex, 1);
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
        QVERIFY(f.layer(100ms).isNull());
    }
};

KX_TEST_MAIN(SubtitleOverlayTest)
#include "tst_subtitleoverlay.moc"
