/*
 * Checks how picture subtitles are read, timed, placed, recoloured and limited, mostly by way of
 * SubtitleOverlay. A Fixture writes a small file, puts one item for it in a model and hands both
 * to the overlay; the tests then render at chosen times and measure the coloured areas of the
 * result. Reading goes on beside painting, so a test first waits until a picture appears before it
 * trusts that another time is empty. Two checks skip the file and call the recolouring and the
 * PictureRenderer directly.
 */
#include "discsubtitles.h"

#include "effectdata/sourceinfo.h"
#include "effectplayer/subtitleoverlay.h"
#include "support/kxtest.h"
#include "support/testmodel.h"
#include "task/converttaskproductinfo.h"

#include <QSignalSpy>
#include <QTemporaryDir>

using namespace std::chrono_literals;
using namespace SubtitleKey;
using EffectType::Subtitle;
using Line = ConvertTaskProductInfo::Line;

namespace {

// A DVD's frame, shown at its own size so that no pixel is mixed with another.
constexpr QSize kFrame(720, 480);
// These colours differ from the font and stroke colours below, so that a pixel tells whether it
// was recoloured.
const Palette kPalette{QColor(Qt::black), QColor(Qt::yellow), QColor(Qt::blue), QColor(Qt::green)};
const QColor kFontColor(Qt::red);
const QColor kStrokeColor(Qt::white);

/// Stripes 12 high of the text, the outline and its second shade, 10 wide each, with background after them.
BitmapPart stripes(QPoint at)
{
    // The last 10 columns are entry 0 and transparent. A bitmap 40 wide therefore shows only 30,
    // the width the tests expect of a visible area.
    QByteArray entries;
    for (int row = 0; row < 12; ++row)
        entries += QByteArray(10, 1) + QByteArray(10, 2) + QByteArray(10, 3) + QByteArray(10, 0);
    return {QRect(at, QSize(40, 12)), entries};
}

/// The bounds of the pixels that have that colour, whatever their transparency.
QRect areaOf(const QImage& image, const QColor& color)
{
    // Stays a null rectangle when no pixel matches, which the tests compare with QRect() to say
    // that a colour is absent. These are bounds only: a gap inside them goes unnoticed.
    QRect area;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() > 0 && pixel.rgb() == color.rgb())
                area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}

QRect visibleAreaOf(const QImage& image)
{
    QRect area;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y).alpha() > 0)
                area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}

/// An item whose checked track is the first stream of a file of pictures.
struct Fixture
{
    explicit Fixture(const QList<BitmapSubtitle>& pictures, AVCodecID codec = AV_CODEC_ID_DVD_SUBTITLE,
                     const QSize& frame = kFrame)
        : Fixture(
            [&](const QString& file) {
                return writeSubtitlePictures(file, frame, kPalette, pictures, codec);
            },
            frame)
    {}
    Fixture(const std::function<QString(const QString& file)>& write, const QSize& frame)
        : picture(frame)
    {
        const QString file = folder.filePath("pictures.mkv");
        // The file must be complete before setItem passes on its path. A failure is only kept
        // here, for the test to check.
        written = write(file);
        // The single item, in row 0, which set() changes later. Its height of 300 matters once a
        // style is in force: it is where the bottom of the picture stands.
        model->addDataItem(Subtitle, {{FromFile, false},
                                      {StreamIndex, 0},
                                      {ItemKey::CheckState, true},
                                      {ItemKey::SelectState, true},
                                      {FontColor, kFontColor},
                                      {FrameColor, kStrokeColor},
                                      {VPosition, 300}});
        overlay.setItem(model.get(), {{SourceKey::Path, file}});
    }

    void set(const QString& key, const QVariant& value) { model->setData(key, value, Subtitle, 0); }
    // Renders at the frame's own size unless given a surface. The image is null both when nothing
    // is shown at that time and when the picture has not been read yet.
    QImage layer(std::chrono::milliseconds time, const QSize& surface = {})
    {
        return overlay.render({*model, picture, surface.isEmpty() ? picture : surface, time}).toImage();
    }
    /// Waits until the picture at that time has been read.
    bool shows(std::chrono::milliseconds time)
    {
        // Waiting this way runs the event loop between the attempts, and every attempt paints
        // anew.
        return QTest::qWaitFor([&] { return !layer(time).isNull(); });
    }

    QSize picture;
    // Members are destroyed from the last to the first, so the overlay goes before the model it
    // was given and before the folder with its file.
    QTemporaryDir folder;
    QString written;
    std::unique_ptr<KxEffectModel> model = makeModel();
    SubtitleOverlay overlay;
};

} // namespace

