/*
 * Renders watermark rows of a model over a black surface and finds out from the pixels what was
 * drawn and where. OverlayFixture holds a model and the overlay under test. Tests add or change
 * rows, call draw() and look at single colours or at the rectangle that the ink covers. A row
 * whose picture cannot be used has to be left out without holding up the drawing or hiding the
 * other rows, which HangGuard and a second, usable row check.
 */
#include "effectplayer/watermarkoverlay.h"
#include "support/hostilepictures.h"
#include "support/kxtest.h"
#include "support/refusedfiles.h"
#include "support/testmodel.h"
#include "support/watermarkrows.h"

#include <QDeadlineTimer>
#include <QPainter>
#include <QSet>
#include <QTemporaryDir>

using namespace std::chrono_literals;

using namespace WatermarkKey;

namespace {

constexpr QSize kVideo(640, 360);

struct OverlayFixture
{
    void add(const QVariantMap& row) const { model->addDataItem(EffectType::Watermark, row); }
    void set(const QString& key, const QVariant& value, int row) const
    {
        model->setData(key, value, EffectType::Watermark, row);
    }

    /// The watermarks over a black video.
    QImage draw(const QRect& frameRect = {QPoint(), kVideo})
    {
        // Large enough for the video at twice its size, 1280 x 720, and for the frames that start
        // at (20, 10).
        QImage surface(1300, 740, QImage::Format_RGB32);
        surface.fill(Qt::black);
        QPainter painter(&surface);
        painter.drawPixmap(frameRect.topLeft(), overlay.render({*model, kVideo, frameRect.size(), {}}));
        return surface;
    }

    // Declared before the overlay and so destroyed after it, since setItem() hands the overlay a
    // bare pointer to the model.
    std::unique_ptr<KxEffectModel> model = makeModel();
    WatermarkOverlay overlay;
};

} // namespace

class WatermarkOverlayTest : public KxTest
{
    Q_OBJECT

private slots:
    void aPictureSwappedForAPipeIsLeftOutAtOnce()
    {
        const QTemporaryDir folder;
        SwappingName swapped(folder.path(), "logo.png", writePicture("logo.png", {8, 8}));
        const HangGuard guard("Drawing a picture that is swapped for a pipe");
        OverlayFixture video;
        video.add(pictureRow({10, 10, 20, 20}, {8, 8}, swapped.path()));
        QSet<bool> drawn;
        // Opening a pipe for reading can block until somebody writes to it. Drawing goes on for
        // two seconds while the name changes, and the set ends with both values only if the
        // picture was drawn at some times and left out at others.
        for (const QDeadlineTimer deadline(2s); !deadline.hasExpired();)
            drawn << !inkOf(video.draw()).isEmpty();
        QCOMPARE(drawn, (QSet<bool>{true, false}));
    }

    void aStoredPictureThatIsNoRegularFileIsLeftOut()
    {
        const RefusedFiles refused;
        const HangGuard guard("Drawing the watermarks");
        for (const RefusedFiles::File& file : refused.specialFiles()) {
            OverlayFixture video;
            video.add(pictureRow({100, 40, 200, 60}, {900, 900}, file.path));
            video.add(pictureRow({300, 40, 20, 20}, {8, 8}, writePicture("logo.png", {8, 8})));
            // Ink in the second rectangle alone shows that the refused row drew nothing and did
            // not stop the one after it.
            QCOMPARE(inkOf(video.draw()), QRect(300, 40, 20, 20));
        }
    }

    void aStoredPictureThatRefersToOtherFilesIsLeftOut()
    {
        const HostilePictures hostile;
        const HangGuard guard("Drawing the watermarks");
        for (const HostilePictures::File& file : hostile.referring()) {
            OverlayFixture video;
            video.add(pictureRow({100, 40, 40, 30}, {40, 30}, file.path));
            video.add(pictureRow({300, 40, 40, 30}, {40, 30}, hostile.selfContained()));
            QVERIFY2(inkOf(video.draw()) == QRect(300, 40, 40, 30), file.row);
        }
        OverlayFixture video;
        video.add(pictureRow({300, 40, 40, 30}, {40, 30}, hostile.selfContained()));
        QCOMPARE(video.draw().pixelColor(311, 41), QColor(Qt::green));
    }

    void picturesLieInTheirPlaceInsideTheFrame()
    {
        OverlayFixture video;
        video.add(pictureRow({100, 40, 200, 60}, {900, 900}, writePicture("logo.png", {900, 900})));
        QCOMPARE(inkOf(video.draw()), QRect(100, 40, 200, 60));
        // Shown at half size, (100, 40, 200, 60) becomes (50, 20, 100, 30), and the frame's corner
        // adds (20, 10). The square picture is stretched to fill its rectangle.
        QCOMPARE(inkOf(video.draw({20, 10, 320, 180})), QRect(70, 30, 100, 30));

        video.set(HPosition, -50, 0);
        // -50 is -25 at half size, so 25 of the 100 columns fall outside the frame and are cut
        // off.
        QCOMPARE(inkOf(video.draw({20, 10, 320, 180})), QRect(20, 30, 75, 30));
    }

    void theFirstRowThatIsDrawnLiesOnTop()
    {
        OverlayFixture video;
        video.add(pictureRow({0, 0, 50, 50}, {8, 8}, writePicture("red.png", {8, 8}, Qt::red)));
        video.add(pictureRow({0, 0, 50, 50}, {8, 8}, writePicture("blue.png", {8, 8}, Qt::blue)));
        const auto seen = [&] { return video.draw().pixelColor(25, 25); };
        QCOMPARE(seen(), Qt::red);

        video.set(Transparency, 75, 0);
        // At 75 percent transparency a quarter of the red is left, 255 / 4 = 64, and three
        // quarters of the blue below come through, 191.
        QVERIFY2(std::abs(seen().red() - 64) <= 2 && std::abs(seen().blue() - 191) <= 2,
                 qPrintable(seen().name()));

        video.set(Ignore, true, 0);
        QCOMPARE(seen(), Qt::blue);
        video.set(ItemKey::CheckState, false, 1);
        QCOMPARE(seen(), Qt::black);
    }

    void aFileIsLoadedOnceAndSkippedWhenGone()
    {
        OverlayFixture video;
        QFile file(writePicture("logo.png", {8, 8}, Qt::red));
        video.add(pictureRow({0, 0, 50, 50}, {8, 8}, file.fileName()));
        QCOMPARE(video.draw().pixelColor(25, 25), Qt::red);

        const QDateTime modified = file.fileTime(QFile::FileModificationTime);
        writePicture("logo.png", {8, 8}, Qt::blue);
        // With its old time put back, the rewritten file counts as unchanged: the picture stays
        // red even when drawn at another width. One second more on the file's time is enough to
        // have it read again.
        QVERIFY(file.open(QIODevice::ReadWrite) && file.setFileTime(modified, QFile::FileModificationTime));
        video.set(Width, 60, 0);
        QCOMPARE(video.draw().pixelColor(25, 25), Qt::red);

        QVERIFY(file.setFileTime(modified.addSecs(1), QFile::FileModificationTime));
        QCOMPARE(video.draw().pixelColor(25, 25), Qt::blue);

        QVERIFY(file.remove());
        QCOMPARE(inkOf(video.draw()), QRect());
        // Drawing skips the row of a missing file but does not delete it from the model.
        QCOMPARE(video.model->childCount(EffectType::Watermark), 1);
    }

    void aTextFillsItsStoredRectangleAtAnyWindowSize_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");

        QTest::newRow("text") << Text << QVariant("jiffy stuff");
        QTest::newRow("size") << FontSize << QVariant(90);
        QTest::newRow("family") << FontName << QVariant("DejaVu Sans Mono");
        QTest::newRow("italic") << FontStyle << QVariant("Italic");
        QTest::newRow("bold") << FontStyle << QVariant("Bold");
        QTest::newRow("bold italic") << FontStyle << QVariant("Bold Italic");
    }
    void aTextFillsItsStoredRectangleAtAnyWindowSize()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        OverlayFixture video;
        // Set before the row is added, so that the overlay knows the model when the text changes
        // and the stored rectangle has to follow.
        video.overlay.setItem(video.model.get(), {});
        video.add(textRow("jiffy Off", {50, 100}, 60));
        const QImage before = video.draw();
        video.set(key, value, 0);
        QVERIFY(video.draw() != before);

        const QRect rect = storedRect(*video.model, 0);
        const QRect ink = inkOf(video.draw());
        QVERIFY(rect.contains(ink));
        // The letters j, f and y reach both below the line and high above it, so the ink comes
        // close to the full height of the rectangle.
        QVERIFY(ink.width() > rect.width() * 0.9 && ink.height() > rect.height() * 0.7);

        const QRect doubled = inkOf(video.draw({QPoint(), kVideo * 2}));
        // Halved, the corners may be off by 3 pixels in all, as glyphs are not exactly twice as
        // large at twice the size.
        QVERIFY((doubled.topLeft() / 2 - ink.topLeft()).manhattanLength() <= 3);
        QVERIFY((doubled.bottomRight() / 2 - ink.bottomRight()).manhattanLength() <= 3);
    }

    void aTextHasItsColourAndTransparency()
    {
        OverlayFixture video;
        // A full block covers its cell, so the point read below lies in solid colour and not on a
        // smoothed edge.
        video.add(textRow("█", {0, 0}, 100));
        video.set(FontColor, QColor(0, 200, 100), 0);
        QCOMPARE(video.draw().pixelColor(30, 60), QColor(0, 200, 100));
        video.set(Transparency, 100, 0);
        QCOMPARE(inkOf(video.draw()), QRect());
    }

    void measuringAnOpenedItemAnnouncesNothing()
    {
        OverlayFixture video;
        video.add(textRow(""));
        video.add(pictureRow({0, 0, 50, 20}, {8, 8}));
        NoticeLog notices(*video.model);
        video.overlay.setItem(video.model.get(), {});

        // The text row was added without a rectangle, and opening the item measures one even for
        // an empty text. The picture keeps its own, and the model sends no notice of either.
        QVERIFY(!storedRect(*video.model, 0).isEmpty());
        QCOMPARE(storedRect(*video.model, 1), QRect(0, 0, 50, 20));
        QCOMPARE(notices.take(), QStringList());
    }
};

KX_TEST_MAIN(WatermarkOverlayTest)
#include "tst_watermarkoverlay.moc"