class PictureSubtitlesTest : public KxTest
{
    Q_OBJECT

private slots:
    void aDiscsPicturesShowAtTheirTimesAndPlaces()
    {
        // The second lasts until the third replaces it.
        Fixture f({{1000ms, 1000ms, {stripes({100, 400})}},
                   {3000ms, 0ms, {stripes({200, 100})}},
                   {5000ms, 500ms, {stripes({300, 200})}}});
        QVERIFY2(f.written.isEmpty(), qPrintable(f.written));
        // Nothing has been read at the first painting, which must return at once instead of
        // waiting.
        QVERIFY(f.layer(1000ms).isNull());
        QVERIFY(f.shows(1000ms));
        // The pictures come in their order as they are read: once the last has come, so have all.
        QTRY_COMPARE(visibleAreaOf(f.layer(5000ms)), QRect(300, 200, 30, 12));

        QVERIFY(f.layer(999ms).isNull());
        const QImage first = f.layer(1000ms);
        QCOMPARE(areaOf(first, Qt::yellow), QRect(100, 400, 10, 12));
        QCOMPARE(areaOf(first, Qt::blue), QRect(110, 400, 10, 12));
        QCOMPARE(areaOf(first, Qt::green), QRect(120, 400, 10, 12));
        QCOMPARE(visibleAreaOf(first), QRect(100, 400, 30, 12));
        // Of those steps, 1000 ms make 87.9, and 87 whole ones last only 989.9 ms. The check
        // therefore stays well clear of the end.
        QCOMPARE(f.layer(1900ms), first);
        // A disc counts its times in steps of 1024 / 90 ms.
        QVERIFY(f.layer(2000ms).isNull());

        // With no duration of its own, this picture is still there 1 ms before the next.
        QCOMPARE(visibleAreaOf(f.layer(3000ms)), QRect(200, 100, 30, 12));
        QCOMPARE(visibleAreaOf(f.layer(4999ms)), QRect(200, 100, 30, 12));
        QCOMPARE(visibleAreaOf(f.layer(5000ms)), QRect(300, 200, 30, 12));
        QVERIFY(f.layer(5500ms).isNull());

        // On a smaller surface the picture is smaller, at the same place in it.
        QCOMPARE(visibleAreaOf(f.layer(1000ms, kFrame / 2)), QRect(50, 200, 15, 6));
    }

    void aBlurayPictureLastsUntilTheNextSet()
    {
        // White on black, with gray between, as Blu-ray discs have them.
        const auto write = [](const QString& file) {
            return writeBlurayPictures(
                file, {0, 235, 16, 126},
                {{1000ms, {}, {stripes({100, 900})}}, {3000ms, {}, {}}, {4000ms, {}, {stripes({300, 800})}}});
        };
        Fixture f(write, {1920, 1080});
        QVERIFY2(f.written.isEmpty(), qPrintable(f.written));
        QVERIFY(f.layer(1000ms).isNull());
        QVERIFY(f.shows(1000ms));
        QTRY_COMPARE(visibleAreaOf(f.layer(4000ms)), QRect(300, 800, 30, 12));

        QVERIFY(f.layer(999ms).isNull());
        // No set carries a duration: the empty one at 3000 ms takes the first picture away, and
        // the last stays since nothing follows it.
        QCOMPARE(visibleAreaOf(f.layer(1000ms)), QRect(100, 900, 30, 12));
        QCOMPARE(visibleAreaOf(f.layer(2999ms)), QRect(100, 900, 30, 12));
        QVERIFY(f.layer(3000ms).isNull());
        QCOMPARE(visibleAreaOf(f.layer(4000ms)), QRect(300, 800, 30, 12));
        QCOMPARE(visibleAreaOf(f.layer(60s)), QRect(300, 800, 30, 12));

        f.set(UseCustomStyle, true);
        const QImage styled = f.layer(1000ms);
        // The lightest gray, 235, becomes the font colour and the darkest, 16, the stroke colour.
        // The gray between them becomes a mixture, so the stroke's area is only 10 wide. The
        // bottom stands at 300, which puts the top at 288.
        QCOMPARE(areaOf(styled, kFontColor), QRect(100, 288, 10, 12));
        QCOMPARE(areaOf(styled, kStrokeColor), QRect(110, 288, 10, 12));
    }

    void thePanelsStyleGivesTheColoursHeightAndTransparency_data()
    {
        QTest::addColumn<Line>("line");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("value");
        // Whether the item's height and transparency apply to the picture.
        QTest::addColumn<bool>("styled");
        // Whether the picture keeps the colours of its own palette. The disc's default style does
        // so and yet follows height and transparency, hence two columns.
        QTest::addColumn<bool>("ownColors");
        QTest::newRow("original style") << Line::FileConversion << UseCustomStyle << false << false << true;
        QTest::newRow("user-defined style")
            << Line::FileConversion << UseCustomStyle << true << true << false;
        QTest::newRow("disc's default style")
            << Line::DiscRipping << UseDefaultFontStyle << true << true << true;
        QTest::newRow("disc's user-defined style")
            << Line::DiscRipping << UseDefaultFontStyle << false << true << false;
    }
    void thePanelsStyleGivesTheColoursHeightAndTransparency()
    {
        QFETCH(Line, line);
        QFETCH(QString, key);
        QFETCH(bool, value);
        QFETCH(bool, styled);
        QFETCH(bool, ownColors);
        // Set before the item is made and painted, since the line decides which of the two keys
        // chooses the style.
        ConvertTaskProductInfo::instance()->setLine(line);
        Fixture f({{0ms, 10s, {stripes({100, 400})}}});
        f.set(key, value);
        QVERIFY(f.shows(1s));

        // Standing on the chosen height, the picture keeps its place across.
        const int top = styled ? 300 - 12 : 400;
        const QImage layer = f.layer(1s);
        QCOMPARE(areaOf(layer, ownColors ? Qt::yellow : kFontColor), QRect(100, top, 10, 12));
        // With the user's colours both shades of the outline turn into the stroke colour, so the
        // second and third stripes join into one of 20.
        QCOMPARE(areaOf(layer, ownColors ? Qt::blue : kStrokeColor),
                 QRect(110, top, ownColors ? 10 : 20, 12));
        // Intersecting with a null rectangle gives a null one, so no green may be left once the
        // colours are replaced. The frame's rectangle changes nothing.
        QCOMPARE(areaOf(layer, Qt::green),
                 QRect(120, top, 10, 12) & (ownColors ? QRect(0, 0, 720, 480) : QRect()));
        QCOMPARE(visibleAreaOf(layer), QRect(100, top, 30, 12));

        f.set(VPosition, 100);
        QCOMPARE(visibleAreaOf(f.layer(1s)).top(), styled ? 100 - 12 : 400);
        // A bottom at 0 would put the top at -12, but the picture is kept inside the frame and
        // starts at 0.
        f.set(VPosition, 0);
        QCOMPARE(visibleAreaOf(f.layer(1s)).top(), styled ? 0 : 400);

        f.set(Transparency, 75);
        // Taken in the middle of the first stripe. A transparency of 75 leaves a quarter of 255,
        // about 64, with 1 allowed for rounding.
        const int alpha = f.layer(1s).pixelColor(105, visibleAreaOf(f.layer(1s)).top()).alpha();
        QVERIFY2(std::abs(alpha - (styled ? 64 : 255)) <= 1, QByteArray::number(alpha));
    }

    void otherPicturesMixTheUsersColoursByTheirBrightness()
    {
        // A broadcast's palette has no roles: its white is the text, its black the outline, its gray both.
        const Palette palette{QColor(Qt::black), QColor(Qt::white), QColor(Qt::black), QColor(128, 128, 128)};
        PictureColors colors{QColor(200, 0, 0), QColor(0, 0, 100)};
        // The gray of 128 is 0.502 of white. It takes that share of the text's 200, giving 100,
        // and the rest of the outline's 100, giving 50. The clear entry changes its colour but
        // keeps its alpha of 0.
        const QList<QRgb> entries{qRgba(0, 0, 0, 0), palette[1].rgb(), palette[2].rgb(), palette[3].rgb()};
        QCOMPARE(recoloured(entries, false, colors),
                 (QList<QRgb>{qRgba(0, 0, 100, 0), qRgb(200, 0, 0), qRgb(0, 0, 100), qRgb(100, 0, 50)}));
        // Seen through one half, as the stream has it.
        QCOMPARE(recoloured({qRgba(255, 255, 255, 128)}, false, colors), QList<QRgb>{qRgba(200, 0, 0, 128)});
        // With the flag set, the position in the palette counts instead of the brightness: entry 1
        // is text, entries 2 and 3 are outline, and entry 0 stays as it was.
        QCOMPARE(recoloured(entries, true, colors),
                 (QList<QRgb>{qRgba(0, 0, 0, 0), qRgb(200, 0, 0), qRgb(0, 0, 100), qRgb(0, 0, 100)}));

        Fixture f({{0ms, 10s, {stripes({100, 400})}}}, AV_CODEC_ID_DVB_SUBTITLE);
        QVERIFY2(f.written.isEmpty(), qPrintable(f.written));
        f.set(UseCustomStyle, true);
        QVERIFY(f.shows(1s));
        const QImage layer = f.layer(1s);
        // Yellow is the brightest stripe and blue the darkest, so they get the pure font and
        // stroke colours. Green lies between and must match neither, or the stroke's area would be
        // 20 wide.
        QCOMPARE(areaOf(layer, kFontColor), QRect(100, 288, 10, 12));
        QCOMPARE(areaOf(layer, kStrokeColor), QRect(110, 288, 10, 12));
    }

    void entriesPastADamagedPaletteAreClear()
    {
        // The palette below has two colours, so entry 200 points far past its end.
        const QByteArray entries = QByteArray(8, 1) + QByteArray(8, char(200));
        SubtitlePicture picture;
        picture.end = 1s;
        picture.canvas = {16, 1};
        picture.parts << SubtitlePicture::Part{
            {0, 0, 16, 1}, qCompress(entries), {qRgba(0, 0, 0, 0), qRgb(255, 255, 0)}};
        PictureRenderer renderer;
        renderer.addPictures({picture});
        // Once in the picture's own colours and once recoloured, since both look entries up in the
        // palette. The right half must stay clear either way.
        for (const auto& style :
             {std::optional<PictureStyle>(), std::optional(PictureStyle{PictureColors{}, 1, 1})}) {
            const SubtitleImage drawn = renderer.render(0ms, {16, 1}, {16, 1}, style);
            QCOMPARE(visibleAreaOf(drawn.image), QRect(0, 0, 8, 1));
        }
    }

    void aTrackIsKeptWithinBounds_data()
    {
        QTest::addColumn<QList<BitmapSubtitle>>("pictures");
        QTest::addColumn<AVCodecID>("codec");
        QTest::addColumn<QString>("logged");
        // A time whose picture must be kept.
        QTest::addColumn<std::chrono::milliseconds>("lastShown");
        // A time whose picture must have been left out. In the last row it comes before the kept
        // one.
        QTest::addColumn<std::chrono::milliseconds>("firstLeft");

        QList<BitmapSubtitle> many;
        // One picture more than the bound: number 49999 starts at 499990 ms and is kept, number
        // 50000 at 500000 ms is not. The entries run from 1 to 3, never the transparent 0.
        for (int picture = 0; picture <= 50'000; ++picture)
            many << BitmapSubtitle{picture * 10ms, 5ms, {filled({0, 0, 2, 2}, picture % 3 + 1)}};
        QTest::newRow("many pictures")
            << many << AV_CODEC_ID_DVD_SUBTITLE << "more than 50000 pictures" << 499'990ms << 500'000ms;

        // Noise, since the pictures are kept compressed.
        QList<BitmapSubtitle> large;
        // A bitmap has 36000 random entries of two bits, or 9000 bytes that compression cannot
        // remove. For 7000 pictures that is about 60 MiB before the overhead of compressing, so
        // fewer or smaller ones might not reach the bound.
        for (int picture = 0; picture < 7'000; ++picture)
            large << BitmapSubtitle{picture * 100ms, 50ms, {filled({0, 0, 360, 100}, -1)}};
        QTest::newRow("much to keep")
            << large << AV_CODEC_ID_DVD_SUBTITLE << "take more than 64 MiB" << 1000ms << 699'900ms;

        // Either part has 1152000 pixels, fewer than the 2073600 of a full HD frame, and together
        // they just span that frame. Only the sum of 2304000 is over the bound, so overlapping
        // parts count in full.
        const BitmapSubtitle huge{
            1000ms, 500ms, {filled({0, 0, 1920, 600}, 1), filled({0, 480, 1920, 600}, 2)}};
        // Shows that reading goes on after a picture was left out.
        const BitmapSubtitle next{2000ms, 500ms, {filled({0, 900, 1920, 100}, 1)}};
        QTest::newRow("huge picture") << QList{huge, next} << AV_CODEC_ID_DVB_SUBTITLE
                                      << "is larger than a full HD frame" << 2000ms << 1000ms;
    }
    void aTrackIsKeptWithinBounds()
    {
        QFETCH(QList<BitmapSubtitle>, pictures);
        QFETCH(AVCodecID, codec);
        QFETCH(QString, logged);
        QFETCH(std::chrono::milliseconds, lastShown);
        QFETCH(std::chrono::milliseconds, firstLeft);
        Fixture f(pictures, codec, codec == AV_CODEC_ID_DVB_SUBTITLE ? QSize(1920, 1080) : kFrame);
        QVERIFY2(f.written.isEmpty(), qPrintable(f.written));
        QVERIFY2(f.layer(lastShown).isNull(), "Painting must not wait for the reading");

        // Thousands of pictures take a while to read, hence the longer timeout. Waiting for the
        // message and then for a kept picture ensures that the empty time below is not merely
        // unread.
        QTRY_VERIFY_WITH_TIMEOUT(logText().contains(logged), 60'000);
        QVERIFY(f.shows(lastShown));
        QVERIFY(f.layer(firstLeft).isNull());
        // Logged once, however many pictures are over the bound.
        QCOMPARE(logText().count(logged), 1);
    }
};

// The class with Q_OBJECT is defined in this source file, so moc's output has to be included after
// it.
KX_TEST_MAIN(PictureSubtitlesTest)
#include "tst_picturesubtitles.moc"
